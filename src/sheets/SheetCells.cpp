#include "sheets/SheetCells.h"

#include "sheets/SheetLists.h"

namespace qmz3::sheets {

namespace {

bool isNumeric(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return false;
    }
    bool ok = false;
    t.toDouble(&ok);
    return ok;
}

// Selects the item whose code entry equals the key; leaves the cell alone when none does.
void selectByCode(SheetDocument &doc, const SheetLists &lists, int row, int column, const QStringList &codes,
                  const QString &key)
{
    const QStringList &items = lists.columnItems.value(column);
    for (int i = 0; i < codes.size(); ++i) {
        if (codes[i] == key) {
            if (i < items.size()) {
                doc.setCell(row, column, items[i]);
            }
            return;
        }
    }
}

QString firstChar(const QString &text)
{
    return text.isEmpty() ? QString() : text.left(1);
}

} // namespace

bool SS_RowHasData(const SheetDocument &doc, int row)
{
    for (int c = FirstStoredColumn; c <= LastStoredColumn; ++c) {
        if (!doc.cell(row, c).trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
}

void SS_ComboSelKakou(SheetDocument &doc, const SheetLists &lists, int row)
{
    const QString key = doc.cell(row, SheetCol::KakouCode).trimmed().rightJustified(2, u' ').left(2);
    selectByCode(doc, lists, row, SheetCol::KakouCode, lists.gKakouCode, key);
}

void SS_ComboSelKougen(SheetDocument &doc, const SheetLists &lists, int row)
{
    selectByCode(doc, lists, row, SheetCol::KougenShiji, lists.gKougenCode,
                 firstChar(doc.cell(row, SheetCol::KougenShiji)));
}

void SS_ComboSelAriNasi(SheetDocument &doc, const SheetLists &lists, int row, int column)
{
    // The stored "1"/"2" and the items "あり"/"なし" share no first character, so a loaded code is
    // matched by its code and a chosen item is left as it is.
    selectByCode(doc, lists, row, column, lists.gAriNasiCode, firstChar(doc.cell(row, column)));
}

void SS_ComboSelTaika(SheetDocument &doc, const SheetLists &lists, int row)
{
    selectByCode(doc, lists, row, SheetCol::TaikaCode, lists.gTaikaCode,
                 firstChar(doc.cell(row, SheetCol::TaikaCode)));
}

void SS_ComboSelTosou(SheetDocument &doc, const SheetLists &lists, int row)
{
    selectByCode(doc, lists, row, SheetCol::TosouCode, lists.gTosouCode,
                 firstChar(doc.cell(row, SheetCol::TosouCode)));
}

void SS_ComboSelZaisitu(SheetDocument &doc, const SheetLists &lists, int row)
{
    const QString cell = doc.cell(row, SheetCol::ZaisituTugite);
    const QString k = firstChar(cell);
    const QStringList &items = lists.columnItems.value(SheetCol::ZaisituTugite);
    auto select = [&]() {
        for (int i = 0; i < lists.gZaisituCode.size(); ++i) {
            if (lists.gZaisituCode[i] == k) {
                if (i < items.size()) {
                    doc.setCell(row, SheetCol::ZaisituTugite, items[i]);
                }
                return true;
            }
        }
        return false;
    };
    if (k.trimmed().isEmpty() || k == QStringLiteral("X")) {
        select();
        return;
    }
    const QString kind = doc.cell(row, SheetCol::Zaisyu).trimmed();
    bool selected = false;
    if (!kind.isEmpty()) {
        for (const QString &code : lists.gZaisyuCode) {
            if (code.trimmed() == kind) {
                selected = select();
                break;
            }
        }
    }
    if (!selected && !doc.blockMode) {
        doc.setCell(row, SheetCol::ZaisituTugite, k);
    }
}

void SS_CellChange(SheetDocument &doc, const SheetLists &lists, int column, int row)
{
    switch (column) {
    case SheetCol::Zaisyu:
        if (!doc.blockMode) {
            doc.setCell(row, SheetCol::Zaisyu,
                        doc.cell(row, SheetCol::Zaisyu).trimmed().leftJustified(2, u' '));
        }
        break;
    case SheetCol::KakouCode:
        SS_ComboSelKakou(doc, lists, row);
        break;
    case SheetCol::KougenShiji:
        SS_ComboSelKougen(doc, lists, row);
        break;
    case SheetCol::SrcKai:
    case SheetCol::TaikaKai:
        if (!doc.blockMode && isNumeric(doc.cell(row, column))) {
            doc.setCell(row, column, doc.cell(row, column).trimmed().rightJustified(2, u' '));
        }
        break;
    case SheetCol::BunkaiYousetsu:
    case SheetCol::TosouShiji:
        SS_ComboSelAriNasi(doc, lists, row, column);
        break;
    case SheetCol::TaikaCode:
        SS_ComboSelTaika(doc, lists, row);
        break;
    case SheetCol::TosouCode:
        SS_ComboSelTosou(doc, lists, row);
        break;
    default:
        break;
    }
}

} // namespace qmz3::sheets
