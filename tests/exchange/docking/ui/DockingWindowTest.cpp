// The docking window and the overview comparison dialog: what a run writes into the open project's
// work copy, the comparison in between, the messages of a failed run, and the dialog's grids.

#include "common/Paths.h"
#include "common/Progress.h"
#include "common/ui/FormRegistry.h"
#include "db/Statement.h"
#include "exchange/docking/ui/Frm_Dokkingu.h"
#include "exchange/docking/ui/Frm_Dokkingu_G2.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"

#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::exchange;
using namespace Qt::StringLiterals;
using Answer = common::Dialogs::Answer;

namespace {

// Keeps every value the run puts on the progress bar.
class GaugeProgress : public common::SilentProgress
{
public:
    // The value is recorded before it is passed on, so `values` lists every step in order.
    void setValue(std::int32_t v) override
    {
        values << v;
        SilentProgress::setValue(v);
    }
    void unload() override
    {
        // `unloads` lets the tests check the progress bar is taken down exactly once per run.
        ++unloads;
        SilentProgress::unload();
    }
    QList<int> values;
    int unloads = 0;
};

QByteArray digest(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// The open project (its work copy opened as the shared recordsets) and a reference project in the
// DATA folder, both from the staged template.
class DockingWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        common::paths().setRoot(root.root());
        project::ProjectState &s = project::projectState();
        s.BukkenFile = root.path(u"QMZ3/ST/DATA/編集.SD3"_s);
        s.WorkFile = root.path(u"QMZ3/ST/TEMP/編集.SD3"_s);
        reference = root.path(u"QMZ3/ST/DATA/取込.SD3"_s);
        // The project file in DATA, its work copy in TEMP, and the reference all start from the
        // template.
        for (const QString &f : {s.BukkenFile, s.WorkFile, reference}) {
            ASSERT_TRUE(QFile::copy(root.path(u"QMZ3/MST/鉄骨空ＤＢ.SD3"_s), f));
            QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
        }
        run(reference, u"INSERT INTO \"バージョン\" (\"キー\") VALUES (1)"_s);
        // The reference header has key 4, so renumbering shows in the work copy: it arrives as key
        // 2 after C1's key 1.
        run(reference, u"INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\", \"記号\") VALUES (4, 1, 'G1')"_s);
        run(reference, u"INSERT INTO \"拾い（Ｃ９）\" (\"リンクキー\", \"明細キー\", \"材種コード\") VALUES (4, 1, 'H')"_s);
        run(reference, u"INSERT INTO \"登録リスト（Ｄ１）\" (\"キー\", \"出力順キー\", \"登録リスト記号\") VALUES (1, 1, 'L1')"_s);
        run(reference, u"INSERT INTO \"物件材種マスター\" (\"分類コード\", \"材種コード\") VALUES (1, 'H')"_s);
        run(s.WorkFile, u"INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\", \"記号\") VALUES (1, 1, 'C1')"_s);
        ASSERT_TRUE(project::BukkenDB_Open(s.WorkFile)) << qPrintable(project::bukken().lastError());
        common::setProgress(&progress);
        // The comparison callback counts its calls and returns `answer`. `answer` is empty unless
        // a test sets it, so a comparison that is reached is abandoned.
        window = new Frm_Dokkingu(project::bukken(), nullptr, [this](db::Connection &, db::Connection &) {
            ++compared;
            return answer;
        });
        window->Text1->setText(reference);
        window->show();
    }
    void TearDown() override
    {
        // window may already be gone after a run closes it. QPointer then yields null, and
        // deleting null does nothing.
        delete window.data();
        // The progress object is a fixture member, so it is unregistered before the fixture is
        // destroyed.
        common::setProgress(nullptr);
        if (project::bukken().isOpen()) {
            project::BukkenDB_Close();
        }
        project::resetProjectState();
    }

    static void run(const QString &file, const QString &sql)
    {
        // Each call opens its own connection on the file, so reads see what was written to the
        // file itself rather than through the shared recordsets.
        db::Connection c;
        ASSERT_TRUE(c.open(file));
        ASSERT_TRUE(c.exec(sql)) << qPrintable(c.lastError());
    }
    static QStringList rows(const QString &file, const QString &sql)
    {
        db::Connection c;
        EXPECT_TRUE(c.open(file));
        db::Statement st = c.prepare(sql);
        QStringList out;
        EXPECT_TRUE(st.forEachRow([&] {
            QStringList f;
            for (int i = 0; i < st.columnCount(); ++i) {
                // Unlike the other test file's helper, Null is not marked and reads as an empty
                // string.
                f << st.value(i).toString();
            }
            out << f.join(u'|');
        })) << qPrintable(st.errorText());
        return out;
    }
    QString work() const { return project::projectState().WorkFile; }

