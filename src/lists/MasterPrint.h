#pragma once

#include "lists/MasterListReports.h"
#include "lists/ProofListReport.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qmz3::common {
class Progress;
}

namespace qmz3::db {
class Connection;
}

namespace qmz3::print {
class ReportPresenter;
}

namespace qmz3::lists {

// The print date boxes the two master print dialogs share (日付印刷, type, year, month, day).
struct DateBoxes
{
    bool print = false;
    int typeIndex = 1; // 0 the empty item, 1 "9999.99.99", 2 "9999/99/99", 3 "9999年99月99日"
    QString year, month, day;
};
// Today's date in the boxes: the year, the month and day right-aligned in two characters.
DateBoxes todayBoxes();

// A refused OK: the message (title "印刷設定", error icon) and the control that gets the focus.
struct PrintRefusal
{
    QString message;
    QString focus;
};
std::optional<PrintRefusal> checkDateBoxes(const DateBoxes &date);

// ---- 部材ﾏｽﾀｰ印刷: the member-master lists (index 4 材種リスト, 5 鋼材, 6 ﾎﾞﾙﾄ, 7 溶接リスト).
struct MemberPrintForm
{
    std::array<bool, 8> chkM{};  // lists chosen
    std::array<bool, 8> chkS{};  // 範囲(材種) checked
    std::array<QStringList, 8> codes; // the kind lists of 5..7: an empty first item, then the codes
    std::array<int, 8> cmbS{};   // chosen item of the start list, -1 none
    std::array<int, 8> cmbE{};   // chosen item of the end list
    std::array<QString, 8> txtPage;
    DateBoxes date;
    bool screen = true;

    MemberPrintForm();
    // 範囲(材種) is usable while its list is chosen.
    [[nodiscard]] bool rangeEnabled(int i) const { return i >= 5 && i <= 7 && chkM[i]; }
};

// CMB_SET: for each of the steel, bolt and weld lists, the kind codes of its class that have
// sizes (welds: weld sizes), in code order, after an empty item. False when the master could not be
// read whole: a list not read whole then holds the empty item alone.
[[nodiscard]] bool fillKindLists(db::Connection &master, MemberPrintForm &form);

// OK's first step: a range left on the empty item runs from the first to the last code, a blank
// page number is 1; then the checks, stopping at the first failure.
std::optional<PrintRefusal> prepareMemberPrint(MemberPrintForm &form);
// The range of list i as the form holds it.
KindRange formKindRange(const MemberPrintForm &form, int i);

// Runs the chosen lists in master mode, in the order 材種, 鋼材, ﾎﾞﾙﾄ, 溶接: each to the preview
// (modal) or to the printer of the presenter, until one is cancelled. progress: the dialog's own
// gauge.
void runMemberPrint(db::Connection &master, const MemberPrintForm &form, common::Progress &progress,
                    print::ReportPresenter &presenter);

// ---- 出力指示: the reference-list master's lists.
struct ReferencePrintForm
{
    bool range = false;            // 範囲
    QStringList symbols;           // an empty first item, then the master's list symbols
    QString cmbS, cmbE;            // the texts of the two lists
    QString jokenS, jokenE;        // smallest and largest list symbol of 参照マスター
    DateBoxes date;
    bool screen = true;
    bool loaded = false;           // false: the master could not be read
};
// Form_Load: the symbols of the master's lists and the bounds; on a read failure the lists stay
// empty and loaded is false.
ReferencePrintForm loadReferencePrint(const QString &masterPath);
// OK's checks on the range the form gives (empty symbols take the master's bounds).
std::optional<PrintRefusal> prepareReferencePrint(const ReferencePrintForm &form, MasterRange &range);
// Runs the reference list of the master in master mode to the presenter's preview or printer.
void runReferencePrint(const QString &masterPath, const ReferencePrintForm &form, const MasterRange &range,
                       print::ReportPresenter &presenter);

} // namespace qmz3::lists
