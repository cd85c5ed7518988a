#include "ListsFixture.h"

#include "common/Paths.h"
#include "lists/MasterPrint.h"
#include "print/ReportState.h"

#include <QFile>

#include <sqlite3.h>

using namespace qmz3;
using namespace qmz3::lists;
using namespace qmz3::print;
using namespace Qt::StringLiterals;

namespace {

class MasterPrintTest : public test::ListsTest
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        ASSERT_TRUE(master.open(root.path(u"QMZ3/MST/鉄骨部材マスター.SD3"_s), db::Connection::Mode::ReadOnly));
    }
    // A work copy of the reference-list master holding lists of the given symbols (one row each).
    QString referenceMaster(const QStringList &symbols)
    {
        const QString path = common::masterWorkFile(u"鉄骨参照リストマスター.SD3"_s);
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(root.path(u"QMZ3/MST/鉄骨参照リストマスター.SD3"_s), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db::Connection c;
        EXPECT_TRUE(c.open(path));
        EXPECT_TRUE(c.exec(u"DELETE FROM \"鉄骨参照リストマスター（Ｄ１）\""_s));
        EXPECT_TRUE(c.exec(u"DELETE FROM \"鉄骨参照リストマスター（Ｄ９）\""_s));
        int key = 0;
        for (const QString &s : symbols) {
            ++key;
            const QString padded = s.leftJustified(16, u' ');
            EXPECT_TRUE(c.exec(u"INSERT INTO \"鉄骨参照リストマスター（Ｄ１）\" (\"キー\", \"出力順キー\", \"登録リスト記号\") VALUES (?, ?, ?)"_s,
                               {key, key, padded}));
            EXPECT_TRUE(c.exec(u"INSERT INTO \"鉄骨参照リストマスター（Ｄ９）\" (\"キー\", \"明細キー\", \"登録リスト記号\", \"メモ\") VALUES (?, 1, ?, ?)"_s,
                               {key, padded, u"memo-"_s + s}))
                << c.lastError().toStdString();
        }
        return path;
    }

    RecordingPresenter presenter;
    db::Connection master;
};

// The kind lists offer the codes of their class that have sizes, after an empty item.
TEST_F(MasterPrintTest, KindListsByClass)
{
    MemberPrintForm form;
    ASSERT_TRUE(fillKindLists(master, form));
    EXPECT_EQ(form.codes[5].value(0), QString());
    EXPECT_TRUE(form.codes[5].contains(u"H"_s));
    EXPECT_FALSE(form.codes[5].contains(u"ST"_s));
    EXPECT_TRUE(form.codes[6].contains(u"ST"_s));
    EXPECT_TRUE(form.codes[7].contains(u"WQ"_s));
    EXPECT_FALSE(form.codes[7].contains(u"H"_s));
    QStringList sorted = form.codes[5];
    sorted.sort();
    EXPECT_EQ(form.codes[5], sorted);

    // A read that fails, at each of the six reads (the class's kinds, then its sizes, for each
    // list), is told, and the list it failed in offers no codes rather than a part of them.
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        MemberPrintForm unread;
        db::faults::failStatement(k);
        EXPECT_FALSE(fillKindLists(master, unread));
        db::faults::failStatement(0);
        EXPECT_EQ(unread.codes[std::size_t(5 + (k - 1) / 2)], QStringList{QString()});
    }
}

