#pragma once

#include "lists/ListFrame.h"
#include "print/PageEstimate.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

namespace qmz3::db {
class Connection;
}

namespace qmz3::print {
class ReportControl;
class ReportKind;
class ReportLayout;
struct PrintSettings;
} // namespace qmz3::print

namespace qmz3::lists {

// The selection of a line list: the statement and its bound values. Every bound that comes from
// a setting or a combo box is a parameter, never part of the text.
struct ListQuery
{
    QString sql;
    QVariantList params;
    // A key of the range could not be read: the query is no range of the list, and the report
    // stops on the read failure.
    bool unread = false;
};

// The lines of プルーフリスト (proofKbn 1) or 参照リスト (2) of the project. Without a range the whole
// list; SEQ 1 to 99999 one class (分類) alone; else the SEQ range turned into a 条件FLD range through
// the first line at or after SEQ from and the last line at or before SEQ to (lines without a SEQ
// are never keys). The reference list's final range has no class condition.
struct ProofRange
{
    bool whole = true;
    std::int32_t seqFrom = 1;
    std::int32_t seqTo = 99999;
    int cls = 0;
};
ProofRange proofRange(const print::PrintSettings &settings, int proofKbn);
ListQuery proofListQuery(db::Connection &project, int proofKbn, const ProofRange &range);

// The lines of 参照マスター between two list symbols (class 1); without a range the whole list.
// A start symbol with no lines falls back to the smallest and largest symbols of the master.
struct MasterRange
{
    bool on = false;
    QString kigouS, kigouE; // SanshouKigouS / E
    QString jokenS, jokenE; // SanshouJokenS / E: the smallest and largest list symbols
};
ListQuery masterListQuery(db::Connection &master, const MasterRange &range);

// The printed line against the column ruler: the lists' stored lines pad every column to its
// width in characters; a column holding double-byte characters is cut and padded here to its
// width in bytes (half-width positions of the ruler), so that every later column stays under its
// ruler mark. kind: 0 a 節・階基準 line, 1 a take-off sheet head, 2 a take-off row, 3 a reference
// list head, 4 a reference list row; other lines print as they are, cut at the ruler's end.
QString rulerLine(const QString &field, int kind);
// The kind of a stored line: table 1 proof list, 2 reference list, 3 the master's list; head
// tells a sheet's or list's own line from its rows.
int lineKind(int table, int cls, bool head);

using print::ProofLinesPerPage;
constexpr int RulerBytes = 117;

void buildProofListLayout(print::ReportLayout &layout);

class clsPrintProofList : public ListRowsDriver
{
public:
    // Project mode: the list proofKbn of the open project in the range of the settings. Master
    // mode: the reference-list master (always the reference list) in the master range.
    clsPrintProofList(db::Connection &project, const print::PrintSettings &settings, int proofKbn);
    clsPrintProofList(db::Connection &master, const print::PrintMainState &run, const MasterRange &range);

    void Initialize() override;
    void ReportStart() override;
    void HeadFormat() override;
    void DetailFormat() override;

    ListQuery CreateSQL();

private:
    db::Connection &m_cn;
    bool m_master = false;
    int m_proofKbn = 1;
    ProofRange m_range;
    QString m_projectDate; // the date of the project's print settings
    MasterRange m_masterRange;
    const print::PrintMainState *m_run = nullptr; // the master run (master mode)
    int m_firstPage = 1;
    int m_lineCnt = 1;
    bool m_firstLine = true;
    QString m_prevLabel;
    QString m_projectTitle;
    QString m_date;
    print::ReportControl *m_seq = nullptr, *m_kubun = nullptr, *m_data = nullptr;
};

// The proof list and the reference list as the print run runs them (ProofKbn of the run).
std::shared_ptr<print::ReportKind> proofListReport(int proofKbn);
// The reference-list master's lines, for its print dialog.
std::shared_ptr<print::ReportKind> masterReferenceListReport(db::Connection &master, const MasterRange &range);

} // namespace qmz3::lists
