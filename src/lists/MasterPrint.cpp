/*
 * Runs the logic behind the two master print dialogs: the member-master lists (材種, 鋼材, ﾎﾞﾙﾄ, 溶接)
 * and the reference-list master. For each dialog, the shown code fills the form, normalizes and
 * checks it on OK, then runs the chosen lists. MasterRun builds a private PrintMainState for one
 * run, holding a RunHold while the lists are drawn. output turns one ReportKind into pages and
 * shows or prints them. A read failure or a cancelled preview sets the run's cancelled flag, which
 * stops runMemberPrint before its next list.
 */
#include "lists/MasterPrint.h"

#include "common/Dialogs.h"
#include "common/Progress.h"
#include "common/RunHold.h"
#include "db/Connection.h"
#include "print/PageDocument.h"
#include "print/PrintMainOutput.h"
#include "print/PrintMainState.h"
#include "print/PrintText.h"
#include "print/ReportState.h"

#include <QDate>
#include <QSet>

using namespace Qt::StringLiterals;

namespace qmz3::lists {

using namespace print;

// Only the month and day are padded, with spaces rather than zeros; for example, March 5 gives
// year "2024"-style digits unchanged, month " 3" and day " 5".
DateBoxes todayBoxes()
{
    const QDate today = QDate::currentDate();
    DateBoxes d;
    d.year = QString::number(today.year());
    d.month = QString::number(today.month()).rightJustified(2, u' ');
    d.day = QString::number(today.day()).rightJustified(2, u' ');
    return d;
}

// The boxes are checked only when the date is to be printed. The checks run in the order type,
// year, month, day, and only the first failure is returned with the name of the box to focus.
// typeIndex 0 is the empty item.
std::optional<PrintRefusal> checkDateBoxes(const DateBoxes &date)
{
    if (!date.print) {
        return std::nullopt;
    }
    if (date.typeIndex <= 0) {
        return PrintRefusal{u"日付タイプを入力してください。"_s, u"B_H2"_s};
    }
    if (date.year.trimmed().isEmpty()) {
        return PrintRefusal{u"年を正しく入力してください。"_s, u"B_H3"_s};
    }
    if (date.month.trimmed().isEmpty()) {
        return PrintRefusal{u"月を正しく入力してください。"_s, u"B_H4"_s};
    }
    if (date.day.trimmed().isEmpty()) {
        return PrintRefusal{u"日を正しく入力してください。"_s, u"B_H5"_s};
    }
    return std::nullopt;
}

namespace {

PrintDateParts dateParts(const DateBoxes &d)
{
    return printDateFromBoxes(d.print, d.typeIndex, d.year, d.month, d.day);
}

// Shows or prints one report's pages; false when the user cancelled.
void output(ReportKind &kind, db::Connection &cn, PrintMainState &run, bool screen, ReportPresenter &presenter)
{
    // The context collects a read failure in its failure text while the kind builds its pages.
    ReportContext context{cn, run};
    std::unique_ptr<PageDocument> pages = kind.run(context);
    // Setting cancelled here makes runMemberPrint skip every later list, so no partial set goes
    // out after an error.
    if (!context.failure.isEmpty()) {
        // The master could not be read: a list cut short is not printed as if complete.
        common::dialogs().message(u"リストを出力できませんでした。\r"_s + context.failure, u"印刷"_s,
                                  common::Dialogs::Icon::Critical, common::Dialogs::Buttons::Ok,
                                  common::Dialogs::Answer::Ok);
        run.print().cancelled = true;
        return;
    }
    // An empty document is skipped silently and does not cancel the run, so the next chosen list
    // still prints.
    if (!pages || pages->pageCount() == 0) {
        return;
    }
    if (screen) {
        // Cancel in the preview stops the remaining lists; closing the preview any other way lets
        // them continue.
        if (presenter.showModal(*pages, run.print()) == PreviewResult::Cancel) {
            run.print().cancelled = true;
        }
    } else {
        // The dialog's run ends either way.
        (void)presenter.print(*pages, 0, pages->pageCount() - 1, run.print());
    }
}

// The state of a master run, its own: an individual run that shows or prints, with the dialog's
// date and (for the member lists) the dialog's progress display.
class MasterRun
{
public:
    // Clears the shared progress cancel flag before the first list, so an earlier cancel does not
    // abort this run.
    MasterRun(bool screen, MasterList list, const DateBoxes &date, common::Progress *progress)
    {
        PrintState &state = m_main.print();
        state.masterList = list;
        common::progress().CancelFlag = 0;
        state.OutputKbn = std::uint8_t(screen ? OutputDevice::Screen : OutputDevice::Printer);
        state.masterProgress = progress;
        m_main.masterDate = dateParts(date);
    }
    // Copying is deleted because the run hold and the state belong to a single run.
    MasterRun(const MasterRun &) = delete;
    MasterRun &operator=(const MasterRun &) = delete;
    PrintMainState &main() { return m_main; }

private:
    // The lists are drawn while events run; nothing may close or open a project meanwhile.
    const common::RunHold m_hold;
    PrintMainState m_main;
};

} // namespace

// -1 in both combos means nothing is chosen yet; every start page defaults to "1".
MemberPrintForm::MemberPrintForm()
{
    cmbS.fill(-1);
    cmbE.fill(-1);
    txtPage.fill(u"1"_s);
    date = todayBoxes();
}

bool fillKindLists(db::Connection &master, MemberPrintForm &form)
{
    bool read = true;
    // Codes are uppercased, so the match against the size tables ignores case.
    const auto kinds = [&](int cls) {
        QSet<QString> out;
        db::Statement st = master.prepare(u"SELECT \"材種コード\" FROM \"材種マスター\" WHERE \"分類コード\" = ?"_s);
        st.bind(1, cls);
        // Because read is chained with &&, after one failed read the later queries are not stepped
        // at all, and their lists come out empty too.
        read = read && st.isValid() && st.forEachRow([&] { out.insert(st.text(0).toUpper()); });
        return out;
    };
    const auto fill = [&](int i, int cls, const QString &sizes) {
        const QSet<QString> ofClass = kinds(cls);
        QStringList items{QString()};
        // The distinct codes of the size table are kept only if their kind belongs to the class,
        // and they keep the size table's spelling. For example, list 5 keeps the codes in 材料マスター
        // whose kind has class 1.
        db::Statement st = master.prepare(u"SELECT DISTINCT \"材種コード\" FROM "_s + db::quoteIdentifier(sizes) +
                                          u" ORDER BY \"材種コード\""_s);
        read = read && st.isValid() && st.forEachRow([&] {
            if (ofClass.contains(st.text(0).toUpper())) {
                items << st.text(0);
            }
        });
        // A list read in part is no list of the master's codes.
        form.codes[i] = read ? items : QStringList{QString()};
        // Both combos go back to the empty item.
        form.cmbS[i] = form.cmbE[i] = 0;
    };
    fill(5, 1, u"材料マスター"_s);
    fill(6, 2, u"材料マスター"_s);
    fill(7, 3, u"溶接マスター"_s);
    return read;
}

std::optional<PrintRefusal> prepareMemberPrint(MemberPrintForm &form)
{
    // A range left at the empty item (0) or at nothing (-1) widens to the whole list. With codes
    // {"", A, B, C}, last is 3, so cmbS becomes 1 and cmbE becomes 3. With no codes (last 0), the
    // range stays on the empty item.
    for (int i = 5; i <= 7; ++i) {
        if (form.chkS[i] && form.rangeEnabled(i)) {
            const int last = int(form.codes[i].size()) - 1;
            if (form.cmbS[i] <= 0 && last >= 1) {
                form.cmbS[i] = 1;
            }
            if (form.cmbE[i] <= 0 && last >= 1) {
                form.cmbE[i] = last;
            }
        }
    }
    // All eight page boxes are filled, including those of lists without a page box.
    for (QString &page : form.txtPage) {
        if (page.trimmed().isEmpty()) {
            page = u"1"_s;
        }
    }
    const char16_t *names[] = {u"鋼材ﾘｽﾄ", u"ﾎﾞﾙﾄﾘｽﾄ", u"溶接ﾘｽﾄ"};
    for (int i = 5; i <= 7; ++i) {
        // names is indexed from list 5, and the focus name is built from the index, such as
        // "cmbS6" for the bolt list.
        if (form.chkS[i] && form.rangeEnabled(i) && form.cmbE[i] < form.cmbS[i]) {
            return PrintRefusal{QString::fromUtf16(names[i - 5]) + u" 材種の設定が不正です。"_s,
                                u"cmbS"_s + QString::number(i)};
        }
    }
    return checkDateBoxes(form.date);
}

// QList::value gives an empty code for -1 or any other index out of range, and an empty bound is
// open. A page text that is not a number converts to 0.
KindRange formKindRange(const MemberPrintForm &form, int i)
{
    KindRange r;
    r.on = form.chkS[i] && form.rangeEnabled(i);
    if (r.on) {
        r.from = form.codes[i].value(form.cmbS[i]);
        r.to = form.codes[i].value(form.cmbE[i]);
        r.firstPage = form.txtPage[i].trimmed().toInt();
    }
    return r;
}

void runMemberPrint(db::Connection &master, const MemberPrintForm &form, common::Progress &progress,
                    ReportPresenter &presenter)
{
    MasterRun run(form.screen, MasterList::Members, form.date, &progress);
    // The loop stops as soon as output has marked the run cancelled.
    for (int i = 4; i <= 7 && !run.main().print().cancelled; ++i) {
        if (!form.chkM[i]) {
            continue;
        }
        // Lets the dialog's progress display and its cancel button respond between lists.
        progress.processEvents();
        std::shared_ptr<ReportKind> kind;
        if (i == 4) {
            kind = masterZaisyuListReport(master);
        } else if (i == 7) {
            kind = masterYosetuListReport(master, formKindRange(form, i));
        } else {
            // The run state's ZairyoKbn is 1 for steel and 2 for bolts, set before the list is
            // built.
            run.main().ZairyoKbn = std::uint8_t(i - 4);
            kind = masterZairyoListReport(master, i - 4, formKindRange(form, i));
        }
        output(*kind, master, run.main(), form.screen, presenter);
    }
}

ReferencePrintForm loadReferencePrint(const QString &masterPath)
{
    // The defaults are set before opening, so a master that fails to open still returns a form
    // with today's date, one empty symbol and loaded false.
    ReferencePrintForm form;
    form.date = todayBoxes();
    form.symbols = {QString()};
    db::Connection cn;
    if (!cn.open(masterPath, db::Connection::Mode::ReadOnly)) {
        return form;
    }
    const db::Lookup<QVariant> lo = cn.scalar(u"SELECT MIN(\"リスト記号\") FROM \"参照マスター\""_s);
    const db::Lookup<QVariant> hi = cn.scalar(u"SELECT MAX(\"リスト記号\") FROM \"参照マスター\""_s);
    db::Statement st = cn.prepare(u"SELECT \"登録リスト記号\" FROM \"鉄骨参照リストマスター（Ｄ１）\" ORDER BY \"キー\""_s);
    if (lo.failed() || hi.failed() || !st.isValid()) {
        return form;
    }
    form.jokenS = lo.value().toString();
    form.jokenE = hi.value().toString();
    // loaded is true only when every symbol row was read.
    form.loaded = st.forEachRow([&] { form.symbols << st.text(0); });
    return form;
}

std::optional<PrintRefusal> prepareReferencePrint(const ReferencePrintForm &form, MasterRange &range)
{
    // The empty start and end symbols take the master's MIN and MAX only while the range is on.
    range = MasterRange{};
    range.on = form.range;
    range.kigouS = form.cmbS;
    range.kigouE = form.cmbE;
    range.jokenS = form.jokenS;
    range.jokenE = form.jokenE;
    if (range.on) {
        if (range.kigouE.isEmpty()) {
            range.kigouE = form.jokenE;
        }
        if (range.kigouS.isEmpty()) {
            range.kigouS = form.jokenS;
        }
    }
    // The date is checked before the symbol order.
    if (std::optional<PrintRefusal> date = checkDateBoxes(form.date)) {
        return date;
    }
    // The order check ignores case: "b" against "A" compares greater and is refused.
    if (range.on && range.kigouS.compare(range.kigouE, Qt::CaseInsensitive) > 0) {
        return PrintRefusal{u"参照ﾏｽﾀｰ　記号の設定が不正です。"_s, u"cmbS"_s};
    }
    return std::nullopt;
}

void runReferencePrint(const QString &masterPath, const ReferencePrintForm &form, const MasterRange &range,
                       ReportPresenter &presenter)
{
    db::Connection master;
    // The run, and with it the hold, exists before the master is opened. No progress display is
    // passed, and ProofProjectFlg is cleared for this list.
    MasterRun run(form.screen, MasterList::References, form.date, nullptr);
    run.main().ProofProjectFlg = 0;
    // A master that cannot be opened prints nothing.
    if (!master.open(masterPath, db::Connection::Mode::ReadOnly)) {
        return;
    }
    output(*masterReferenceListReport(master, range), master, run.main(), form.screen, presenter);
}

} // namespace qmz3::lists
