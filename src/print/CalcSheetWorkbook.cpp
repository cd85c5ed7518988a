// The calculation sheet's worksheet in a workbook run: the printed pages, cell by cell.
#include "print/CalcSheetReport.h"

#include "print/CalcSheetColumns.h"
#include "print/PrintText.h"
#include "print/ReportLayout.h"
#include "print/ReportState.h"
#include "print/XlsxWorkbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace qmz3::print {

using common::Currency;
using namespace calcsheet;

namespace {

// Worksheet columns from 0 (A); the page is drawn on B..Z.
enum XlCol { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z };

// One cell of a worksheet row: a text, or a number with its format.
struct XlCell
{
    XlCell(int c, const QString &t, XlsxFormat::Align a = XlsxFormat::Align::General, double size = 12)
        : col(c), text(t), align(a), fontSize(size)
    {}
    static XlCell number(int c, double v, const QString &f, XlsxFormat::Align a = XlsxFormat::Align::General)
    {
        XlCell cell(c, {}, a);
        cell.isNumber = true;
        cell.value = v;
        cell.format = f;
        return cell;
    }

    int col;
    QString text;
    bool isNumber = false;
    double value = 0;
    QString format;
    XlsxFormat::Align align;
    double fontSize;
};

// The ruled lines of a worksheet row: the outer frame (left of B, right of Z) always, a top or
// bottom edge over B..topTo / B..bottomTo, and left edges of some cells.
struct XlLines
{
    int topTo = -1;
    int bottomTo = -1;
    std::initializer_list<int> lefts;
};

void xlRow(XlsxSheet &sheet, int row, const std::vector<XlCell> &cells, const XlLines &lines)
{
    std::array<const XlCell *, 26> at{};
    for (const XlCell &c : cells) {
        at[std::size_t(c.col)] = &c;
    }
    for (int col = B; col <= Z; ++col) {
        XlsxFormat f;
        f.fontSize = 12;
        f.borderLeft = col == B || std::find(lines.lefts.begin(), lines.lefts.end(), col) != lines.lefts.end();
        f.borderRight = col == Z;
        f.borderTop = col <= lines.topTo;
        f.borderBottom = col <= lines.bottomTo;
        const XlCell *c = at[std::size_t(col)];
        if (!c) {
            if (f.borderLeft || f.borderRight || f.borderTop || f.borderBottom) {
                sheet.writeBlank(row, col, f);
            }
            continue;
        }
        f.align = c->align;
        f.fontSize = c->fontSize;
        f.numberFormat = c->format;
        if (c->isNumber) {
            sheet.writeNumber(row, col, c->value, &f);
        } else {
            sheet.writeText(row, col, c->text, &f);
        }
    }
}

// The worksheet number of a printed number text (the cell holds what the page shows).
XlCell xlNumber(int col, const QString &text, const QString &format = {},
                XlsxFormat::Align align = XlsxFormat::Align::General)
{
    return XlCell::number(col, text.toDouble(), format, align);
}

} // namespace

void clsPrintCalc::xlSetup()
{
    const double widths[26] = {0.85, 0.85, 17,   9.75, 4.25, 9.25, 4.5,  6.88, 6.75, 5.75, 5.75, 7.75, 7.75,
                               5.5,  3.88, 9.88, 8.63, 11,   8.88, 8.88, 8.88, 9.25, 3.88, 9.25, 5.5,  0.85};
    for (int col = A; col <= Z; ++col) {
        m_sheet->setColumnWidth(col, col, widths[col]);
    }
    m_sheet->setA4Landscape();
    constexpr double cmToInch = 1 / 2.54;
    m_sheet->setMargins(0.5 * cmToInch, 0.5 * cmToInch, 1.5 * cmToInch, 1.5 * cmToInch);
    lxw_header_footer_options margin{};
    margin.margin = 1.0 * cmToInch;
    worksheet_set_header_opt(m_sheet->handle(), "", &margin);
    worksheet_set_footer_opt(m_sheet->handle(), "", &margin);
    worksheet_set_print_scale(m_sheet->handle(), 74);
    m_xlBreaks.clear();
}

