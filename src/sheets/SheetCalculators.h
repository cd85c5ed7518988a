#pragma once

#include "sheets/SheetDocument.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::sheets {

struct SheetLists;


// Settings the gusset/stiffener calculator keeps between openings (gGussetParam); the MDI window's
// load resets them.
struct GussetParam
{
    int PLCheck[4] = {0, 0, 0, 0};
    QString AlphaBeta[2];
    int Approx = 1;
    int MmUnit = 1;
    int PasteMode[2] = {0, -1}; // the second set: insert rows
};
GussetParam &gGussetParam();
void Gusset_Init();

// Size A..D (index 0..3) of a grid row: the integer cell plus a numeric tenth cell × 0.1;
// *numeric tells whether the integer cell held a number (a non-numeric one counts 0).
double rowSize(const SheetDocument &doc, int row, int size, bool *numeric = nullptr);

// The menu calculators write into the active cell from the member row above. Each returns true
// when it changed the grid (the caller then records an undo step); false writes nothing.
[[nodiscard]] bool Keisan_FB(SheetDocument &doc, int row, int column);
// mmUnit: the gusset calculator's setting; not 0 rounds to millimetres, 0 to tens of them.
[[nodiscard]] bool Keisan_Stiffener(SheetDocument &doc, int row, int column, int mmUnit);

// The stud settings of the project's 画面オプション row.
struct StudSettings
{
    bool present = false;
    int haichi = 0; // スタッド配置: 0 both sides (× 2)
    int hasuu = 0;  // スタッド端数: 0 rounds up, else down
    int pitch = 0;
};
// A row that cannot be read is not taken for a project without settings: *error then says why.
StudSettings readStudSettings(project::ProjectDb &project, QString *error = nullptr);
[[nodiscard]] bool Keisan_Stud(SheetDocument &doc, int row, int column, const StudSettings &settings);

// The H-section the gusset calculator opens with: the nearest H, HY, BH or LH row above the active
// row (empty 材種 and zero sizes when none). False when the active cell does not allow the command.
struct GussetSource
{
    QString zaisyu;
    double size[4] = {0, 0, 0, 0};
};
[[nodiscard]] bool Keisan_Gusset(const SheetDocument &doc, int row, int column, GussetSource *source);

// The calculator's result labels LB1(0..4) and LB2(0..2) as rows of (材種, 符号, 寸法Ｗ, 寸法Ｌ).
struct ResultRow
{
    QString zaisyu, fugou, w, l;
};
QVector<ResultRow> gussetResultRows(const QStringList &lb1, const QStringList &lb2);
// Gusset_SetRows on a grid: with insertRows the rows are inserted at the active row (the grid
// first grows by 100 rows when too short), else they overwrite columns 4, 13, 14 and 15 of the
// rows from the active row. True when anything was written.
[[nodiscard]] bool Gusset_SetRows(SheetDocument &doc, int activeRow, const QVector<ResultRow> &rows, bool insertRows);

// Buzai_SetRow: the member chosen in the reference window into the active row (active column
// 3..12). For a weld (tab 2) column 3 gets the list item of the code, which is handed back.
[[nodiscard]] bool Buzai_SetRow(SheetDocument &doc, const SheetLists &lists, int row, int column, QString &code,
                  const QString &zaisyu, const QStringList &integers, const QStringList &tenths, int tab);

// マスタ追加: adds the member of the row to the project's kind, material and weld masters.
// askClass is asked for the class (1 steel, 2 bolt, 3 weld, 0 cancel) of a kind the project does
// not know yet. True when a row was added; false when there was nothing to add or a write failed,
// and then error (when given) says why.
[[nodiscard]] bool Mst_BuzaiAdd(project::ProjectDb &project, const SheetDocument &doc, int row,
                                const std::function<int()> &askClass, QString *error = nullptr);

} // namespace qmz3::sheets
