// A new user converts from and to the previous version from the launcher. No Ver.2 file of the
// old program exists here, so the files chosen are Jet databases of another program: each
// conversion must say what failed and leave every file as it was.

#include "app/ShellApp.h"
#include "common/MenuIds.h"
#include "exchange/ui/Frm_BKCNV.h"
#include "shell/ShellState.h"
#include "shell/ui/Frm_STMAIN.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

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

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(Ver2WalkThrough, EachConversionSaysWhatFailedAndKeepsTheFiles)
{
    TempRoot tree;
    ASSERT_TRUE(tree.isValid());
    ScriptedDialogs dialogs;
    shell::resetShellState(tree.root());
    app::showLauncher();
    auto *launcher = shell::Frm_STMAIN::instance();
    ASSERT_NE(launcher, nullptr);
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
}

} // namespace