void clsPrintCalc::xlHeader()
{
    PrintState &state = runState();
    const int r = state.XlRow; // 0-based: the page's first row
    if (r > 0) {
        m_xlBreaks.push_back(r);
    }
    const auto right = XlsxFormat::Align::Right;
    const auto centre = XlsxFormat::Align::Center;
    xlRow(*m_sheet, r,
          {{B, u"（鉄骨　計算書）"_s}, {V, m_date}, {X, u"PAGE-"_s + PadSpace(QString::number(PageNum), 4, 0)}}, {});
    xlRow(*m_sheet, r + 1, {{J, u"*** "_s + m_projectName + u" ***"_s}}, {});
    const std::initializer_list<int> block = {E, F, G, I, K, L};
    xlRow(*m_sheet, r + 3, {}, {.topTo = Z, .lefts = block});
    xlRow(*m_sheet, r + 4,
          {{C, u"部位"_s}, {E, u"節"_s}, {F, u"階"_s}, {G, u"記号"_s}, {I, u"部分名称"_s},
           {K, u"倍数"_s, right}},
          {.lefts = block});
    xlRow(*m_sheet, r + 5, {}, {.bottomTo = K, .lefts = block});
    xlRow(*m_sheet, r + 6, {}, {.lefts = block});
    std::vector<XlCell> sheetCells{{C, m_head[3]->text()},
                                   {F, m_head[5]->text(), XlsxFormat::Align::Left},
                                   {G, m_head[6]->text()},
                                   {I, m_head[7]->text()}};
    if (m_rows.integer(cVH) != 3) {
        sheetCells.push_back(xlNumber(E, QString::number(m_rows.integer(cSetsu))));
    }
    if (m_rows.integer(cC1Baisu) != 0) {
        sheetCells.push_back(xlNumber(K, m_head[8]->text()));
    }
    xlRow(*m_sheet, r + 7, sheetCells, {.lefts = block});
    xlRow(*m_sheet, r + 8, {}, {.lefts = block});
    const std::initializer_list<int> columns = {S, V, Y};
    xlRow(*m_sheet, r + 9, {}, {.topTo = Z, .lefts = columns});
    xlRow(*m_sheet, r + 10,
          {{C, u"メモ"_s},
           {D, u"加工"_s},
           {E, u"工現"_s},
           {F, u"材質"_s},
           {G, u"材種"_s},
           {I, u"サ　　イ　　ズ"_s},
           {L, u"巾"_s, centre},
           {M, u"長さ"_s, centre},
           {N, u"個所"_s, centre},
           {O, u"倍数"_s},
           {P, u"数量"_s, right},
           {Q, u"単　重"_s, right},
           {R, u"重　量"_s, right},
           {S, u"塗装"_s},
           {T, u"係数"_s, right},
           {U, u"面積"_s, right},
           {V, u"耐火被覆"_s},
           {W, u"厚"_s, right},
           {X, u"面積"_s, right},
           {Y, u"超音波"_s}},
          {.lefts = columns});
    xlRow(*m_sheet, r + 11, {{Q, u"換算率"_s, right}, {R, u"換算長"_s, right}},
          {.lefts = columns});
    xlRow(*m_sheet, r + 12, {}, {.bottomTo = Z, .lefts = columns});
    state.XlRow = r + 13;
}

void clsPrintCalc::xlDetail(bool data)
{
    PrintState &state = runState();
    std::vector<XlCell> cells;
    if (data) {
        // Number formats of the detail fields; null for texts, "" for whole numbers.
        static const char16_t *const formats[DetailCount] = {
            nullptr, nullptr, nullptr, nullptr, nullptr, u"0.0",  u"0.0",  u"0.0",   u"0.0",   u"0.000", u"0.000", u"",
            u"",     u"0.000", u"0.000", u"0.00", nullptr, u"0.000", u"0.00", nullptr, u"",      u"0.00",  u""};
        cells.reserve(DetailCount);
        for (int i = 0; i < DetailCount; ++i) {
            const QString &text = m_detail[i]->text();
            if (!formats[i]) {
                cells.push_back({C + i, text});
            } else if (!text.isEmpty()) {
                cells.push_back(xlNumber(C + i, text, QString::fromUtf16(formats[i])));
            }
        }
    }
    xlRow(*m_sheet, state.XlRow, cells, {.lefts = {S, V, Y}});
    ++state.XlRow;
}

void clsPrintCalc::xlFooter(bool totals)
{
    PrintState &state = runState();
    const int r = state.XlRow;
    const std::initializer_list<int> groups = {D, H, L, P, S, V};
    xlRow(*m_sheet, r, {}, {.topTo = Z, .lefts = groups});
    std::vector<XlCell> cells;
    if (totals) {
        const int labelCols[6] = {D, H, L, P, S, V};
        const int totalCols[6] = {F, J, M, Q, T, X};
        const int unitCols[6] = {G, K, N, R, U, Y};
        for (int i = 0; i < 6; ++i) {
            cells.push_back({labelCols[i], QString::fromUtf16(FootLabels[i]), XlsxFormat::Align::General,
                             i == 1 || i == 4 ? 11.0 : 12.0});
            // The whole value: a cell too narrow for it shows Excel's own overflow marks.
            if (Totals[i] != Currency()) {
                cells.push_back(XlCell::number(totalCols[i], Totals[i].toDouble(), i < 5 ? u"0.00"_s : QString(),
                                               XlsxFormat::Align::Right));
            }
            cells.push_back({unitCols[i], QString::fromUtf16(FootUnits[i])});
        }
    }
    xlRow(*m_sheet, r + 1, cells, {.lefts = groups});
    xlRow(*m_sheet, r + 2, {}, {.bottomTo = Z, .lefts = groups});
    state.XlRow = r + 3;
}

} // namespace qmz3::print