TEST_F(MasterPrintTest, MemberOkFillsAndChecksTheForm)
{
    MemberPrintForm base;
    ASSERT_TRUE(fillKindLists(master, base));
    const int last = int(base.codes[5].size()) - 1;
    struct Case
    {
        const char *name;
        void (*set)(MemberPrintForm &);
        QString message;
    };
    const Case cases[] = {
        {"empty items run from first to last", [](MemberPrintForm &f) { f.chkM[5] = f.chkS[5] = true; }, QString()},
        {"end before start", [](MemberPrintForm &f) { f.chkM[5] = f.chkS[5] = true; f.cmbS[5] = 3; f.cmbE[5] = 2; },
         u"鋼材ﾘｽﾄ 材種の設定が不正です。"_s},
        {"bolt end before start", [](MemberPrintForm &f) { f.chkM[6] = f.chkS[6] = true; f.cmbS[6] = 2; f.cmbE[6] = 1; },
         u"ﾎﾞﾙﾄﾘｽﾄ 材種の設定が不正です。"_s},
        {"range of an unchosen list is not checked", [](MemberPrintForm &f) { f.chkS[7] = true; f.cmbS[7] = 2; f.cmbE[7] = 1; }, QString()},
        {"date type", [](MemberPrintForm &f) { f.date.print = true; f.date.typeIndex = 0; }, u"日付タイプを入力してください。"_s},
        {"year", [](MemberPrintForm &f) { f.date.print = true; f.date.year = u"  "_s; }, u"年を正しく入力してください。"_s},
        {"month", [](MemberPrintForm &f) { f.date.print = true; f.date.month = QString(); }, u"月を正しく入力してください。"_s},
        {"day", [](MemberPrintForm &f) { f.date.print = true; f.date.day = QString(); }, u"日を正しく入力してください。"_s},
        {"no date printed: boxes not checked", [](MemberPrintForm &f) { f.date.day = QString(); }, QString()},
    };
    for (const Case &c : cases) {
        MemberPrintForm f = base;
        c.set(f);
        const std::optional<PrintRefusal> r = prepareMemberPrint(f);
        EXPECT_EQ(r ? r->message : QString(), c.message) << c.name;
    }

    MemberPrintForm f = base;
    f.chkM[5] = f.chkS[5] = true;
    f.txtPage[5] = u" "_s;
    f.txtPage[6] = u"0"_s;
    ASSERT_FALSE(prepareMemberPrint(f));
    EXPECT_EQ(f.cmbS[5], 1);
    EXPECT_EQ(f.cmbE[5], last);
    EXPECT_EQ(f.txtPage[5], u"1"_s);
    const KindRange r = formKindRange(f, 5);
    EXPECT_TRUE(r.on);
    EXPECT_EQ(r.from, base.codes[5].value(1));
    EXPECT_EQ(r.to, base.codes[5].value(last));
    f.chkM[6] = f.chkS[6] = true;
    EXPECT_EQ(formKindRange(f, 6).firstPage, 0) << "page 0 is accepted";
    EXPECT_FALSE(formKindRange(f, 7).on);
}

// The chosen lists run in their order until one is cancelled, each shown on its own.
TEST_F(MasterPrintTest, MemberRunOutputsTheChosenListsInOrder)
{
    MemberPrintForm f;
    ASSERT_TRUE(fillKindLists(master, f));
    f.chkM[7] = f.chkM[4] = f.chkM[6] = true;
    common::SilentProgress gauge;
    runMemberPrint(master, f, gauge, presenter);
    ASSERT_EQ(presenter.shown.size(), 3u);
    EXPECT_EQ(presenter.shown[0].title, u"材種リスト"_s);
    EXPECT_EQ(presenter.shown[1].title, u"ボルトリスト"_s);
    EXPECT_EQ(presenter.shown[2].title, u"溶接リスト"_s);
    EXPECT_TRUE(presenter.shown[2].modal);

    presenter.shown.clear();
    presenter.answer = PreviewResult::Cancel;
    runMemberPrint(master, f, gauge, presenter);
    EXPECT_EQ(presenter.shown.size(), 1u);

    presenter.answer = PreviewResult::Next;
    f.screen = false;
    runMemberPrint(master, f, gauge, presenter);
    ASSERT_EQ(presenter.printed.size(), 3u);
    EXPECT_EQ(gauge.label6, u"溶接リスト印刷中"_s) << "progress on the dialog's gauge";
    EXPECT_NE(progress.label6, u"溶接リスト印刷中"_s);
}

