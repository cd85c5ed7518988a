#pragma once

#include "calc/CalcRecords.h"
#include "common/Currency.h"
#include "project/SheetKind.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

namespace qmz3::db {
class Connection;
}

namespace qmz3::calc {

// What the header controls of a sheet window hold, already turned into the codes of their lists
// (an empty text for a combo box with nothing chosen).
struct SheetHeadControls
{
    // 拾い（Ｃ１） window
    QString bui, setsu, kai1, kai2;        // codes of cmbBui, cmbSetsu, cmbKai(1), cmbKai(2)
    QString kigou, bubunMeisho;            // imKigou, imMei
    QString shiryouNagasa, shiryouMenseki; // imNag, imMen as stored digits
    QString baisu;                         // imBaisu
    int tosouIndex = 0;                    // cmbTosou list index
    QString kakou;                         // code of cmbKakou
    QString seq;                           // imSEQ
    QString srcKai;                        // code of cmbSrcKai
};

// ReadSheetHead: the header of a take-off sheet or of a reference list (where kigou, tosouIndex
// and seq are the list's) from the window's controls.
HiroiHead ReadSheetHead(project::SheetKind kind, const SheetHeadControls &controls);

// ReadSheetRow: a member row of a take-off sheet or reference list from the texts of a grid row,
// as the sheet documents keep them (grid column c at index c - 1; missing columns read as empty).
HiroiRow ReadSheetRow(project::SheetKind kind, const QStringList &cells);

// The result columns 36 to 39 of one grid row.
struct SheetRowResult
{
    bool touched = false;                        // false: the row's result cells stay as they were
    QString quantity, unitWeight, weight, name;  // columns 36, 37, 38, 39
    bool quantityRed = false, weightRed = false; // colours of 36 and 38 (black otherwise)
    bool stars = false; // a decomposed member or a list: every cell shows stars, all black
};

struct SheetCalcResult
{
    bool ok = true;
    QString error;
    QVector<SheetRowResult> rows;             // one per grid row
    std::array<common::Currency, 3> totals{}; // SheetTotal: steel kg, bolts kg, welds m
    std::array<QString, 3> totalTexts;        // the captions of Label9(0..2)
};

// CalcSheet: calculates the rows of a sheet window's grid with the maths of the calculation run,
// once, with the codes of the sheet's first floor or section, silently. Reference lists named by
// a take-off row are read from the project; nothing is written but 節階変換, which is rebuilt.
SheetCalcResult CalcSheet(db::Connection &project, project::SheetKind kind, const HiroiHead &head,
                          const QVector<QStringList> &grid);

} // namespace qmz3::calc
