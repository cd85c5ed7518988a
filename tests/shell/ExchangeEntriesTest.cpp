#include "support/ShellFixture.h"

#include "common/AtomicFile.h"
#include "exchange/ver2/Ver2Conversion.h"
#include "shell/LauncherExchange.h"
#include "shell/StartCleanup.h"
#include "support/Ver2StandIn.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>

using namespace qmz3;
using namespace qmz3::shell;
using namespace qmz3::test;
using Answer = common::Dialogs::Answer;

namespace {

class ExchangeEntriesTest : public ShellTree
{
protected:
    void SetUp() override
    {
        ShellTree::SetUp();
        QDir().mkpath(root() + QStringLiteral("/QMZ2/ST/DATA"));
        ver2 = root() + QStringLiteral("/QMZ2/ST/DATA/OLD.SD2");
        writeFile(ver2, "ver2 project");
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString ver2;
};

TEST_F(ExchangeEntriesTest, Ver2ProjectConversionNeverLosesTheFileItReplaces)
{
    const QString target = data(QStringLiteral("OLD.SD3"));
    int result = 5;
    QString shownWhileConverting;
    // As the conversion does: a file appears under the target's name only once it is complete.
    Ver2Routines routines;
    routines.Ver3Conv = [&](const QString &source, const QString &out) {
        shownWhileConverting = progress.visible ? progress.label4 : QString();
        EXPECT_EQ(source, ver2);
        EXPECT_EQ(out, target);
        if (result == 0) {
            writeFile(out, "converted");
        }
        return result;
    };
    EXPECT_EQ(Ver2ProjectIn(root() + QStringLiteral("/QMZ2/ST/DATA/NONE.SD2"), routines),
              CommandResult::AskAgain);
    EXPECT_EQ(Ver2ProjectIn(data({}), routines), CommandResult::AskAgain);
    EXPECT_EQ(dialogs.texts(),
              QStringList({QStringLiteral("選択されたファイルは存在しません。フォルダを確認して下さい。"),
                           QStringLiteral("選択されたファイルは存在しません。フォルダを確認して下さい。")}));

    writeFile(target, "the old project");
    dialogs.clear();
    answer({Answer::No});
    EXPECT_EQ(Ver2ProjectIn(ver2, routines), CommandResult::Cancelled);
    EXPECT_EQ(dialogs.texts(), QStringList{target + QStringLiteral("は既に存在します。上書きしますか？")});

    // A failing conversion leaves the old file where it was.
    answer({Answer::Yes});
    EXPECT_EQ(Ver2ProjectIn(ver2, routines), CommandResult::Failed);
    EXPECT_EQ(readFile(target), QByteArray("the old project"));
    EXPECT_EQ(shownWhileConverting, QStringLiteral(" Ver.3.0 物件データ変換"));
    EXPECT_FALSE(progress.visible);
    EXPECT_EQ(QDir(data({})).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("OLD.SD3")});

    result = 0;
    dialogs.clear();
    answer({Answer::Yes});
    EXPECT_EQ(Ver2ProjectIn(ver2, routines), CommandResult::Done);
    EXPECT_EQ(readFile(target), QByteArray("converted"));
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("変換処理が終了しました。"));
}

constexpr int kDiedWhileConverting = 9;

// Ends the process without any clean-up, as a kill would, once the conversion has begun its new
// file beside the one it is to replace.
class DiesWhileConverting : public common::SilentProgress
{
public:
    explicit DiesWhileConverting(QString folder) : m_folder(std::move(folder)) {}
    void processEvents() override
    {
        const QStringList names = QDir(m_folder).entryList(QDir::Files | QDir::Hidden);
        for (const QString &name : names) {
            if (common::isScratchName(name)) {
                ::_exit(kDiedWhileConverting);
            }
        }
    }

private:
    QString m_folder;
};

TEST_F(ExchangeEntriesTest, AConversionKilledOverAProjectLeavesTheProjectInPlace)
{
    const QString target = makeProjectFile(data(QStringLiteral("OLD.SD3")), 4);
    const QString templ = mst(QStringLiteral("鉄骨空ＤＢ.SD3"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DiesWhileConverting dying(data({}));
        common::setProgress(&dying);
        Ver2Routines routines;
        routines.Ver3Conv = [templ](const QString &, const QString &out) {
            Ver2StandIn empty;
            QString error;
            return exchange::convertVer2Project(empty, templ, out, &error) ? 0 : 1;
        };
        answer({Answer::Yes});
        (void)Ver2ProjectIn(ver2, routines);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kDiedWhileConverting)
        << "the conversion ended before it could be killed";

    EXPECT_EQ(markerOf(target), 4);
    // The next start finds nothing of the project hidden; the scratch file goes once abandoned.
    cleanUpAtStart(temp({}), {data({})}, QDateTime::currentDateTime().addSecs(2 * AbandonedScratchSeconds));
    EXPECT_EQ(QDir(data({})).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("OLD.SD3")});
    EXPECT_EQ(markerOf(target), 4);
}

