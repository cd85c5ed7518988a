// Two estimators take off one building in parts; the first docks the second's project into hers
// from the project window's menu, and the merged project checks and calculates to the sum of the
// two.

#include "app/ShellApp.h"
#include "common/MenuIds.h"
#include "common/Progress.h"
#include "common/ui/FormRegistry.h"
#include "db/Connection.h"
#include "exchange/docking/ui/Frm_Dokkingu.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "shell/CalcRun.h"
#include "shell/RecentFiles.h"
#include "shell/ShellState.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/ProjectFrame.h"
#include "support/RecordingPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"
#include "support/WalkThroughBuilding.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace Qt::StringLiterals;
using Answer = common::Dialogs::Answer;

namespace {

// Both projects: the version row, then the small building both estimators agreed on (floors 1 to
// R, the material, the part, the member kinds the check requires and the H section they take off).
const char *const Version = R"SQL(
INSERT INTO "バージョン" ("キー") VALUES (1);
)SQL";

// The first estimator's columns and the second's, each a sheet of its own.
const char *const Columns = test::OneColumnSheet;
const char *const MoreColumns = R"SQL(
INSERT INTO "拾い（Ｃ１）" ("キー", "出力順キー", "部位", "節", "階（１）", "階（２）", "記号", "部分名称", "ＳＥＱ") VALUES
  (1, 1, ' 1', '  ', ' 2', 'R ', 'C2        ', '          ', '    1'),
  (2, 2, ' 1', '  ', ' 1', ' 2', 'C3        ', '          ', '    3');
INSERT INTO "拾い（Ｃ９）" ("リンクキー", "明細キー", "材質継手コード", "材種コード", "サイズＡ", "サイズＢ",
  "サイズＣ", "サイズＤ", "寸法Ｌ", "個所", "ＳＥＱ") VALUES
  (1, 1, 'A', 'H', ' 2000', ' 1000', '  55', '  80', '  4500', '  3', '    2'),
  (2, 1, 'A', 'H', ' 2000', ' 1000', '  55', '  80', '  2500', '  1', '    4');
)SQL";

