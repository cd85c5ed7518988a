/*
 * Calculates a sheet document in place. The header controls come from the document's header,
 * CalcSheet runs over rows 1 to lastDataRow, and the result cells of touched rows and the three
 * total captions are written back. When the calculation fails, the failing result is returned
 * before anything is written.
 */
#include "calc/SheetDocumentCalc.h"

#include "sheets/SheetDocument.h"
#include "sheets/SheetLists.h"
#include "sheets/SheetStore.h"

namespace qmz3::calc {

SheetCalcResult CalcSheetDocument(db::Connection &project, sheets::SheetDocument &document,
                                  const sheets::SheetLists &lists)
{
    const sheets::SheetHeader &h = document.header;
    SheetHeadControls controls;
    // These three come from the raw header for both kinds; a take-off sheet then replaces kigou
    // with its stored value.
    controls.kigou = h.imKigou;
    controls.tosouIndex = h.cmbTosou;
    controls.seq = h.imSEQ;
    const bool takeOff = document.isTakeOff();
    if (takeOff) {
        // The header as the save would store it, so that the sheet calculates as it will be kept
        // (codes behind the list positions, a typed SRC floor, the stored digits of the boxes).
        const sheets::HeaderValues stored = sheets::encodeHeader(document, lists);
        // Looks a column up by name. A name missing from stored.columns gives index -1, so value
        // returns an empty QVariant and the code reads as empty.
        auto value = [&](const char16_t *column) {
            return stored.values.value(stored.columns.indexOf(QString::fromUtf16(column))).toString();
        };
        controls.bui = value(u"部位");
        controls.setsu = value(u"節");
        controls.kai1 = value(u"階（１）");
        controls.kai2 = value(u"階（２）");
        controls.kakou = value(u"加工指示");
        controls.srcKai = value(u"ＳＲＣ階");
        controls.kigou = value(u"記号");
        controls.bubunMeisho = value(u"部分名称");
        controls.shiryouNagasa = value(u"資料長さ");
        controls.shiryouMenseki = value(u"資料面積");
        controls.baisu = value(u"倍数");
    }
    QVector<QStringList> grid;
    const int rows = document.lastDataRow();
    // Document rows are 1-based, so row r goes to grid index r - 1, which is where its result is
    // read back below.
    for (int r = 1; r <= rows; ++r) {
        grid.append(document.row(r));
    }
    const SheetCalcResult result =
        CalcSheet(project, document.kind(), ReadSheetHead(document.kind(), controls), grid);
    if (!result.ok) {
        return result;
    }
    for (int r = 1; r <= rows; ++r) {
        const SheetRowResult &row = result.rows[r - 1];
        // Rows the calculation did not show, such as a blank 材種 or a missing list, keep their old
        // result cells.
        if (!row.touched) {
            continue;
        }
        document.setCell(r, sheets::SheetCol::ResultQuantity, row.quantity);
        document.setCell(r, sheets::SheetCol::ResultUnitWeight, row.unitWeight);
        document.setCell(r, sheets::SheetCol::ResultWeight, row.weight);
        document.setCell(r, sheets::SheetCol::ResultName, row.name);
    }
    for (int t = 0; t < 3; ++t) {
        // The header's total captions take the formatted totals of steel, bolts and welds.
        document.header.totals[t] = result.totalTexts[t];
    }
    return result;
}

} // namespace qmz3::calc
