#include "shell/CalcRun.h"

#include "calc/BuzaiSumMain.h"
#include "calc/CalcMain.h"
#include "calc/MasterValues.h"
#include "calc/SumMain.h"
#include "checks/InputCheck.h"
#include "common/Dialogs.h"
#include "common/Progress.h"
#include "common/RunHold.h"
#include "db/Connection.h"
#include "project/ProjectDb.h"
#include "shell/CalcStatus.h"
#include "shell/SeqRenumber.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace qmz3::shell {

using namespace Qt::StringLiterals;

namespace {

StepOutcome fromCancel(QString &error, bool ok, const QString &failure)
{
    if (!ok) {
        error = failure;
        return StepOutcome::Failed;
    }
    return common::progress().CancelFlag == 1 ? StepOutcome::Cancelled : StepOutcome::Done;
}

void call(const std::function<void()> &f)
{
    if (f) {
        f();
    }
}

} // namespace

const QStringList &calcOutputTables()
{
    static const QStringList tables = [] {
        QStringList t{u"エラーリスト"_s, u"チェック用参照リスト"_s, u"計算"_s, u"アンマッチ"_s};
        t += calc::summaryOutputTables();
        t << u"部材別集計"_s;
        return t;
    }();
    return tables;
}

CalcRunSteps defaultCalcRunSteps()
{
    CalcRunSteps s;
    s.check = [](db::Connection &cn, QString &error) {
        // A master value that is no number or does not fit is told by name before the check,
        // which reads it as 0, lists what follows from that on the sheet rows.
        std::optional<calc::BadMasterValue> bad;
        if (!calc::findBadMasterValue(cn, bad)) {
            error = db::failureText(u"入力チェックを実行できませんでした。"_s, cn);
            return StepOutcome::Failed;
        }
        if (bad) {
            common::dialogs().message(bad->message() + u"\n計算を中止します。"_s, QString(),
                                      common::Dialogs::Icon::Critical, common::Dialogs::Buttons::Ok,
                                      common::Dialogs::Answer::Ok);
            common::progress().CancelFlag = 1;
            return StepOutcome::Cancelled;
        }
        const checks::CheckResult r = checks::InputCheck(cn).ChkMain();
        switch (r.verdict) {
        case checks::CheckVerdict::Clean:
            return StepOutcome::Done;
        case checks::CheckVerdict::Errors:
            return StepOutcome::Stopped;
        case checks::CheckVerdict::Cancelled:
            return StepOutcome::Cancelled;
        case checks::CheckVerdict::Failed:
            break;
        }
        error = db::failureText(u"入力チェックを実行できませんでした。"_s, r.error, cn.lastErrorCode());
        return StepOutcome::Failed;
    };
    s.calculate = [](db::Connection &cn, QString &error) {
        const calc::CalcResult r = calc::CalcMain(cn);
        // A stop on input the check would have refused has been shown already and counts as a
        // cancel; only a database failure is reported here.
        if (r.failed) {
            error = r.error;
            return StepOutcome::Failed;
        }
        return r.cancelled || !r.ok || common::progress().CancelFlag == 1 ? StepOutcome::Cancelled
                                                                          : StepOutcome::Done;
    };
    s.summarise = [](db::Connection &cn, QString &error) {
        const calc::SumResult r = calc::SumMain(cn);
        if (r.outOfRange) {
            return fromCancel(error, false, r.error);
        }
        return fromCancel(error, r.ok, r.ok ? QString() : db::failureText(u"集計結果を作成できませんでした。"_s, r.error, cn.lastErrorCode()));
    };
    s.materialBill = [](db::Connection &cn, QString &error) {
        const calc::BuzaiSumResult r = calc::BuzaiSumMain(cn);
        return fromCancel(error, r.ok, r.ok ? QString() : db::failureText(u"部材別集計を作成できませんでした。"_s, r.error, cn.lastErrorCode()));
    };
    return s;
}