TEST_F(MasterPrintTest, ReferenceRangeChecksAndPrints)
{
    const QString path = referenceMaster({u"A1"_s, u"B1"_s, u"C1"_s});
    ReferencePrintForm form = loadReferencePrint(path);
    ASSERT_TRUE(form.loaded);
    ASSERT_EQ(form.symbols.size(), 4);
    EXPECT_EQ(form.jokenS.trimmed(), u"A1"_s);
    EXPECT_EQ(form.jokenE.trimmed(), u"C1"_s);

    MasterRange range;
    form.range = true;
    form.cmbS = u"c1"_s.leftJustified(16);
    form.cmbE = u"B1"_s.leftJustified(16);
    std::optional<PrintRefusal> r = prepareReferencePrint(form, range);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->message, u"参照ﾏｽﾀｰ　記号の設定が不正です。"_s);

    form.cmbS = u"b1"_s.leftJustified(16);
    EXPECT_FALSE(prepareReferencePrint(form, range)) << "the comparison ignores case";

    struct Case
    {
        QString from, to;
        QStringList printed;
    };
    const Case cases[] = {
        {QString(), QString(), {u"memo-A1"_s, u"memo-B1"_s, u"memo-C1"_s}},
        {u"B1"_s, u"B1"_s, {u"memo-B1"_s}},
        {u"A1"_s, u"B1"_s, {u"memo-A1"_s, u"memo-B1"_s}},
    };
    for (const Case &c : cases) {
        form.cmbS = c.from.isEmpty() ? QString() : c.from.leftJustified(16);
        form.cmbE = c.to.isEmpty() ? QString() : c.to.leftJustified(16);
        ASSERT_FALSE(prepareReferencePrint(form, range));
        presenter.shown.clear();
        presenter.lastModeless.reset();
        db::Connection cn;
        ASSERT_TRUE(cn.open(path, db::Connection::Mode::ReadOnly));
        const std::vector<PageModel> pages = runReport(*masterReferenceListReport(cn, range));
        ASSERT_EQ(pages.size(), 1u) << c.from.toStdString();
        QStringList memos;
        for (const QString &t : pages[0].allTexts()) {
            if (t.startsWith(u"memo-"_s)) {
                memos << t.trimmed();
            }
        }
        EXPECT_EQ(memos, c.printed) << c.from.toStdString() << "-" << c.to.toStdString();
    }

    runReferencePrint(path, form, range, presenter);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].title, u"参照リスト"_s);
}

TEST_F(MasterPrintTest, UnreadableReferenceMasterLeavesTheListsEmpty)
{
    const ReferencePrintForm form = loadReferencePrint(root.path(u"QMZ3/ST/TEMP/none.SD3"_s));
    EXPECT_FALSE(form.loaded);
    EXPECT_EQ(form.symbols, QStringList{QString()});
}

} // namespace

namespace {

// A member master that cannot be read is told once, and no list is shown as if complete.
TEST_F(MasterPrintTest, AnUnreadableMemberMasterIsToldAndNothingShown)
{
    MemberPrintForm f;
    ASSERT_TRUE(fillKindLists(master, f));
    f.chkM[7] = f.chkM[4] = f.chkM[6] = true;
    common::SilentProgress gauge;
    sqlite3_progress_handler(
        master.handle(), 1, [](void *) { return 1; }, nullptr);
    runMemberPrint(master, f, gauge, presenter);
    sqlite3_progress_handler(master.handle(), 0, nullptr, nullptr);
    EXPECT_TRUE(presenter.shown.empty());
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.messages()[0].text.startsWith(
        u"リストを出力できませんでした。\r帳票のデータを読み込めませんでした。"_s));
    EXPECT_EQ(dialogs.messages()[0].icon, common::Dialogs::Icon::Critical);
}

} // namespace
