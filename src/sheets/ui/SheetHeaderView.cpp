#include "sheets/ui/SheetHeaderView.h"

#include "sheets/SheetDocument.h"

#include <QPainter>

namespace qmz3::sheets {

namespace {

struct Caption
{
    int column;
    const char16_t *top;
    const char16_t *bottom;
};

// Captions shared by both kinds; a caption with an empty bottom spans both rows.
const Caption captions[] = {
    {2, u"メ　モ", u""},
    {3, u"材   質", u"継   手"},
    {4, u"材 種", u""},
    {5, u"サ　イ　ズ", u"Ａ"},
    {7, u"", u"Ｂ"},
    {9, u"", u"Ｃ"},
    {11, u"", u"Ｄ"},
    {13, u"符　号", u""},
    {14, u"寸　　法", u"Ｗ"},
    {15, u"", u"Ｌ"},
    {16, u"個\n　\n所", u""},
    {18, u"参 照\nﾘ ｽ ﾄ\n記 号", u""},
    {19, u"加 工 分 類", u""},
    {20, u"工現指示", u""},
    {22, u"超\n音\n波", u""},
    {23, u"隅肉指示", u""},
    {24, u"分 解\n溶 接\n有 無", u""},
    {25, u"耐火被覆", u"名称"},
    {26, u"", u"厚"},
    {27, u"", u"形状"},
    {28, u"", u"糸尺"},
    {29, u"", u"寸法"},
    {30, u"", u"階"},
    {31, u"塗装", u"有 無"},
    {32, u"", u"名    称"},
    {34, u"", u"長  さ"},
    {35, u"省略\n　\n記号", u""},
    {36, u"数   量", u""},
    {37, u"単    重", u"換 算 率"},
    {38, u"重  量(㎏)", u"溶接長(m)"},
    {39, u"材質・継手\n　\n名 称", u""},
    {42, u"SEQ", u""},
};

// A first-row caption shared by a group of columns: drawn once across them.
struct Span
{
    int first, last;
};
const Span spans[] = {{5, 12}, {14, 15}, {25, 30}, {31, 34}};

const Span *spanOf(int column)
{
    for (const Span &s : spans) {
        if (column >= s.first && column <= s.last) {
            return &s;
        }
    }
    return nullptr;
}

} // namespace

SheetHeaderView::SheetHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignCenter);
    setKind(project::SheetKind::TakeOff);
}

void SheetHeaderView::setKind(project::SheetKind kind)
{
    m_kind = kind;
    m_top = QStringList(GridColumns + 1);
    m_bottom = QStringList(GridColumns + 1);
    for (const Caption &c : captions) {
        m_top[c.column] = QString::fromUtf16(c.top);
        m_bottom[c.column] = QString::fromUtf16(c.bottom);
    }
    if (kind == project::SheetKind::TakeOff) {
        m_top[SheetCol::Baisu] = QStringLiteral("倍\n　\n数");
        m_top[SheetCol::SrcKai] = QStringLiteral("SRC\n階");
    }
    viewport()->update();
}

QString SheetHeaderView::caption(int column, int headerRow) const
{
    if (column < 1 || column > GridColumns) {
        return {};
    }
    return headerRow == 1 ? m_top[column] : m_bottom[column];
}

QSize SheetHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    QSize s = QHeaderView::sectionSizeFromContents(logicalIndex);
    s.setHeight(fontMetrics().height() * 4 + 6);
    return s;
}

void SheetHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const int column = logicalIndex + 1;
    const QColor back = m_kind == project::SheetKind::TakeOff ? QColor(128, 128, 255) : QColor(192, 192, 255);
    const QColor ink = m_kind == project::SheetKind::TakeOff ? Qt::white : Qt::black;
    const QColor border = m_kind == project::SheetKind::TakeOff ? QColor(192, 192, 192) : QColor(Qt::black);
    painter->save();
    painter->fillRect(rect, back);
    painter->setPen(border);
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    const Span *span = spanOf(column);
    if (!span || column == span->first) {
        painter->drawLine(rect.topLeft(), rect.bottomLeft());
    } else {
        // Inside a group the divider starts below the shared caption.
        painter->drawLine(QPoint(rect.left(), rect.top() + rect.height() * 2 / 3), rect.bottomLeft());
    }
    if (m_kind == project::SheetKind::TakeOff) {
        const int top = (span && column != span->last) ? rect.top() + rect.height() * 2 / 3 : rect.top();
        painter->drawLine(QPoint(rect.right(), top), rect.bottomRight());
    }
    QFont f = painter->font();
    f.setPointSizeF(qMax(6.0, f.pointSizeF() * 0.85));
    painter->setFont(f);
    painter->setPen(ink);
    const QString top = caption(column, 1);
    const QString bottom = caption(column, 2);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    if (bottom.isEmpty() && !spanOf(column)) {
        painter->drawText(rect.adjusted(1, 1, -1, -1), flags, top);
    } else {
        const int half = rect.height() * 2 / 3;
        const QRect upper(rect.left(), rect.top(), rect.width(), half);
        const QRect lower(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
        painter->setPen(border);
        painter->drawLine(lower.topLeft(), lower.topRight());
        painter->setPen(ink);
        QRect topRect = upper;
        QString topText = top;
        if (const Span *span = spanOf(column)) {
            // The group caption is drawn across the whole group; each section paints its part.
            topText = caption(span->first, 1);
            const int left = sectionViewportPosition(span->first - 1);
            const int right = sectionViewportPosition(span->last - 1) + sectionSize(span->last - 1);
            topRect = QRect(left, upper.top(), right - left, upper.height());
            painter->setClipRect(upper);
        }
        painter->drawText(topRect.adjusted(1, 1, -1, -1), flags, topText);
        painter->setClipping(false);
        painter->drawText(lower.adjusted(1, 0, -1, -1), flags, bottom);
    }
    painter->restore();
}

} // namespace qmz3::sheets