    test::TempRoot root;
    QString reference;
    GaugeProgress progress;
    QPointer<Frm_Dokkingu> window;
    int compared = 0;
    std::optional<Gaiyo2Comparison> answer;
};

TEST_F(DockingWindow, ARunMergesIntoTheWorkCopyReopensTheRecordsetsAndCloses)
{
    EXPECT_TRUE(window->Option1[0]->isChecked());
    window->Check1[1]->setChecked(true);
    window->Check2->setChecked(true);
    const QByteArray before = digest(reference);
    test::ScriptedDialogs dialogs;
    window->Command1->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'\n'));
    // The overview tables are empty on both sides, so they agree and the callback is never
    // reached.
    EXPECT_EQ(compared, 0) << "the overviews agree";
    EXPECT_EQ(rows(work(), u"SELECT \"キー\", \"出力順キー\", \"記号\" FROM \"拾い（Ｃ１）\" ORDER BY \"キー\""_s),
              (QStringList{u"1|1|C1"_s, u"2|2|G1"_s}));
    EXPECT_EQ(rows(work(), u"SELECT \"リンクキー\", \"材種コード\" FROM \"拾い（Ｃ９）\""_s), QStringList{u"2|H"_s});
    EXPECT_EQ(rows(work(), u"SELECT \"材種コード\" FROM \"物件材種マスター\""_s), QStringList{u"H"_s});
    // Only what was ticked.
    EXPECT_TRUE(rows(work(), u"SELECT * FROM \"登録リスト（Ｄ１）\""_s).isEmpty());
    // The shared recordsets are open again and see the new rows.
    ASSERT_TRUE(project::bukken().isOpen());
    EXPECT_EQ(project::bukken().rs(project::Slot::C1).recordCount().value(), 2);
    // Two reference rows: half and all of the bar.
    EXPECT_EQ(progress.values, (QList<int>{50, 100}));
    EXPECT_EQ(progress.unloads, 1);
    // Events are processed so a deferred close or delete can happen. The window is then either
    // gone or hidden.
    QApplication::processEvents();
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_EQ(digest(reference), before);
    EXPECT_EQ(QDir(root.path(u"QMZ3/ST/TEMP"_s)).entryList(QDir::Files), QStringList{u"編集.SD3"_s});
}

TEST_F(DockingWindow, OkWithoutAnItemDoesNothingAndTheSelectionButtonsTickAll)
{
    test::ScriptedDialogs dialogs;
    // With nothing ticked, OK shows no message, runs nothing, and leaves the window open.
    window->Command1->click();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(progress.unloads, 0);
    window->Command4->click();
    for (QCheckBox *b : std::initializer_list<QCheckBox *>{window->Check1[0], window->Check1[1], window->Check1[2], window->Check2}) {
        EXPECT_TRUE(b->isChecked()) << qPrintable(b->objectName());
    }
    window->Command2->click();
    EXPECT_FALSE(window->items().any());
    // Closing the window through Command3 runs nothing: the work copy still has its one sheet.
    window->Command3->click();
    QApplication::processEvents();
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    EXPECT_EQ(rows(work(), u"SELECT COUNT(*) FROM \"拾い（Ｃ１）\""_s), QStringList{u"1"_s});
}

