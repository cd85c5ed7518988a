// A new user converts from and to the previous version. No Ver.2 file exists here: from the
// launcher, the files chosen are Jet databases of another program, and each conversion must say
// what failed and leave every file as it was; a Ver.2 project as the reader gives it (a stand-in)
// becomes a project that opens, checks and calculates.

#include "app/ShellApp.h"
#include "common/MenuIds.h"
#include "common/Progress.h"
#include "common/ui/FormRegistry.h"
#include "db/Connection.h"
#include "exchange/ver2/Ver2Conversion.h"
#include "exchange/ver2/ui/Frm_BKCNV.h"
#include "project/ProjectDb.h"
#include "shell/CalcRun.h"
#include "shell/ShellState.h"
#include "shell/ui/Frm_STMAIN.h"
#include "support/RecordingPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"
#include "support/Ver2StandIn.h"
#include "support/WalkThroughBuilding.h"
#include "support/WalkThroughSteps.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::test;
using namespace Qt::StringLiterals;
using Answer = common::Dialogs::Answer;

namespace {

TEST(Ver2WalkThrough, EachConversionSaysWhatFailedAndKeepsTheFiles)
{
    TempRoot tree;
    ASSERT_TRUE(tree.isValid());
    ScriptedDialogs dialogs;
    shell::resetShellState(tree.root());
    app::showLauncher(test::recordingPrinting());
    auto *launcher = common::loadedWindow<shell::Frm_STMAIN>();
    ASSERT_NE(launcher, nullptr);
    const DeleteAtEnd launcherGone(launcher);
    const QString jet = fixturePath(u"jet/nwind-jet3.mdb"_s);

    // A project in: the file that stands where the result would go is kept.
    ASSERT_TRUE(QDir().mkpath(tree.path(u"QMZ2/ST/DATA"_s)));
    const QString v2Project = tree.path(u"QMZ2/ST/DATA/旧物件.SD2"_s);
    ASSERT_TRUE(QFile::copy(jet, v2Project));
    const QString target = tree.path(u"QMZ3/ST/DATA/旧物件.SD3"_s);
    ASSERT_TRUE(QFile::copy(tree.path(u"QMZ3/MST/鉄骨空ＤＢ.SD3"_s), target));
    const QByteArray kept = readFile(target);
    const QStringList dataBefore = QDir(tree.path(u"QMZ3/ST/DATA"_s)).entryList(QDir::Files);
    dialogs.scriptFiles({v2Project});
    dialogs.script({Answer::Yes});
    launcher->trigger(menu::mnu_ver2BKN_henkanIn);
    ASSERT_FALSE(dialogs.texts().isEmpty());
    EXPECT_TRUE(dialogs.texts().last().contains(u"物件概要１"_s)) << dialogs.texts().last().toStdString();
    EXPECT_EQ(readFile(target), kept);
    EXPECT_EQ(QDir(tree.path(u"QMZ3/ST/DATA"_s)).entryList(QDir::Files), dataBefore);

    // A master in, after the question: the master stays as it was.
    ASSERT_TRUE(QDir().mkpath(tree.path(u"QMZ2/MST"_s)));
    const QString v2Master = tree.path(u"QMZ2/MST/鉄骨計算マスター.SD2"_s);
    ASSERT_TRUE(QFile::copy(jet, v2Master));
    const QString master = tree.path(u"QMZ3/MST/鉄骨計算マスター.SD3"_s);
    const QByteArray masterBefore = readFile(master);
    dialogs.clear();
    dialogs.scriptFiles({v2Master});
    dialogs.script({Answer::Yes});
    launcher->trigger(menu::mnu_ver2MST_henkanIn);
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(dialogs.texts()[0].endsWith(u"は上書きされます。変換処理を開始しますか？"_s));
    EXPECT_TRUE(dialogs.texts()[1].contains(u"画面オプション"_s)) << dialogs.texts()[1].toStdString();
    EXPECT_EQ(readFile(master), masterBefore);

    // A project out: the name is asked, then the user learns that no Ver.2 file can be written.
    ASSERT_TRUE(QFile::copy(jet, tree.path(u"QMZ3/MST/鉄骨空ＤＢ.SD2"_s)));
    dialogs.clear();
    dialogs.scriptFiles({target});
    bool asked = false;
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<exchange::Frm_BKCNV *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        asked = true;
        w->findChild<QPushButton *>(u"Close"_s)->click();
    });
    launcher->trigger(menu::mnu_ver2BKN_henkanOut);
    EXPECT_TRUE(asked);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].contains(u"旧物件.SD2を作成できません"_s)) << dialogs.texts()[0].toStdString();
    EXPECT_FALSE(QFile::exists(tree.path(u"旧物件.001"_s)));
    EXPECT_EQ(readFile(target), kept);
    shell::resetShellState();
}

// A project of the Ver.2 program: its version row, then the small building and a sheet of columns.
const char *const Version2 = R"SQL(
INSERT INTO "バージョン" ("キー", "作成メジャー") VALUES (1, 2);
)SQL";

// The calculated weight of a project file, calculated on a copy of it.
double calculatedWeight(const QString &file, const QString &copy)
{
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(file, copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    project::ProjectDb p;
    EXPECT_TRUE(p.open(copy));
    ScriptedDialogs ok{Answer::Ok};
    const shell::CalcRunReport r = shell::RunCalculation(p, 0);
    EXPECT_EQ(r.status, 1) << qPrintable(r.error);
    const double weight = p.connection().scalar(u"SELECT SUM(\"重量溶接長\") FROM \"計算\""_s).value().toDouble();
    p.close();
    return weight;
}

TEST(Ver2WalkThrough, AVer2ProjectBecomesAProjectThatCalculates)
{
    TempRoot tree;
    ASSERT_TRUE(tree.isValid());
    shell::resetShellState(tree.root());
    common::SilentProgress progress;
    common::setProgress(&progress);
    const QString templ = tree.path(u"QMZ3/MST/鉄骨空ＤＢ.SD3"_s);
    const QString original = tree.path(u"QMZ3/ST/TEMP/原本.SD3"_s);
    ASSERT_TRUE(QFile::copy(templ, original));
    QFile::setPermissions(original, QFile::ReadOwner | QFile::WriteOwner);
    Ver2StandIn v2;
    {
        db::Connection cn;
        ASSERT_TRUE(cn.open(original));
        ASSERT_TRUE(cn.execScript(QString::fromUtf8(Version2) + QString::fromUtf8(SmallBuilding) +
                                 QString::fromUtf8(OneColumnSheet))) << qPrintable(cn.lastError());
        // The same project as the Ver.2 program kept it: without the columns it did not have.
        v2 = Ver2StandIn::fromProject(cn, exchange::Ver3ConvTables().mid(0, exchange::kConvCopiedTables),
                                      [](const QString &table) {
                                          QStringList names;
                                          for (const exchange::SetColumn &s : exchange::ver3SetColumns(table)) {
                                              names << s.column;
                                          }
                                          return names;
                                      });
    }
    const QString converted = tree.path(u"QMZ3/ST/DATA/旧物件.SD3"_s);
    QString error;
    ASSERT_TRUE(exchange::convertVer2Project(v2, templ, converted, &error)) << qPrintable(error);

    const double weight = calculatedWeight(converted, tree.path(u"QMZ3/ST/TEMP/変換.SD3"_s));
    EXPECT_GT(weight, 0);
    EXPECT_DOUBLE_EQ(weight, calculatedWeight(original, tree.path(u"QMZ3/ST/TEMP/原本計算.SD3"_s)));
    common::setProgress(nullptr);
    shell::resetShellState();
}

} // namespace
