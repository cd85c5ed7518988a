// The benchmark program's headless commands, run as a user runs them: what they refuse, what they
// say and what they leave on disk.

#include "db/Connection.h"
#include "db/DatabaseFiles.h"
#include "support/InterruptedWrite.h"
#include "support/TempRoot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace qmz3;

namespace {

struct Outcome
{
    int exitCode = -1; // -1: the program did not end by itself
    QString output;
};

QByteArray digest(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

class BenchCommands : public ::testing::Test
{
protected:
    // The bench on the test's own program tree.
    Outcome bench(QStringList args) const
    {
        // Only the commands that read the masters take the program's tree.
        if (args.value(0) == u"generate" || args.value(0) == u"run" || args.value(0) == u"print") {
            args << QStringLiteral("--root") << m_root.root();
        }
        QProcess p;
        // A word taken for a file would be written here, where the test sees it.
        p.setWorkingDirectory(m_dir.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(QMZ3_BENCH_PROGRAM), args);
        p.waitForFinished(-1);
        Outcome o;
        o.output = QString::fromLocal8Bit(p.readAll());
        if (p.exitStatus() == QProcess::NormalExit) {
            o.exitCode = p.exitCode();
        }
        return o;
    }

    // A small calculated project under name in the test's folder.
    QString project(const QString &name)
    {
        const QString file = m_dir.filePath(name);
        if (m_made.isEmpty()) {
            m_made = m_dir.filePath(QStringLiteral("made.SD3.orig"));
            for (const QStringList &step : {QStringList{QStringLiteral("generate"), m_made, QStringLiteral("--sheets"),
                                                        QStringLiteral("1"), QStringLiteral("--rows"), QStringLiteral("20")},
                                            QStringList{QStringLiteral("run"), m_made}}) {
                const Outcome o = bench(step);
                EXPECT_EQ(o.exitCode, 0) << qPrintable(o.output);
            }
        }
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(m_made, file));
        return file;
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The files of the test's folder but the project it started from.
    QStringList files() const
    {
        QStringList names = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("made.SD3.orig"));
        return names;
    }

    static QString integrityAlone(const QString &file, const QString &alone)
    {
        QFile::remove(alone);
        if (!QFile::copy(file, alone)) {
            return QStringLiteral("not copied");
        }
        db::Connection c;
        if (!c.open(alone, db::Connection::Mode::ReadOnly)) {
            return c.lastError();
        }
        return c.scalar(QStringLiteral("PRAGMA integrity_check")).value().toString();
    }

    test::TempRoot m_root;
    QTemporaryDir m_dir;
    QString m_made;
};

// What print and run would need to open in place: a project with the log of another file beside it
// (here a copy's, put there by hand). Both are refused with the log named, and neither file is
// touched, also while another program (here the test) holds the project in a read transaction.
TEST_F(BenchCommands, ALogOfAnotherFileBesideTheProjectIsRefusedAndBothAreLeftAsTheyWere)
{
    const QString pdf = path(QStringLiteral("out.pdf"));
    const struct
    {
        const char *what;
        QStringList args; // after the command, before the project
        QStringList options;
    } commands[] = {
        {"print", {QStringLiteral("print")}, {QStringLiteral("--report"), QStringLiteral("16"), QStringLiteral("--pdf"), pdf}},
        {"run", {QStringLiteral("run")}, {}},
    };
    for (const auto &c : commands) {
        for (const bool read : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (read ? ", read elsewhere" : ""));
            const QString file = project(QStringLiteral("P.SD3"));
            const QString other = project(QStringLiteral("Q.SD3"));
            ASSERT_TRUE(test::leaveUncheckpointedWal(
                other, QStringLiteral("CREATE TABLE \"後から\"(x); INSERT INTO \"後から\" VALUES(1)")));
            // Before the read begins: closing a file drops every lock of the process on it.
            const QByteArray fileBefore = digest(file);
            std::optional<db::Connection> reader;
            if (read) {
                reader.emplace();
                ASSERT_TRUE(reader->open(file, db::Connection::Mode::ReadOnly));
                ASSERT_TRUE(reader->execScript(QStringLiteral("BEGIN; SELECT count(*) FROM sqlite_master")));
            }
            const QString log = db::walPath(file);
            ASSERT_TRUE(QFile::copy(db::walPath(other), log));
            ASSERT_TRUE(db::removeDatabase(other));
            const QByteArray logBefore = digest(log);

            const Outcome o = bench(c.args + QStringList{file} + c.options);
            reader.reset();
            EXPECT_NE(o.exitCode, 0) << qPrintable(o.output);
            EXPECT_TRUE(o.output.contains(QStringLiteral("P.SD3-wal はこのファイルのログではありません。")))
                << qPrintable(o.output);
            EXPECT_EQ(digest(file), fileBefore);
            EXPECT_EQ(digest(log), logBefore);
            EXPECT_EQ(integrityAlone(file, path(QStringLiteral("alone.SD3"))), QStringLiteral("ok"));
            EXPECT_FALSE(QFileInfo::exists(pdf));
            ASSERT_TRUE(db::removeDatabase(file));
            QFile::remove(path(QStringLiteral("alone.SD3")));
        }
    }
}

