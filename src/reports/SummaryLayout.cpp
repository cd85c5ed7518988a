#include "reports/SummaryLayout.h"

#include "print/ReportLayout.h"

using namespace Qt::StringLiterals;

namespace qmz3::reports {

using print::TextAlign;

const print::ReportFont &layoutFont()
{
    static const print::ReportFont font{u"ＭＳ 明朝"_s, 90};
    return font;
}

const print::ReportFont &captionFont()
{
    static const print::ReportFont font{u"ＭＳ 明朝"_s, 140, true};
    return font;
}

void addTitleRow(print::ReportSection &header, const QString &caption, int captionWidth)
{
    const print::ReportFont &font = layoutFont();
    header.addLabel(u"lblDocName"_s, 90, 45, captionWidth, 300, caption, captionFont());
    header.addField(u"HedKoujiName"_s, 3720, 225, 5820, 240, font, TextAlign::Center);
    header.addField(u"HedDate"_s, 10755, 225, 2000, 240, font);
    header.addField(u"HedPage"_s, 13140, 225, 1500, 240, font);
}

void addMaterialHeads(print::ReportSection &header, const std::array<const char16_t *, 4> &labels, int top,
                      const MaterialHeadPlaces &places, const QString &fixedCaption)
{
    const print::ReportFont &font = layoutFont();
    header.addLabel(QString::fromUtf16(labels[0]), 135, top, places.kindWidth, 240, u"材種"_s, font);
    header.addLabel(QString::fromUtf16(labels[1]), 720, top, 1200, 240, u"サイズ"_s, font);
    header.addLabel(QString::fromUtf16(labels[2]), places.parenLeft, top, places.parenWidth, 240, u"("_s, font);
    if (fixedCaption.isEmpty()) {
        header.addField(u"HedZaishitu"_s, 2550, top, 750, 240, font);
    } else {
        header.addLabel(u"HedZaishitu"_s, 2550, top, 750, 240, fixedCaption, font);
    }
    header.addLabel(QString::fromUtf16(labels[3]), 3300, top, places.parenWidth, 240, u")"_s, font);
}

const QString &sizeFieldName(int index)
{
    static const QString names[4] = {u"fldSizeA"_s, u"fldSizeB"_s, u"fldSizeC"_s, u"fldSizeD"_s};
    return names[index];
}

void addMaterialFields(print::ReportSection &detail, const MaterialFieldPlaces &places)
{
    const print::ReportFont &font = layoutFont();
    const int h = detail.height() - 20;
    detail.addField(u"fldZaishu"_s, 180, 0, 1890, h, font);
    const int sizes[4][2] = {{60, 640}, {720, 620}, {1360, 560}, {1940, 440}};
    for (int s = 0; s < 4; ++s) {
        detail.addField(sizeFieldName(s), sizes[s][0], 0, sizes[s][1], h, font, TextAlign::Right);
    }
    detail.addField(u"fldParenthesesL"_s, places.parenLeft, 0, places.parenWidth, h, font);
    detail.addField(u"fldZaishitu"_s, 2550, 0, places.zaisituWidth, h, font);
    detail.addField(u"fldParenthesesR"_s, places.parenRight, 0, 150, h, font);
}

namespace {
constexpr int CaptionTop = 765;
}

SlotColumns evenSlotColumns(int left, int width, int totalRule)
{
    SlotColumns columns;
    for (int s = 0; s <= 8; ++s) {
        columns.rules[std::size_t(s)] = left + s * width;
    }
    columns.totalRule = totalRule;
    columns.captionBottom = 1575;
    columns.upperY = 1000;
    columns.lowerY = 1300;
    return columns;
}

void addSlotHeads(print::ReportSection &header, const SlotColumns &columns)
{
    const std::array<int, 9> &r = columns.rules;
    const int bottom = columns.captionBottom;
    for (int s = 1; s <= 8; ++s) {
        const int left = r[std::size_t(s - 1)] + columns.inset;
        const int width = r[std::size_t(s)] - r[std::size_t(s - 1)] - 2 * columns.inset;
        header.addField(u"HedBuiU%1"_s.arg(s), left, columns.upperY, width, 240, layoutFont(), TextAlign::Center);
        header.addField(u"HedBuiD%1"_s.arg(s), left, columns.lowerY, width, 240, layoutFont(), TextAlign::Center);
        header.addLine(u"hLineBui%1"_s.arg(s), r[std::size_t(s)], CaptionTop, r[std::size_t(s)], bottom);
    }
    header.addLine(u"hLineUp"_s, 0, CaptionTop, r[8], CaptionTop);
    header.addLine(u"hLineDown"_s, 0, bottom, r[8], bottom);
    header.addLine(u"hLine1"_s, 0, CaptionTop, 0, bottom);
    header.addLine(u"hLine2"_s, columns.totalRule, CaptionTop, columns.totalRule, bottom);
    header.addLine(u"hLine3"_s, r[0], CaptionTop, r[0], bottom);
}

void addSlotFields(print::ReportSection &detail, const SlotColumns &columns)
{
    const std::array<int, 9> &r = columns.rules;
    const int height = detail.height();
    for (int s = 1; s <= 8; ++s) {
        const int left = r[std::size_t(s - 1)] + columns.inset;
        const int width = r[std::size_t(s)] - r[std::size_t(s - 1)] - 3 * columns.inset;
        detail.addField(u"fldBui%1"_s.arg(s), left, 0, width, height - 20, layoutFont(), TextAlign::Right);
        detail.addLine(u"dLineBui%1"_s.arg(s), r[std::size_t(s)], 0, r[std::size_t(s)], height);
    }
    detail.addLine(u"dLine1"_s, 0, 0, 0, height);
    detail.addLine(u"dLine2"_s, columns.totalRule, 0, columns.totalRule, height);
    detail.addLine(u"dLine3"_s, r[0], 0, r[0], height);
    detail.addLine(u"DetailLine"_s, 0, height, r[8], height);
}

} // namespace qmz3::reports