TEST_F(ExchangeEntriesTest, Ver2MasterKinds)
{
    const struct
    {
        const char *title;
        int kind;
        const char *target;
    } kinds[] = {
        {"鉄骨部材マスター.SD2", 1, "鉄骨部材マスター.SD3"},
        {"鉄骨メモマスター.sd2", 8, "鉄骨メモマスター.SD3"},
        {"構造ﾏｽﾀｰ.FD2", 10, "鉄骨構造ﾏｽﾀｰ.SD3"},
        {"用途ﾏｽﾀｰ.FD2", 9, "鉄骨用途ﾏｽﾀｰ.SD3"},
        {"鉄骨基本情報.SD2", 0, ""},
        {"OTHER.SD2", 0, ""},
    };
    for (const auto &k : kinds) {
        QString target;
        EXPECT_EQ(ver2MasterKind(QString::fromUtf8(k.title), &target), k.kind) << k.title;
        EXPECT_EQ(target, QString::fromUtf8(k.target)) << k.title;
    }

    // The structure master goes into the Ver.3 structure master, which must be there as the base.
    const QString source = root() + QStringLiteral("/QMZ2/ST/DATA/構造ﾏｽﾀｰ.FD2");
    writeFile(source, "v2");
    QString converted;
    Ver2Routines routines;
    routines.Ver3MstConv = [&](const QString &, const QString &target, int kind) {
        converted = target + u'#' + QString::number(kind);
        return 0;
    };
    EXPECT_EQ(Ver2MasterIn(source, routines), CommandResult::Failed);
    writeFile(mst(QStringLiteral("鉄骨構造ﾏｽﾀｰ.SD3")), "v3");
    answer({Answer::Yes});
    EXPECT_EQ(Ver2MasterIn(source, routines), CommandResult::Done);
    EXPECT_EQ(converted, mst(QStringLiteral("鉄骨構造ﾏｽﾀｰ.SD3")) + QStringLiteral("#10"));

    const QString notNeeded = root() + QStringLiteral("/QMZ2/ST/DATA/鉄骨基本情報.SD2");
    writeFile(notNeeded, "v2");
    dialogs.clear();
    EXPECT_EQ(Ver2MasterIn(notNeeded, routines), CommandResult::AskAgain);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("鉄骨基本情報.SD2 は変換不要です。")});
}

TEST_F(ExchangeEntriesTest, ExportsCheckTheirFile)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    QStringList exported;
    const auto csv = [&](const QString &p) { exported << QStringLiteral("csv ") + p; };
    const auto txt = [&](const QString &, const QString &stem) { exported << QStringLiteral("txt ") + stem; };
    const QString outside = root() + QStringLiteral("/A.SD3");
    QFile::copy(a, outside);
    EXPECT_EQ(CsvOut(outside, csv), CommandResult::AskAgain);
    EXPECT_EQ(CsvOut(a, csv), CommandResult::Done);
    EXPECT_EQ(ZazuzidTxtOut(ver2, txt), CommandResult::AskAgain);
    EXPECT_EQ(ZazuzidTxtOut(outside, txt), CommandResult::Done); // no folder rule for this export
    EXPECT_EQ(exported, QStringList({QStringLiteral("csv ") + a, QStringLiteral("txt A")}));
    EXPECT_EQ(dialogs.texts(), QStringList({QStringLiteral("ﾌｧｲﾙのﾊﾟｽを '･･･/QMZ3/ST/DATA' にしてください"),
                                            QStringLiteral("拡張子が<.SD3>のファイルを選択してください。")}));
}

TEST_F(ExchangeEntriesTest, BackupOfAProjectTakesOnlyDataFolders)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    QStringList backedUp;
    const auto backup = [&](const QString &p) { backedUp << QStringLiteral("backup ") + p; };
    EXPECT_EQ(ProjectBackup(mst(QStringLiteral("鉄骨部材マスター.SD3")), backup), CommandResult::AskAgain);
    EXPECT_EQ(ProjectBackup(a, backup), CommandResult::Done);
    EXPECT_EQ(backedUp, QStringList{QStringLiteral("backup ") + a});
}

TEST_F(ExchangeEntriesTest, Ver2CopyOfAProject)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    EXPECT_FALSE(ver2TemplateReady());
    writeFile(mst(QStringLiteral("鉄骨空ＤＢ.SD2")), "v2 template");
    EXPECT_TRUE(ver2TemplateReady());
    QString written;
    Ver2Routines routines;
    routines.Ver2ConvChk = [](const QString &) { return true; };
    routines.Ver2Conv = [&](const QString &, const QString &target) {
        written = target;
        return 0;
    };
    const auto named = [](const QString &stem) { return stem + QStringLiteral("_v2"); };
    EXPECT_EQ(Ver2ProjectOut(a, named, routines), CommandResult::Done);
    EXPECT_EQ(written, root() + QStringLiteral("/A_v2.001"));
    written.clear();
    const auto blank = [](const QString &) { return QStringLiteral("  "); };
    EXPECT_EQ(Ver2ProjectOut(a, blank, routines), CommandResult::Cancelled);
    EXPECT_TRUE(written.isEmpty());
}

} // namespace