// A project that cannot be read is told in the words of every other command, never in SQLite's.
TEST_F(BenchCommands, AProjectThatCannotBeReadIsToldInJapanese)
{
    const QString pdf = path(QStringLiteral("out.pdf"));
    const struct
    {
        const char *what;
        QString reason;
        std::function<void(const QString &file, const std::function<void()> &runCommand)> inState;
    } states[] = {
        {"held by another program", QStringLiteral("ファイルが他のプログラムで使用中です。"),
         [](const QString &file, const std::function<void()> &runCommand) {
             db::Connection holder;
             ASSERT_TRUE(holder.open(file));
             ASSERT_TRUE(holder.execScript(QStringLiteral("BEGIN EXCLUSIVE")));
             runCommand();
         }},
        {"damaged, to be repaired", QStringLiteral("ファイルが壊れています。修復してください。"),
         [](const QString &file, const std::function<void()> &runCommand) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.seek(100)); // the first page's tree, past the file header
             f.write(QByteArray(400, '\xA5'));
             f.close();
             runCommand();
         }},
        {"no database at all", QStringLiteral("ファイルの形式が違います。"),
         [](const QString &file, const std::function<void()> &runCommand) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("not a database at all, just some words of text\n");
             f.close();
             runCommand();
         }},
    };
    const struct
    {
        const char *what;
        QString command;
        QStringList options;
    } commands[] = {
        {"print", QStringLiteral("print"), {QStringLiteral("--report"), QStringLiteral("16"), QStringLiteral("--pdf"), pdf}},
        {"run", QStringLiteral("run"), {}},
    };
    for (const auto &s : states) {
        for (const auto &c : commands) {
            SCOPED_TRACE(std::string(s.what) + ", " + c.what);
            const QString file = project(QStringLiteral("P.SD3"));
            Outcome o;
            s.inState(file, [&] { o = bench(QStringList{c.command, file} + c.options); });
            EXPECT_NE(o.exitCode, 0) << qPrintable(o.output);
            EXPECT_TRUE(o.output.contains(s.reason)) << qPrintable(o.output);
            for (const char *english : {"database is locked", "malformed", "not a database"}) {
                EXPECT_FALSE(o.output.contains(QLatin1String(english))) << qPrintable(o.output);
            }
            EXPECT_FALSE(QFileInfo::exists(pdf));
            ASSERT_TRUE(db::removeDatabase(file));
        }
    }
}

