#include "app/ShellApp.h"
#include "calc/CalcMain.h"
#include "common/MenuIds.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "common/ui/FormRegistry.h"
#include "db/Connection.h"
#include "project/ProjectDb.h"
#include "settings/ui/KeisanWindows.h"
#include "settings/ui/SettingsWidgets.h"
#include "shell/CalcRun.h"
#include "shell/RecentFiles.h"
#include "shell/ShellState.h"
#include "shell/ui/Frm_STMAIN.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/ProjectFrame.h"
#include "support/RecordingPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::shell;
using namespace qmz3::test;
using namespace Qt::StringLiterals;
using Answer = common::Dialogs::Answer;

namespace {

// Acts on the next modal window once it is shown.
void onNextModal(const QString &name, std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, [name, act] {
        QWidget *w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->objectName(), name);
        act(w);
    });
}

template <typename T> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    EXPECT_NE(c, nullptr) << qPrintable(name);
    return c;
}

QVariant scalar(const QString &file, const QString &sql)
{
    db::Connection cn;
    EXPECT_TRUE(cn.open(file, db::Connection::Mode::ReadOnly));
    return cn.scalar(sql).value();
}

// A take-off sheet with a TS bolt set of M20 gripping 50 mm, a fillet weld on 12 mm plates and a
// 9 mm plate.
void addSheet(db::Connection &cn)
{
    {
        EXPECT_TRUE(cn.exec(u"INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\", \"部位\", \"節\", "
                            u"\"記号\", \"倍数\", \"ＳＥＱ\") "
                            "VALUES (1, 1, ' 1', ' 1', 'C1        ', '  1', '    1')"_s))
            << qPrintable(cn.lastError());
        const char16_t *rows[][6] = {
            {u"TS", u"  200", u"  500", u"", u"", u"  4"},
            {u"WQ", u"  120", u"", u"", u"  1000", u"  1"},
            {u"PL", u"   90", u"", u"   200", u"   300", u"  1"},
        };
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(cn.exec(
                u"INSERT INTO \"拾い（Ｃ９）\" (\"リンクキー\", \"明細キー\", \"ＳＥＱ\", \"材種コード\", "
                u"\"サイズＡ\", "
                "\"サイズＢ\", \"寸法Ｗ\", \"寸法Ｌ\", \"個所\") VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {i + 1, QString::number(i + 2).rightJustified(5), QString::fromUtf16(rows[i][0]),
                 QString::fromUtf16(rows[i][1]), QString::fromUtf16(rows[i][2]),
                 QString::fromUtf16(rows[i][3]), QString::fromUtf16(rows[i][4]),
                 QString::fromUtf16(rows[i][5])}))
                << qPrintable(cn.lastError());
        }
    }
}

// The calculation run; answers "材種|単重換算率|サイズＡ" of the calculated rows.
QStringList calculate(db::Connection &cn)
{
    QString error;
    EXPECT_TRUE(shell::ClearCalcResults(cn, 1, error)) << qPrintable(error);
    const calc::CalcResult result = calc::CalcMain(cn);
    EXPECT_TRUE(result.ok) << qPrintable(result.error);
    QStringList out;
    db::Statement st =
        cn.prepare(u"SELECT \"材種コード\", \"単重換算率\", \"サイズＡ\" FROM \"計算\" ORDER BY \"キー\""_s);
    EXPECT_TRUE(st.forEachRow([&] {
        out << u"%1|%2|%3"_s.arg(st.text(0).trimmed()).arg(st.real(1)).arg(st.real(2));
    })) << qPrintable(st.errorText());
    return out;
}