TEST_F(DockingWindow, ReferenceListsAloneNeverAskTheComparison)
{
    // The reference uses process 1 and the work copy has no such row, so the overviews differ.
    // Even so, docking the lists alone never calls the comparison.
    run(reference, u"INSERT INTO \"物件概要２加工\" VALUES (1, '溶接', 1)"_s);
    test::ScriptedDialogs dialogs;
    // Reference lists alone: no comparison.
    window->Check1[2]->setChecked(true);
    window->Command1->click();
    EXPECT_EQ(compared, 0);
    EXPECT_EQ(rows(work(), u"SELECT \"登録リスト記号\" FROM \"登録リスト（Ｄ１）\""_s), QStringList{u"L1"_s});
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(DockingWindow, AComparisonCancelledWritesNothingAndOneConfirmedIsWrittenWithTheSheets)
{
    run(reference, u"INSERT INTO \"物件概要２加工\" VALUES (1, '溶接', 1)"_s);
    // Process 1 differs between the two sides: named and in use in the reference, blank and unused
    // in the work copy.
    run(work(), u"INSERT INTO \"物件概要２加工\" VALUES (1, '', 0)"_s);
    test::ScriptedDialogs dialogs;
    window->Check1[0]->setChecked(true);
    window->Check1[1]->setChecked(true);
    // `answer` is empty, so the comparison is abandoned. No sheet is written, yet the progress bar
    // is unloaded and the window closes.
    window->Command1->click();
    EXPECT_EQ(compared, 1);
    EXPECT_EQ(rows(work(), u"SELECT COUNT(*) FROM \"拾い（Ｃ１）\""_s), QStringList{u"1"_s});
    EXPECT_EQ(progress.unloads, 1);
    QApplication::processEvents();
    EXPECT_TRUE(window.isNull() || !window->isVisible());

    delete window.data();
    // This callback returns the loaded comparison with its presets. Process 1, used only by the
    // reference, is ticked, so it is written together with the sheet.
    window = new Frm_Dokkingu(project::bukken(), nullptr, [this](db::Connection &open, db::Connection &ref) {
        ++compared;
        Gaiyo2Comparison g;
        EXPECT_TRUE(loadGaiyo2Comparison(open, ref, g, nullptr));
        return std::optional<Gaiyo2Comparison>(g);
    });
    window->Text1->setText(reference);
    window->Check1[1]->setChecked(true);
    window->Command1->click();
    EXPECT_EQ(compared, 2);
    EXPECT_EQ(rows(work(), u"SELECT \"加工名称\", \"使用区分\" FROM \"物件概要２加工\""_s), QStringList{u"溶接|1"_s});
    EXPECT_EQ(rows(work(), u"SELECT COUNT(*) FROM \"拾い（Ｃ１）\""_s), QStringList{u"2"_s});
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(DockingWindow, AFailedRunSaysWhatFailedAndLeavesTheProjectAsItWas)
{
    // The view is dropped before the table 物件溶接マスター.
    run(reference, u"DROP VIEW IF EXISTS \"プルーフリスト\""_s);
    run(reference, u"DROP TABLE \"物件溶接マスター\""_s);
    window->Check1[1]->setChecked(true);
    window->Check2->setChecked(true);
    test::ScriptedDialogs dialogs;
    window->Command1->click();
    // A single message gives a fixed lead sentence followed by the reason from the docking.
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(dialogs.texts()[0], u"ドッキングできませんでした。編集中の物件は変更されていません。\n"
                                  "取込物件に表「物件溶接マスター」がありません。"_s);
    EXPECT_EQ(dialogs.messages()[0].title, u"ﾄﾞｯｷﾝｸﾞ処理"_s);
    EXPECT_EQ(rows(work(), u"SELECT COUNT(*) FROM \"拾い（Ｃ１）\""_s), QStringList{u"1"_s});
    // After the failure the shared recordsets are open again and the progress bar has been
    // unloaded once.
    EXPECT_TRUE(project::bukken().isOpen());
    EXPECT_EQ(progress.unloads, 1);

    // A file that is no project at all.
    delete window.data();
    QFile junk(root.path(u"QMZ3/ST/DATA/壊れ.SD3"_s));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("text");
    junk.close();
    // The window is built without a comparison callback here.
    window = new Frm_Dokkingu(project::bukken());
    window->Text1->setText(junk.fileName());
    window->Check1[0]->setChecked(true);
    dialogs.clear();
    window->Command1->click();
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains(u"物件ファイルではありません"_s)) << qPrintable(dialogs.texts()[0]);
}

// --- the comparison dialog ---

class ComparisonDialog : public DockingWindow
{
protected:
    void SetUp() override
    {
        DockingWindow::SetUp();
        for (const QString &f : {work(), reference}) {
            // 23 materials, A to W; INSERT OR IGNORE leaves any row that already exists as it was.
            for (int i = 0; i < 23; ++i) {
                run(f, u"INSERT OR IGNORE INTO \"物件概要２材質\" VALUES ('"_s + QChar(u'A' + i) + u"', '        ', 0)"_s);
            }
            for (int i = 1; i <= 16; ++i) {
                run(f, u"INSERT INTO \"物件概要２部位\" VALUES (%1, '', 0, 0)"_s.arg(i));
                run(f, u"INSERT INTO \"物件概要２加工\" VALUES (%1, '', 0)"_s.arg(i));
            }
            run(f, u"INSERT INTO \"計算情報\" (\"キー\", \"材質基準値鋼材\", \"材質基準値ボルト\") VALUES (1, 'A', 'I')"_s);
        }
        // B is named and used only in the reference, and part 2 only in the reference, so both
        // come preset as ticked.
        run(reference, u"UPDATE \"物件概要２材質\" SET \"材質名称\" = 'SN490B  ', \"使用区分\" = 1 WHERE \"材質コード\" = 'B'"_s);
        run(reference, u"UPDATE \"物件概要２部位\" SET \"部位名称\" = '大梁', \"垂直水平区分\" = 2, \"使用区分\" = 1 WHERE \"部位コード\" = 2"_s);
        ASSERT_TRUE(open.open(work()));
        ASSERT_TRUE(ref.open(reference));
    }
    // Acts on the dialog once it is shown, from inside Display's wait.
    void whenShown(std::function<void(Frm_Dokkingu_G2 &)> act)
    {
        // A zero-delay timer fires only once the event loop runs, which happens inside Display's
        // modal wait, so the dialog is already loaded. ASSERT_NE returns only from this lambda.
        QTimer::singleShot(0, [act] {
            auto *dialog = qobject_cast<Frm_Dokkingu_G2 *>(common::loadedForm(u"Frm_Dokkingu_G2"_s));
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
    }

    db::Connection open, ref;
};

TEST_F(ComparisonDialog, ShowsBothProjectsWithThePresetChoicesAndAsksBeforeCopying)
{
    // The two scripted answers go to the two confirmations in turn: No, then Yes.
    test::ScriptedDialogs dialogs{Answer::No, Answer::Yes};
    whenShown([](Frm_Dokkingu_G2 &d) {
        EXPECT_EQ(d.windowTitle(), u"ドッキング"_s);
        QTableWidget *materials = d.grid(0);
        EXPECT_EQ(materials->rowCount(), 23);
        EXPECT_EQ(materials->item(1, 1)->text(), u"SN490B  "_s);
        EXPECT_EQ(materials->item(1, 2)->checkState(), Qt::Checked);
        EXPECT_EQ(materials->item(0, 2)->checkState(), Qt::Unchecked);
        // Row 1 of grid 1 shows the reference's bolt standard, I.
        EXPECT_EQ(d.grid(1)->item(1, 1)->text(), u"I"_s);
        QTableWidget *parts = d.grid(2);
        EXPECT_EQ(parts->item(1, 2)->text(), u"大梁"_s);
        EXPECT_EQ(parts->item(1, 3)->text(), u"階拾い"_s);
        // Column 4 of the parts grid holds the choice. Part 2, used only by the reference, comes
        // ticked.
        EXPECT_EQ(parts->item(1, 4)->checkState(), Qt::Checked);
        // The user also takes part 3 (blank on both sides) and leaves material B.
        parts->item(2, 4)->setCheckState(Qt::Checked);
        materials->item(1, 2)->setCheckState(Qt::Unchecked);
        auto *ok = d.findChild<QPushButton *>(u"cmdOK"_s);
        ok->click(); // No: the dialog stays
        EXPECT_TRUE(d.isVisible());
        ok->click(); // Yes
    });
    const std::optional<Gaiyo2Comparison> chosen = Frm_Dokkingu_G2::Display(open, ref);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(dialogs.texts(), (QStringList{u"選択された項目を上書きします。\nよろしいですか？"_s,
                                            u"選択された項目を上書きします。\nよろしいですか？"_s}));
    EXPECT_FALSE(chosen->materials[1].select);
    EXPECT_TRUE(chosen->parts[1].select);
    EXPECT_TRUE(chosen->parts[2].select);
    // Nothing is written by the dialog itself: the docking writes the choices.
    EXPECT_EQ(rows(work(), u"SELECT \"部位名称\" FROM \"物件概要２部位\" WHERE \"部位コード\" = 2"_s), QStringList{QString()});
}

TEST_F(ComparisonDialog, CancelOrClosingAbandons)
{
    // Each round uses a new ScriptedDialogs, and abandoning the dialog must not ask for
    // confirmation.
    for (const char *button : {"cmdCancel", "frame"}) {
        SCOPED_TRACE(button);
        test::ScriptedDialogs dialogs;
        whenShown([button](Frm_Dokkingu_G2 &d) {
            if (QByteArray(button) == "frame") {
                d.close();
            } else {
                d.findChild<QPushButton *>(QString::fromLatin1(button))->click();
            }
        });
        EXPECT_FALSE(Frm_Dokkingu_G2::Display(open, ref).has_value());
        EXPECT_TRUE(dialogs.texts().isEmpty());
        // Events are processed between rounds.
        QApplication::processEvents();
    }
}

} // namespace