bool DeleteOrphanC9Rows(db::Connection &project, QString &error)
{
    const bool ok = project.exec(
        u"DELETE FROM "_s + db::quoteIdentifier(u"拾い（Ｃ９）"_s) + u" WHERE NOT EXISTS (SELECT * FROM "_s +
        db::quoteIdentifier(u"拾い（Ｃ１）"_s) + u" C1 WHERE C1."_s + db::quoteIdentifier(u"キー"_s) +
        u" = "_s + db::quoteIdentifier(u"拾い（Ｃ９）"_s) + u"."_s + db::quoteIdentifier(u"リンクキー"_s) +
        u")"_s);
    if (!ok) {
        error = db::failureText(u"削除された拾いシートの明細を削除できませんでした。"_s, project);
    }
    return ok;
}

bool ClearCalcResults(db::Connection &project, int mode, QString &error)
{
    const QStringList &tables = calcOutputTables();
    for (int i = mode == 0 ? 0 : 2; i < tables.size(); ++i) {
        if (!project.exec(u"DELETE FROM "_s + db::quoteIdentifier(tables[i]))) {
            error = db::failureText(u"前回の計算結果を削除できませんでした。"_s, project);
            return false;
        }
    }
    return true;
}

CalcRunReport RunCalculation(project::ProjectDb &project, int mode, const CalcRunWindow &window,
                             const CalcRunSteps &steps)
{
    CalcRunReport report;
    common::Dialogs &dialogs = common::dialogs();
    common::Progress &progress = common::progress();
    db::Connection &cn = project.connection();
    // The project object is the program's one open project. Should it be closed under the run
    // (its window closed while the progress let events through) and perhaps opened on another
    // file, the run is no longer the project's: it writes and tells nothing more, so that nothing
    // of it lands in whatever is open now. Checked before each write that follows a stretch in
    // which events ran.
    const QString workFile = cn.path();
    bool lost = false;
    auto stillOurs = [&] {
        lost = lost || !cn.isOpen() || cn.path() != workFile;
        return !lost;
    };

    call(window.centrePointer);
    if (dialogs.message(u"計算処理を開始しますか"_s, QString(), common::Dialogs::Icon::Question,
                        common::Dialogs::Buttons::OkCancel,
                        common::Dialogs::Answer::Ok) != common::Dialogs::Answer::Ok) {
        return report;
    }
    report.started = true;
    // From here until the project is open again on its result, the project is the run's. The end
    // it tells afterwards (and the print it may start, a run of its own) is no longer held.
    std::optional<common::RunHold> hold(std::in_place);
    // Cleared before any event runs, so that a cancel given during the run is never reset.
    progress.CancelFlag = 0;
    if (window.setAllMenus) {
        window.setAllMenus(false);
    }

    QString error;
    if (!DeleteOrphanC9Rows(cn, error)) {
        dialogs.message(error, u"ｴﾗｰﾒｯｾｰｼﾞ"_s, common::Dialogs::Icon::Critical, common::Dialogs::Buttons::Ok,
                        common::Dialogs::Answer::Ok);
        error.clear();
    }
    bool ok = SeqRenumber(project, 1);
    if (!ok) {
        error = db::failureText(u"ＳＥＱを振り直せませんでした。"_s, cn);
    }

    enum class Outcome { Cancelled, InputErrors, Complete } outcome = Outcome::Cancelled;
    // Until the run has gone through, the project says it was cut short.
    if (ok && stillOurs() && !WriteCalcStatus(cn, CalcCancelled, QDateTime::currentDateTime())) {
        ok = false;
        error = db::failureText(u"計算の状態を書き込めませんでした。"_s, cn);
    }
    ok = ok && !lost && ClearCalcResults(cn, mode, error);

    if (window.busyPointer) {
        window.busyPointer(true);
    }
    progress.show();
    // Painted at once: a run whose steps are short would otherwise end before it appeared.
    progress.processEvents();
    auto run = [&](const std::function<StepOutcome(db::Connection &, QString &)> &step) {
        if (!stillOurs() || !ok || progress.CancelFlag != 0 || outcome == Outcome::InputErrors) {
            return false;
        }
        const StepOutcome r = step ? step(cn, error) : StepOutcome::Done;
        if (r == StepOutcome::Stopped) {
            outcome = Outcome::InputErrors;
        } else if (r == StepOutcome::Failed) {
            ok = false;
        } else if (r == StepOutcome::Cancelled) {
            progress.CancelFlag = 1;
        }
        return r == StepOutcome::Done;
    };
    if (mode == 0) {
        run(steps.check);
    }
    if (run(steps.calculate) && run(steps.summarise) && run(steps.materialBill)) {
        outcome = Outcome::Complete;
    }

    if (!stillOurs()) {
        // What failed in the last step failed because the project went; the cursor and the
        // progress are the program's and go back all the same.
        if (window.setAllMenus) {
            window.setAllMenus(true);
        }
        if (window.busyPointer) {
            window.busyPointer(false);
        }
        progress.unload();
        report.status = CalcCancelled;
        return report;
    }
    project.close();
    if (!project.open(workFile)) {
        // The shared recordsets stay closed: every window reading them then finds nothing rather
        // than rows of a file that is no longer open.
        if (ok) {
            error = db::failureText(u"物件ファイルを開き直せませんでした。"_s, project.lastError(),
                                    project.connection().lastErrorCode());
        }
        ok = false;
        outcome = Outcome::Cancelled;
    }
    if (window.setAllMenus) {
        window.setAllMenus(true);
    }
    if (window.busyPointer) {
        window.busyPointer(false);
    }
    progress.unload();

    if (outcome == Outcome::Complete) {
        // A failed look at the mismatches must not read as a run without any.
        if (const std::optional<std::uint8_t> completed = CompletedCalcStatus(cn)) {
            report.status = *completed;
        } else {
            ok = false;
            error = db::failureText(u"計算結果の単重アンマッチを確かめられませんでした。"_s, cn);
            outcome = Outcome::Cancelled;
        }
    }
    if (outcome == Outcome::InputErrors) {
        report.status = CalcInputErrors;
    } else if (outcome == Outcome::Cancelled) {
        report.status = CalcCancelled;
    }
    // Written with the moment the run ended; a status that cannot be written leaves the
    // "cancelled" written at the start, and the user is told.
    if (!WriteCalcStatus(cn, report.status, QDateTime::currentDateTime())) {
        if (ok) {
            error = db::failureText(u"計算の状態を書き込めませんでした。"_s, cn);
        }
        ok = false;
        report.status = CalcCancelled;
    }
    hold.reset();
    if (!ok) {
        report.error = error;
        dialogs.message(error, u"エラーメッセージ"_s, common::Dialogs::Icon::Critical,
                        common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
    }

    if (report.status == CalcCancelled || (!window.print && !window.tellEnd)) {
        return report;
    }
    call(window.centrePointer);
    const bool inputErrors = report.status == CalcInputErrors;
    if (!window.print) {
        // No print settings to offer: the end is told alone, and input errors are shown so the
        // estimator sees why the calculation stopped.
        dialogs.message(inputErrors ? u"入力エラーがあるため、計算を中止します。"_s
                                    : u"計算が終了しました。"_s,
                        QString(), common::Dialogs::Icon::Information, common::Dialogs::Buttons::Ok,
                        common::Dialogs::Answer::Ok);
        if (inputErrors) {
            call(window.showErrors);
        }
        return report;
    }
    const bool yes =
        dialogs.message(
            inputErrors ? u"入力エラーがあるため、計算を中止します。 印刷処理を開始しますか"_s
                        : u"計算が終了しました。 印刷処理を開始しますか"_s,
            QString(), inputErrors ? common::Dialogs::Icon::Warning : common::Dialogs::Icon::Question,
            common::Dialogs::Buttons::YesNo, common::Dialogs::Answer::Yes) == common::Dialogs::Answer::Yes;
    if (yes) {
        window.print();
    }
    return report;
}

} // namespace qmz3::shell