// A new user: the company settings change a bolt set weight and a fillet size, a new project takes
// them, its own settings change a specific gravity, and the calculation shows all three.
TEST(SettingsWalkThrough, CompanySettingsSeedANewProjectWhoseOwnSettingsChangeItsCalculation)
{
    TempRoot tree;
    ASSERT_TRUE(tree.isValid());
    ScriptedDialogs dialogs;
    common::SilentProgress progress;
    common::setProgress(&progress);
    resetShellState(tree.root());
    setRecentFiles(std::make_unique<RecentFiles>(
        std::make_unique<QSettings>(tree.path(u"recent.ini"_s), QSettings::IniFormat)));
    const QString dataDir = tree.path(u"QMZ3/ST/DATA"_s);
    const QString calcMaster = tree.path(u"QMZ3/MST/鉄骨計算マスター.SD3"_s);
    const QString filletMaster = tree.path(u"QMZ3/MST/鉄骨隅肉マスター.SD3"_s);
    const auto launcher = [] { return common::loadedWindow<shell::Frm_STMAIN>(); };
    const auto mdi = [] { return test::projectFrame(); };
    app::showLauncher(test::recordingPrinting());
    ASSERT_NE(launcher(), nullptr);

    // 計算ﾏｽﾀｰ: the TS set of M20 under the head 80 mm weighs 400 g instead of 428.
    onNextModal(u"Frm_Mst_KEISAN"_s, [&](QWidget *w) {
        child<QTabWidget>(w, u"SSTab1"_s)->setCurrentIndex(1);
        onNextModal(u"Frm_MST_単重TS"_s, [](QWidget *d) {
            auto *grid = d->findChild<settings::ui::SettingsGrid *>();
            ASSERT_NE(grid, nullptr);
            EXPECT_EQ(grid->cellText(16, 6), u"428"_s);
            grid->setCellText(16, 6, u"400"_s);
            d->close();
        });
        child<QPushButton>(w, u"SSCommand14"_s)->click();
        dialogs.script({Answer::Yes});
        w->close();
    });
    launcher()->trigger(menu::mnu_MST_KEISAN);
    EXPECT_EQ(
        scalar(calcMaster, u"SELECT \"単重\" FROM \"自動単重ＴＳ\" WHERE \"径\" = 20 AND \"首下長さ\" = 80"_s)
            .toInt(),
        400);
    EXPECT_FALSE(QFile::exists(common::masterWorkFile(u"鉄骨計算マスター.SD3"_s)));

    // 隅肉ﾏｽﾀｰ: the function on, and 12 mm plates take an 8 mm fillet instead of 9.
    onNextModal(u"Frm_Mst_SUMI"_s, [&](QWidget *w) {
        child<QRadioButton>(w, u"Option1(1)"_s)->click();
        auto *grid = w->findChild<settings::ui::SettingsGrid *>();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->cellText(6, 1), u"12"_s);
        grid->setCellText(6, 2, u"8"_s);
        dialogs.script({Answer::Yes});
        w->close();
    });
    launcher()->trigger(menu::mnu_MST_SUMI);
    EXPECT_EQ(scalar(filletMaster, u"SELECT \"隅肉０\" FROM \"隅肉サイズ\" WHERE \"板厚\" = 12"_s).toDouble(),
              8.0);

    // A new project through the guided entry.
    dialogs.scriptFiles({dataDir + u"/設定確認"_s});
    launcher()->trigger(menu::mnu_NEW);
    ASSERT_NE(mdi(), nullptr);
    for (int i = 0; i < 6 && !mdi()->mdiArea()->subWindowList().isEmpty(); ++i) {
        if (auto *grade = mdi()->findChild<QCheckBox *>(u"chkZai(1)"_s)) {
            grade->setChecked(true);
            if (auto *name = mdi()->findChild<QComboBox *>(u"cmbZai(1)"_s)) {
                name->setEditText(u"SN490B"_s);
            }
            mdi()->findChild<QCheckBox *>(u"chkBui(1)"_s)->setChecked(true);
            mdi()->findChild<QComboBox *>(u"cmbBuiM(1)"_s)->setEditText(u"柱"_s);
            mdi()->findChild<QComboBox *>(u"cmbBuiS(1)"_s)->setCurrentIndex(1);
            for (const char *combo : {"Combo1", "Combo2"}) {
                if (auto *c = mdi()->findChild<QComboBox *>(QString::fromLatin1(combo));
                    c && c->count() > 1) {
                    c->setCurrentIndex(1);
                }
            }
        }
        mdi()->mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }
    ASSERT_TRUE(mdi()->mdiArea()->subWindowList().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
    db::Connection &cn = project::bukken().connection();
    EXPECT_EQ(cn.scalar(u"SELECT \"隅肉サイズ機能\" FROM \"計算情報\""_s).value().toInt(), 1);

    // The project's fillet window shows what the company set.
    onNextModal(u"Frm_隅肉"_s, [](QWidget *w) {
        EXPECT_TRUE(child<QRadioButton>(w, u"Option1(1)"_s)->isChecked());
        EXPECT_EQ(w->findChild<settings::ui::SettingsGrid *>()->cellText(6, 2), u"8"_s);
        w->close();
    });
    mdi()->trigger(menu::mnu_SUMINIKU);

    addSheet(cn);
    const QStringList before = calculate(cn);
    EXPECT_EQ(before, (QStringList{u"TS|0.4|20"_s, u"WQ|1.78|8"_s, u"PL|70.65|9"_s}))
        << qPrintable(before.join(u' '));

    // 計算条件設定 of the project: plates weigh with a specific gravity of 8.
    mdi()->trigger(menu::mnu_KEISANJYOUKEN);
    auto *keisan = mdi()->findChild<settings::ui::Frm_KEISAN *>();
    ASSERT_NE(keisan, nullptr);
    child<QTabWidget>(keisan, u"SSTab1"_s)->setCurrentIndex(1);
    onNextModal(u"Frm_単重PL"_s, [](QWidget *d) {
        child<QLineEdit>(d, u"ImText1"_s)->setText(u"8"_s);
        d->close();
    });
    child<QPushButton>(keisan, u"SSCommand13"_s)->click();
    child<QPushButton>(keisan, u"Command1"_s)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(mdi()->findChild<settings::ui::Frm_KEISAN *>(), nullptr);

    const QStringList after = calculate(cn);
    EXPECT_EQ(after, (QStringList{u"TS|0.4|20"_s, u"WQ|1.78|8"_s, u"PL|72|9"_s}))
        << qPrintable(after.join(u' '));
    // The company master keeps its own gravity.
    EXPECT_EQ(scalar(calcMaster, u"SELECT \"ＰＬ比重\" FROM \"自動単重設定\""_s).toDouble(), 7.85);

    dialogs.script({Answer::No, Answer::Yes});
    mdi()->mnu_Close_Click();
    QApplication::processEvents();
    delete launcher();
    common::setProgress(nullptr);
    common::paths().reset();
    setRecentFiles(nullptr);
}

} // namespace
