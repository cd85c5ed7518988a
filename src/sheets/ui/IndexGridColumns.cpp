#include "sheets/ui/IndexGridColumns.h"

#include "sheets/SheetIndex.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>

#include <algorithm>

namespace qmz3::sheets {

using namespace Qt::StringLiterals;

namespace {

// The width a cell of the grid needs to show text whole: the text in the grid's font with the
// style's cell margins, and the grid line.
int cellWidthFor(const QTableWidget *grid, const QString &text)
{
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = text;
    option.font = grid->font();
    option.fontMetrics = grid->fontMetrics();
    const QSize size = grid->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), grid);
    return size.width() + (grid->showGrid() ? 1 : 0);
}

} // namespace

void setIndexGridColumns(QTableWidget *grid, project::SheetKind kind)
{
    struct Column
    {
        const char16_t *caption;
        double width; // take-off list; the reference list shows only 記号 and SEQ
    };
    static const Column columns[IndexColumns] = {
        {u"部　位", 16.62}, {u"節", 2.62},    {u"階\n１", 2.62},
        {u"階\n２", 2.62},  {u"記号", 10.75}, {u"部分名称", 10.75},
        {u"倍数", 3.89},    {u"塗装", 4.12},  {u"SEQ", 5.5},
        {u"", 0},           {u"", 0},
    };
    const bool takeOff = kind == project::SheetKind::TakeOff;
    grid->setColumnCount(IndexColumns);
    // The narrow columns (節, 階) keep their widths whatever the font's idea of a least width.
    grid->horizontalHeader()->setMinimumSectionSize(1);
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->verticalHeader()->setFixedWidth(int((takeOff ? 4.75 : 4.87) * IndexCharUnit));
    QStringList captions;
    for (int c = 0; c < IndexColumns; ++c) {
        captions << QString::fromUtf16(columns[c].caption);
    }
    if (!takeOff) {
        captions[4] = u"ﾘｽﾄ\n記号"_s;
    }
    grid->setHorizontalHeaderLabels(captions);
    for (int c = 0; c < IndexColumns; ++c) {
        const bool shown = takeOff ? c < 9 : (c == 4 || c == 8);
        grid->setColumnHidden(c, !shown);
        const double width = !takeOff && c == 4 ? 16.5 : columns[c].width;
        int pixels = int(width * IndexCharUnit);
        if (c == IndexPaintColumn - 1) {
            // Its character units leave "あり" and the caption too little room in this font: they
            // would show as "…".
            pixels = std::max(
                {pixels, cellWidthFor(grid, IndexPaintText), grid->horizontalHeader()->sectionSizeHint(c)});
        }
        grid->setColumnWidth(c, pixels);
    }
}

} // namespace qmz3::sheets