// A line the command does not take whole would drop a word without saying so, or take one word
// for another: an unknown command or lha letter, a misspelt option, an option given twice (a second
// --pdf, or one report printed twice over its own file), outputs that cannot go together (a PDF and
// a workbook: one would be left unwritten), a code that is no number, a file too many or none (an
// option would be opened as the project). Each is refused before anything is read or written, with
// the reason in Japanese.
TEST_F(BenchCommands, ALineTheCommandDoesNotTakeIsRefusedBeforeAnythingIsWritten)
{
    const QString file = project(QStringLiteral("P.SD3"));
    const QString a = path(QStringLiteral("a"));
    const QString b = path(QStringLiteral("b"));
    const auto line = [](const char *words) { return QString::fromUtf8(words).split(u' ', Qt::SkipEmptyParts); };
    const struct
    {
        QStringList args;
        QString reason;
    } cases[] = {
        {line("export F --csv A.csv --txt B.txt"), QStringLiteral("--csv と --txt は一緒に指定できません。")},
        {line("export F --txt B.txt --layout 1"), QStringLiteral("--layout と --txt は一緒に指定できません。")},
        {line("export F --csv A.csv --units 0,3"), QStringLiteral("--units の値「0,3」は使えません。")},
        {line("export F --csv A.csv --csv B.csv"), QStringLiteral("--csv が二回指定されています。")},
        {line("export F"), QStringLiteral("--csv か --txt で出力先を指定してください。")},
        {line("export --csv A.csv"), QStringLiteral("物件ファイルを指定してください。")},
        {line("print F --report 16 --pfd A.pdf"), QStringLiteral("--pfd は print のオプションではありません。")},
        {line("print F --report 16 --pdf=A.pdf"), QStringLiteral("--pdf=")},
        {line("print F --report abc --pdf A.pdf"), QStringLiteral("--report の値「abc」は使えません。")},
        {line("print F --report 16 --report 99 --pdf A.pdf"), QStringLiteral("report 99: この番号の帳票はありません。")},
        {line("print F --report 16 --report 16 --pdf A.pdf"), QStringLiteral("--report 16 が二回指定されています。")},
        {line("print F --report 16 --pdf A.pdf --pdf B.pdf"), QStringLiteral("--pdf が二回指定されています。")},
        {line("print F --xlsx A.xlsx --xlsx B.xlsx"), QStringLiteral("--xlsx が二回指定されています。")},
        {line("print F --report 16 --pdf A.pdf --xlsx A.xlsx"), QStringLiteral("--pdf と --xlsx は一緒に指定できません。")},
        {line("print F Z.SD3 --report 16 --pdf A.pdf"), QStringLiteral("余分な引数「Z.SD3」があります。")},
        {line("print F --report 16"), QStringLiteral("--pdf か --xlsx で出力先を指定してください。")},
        {line("print F --combined --xlsx A.xlsx"), QStringLiteral("--combined と --xlsx は一緒に指定できません。")},
        {line("print --report 16 --pdf A.pdf"), QStringLiteral("物件ファイルを指定してください。")},
        {line("run F --no-chek"), QStringLiteral("--no-chek は run のオプションではありません。")},
        {line("run --no-check"), QStringLiteral("物件ファイルを指定してください。")},
        {line("generate G.SD3 --rows --sheets 1"), QStringLiteral("--rows の値がありません。")},
        {line("generate G.SD3 --sheets -1"), QStringLiteral("--sheets の値「-1」は使えません。")},
        {line("generate --rows 5 --sheets 1"), QStringLiteral("物件ファイルを指定してください。")},
        {line("btrieve F --record-length x"), QStringLiteral("--record-length の値「x」は使えません。")},
        {line("btrieve --record-length 74"), QStringLiteral("ファイルを指定してください。")},
        {line("lha e A.LZH B C"), QStringLiteral("余分な引数「C」があります。")},
        {line("lha e A.LZH"), QStringLiteral("展開先のフォルダを指定してください。")},
        {line("lha a A.LZH"), QStringLiteral("書庫に入れるファイルを指定してください。")},
        {line("lha a"), QStringLiteral("書庫のファイル名を指定してください。")},
        {line("lha x A.LZH F"), QStringLiteral("「x」は lha の操作ではありません。")},
        {line("lha a A.LZH --level 5 F"), QStringLiteral("--level は lha のオプションではありません。")},
        {line("frobnicate F"), QStringLiteral("「frobnicate」というコマンドはありません。")},
        {line(""), QStringLiteral("コマンドを指定してください。")},
    };
    const QStringList before = files();
    for (const auto &c : cases) {
        QStringList args = c.args;
        args.replaceInStrings(QStringLiteral("A."), a + u'.');
        args.replaceInStrings(QStringLiteral("B."), b + u'.');
        args.replaceInStrings(QStringLiteral("G.SD3"), path(QStringLiteral("G.SD3")));
        for (QString &word : args) {
            if (word == u"F") {
                word = file;
            }
        }
        SCOPED_TRACE(qPrintable(args.join(u' ')));
        const Outcome o = bench(args);
        EXPECT_EQ(o.exitCode, 64) << qPrintable(o.output);
        EXPECT_TRUE(o.output.contains(c.reason)) << qPrintable(o.output);
        EXPECT_EQ(files(), before);
    }
}

