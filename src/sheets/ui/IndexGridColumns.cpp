#include "sheets/ui/IndexGridColumns.h"

#include "sheets/SheetIndex.h"

#include <QHeaderView>
#include <QTableWidget>

namespace qmz3::sheets {

using namespace Qt::StringLiterals;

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
        const bool shown = takeOff ? c < 9 : (c == 4 || c == 8);
        grid->setColumnHidden(c, !shown);
        double width = columns[c].width;
        if (!takeOff && c == 4) {
            width = 16.5;
            captions[c] = u"ﾘｽﾄ\n記号"_s;
        }
        grid->setColumnWidth(c, int(width * IndexCharUnit));
    }
    grid->setHorizontalHeaderLabels(captions);
}

} // namespace qmz3::sheets
