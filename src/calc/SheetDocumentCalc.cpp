#include "calc/SheetDocumentCalc.h"

#include "sheets/SheetDocument.h"
#include "sheets/SheetLists.h"

namespace qmz3::calc {

namespace {

// The code behind a combo box; list index 0 (the blank item) or -1 count as nothing chosen.
QString code(const sheets::HeaderCombo &combo, const QStringList &codes)
{
    return combo.index > 0 && combo.index < codes.size() ? codes[combo.index] : QString();
}

} // namespace

SheetCalcResult CalcSheetDocument(db::Connection &project, sheets::SheetDocument &document,
                                  const sheets::SheetLists &lists)
{
    const sheets::SheetHeader &h = document.header;
    SheetHeadControls controls;
    controls.kigou = h.imKigou;
    controls.tosouIndex = h.cmbTosou;
    controls.seq = h.imSEQ;
    const bool takeOff = document.isTakeOff();
    if (takeOff) {
        controls.bui = code(h.cmbBui, lists.gBuiCode);
        controls.setsu = code(h.cmbSetsu, lists.gSetsuList);
        controls.kai1 = code(h.cmbKai1, lists.gKaiList);
        controls.kai2 = code(h.cmbKai2, lists.gKaiList);
        controls.kakou = code(h.cmbKakou, lists.gKakouCode);
        controls.srcKai = code(h.cmbSrcKai, lists.gKaiList);
        controls.bubunMeisho = h.imMei;
        controls.shiryouNagasa = h.imNag.trimmed().rightJustified(6, u' ');
        controls.shiryouMenseki = h.imMen.trimmed().rightJustified(5, u' ');
        controls.baisu = h.imBaisu;
    }
    QVector<QStringList> grid;
    const int rows = document.lastDataRow();
    for (int r = 1; r <= rows; ++r) {
        grid.append(document.row(r));
    }
    const SheetCalcResult result =
        CalcSheet(project, takeOff ? 2 : 5, ReadSheetHead(takeOff ? 1 : 4, controls), grid);
    if (!result.ok) {
        return result;
    }
    for (int r = 1; r <= rows; ++r) {
        const SheetRowResult &row = result.rows[r - 1];
        if (!row.touched) {
            continue;
        }
        document.setCell(r, 36, row.quantity);
        document.setCell(r, 37, row.unitWeight);
        document.setCell(r, 38, row.weight);
        document.setCell(r, 39, row.name);
    }
    for (int t = 0; t < 3; ++t) {
        document.header.totals[t] = result.totalTexts[t];
    }
    return result;
}

} // namespace qmz3::calc