// Options stand before the file as well as after it: each is taken as meant, and none is taken for
// the file (a project named "--rows", a report opened from "--report").
TEST_F(BenchCommands, OptionsBeforeTheFileAreTakenAsMeant)
{
    const QString file = project(QStringLiteral("P.SD3"));
    const QString made = path(QStringLiteral("G.SD3"));
    const Outcome generated = bench({QStringLiteral("generate"), QStringLiteral("--rows"), QStringLiteral("5"), made,
                                     QStringLiteral("--sheets"), QStringLiteral("2")});
    EXPECT_EQ(generated.exitCode, 0) << qPrintable(generated.output);
    EXPECT_TRUE(generated.output.contains(QStringLiteral("2 sheets × 5 rows"))) << qPrintable(generated.output);
    EXPECT_TRUE(QFileInfo(made).isFile());

    const QString pdf = path(QStringLiteral("out.pdf"));
    const Outcome printed = bench({QStringLiteral("print"), QStringLiteral("--report"), QStringLiteral("16"), file,
                                   QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(printed.exitCode, 0) << qPrintable(printed.output);
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    const Outcome ran = bench({QStringLiteral("run"), QStringLiteral("--no-check"), file});
    EXPECT_EQ(ran.exitCode, 0) << qPrintable(ran.output);
    EXPECT_TRUE(ran.output.contains(QStringLiteral("calculation: "))) << qPrintable(ran.output);
    EXPECT_FALSE(ran.output.contains(QStringLiteral("check: "))) << qPrintable(ran.output);

    QStringList written = files();
    written.sort();
    EXPECT_EQ(written, (QStringList{QStringLiteral("G.SD3"), QStringLiteral("P.SD3"), QStringLiteral("out.pdf")}));
}

// A folder where a file is wanted is told in the words of the rest of the tool.
TEST_F(BenchCommands, AFolderGivenForTheFileIsToldInJapanese)
{
    const QString folder = path(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct
    {
        QStringList args;
        QString reason;
    } cases[] = {
        {{QStringLiteral("generate"), folder}, QStringLiteral("同じ名前のフォルダがあります。")},
        {{QStringLiteral("btrieve"), folder}, QStringLiteral("ファイルではなくフォルダです。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(u' ')));
        const Outcome o = bench(c.args);
        EXPECT_NE(o.exitCode, 0) << qPrintable(o.output);
        EXPECT_TRUE(o.output.contains(c.reason)) << qPrintable(o.output);
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_TRUE(QDir(folder).isEmpty());
    }
}

// A project whose check cannot run is told why in the program's words, never in SQLite's.
TEST_F(BenchCommands, ACheckThatCannotRunIsToldInJapanese)
{
    const QString file = project(QStringLiteral("P.SD3"));
    {
        db::Connection cn;
        ASSERT_TRUE(cn.open(file));
        ASSERT_TRUE(cn.exec(QStringLiteral("DROP TABLE \"分解ＢＨ\"")));
    }
    const Outcome o = bench({QStringLiteral("run"), file});
    EXPECT_NE(o.exitCode, 0) << qPrintable(o.output);
    EXPECT_TRUE(o.output.contains(QStringLiteral("入力チェックを実行できませんでした。"))) << qPrintable(o.output);
    EXPECT_TRUE(o.output.contains(QStringLiteral("ファイルの表または項目が足りません。"))) << qPrintable(o.output);
    EXPECT_FALSE(o.output.contains(QLatin1String("no such table"))) << qPrintable(o.output);
}

// Reports printed apart each go into a file of their own, whatever the case of the name's suffix.
TEST_F(BenchCommands, ReportsPrintedApartEachGoIntoAFileOfTheirOwn)
{
    const QString file = project(QStringLiteral("P.SD3"));
    const Outcome o = bench({QStringLiteral("print"), file, QStringLiteral("--report"), QStringLiteral("16"),
                             QStringLiteral("--report"), QStringLiteral("8"), QStringLiteral("--pdf"),
                             path(QStringLiteral("out.PDF"))});
    EXPECT_EQ(o.exitCode, 0) << qPrintable(o.output);
    for (const char *name : {"out-16.PDF", "out-8.PDF"}) {
        EXPECT_GT(QFileInfo(path(QString::fromLatin1(name))).size(), 0) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out.PDF"))));
}

// Two files of one name make an archive that the bench's own extraction refuses: packing them is
// refused, said in Japanese, and no archive is written.
TEST_F(BenchCommands, PackingTwoFilesOfOneNameIsRefused)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("x"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("y"))));
    for (const char *name : {"x/A.SD3", "y/A.SD3"}) {
        QFile f(path(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    const QString archive = path(QStringLiteral("A.LZH"));
    const Outcome o = bench({QStringLiteral("lha"), QStringLiteral("a"), archive, path(QStringLiteral("x/A.SD3")),
                             path(QStringLiteral("y/A.SD3"))});
    EXPECT_NE(o.exitCode, 0) << qPrintable(o.output);
    EXPECT_TRUE(o.output.contains(QStringLiteral("同じ名前のファイルが二つあるため、書庫を作りませんでした。")))
        << qPrintable(o.output);
    EXPECT_TRUE(files().isEmpty()) << qPrintable(files().join(u' '));
}

} // namespace
