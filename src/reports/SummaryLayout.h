#pragma once

// Layout pieces that the summary reports share, each placed where the report puts it: the title
// row, the material columns (heads and fields) and the eight value slots of a cross-tab page.
// Every piece adds its controls to a section in a fixed order, after what the caller added.

#include <QString>

#include <array>

namespace qmz3::print {
class ReportSection;
struct ReportFont;
} // namespace qmz3::print

namespace qmz3::reports {

// The font of the summary reports' heads and lines, and that of the caption.
const print::ReportFont &layoutFont();
const print::ReportFont &captionFont();

// The title row: the caption (lblDocName) and the project name, print date and page number
// fields (HedKoujiName, HedDate, HedPage).
void addTitleRow(print::ReportSection &header, const QString &caption, int captionWidth);

// The heads of the material columns at y `top`: "材種", "サイズ", and the grade or shape head
// (HedZaishitu) between parentheses; `labels` names the labels 材種, サイズ, "(" and ")". A report
// whose head never changes prints it as a fixed label (`fixedCaption`), else HedZaishitu is a field
// the report fills.
struct MaterialHeadPlaces
{
    int kindWidth = 1000;
    int parenLeft = 2400;
    int parenWidth = 150;
};
void addMaterialHeads(print::ReportSection &header, const std::array<const char16_t *, 4> &labels, int top,
                      const MaterialHeadPlaces &places = {}, const QString &fixedCaption = {});

// The material fields of a line: 材種名称 (fldZaishu) over the sizes (fldSizeA..D) and
// "(" 材質継手名称 ")" (fldParenthesesL, fldZaishitu, fldParenthesesR), as high as the line less 20.
struct MaterialFieldPlaces
{
    int parenLeft = 2400;
    int parenWidth = 150;
    int zaisituWidth = 900;
    int parenRight = 3450;
};
void addMaterialFields(print::ReportSection &detail, const MaterialFieldPlaces &places = {});
// fldSizeA..fldSizeD.
const QString &sizeFieldName(int index);

// The eight value slots of a cross-tab page, between rules: the rule at the slots' left, then the
// rule at the right of each slot. The caption block runs from y 765 to captionBottom, framed at
// x 0, at the total column's left rule and at the slots' left.
struct SlotColumns
{
    std::array<int, 9> rules{};
    int inset = 20; // a slot's texts stand this far inside its rules
    int totalRule = 0;
    int captionBottom = 0;
    int upperY = 0, lowerY = 0;
};
// Eight slots of one width from `left`, captions at y 1000 and 1300 in a block down to y 1575.
SlotColumns evenSlotColumns(int left, int width, int totalRule);
// HedBuiU/HedBuiD k and hLineBui k, then the frame (hLineUp, hLineDown, hLine1..3).
void addSlotHeads(print::ReportSection &header, const SlotColumns &columns);
// fldBui k and dLineBui k, then the rules dLine1..3 and the rule under the line (DetailLine).
void addSlotFields(print::ReportSection &detail, const SlotColumns &columns);

} // namespace qmz3::reports