class DockingWalkThrough : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        shell::resetShellState(root.root());
        shell::setRecentFiles(std::make_unique<shell::RecentFiles>(
            std::make_unique<QSettings>(root.path(u"recent.ini"_s), QSettings::IniFormat)));
        common::setProgress(&progress);
        mine = root.path(u"QMZ3/ST/DATA/本館東.SD3"_s);
        theirs = root.path(u"QMZ3/ST/DATA/本館西.SD3"_s);
        make(mine, Columns);
        make(theirs, MoreColumns);
    }
    void TearDown() override
    {
        delete test::projectFrame();
        QApplication::processEvents();
        if (project::bukken().isOpen()) {
            project::BukkenDB_Close();
        }
        common::setProgress(nullptr);
        shell::setRecentFiles({});
        shell::resetShellState();
    }

    // Her project open in the project window.
    void openMine()
    {
        project::ProjectState &s = project::projectState();
        s.BukkenFile = mine;
        s.WorkFile = root.path(u"QMZ3/ST/TEMP/本館東.SD3"_s);
        ASSERT_TRUE(QFile::copy(mine, s.WorkFile));
        QFile::setPermissions(s.WorkFile, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(app::openProjectWindow(test::recordingPrinting()));
    }

    void make(const QString &file, const char *sheets)
    {
        ASSERT_TRUE(QFile::copy(root.path(u"QMZ3/MST/鉄骨空ＤＢ.SD3"_s), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        db::Connection cn;
        ASSERT_TRUE(cn.open(file));
        ASSERT_TRUE(cn.execScript(QString::fromUtf8(Version) + QString::fromUtf8(test::SmallBuilding) +
                                 QString::fromUtf8(sheets))) << qPrintable(cn.lastError());
    }

    // What the calculation gives a project alone, on a copy of it: the weight of its calculated
    // rows and the quantity of the material bill (the summary's weights are rounded per line, so
    // they add up only to within their rounding).
    struct Totals
    {
        double weight = 0;
        double quantity = 0;
    };
    static Totals totals(db::Connection &cn)
    {
        return {cn.scalar(u"SELECT SUM(\"重量溶接長\") FROM \"計算\""_s).value().toDouble(),
                cn.scalar(u"SELECT SUM(\"数量\") FROM \"大集計\""_s).value().toDouble()};
    }
    Totals alone(const QString &file)
    {
        const QString copy = root.path(u"QMZ3/ST/TEMP/alone.SD3"_s);
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(file, copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        project::ProjectDb p;
        EXPECT_TRUE(p.open(copy));
        test::ScriptedDialogs yes{Answer::Ok};
        const shell::CalcRunReport r = shell::RunCalculation(p, 0);
        EXPECT_EQ(r.status, 1) << qPrintable(r.error);
        const Totals t = totals(p.connection());
        p.close();
        return t;
    }

    test::TempRoot root;
    common::SilentProgress progress;
    QString mine, theirs;
};

TEST_F(DockingWalkThrough, TwoEstimatorsProjectsMergeAndCalculateToTheirSum)
{
    const Totals first = alone(mine), second = alone(theirs);
    ASSERT_GT(first.weight, 0);
    ASSERT_GT(second.weight, 0);

    openMine();
    shell::MDIFrm_STMENU *w = test::projectFrame();
    ASSERT_NE(w, nullptr);

    // 鉄骨ﾄﾞｯｷﾝｸﾞ: no save first, then her own file (refused) and the colleague's.
    test::ScriptedDialogs dialogs{Answer::No};
    dialogs.scriptFiles({mine, theirs});
    w->findChild<QAction *>(menu::mnu_Dokkingu.name())->trigger();
    EXPECT_EQ(dialogs.texts(), (QStringList{u"編集中の物件を上書き保存しますか"_s, mine + u"以外の物件ファイルを選択してください"_s}));
    auto *docking = qobject_cast<exchange::Frm_Dokkingu *>(common::loadedForm(u"Frm_Dokkingu"_s));
    ASSERT_NE(docking, nullptr);
    EXPECT_EQ(docking->windowTitle(), u"ドッキングメニュー"_s);
    EXPECT_FALSE(w->isControlEnabled(menu::mnu_KEISAN.name())) << "menus are off while docking";

    dialogs.clear();
    docking->Check1[1]->setChecked(true);
    docking->Check2->setChecked(true);
    docking->Command1->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'\n'));
    // The window goes at the next turn of the event loop, and the menus come back with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(common::loadedForm(u"Frm_Dokkingu"_s), nullptr);
    EXPECT_TRUE(w->isControlEnabled(menu::mnu_KEISAN.name()));
    QAction *calc = w->findChild<QAction *>(menu::mnu_KKEISAN.name());

    // The merged project checks and calculates.
    dialogs.script({Answer::Ok, Answer::No});
    calc->trigger();
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(dialogs.texts()[1], u"計算が終了しました。 印刷処理を開始しますか"_s);
    db::Connection merged;
    ASSERT_TRUE(merged.open(project::projectState().WorkFile));
    EXPECT_EQ(merged.scalar(u"SELECT COUNT(*) FROM \"拾い（Ｃ１）\""_s).value().toInt(), 3);
    const Totals sum = totals(merged);
    EXPECT_NEAR(sum.weight, first.weight + second.weight, 1e-9);
    EXPECT_NEAR(sum.quantity, first.quantity + second.quantity, 1e-9);
}

// Escape on the save question (its キャンセル) stops the command: no file chooser, no docking.
TEST_F(DockingWalkThrough, CancelOnTheSaveQuestionStopsTheCommand)
{
    openMine();
    shell::MDIFrm_STMENU *w = test::projectFrame();
    ASSERT_NE(w, nullptr);
    test::ScriptedDialogs dialogs{Answer::Cancel};
    dialogs.scriptFiles({theirs});
    w->findChild<QAction *>(menu::mnu_Dokkingu.name())->trigger();
    ASSERT_EQ(dialogs.texts(), QStringList{u"編集中の物件を上書き保存しますか"_s});
    EXPECT_EQ(dialogs.messages()[0].buttons, common::Dialogs::Buttons::YesNoCancel);
    EXPECT_TRUE(dialogs.fileDialogs().isEmpty());
    EXPECT_EQ(common::loadedForm(u"Frm_Dokkingu"_s), nullptr);
}

} // namespace
