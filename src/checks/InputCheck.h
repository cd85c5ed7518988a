#pragma once

#include "checks/CheckCache.h"
#include "checks/CheckTypes.h"

#include <QString>

#include <memory>

namespace qmz3::db {
class Connection;
class Statement;
} // namespace qmz3::db

namespace qmz3::checks {

class ProjectLookup;

// How a check run ended. The caller runs the calculation only on Clean.
enum class CheckVerdict {
    Clean,     // no finding of level "E" or "F" (warnings may be listed)
    Errors,    // at least one finding of level "E" or "F": the calculation must not run
    Cancelled, // stopped by the progress window's 中止; the findings so far stay listed
    Failed,    // the catalogue or a project table could not be read; see error
};

struct CheckResult
{
    CheckVerdict verdict = CheckVerdict::Failed;
    int findings = 0; // rows written to エラーリスト by this run
    QString error;

    // The previous version's answer: -1 when nothing stops the calculation (a cancel is told by
    // CancelFlag), 0 when it must not run. A check that could not read its files stops it too.
    int legacyValue() const
    {
        return verdict == CheckVerdict::Clean || verdict == CheckVerdict::Cancelled ? -1 : 0;
    }
};

// The input check of the open project (ChkMain): floor criteria, material-kind master, take-off
// sheets, reference lists and calculation settings, each finding appended to エラーリスト.
// The caller empties エラーリスト and チェック用参照リスト first (emptyCheckTables), shows the
// progress window and clears CancelFlag, as the calculation run does.
class InputCheck
{
public:
    // catalogPath: the error catalogue; empty means 鉄骨エラーファイル.SD3 of the MST folder.
    explicit InputCheck(db::Connection &project, QString catalogPath = {});
    ~InputCheck();

    CheckResult ChkMain();

    // The caches of the last run (kept after it, as the window and tests read them).
    const CheckCache &cache() const { return m_cache; }

private:
    [[nodiscard]] bool ChkInit();
    [[nodiscard]] bool ChkOpenTables();
    [[nodiscard]] bool ChkLoadCache();
    void ChkD1Duplicate();
    void ChkSetsuKai();
    void ChkHiroi();
    void ChkToroku();
    void ChkKeisanJyouken();
    // The member rows of one sheet kind (C9 or D9); false when the walk stopped early.
    [[nodiscard]] bool checkMemberRows(const QString &kbn, const QString &table, const QString &caption);
    CheckVerdict ChkResult();
    void ChkClose();

    void AddErrList(const QString &kbn, const QString &seq, const QString &code);
    void addFindings(const Findings &findings);
    // One row of a walk: false when the run was cancelled before it.
    [[nodiscard]] bool nextRow(int &counter);
    [[nodiscard]] bool cancelled() const;
    // A count that fails fails the check (and gives 0).
    qint64 rowCount(const QString &table);
    void fail(const QString &what);

    db::Connection &m_project;
    QString m_catalogPath;
    std::unique_ptr<db::Connection> m_catalog;
    std::unique_ptr<db::Statement> m_insert;
    std::unique_ptr<ProjectLookup> m_lookup;
    CheckCache m_cache;
    SizeTexts m_ryakuSize;
    bool m_abort = false;
    int m_written = 0;
    QString m_error;
};

// Empties エラーリスト and チェック用参照リスト before a run that includes the check.
[[nodiscard]] bool emptyCheckTables(db::Connection &project);

} // namespace qmz3::checks
