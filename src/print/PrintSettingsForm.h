#pragma once

#include "print/PrintSettings.h"
#include "print/ReportState.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qmz3::db {
class Connection;
}

namespace qmz3::print {

// What the print settings dialog offers in its combos, read when it opens. Entry k of a list is
// entry k + 1 of its combo: entry 0 of every combo is a blank.
struct PrintPickLists
{
    struct Part
    {
        int code = 0; // 部位コード
        QString name; // 部位名称
        int kbn = 0;  // 垂直水平区分: 1 節拾い, 2 階拾い
    };
    struct Kai
    {
        int code = 0; // 階コード
        QString name; // 階
    };
    QStringList steelKinds; // 材種コード of class 1 used in 物件材料マスター
    QStringList boltKinds;  // class 2
    QStringList weldKinds;  // class 3, used in 物件溶接マスター
    QList<Part> parts;      // parts in use, in key order
    QList<int> setsu;       // 節コード of 節階変換
    QList<Kai> kai;         // 階 of 節階変換 in key order

    const QStringList &kinds(ReportCode code) const;
};

[[nodiscard]] bool loadPickLists(db::Connection &project, PrintPickLists &lists, QString &error);

// The state of the print settings dialog's controls, named as the controls are; arrays are
// indexed by report code. A combo holds its list index: -1 no selection, 0 the blank entry.
// Whether a control is enabled follows from these values (see the functions below), so a window
// only mirrors this state.
struct PrintForm
{
    std::array<bool, ReportCount> chkM{}; // report check boxes
    std::array<bool, ReportCount> chkS{}; // 範囲 / 選択 of 1, 2, 5..10, 14, 16, 24
    std::array<bool, ReportCount> chkL{}; // ﾛｽ込 of 9, 10, 24
    int cmbP1 = -1;                       // proof list part: 0 節・階基準, 1 拾い
    std::array<QString, 3> txtS;          // ＳＥＱ from, [1] proof list, [2] reference list
    std::array<QString, 3> txtE;          // ＳＥＱ to
    std::array<int, ReportCount> cmbS;    // kind from (5..7), class (8, 9, 10, 24)
    std::array<int, ReportCount> cmbE;    // kind to (5..7)
    std::array<QString, ReportCount> txtPage;
    std::array<int, ReportCount> cmbS1;             // first part (14, 16)
    std::array<int, ReportCount> cmbS2;             // second part (14, 16)
    int cmbS1S = -1, cmbS1E = -1;                   // 節・階 range of the calculation sheet's first part
    int cmbS2S = -1, cmbS2E = -1;                   // and of its second part
    int lblS1SKKbn = 0, lblS2SKKbn = 0;             // 節階区分 of the chosen parts
    std::array<int, ReportCount> lblTaniCD_Kozai{}; // steel unit: 0 重量ｔ, 1 重量kg, 2 数量
    std::array<int, ReportCount> lblTaniCD_Bolt{};  // bolt unit
    int lblOutput = 0;                              // painted weights of 大集計表
    bool B_H1 = true;                               // 日付印刷
    int B_H2 = 1;                                   // date type list index
    QString B_H3, B_H4, B_H5;                       // year, month, day
    OutputDevice device = OutputDevice::Screen;
    bool pdfFile = false; // the printer output goes to a PDF file instead (not stored)

    PrintForm();
};

// The state the dialog opens in, before the stored settings are loaded: 画面, a date of today.
PrintForm initialPrintForm(const QDate &today);

// Enabled states.
[[nodiscard]] bool reportEnabled(const PrintForm &form, ReportCode code); // chkM
[[nodiscard]] bool rangeEnabled(const PrintForm &form, ReportCode code);  // chkS (and chkL, 単位, 塗装重量)
[[nodiscard]] bool rangeOn(const PrintForm &form, ReportCode code);       // chkS enabled and checked
[[nodiscard]] bool hasRangeBox(ReportCode code);
[[nodiscard]] bool hasLossBox(ReportCode code);
[[nodiscard]] bool hasUnitButton(ReportCode code);

// Output device: with Excel every report that cannot go to a workbook is unchecked.
void setOutputDevice(PrintForm &form, OutputDevice device);
// ｵｰﾙ選択 (with Excel only the workbook reports) and ｵｰﾙ解除.
void selectAllReports(PrintForm &form);
void clearAllReports(PrintForm &form);

// The entries of the 節・階 combos for a 節階区分: a blank, then 節 codes (1) or 階 names (2).
QStringList setsuKaiEntries(int kbn, const PrintPickLists &lists);
// Choosing a part of the calculation sheet (range 1 or 2): its 節階区分 is held and the range's
// 節・階 selections are cleared.
void chooseCalcPart(PrintForm &form, int range, int index, const PrintPickLists &lists);

// The stored row shown on the form, and the form written back into a row.
void loadPrintForm(PrintForm &form, const PrintSettings &settings, const PrintPickLists &lists);
PrintSettings savedSettings(const PrintForm &form, const PrintPickLists &lists);

// Fills the empty bounds and first pages that the start of a run takes as defaults.
void fillRangeDefaults(PrintForm &form, ReportCode code, const PrintPickLists &lists);
void fillAllRangeDefaults(PrintForm &form, const PrintPickLists &lists);

struct InvalidSetting
{
    QString message;
    QString focus; // object name of the control that gets the focus
};
// One check (0..24 the reports, 25 the date); nothing when it passes.
std::optional<InvalidSetting> validatePrintItem(const PrintForm &form, int check);
// Checks 0..25 in order; the first failure.
std::optional<InvalidSetting> validatePrintForm(const PrintForm &form);

} // namespace qmz3::print
