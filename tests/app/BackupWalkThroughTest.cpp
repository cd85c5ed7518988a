// A new user backs up a project and the masters into pieces in a folder of their choice, loses
// them, and brings them back from the pieces through the launcher's commands.

#include "app/ShellApp.h"
#include "common/MenuIds.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "common/ui/FormRegistry.h"
#include "db/Connection.h"
#include "exchange/backup/ui/BackupWindows.h"
#include "shell/ShellState.h"
#include "shell/ui/Frm_STMAIN.h"
#include "support/RecordingPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"
#include "support/WalkThroughSteps.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace qmz3;
using namespace qmz3::test;

namespace {

// The pieces joined in number order, as the lha command sees them: listed, then extracted; the
// contents of the files it wrote. It writes the Shift-JIS names' bytes as they are, which Qt does
// not list, so the folder is read and removed through the standard library.
QList<QByteArray> joinAndExtract(const QStringList &pieces, const QString &work)
{
    QByteArray all;
    for (const QString &p : pieces) {
        all += readFile(p);
    }
    QDir().mkpath(work);
    const QString archive = work + QStringLiteral("/joined.lzh");
    QFile out(archive);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(all);
    out.close();
    const QString folder = work + QStringLiteral("/lha");
    QDir().mkpath(folder);
    for (const char *command : {"l", "xf"}) {
        QProcess lha;
        lha.setWorkingDirectory(folder);
        lha.start(QStringLiteral("lha"), {QLatin1String(command), archive});
        EXPECT_TRUE(lha.waitForFinished(60000));
        EXPECT_EQ(lha.exitCode(), 0) << command;
    }
    QList<QByteArray> contents;
    const std::filesystem::path native(QFile::encodeName(folder).toStdString());
    for (const auto &entry : std::filesystem::directory_iterator(native)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        contents.append(QByteArray(bytes.data(), qsizetype(bytes.size())));
    }
    std::filesystem::remove_all(native);
    return contents;
}

TEST(BackupWalkThrough, ProjectAndMastersComeBackFromTheirPieces)
{
    TempRoot tree;
    ASSERT_TRUE(tree.isValid());
    ScriptedDialogs dialogs;
    common::SilentProgress progress;
    common::setProgress(&progress);
    shell::resetShellState(tree.root());
    app::showLauncher(test::recordingPrinting());
    auto *launcher = common::loadedWindow<shell::Frm_STMAIN>();
    ASSERT_NE(launcher, nullptr);
    const DeleteAtEnd launcherGone(launcher);
    const QString dest = tree.path(QStringLiteral("USB"));
    QDir().mkpath(dest);

    // A project large enough for three floppy-sized pieces.
    const QString project = tree.path(QStringLiteral("QMZ3/ST/DATA/本社ビル.SD3"));
    ASSERT_TRUE(QFile::copy(tree.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3")), project));
    {
        db::Connection c;
        ASSERT_TRUE(c.open(project));
        QRandomGenerator gen(5);
        QByteArray blob(3 * 1024 * 1024, Qt::Uninitialized);
        for (auto &b : blob) {
            b = char(gen.generate() & 0xFF);
        }
        ASSERT_TRUE(c.exec(QStringLiteral("CREATE TABLE 添付 (データ BLOB)")));
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO 添付 VALUES (?)"), {blob}));
    }
    const QByteArray original = readFile(project);

    dialogs.scriptFiles({project});
    onNextWindow<exchange::ui::Frm_FDD_Write>([&](exchange::ui::Frm_FDD_Write *w) {
        // The first backup is offered the user's documents, never the program's tree.
        EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("Folder"))->text(), common::documentsFolder());
        w->findChild<QLineEdit *>(QStringLiteral("Folder"))->setText(dest);
        w->findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(true);
        w->findChild<QPushButton *>(QStringLiteral("Close"))->click();
    });
    launcher->trigger(menu::mnu_FDDS);
    const QStringList projectPieces = {dest + QStringLiteral("/本社ビル.001"), dest + QStringLiteral("/本社ビル.002"),
                                       dest + QStringLiteral("/本社ビル.003")};
    for (const QString &p : projectPieces) {
        EXPECT_TRUE(QFile::exists(p)) << qPrintable(dialogs.texts().join(u'|'));
    }
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("圧縮保存が終了しました。\r\n保存先ファイル：") +
                                         QDir::toNativeSeparators(projectPieces.first()) +
                                         QStringLiteral(" ～ 本社ビル.003（3ファイル）")))
        << qPrintable(dialogs.texts().join(u'|'));
    const QList<QByteArray> byLha = joinAndExtract(projectPieces, tree.path(QStringLiteral("p")));
    ASSERT_EQ(byLha.size(), 1);
    EXPECT_TRUE(byLha.first() == original);

    ASSERT_TRUE(QFile::remove(project));
    dialogs.scriptFiles({projectPieces.first()});
    launcher->trigger(menu::mnu_FDDR);
    EXPECT_TRUE(readFile(project) == original) << qPrintable(dialogs.texts().join(u'|'));
    // The restore looks where the backup went, and says where the project is now.
    EXPECT_EQ(dialogs.fileDialogs().last().request.startFolder, dest);
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("圧縮ファイル読み込みが終了しました。\r\n読込先ファイル：") +
                                          QDir::toNativeSeparators(project));
    onNextWindow<exchange::ui::Frm_FDD_Write>([&](exchange::ui::Frm_FDD_Write *w) {
        EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("Folder"))->text(), dest) << "the folder used last";
        w->reject();
    });
    dialogs.scriptFiles({project});
    launcher->trigger(menu::mnu_FDDS);

    // The masters: every offered one ticked, the pieces in the same folder.
    onNextWindow<exchange::ui::Frm_Mst_Write>([&](exchange::ui::Frm_Mst_Write *w) {
        w->findChild<QPushButton *>(QStringLiteral("Command4"))->click();
        w->findChild<QLineEdit *>(QStringLiteral("Folder"))->setText(dest);
        w->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    });
    launcher->trigger(menu::mnu_MST_FDDS);
    const QString firstMasterPiece = dest + QStringLiteral("/STMST.101");
    ASSERT_TRUE(QFile::exists(firstMasterPiece)) << qPrintable(dialogs.texts().join(u'|'));
    QStringList masterPieces = QDir(dest).entryList({QStringLiteral("STMST.1*")}, QDir::Files, QDir::Name);
    for (QString &p : masterPieces) {
        p = dest + u'/' + p;
    }
    const QList<QByteArray> byLhaMasters = joinAndExtract(masterPieces, tree.path(QStringLiteral("m")));
    const QString mst = tree.path(QStringLiteral("QMZ3/MST"));
    const QStringList masters = QDir(mst).entryList({QStringLiteral("*.SD3")}, QDir::Files);
    ASSERT_FALSE(masters.isEmpty());
    for (const QString &m : masters) {
        ASSERT_TRUE(QFile::remove(mst + u'/' + m));
    }
    dialogs.scriptFiles({firstMasterPiece});
    launcher->trigger(menu::mnu_MST_FDDR);
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("ﾏｽﾀｰﾌｧｲﾙの読込みが終了しました\r\n読込先フォルダ：") +
                                          QDir::toNativeSeparators(mst));
    // Each master is back as the archive holds it (its compacted copy), as the lha command
    // extracts it too.
    const QStringList restored = QDir(mst).entryList({QStringLiteral("*.SD3")}, QDir::Files);
    EXPECT_EQ(restored.size(), masters.size());
    QList<QByteArray> restoredBytes;
    for (const QString &name : restored) {
        restoredBytes.append(readFile(mst + u'/' + name));
    }
    EXPECT_EQ(byLhaMasters.size(), restored.size());
    for (const QByteArray &bytes : byLhaMasters) {
        EXPECT_TRUE(restoredBytes.contains(bytes));
    }
    common::setProgress(nullptr);
    shell::resetShellState();
}

} // namespace
