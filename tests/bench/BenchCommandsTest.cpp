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

#include <cstdio>
#include <functional>
#include <optional>

#include <unistd.h>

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
        return started(QStringLiteral(QMZ3_BENCH_PROGRAM), args);
    }

    // The bench given words as bytes, which need not be valid in the system's encoding: a shell
    // hands them on as they are, each written out in octal.
    Outcome benchBytes(QList<QByteArray> args) const
    {
        if (args.value(0) == "generate" || args.value(0) == "run" || args.value(0) == "print") {
            args << "--root" << QFile::encodeName(m_root.root());
        }
        QString script = QStringLiteral("exec \"$0\"");
        for (const QByteArray &word : args) {
            script += QStringLiteral(" \"$(printf '");
            for (const char c : word) {
                script += u'\\' + QString::number(uchar(c), 8).rightJustified(3, u'0');
            }
            script += QStringLiteral("')\"");
        }
        return started(QStringLiteral("/bin/sh"),
                       {QStringLiteral("-c"), script, QStringLiteral(QMZ3_BENCH_PROGRAM)});
    }

    Outcome started(const QString &program, const QStringList &args) const
    {
        QProcess p;
        // A word taken for a file would be written here, where the test sees it.
        p.setWorkingDirectory(m_dir.path());
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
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
// (here a copy's write-ahead log, or the journal of another project killed in a write, put there by
// hand). Both are refused with the log named, and neither file is touched, also while another
// program (here the test) holds the project in a read transaction: a journal is played back as soon
// as the reader lets go, and is checked whoever holds the file.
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
    const struct
    {
        const char *what;
        // Leaves the log of other beside other; its name beside the project.
        std::function<bool(const QString &other)> leave;
        QString (*beside)(const QString &);
    } logs[] = {
        {"a copy's write-ahead log",
         [](const QString &other) {
             return test::leaveUncheckpointedWal(
                 other, QStringLiteral("CREATE TABLE \"後から\"(x); INSERT INTO \"後から\" VALUES(1)"));
         },
         &db::walPath},
        {"the journal of another project killed in a write",
         [](const QString &other) {
             db::Connection c;
             if (!c.open(other) || !c.execScript(QStringLiteral("PRAGMA user_version = 4321"))) {
                 return false;
             }
             c.close();
             return test::leaveKilledCommit(other, test::projectWideWrite(), 1);
         },
         &db::journalPath},
    };
    for (const auto &log : logs) {
        for (const auto &c : commands) {
            for (const bool read : {false, true}) {
                SCOPED_TRACE(std::string(log.what) + ", " + c.what + (read ? ", read elsewhere" : ""));
                const QString file = project(QStringLiteral("P.SD3"));
                const QString other = project(QStringLiteral("Q.SD3"));
                ASSERT_TRUE(log.leave(other));
                // Before the read begins: closing a file drops every lock of the process on it.
                const QByteArray fileBefore = digest(file);
                std::optional<db::Connection> reader;
                if (read) {
                    reader.emplace();
                    ASSERT_TRUE(reader->open(file, db::Connection::Mode::ReadOnly));
                    ASSERT_TRUE(
                        reader->execScript(QStringLiteral("BEGIN; SELECT count(*) FROM sqlite_master")));
                }
                const QString beside = log.beside(file);
                ASSERT_TRUE(QFile::copy(log.beside(other), beside));
                ASSERT_TRUE(db::removeDatabase(other));
                const QByteArray logBefore = digest(beside);

                const Outcome o = bench(c.args + QStringList{file} + c.options);
                reader.reset();
                EXPECT_NE(o.exitCode, 0) << qPrintable(o.output);
                EXPECT_TRUE(o.output.contains(QFileInfo(beside).fileName() +
                                              QStringLiteral(" はこのファイルのログではありません。")))
                    << qPrintable(o.output);
                EXPECT_EQ(digest(file), fileBefore);
                EXPECT_EQ(digest(beside), logBefore);
                EXPECT_EQ(integrityAlone(file, path(QStringLiteral("alone.SD3"))), QStringLiteral("ok"));
                EXPECT_FALSE(QFileInfo::exists(pdf));
                ASSERT_TRUE(db::removeDatabase(file));
                QFile::remove(path(QStringLiteral("alone.SD3")));
            }
        }
    }
}

// A project left damaged by a write killed on the way, whose journal was then cut short after its
// record of page 1 (the write's first change makes a table), is damaged alone and with its journal
// played back. print and run tell it as damaged, to be repaired, and end with a failure; the project
// and its journal are left as they were.
TEST_F(BenchCommands, AProjectFoundDamagedIsToldToBeRepaired)
{
    const QString pdf = path(QStringLiteral("out.pdf"));
    const QStringList commands[] = {
        {QStringLiteral("print"),
         {},
         QStringLiteral("--report"),
         QStringLiteral("16"),
         QStringLiteral("--pdf"),
         pdf},
        {QStringLiteral("run"), {}},
    };
    for (QStringList args : commands) {
        SCOPED_TRACE(args.first().toStdString());
        const QString file = project(QStringLiteral("P.SD3"));
        const QString journal = db::journalPath(file);
        ASSERT_TRUE(test::leaveKilledCommit(
            file, QStringLiteral("CREATE TABLE \"途中\"(x); ") + test::projectWideWrite(), 3));
        {
            QFile f(journal); // the header's sector, then page 1's record alone
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            const QByteArray header = f.read(28);
            ASSERT_EQ(header.size(), 28);
            const auto at = [&header](int i) {
                return (qint64(uchar(header[i])) << 24) | (uchar(header[i + 1]) << 16) |
                       (uchar(header[i + 2]) << 8) | uchar(header[i + 3]);
            };
            ASSERT_TRUE(f.resize(at(20) + at(24) + 8));
        }
        ASSERT_NE(integrityAlone(file, path(QStringLiteral("alone.SD3"))), QStringLiteral("ok"));
        QFile::remove(path(QStringLiteral("alone.SD3")));
        const QByteArray fileBefore = digest(file);
        const QByteArray journalBefore = digest(journal);
        args[1] = file;
        const Outcome o = bench(args);
        EXPECT_NE(o.exitCode, 0) << qPrintable(o.output);
        EXPECT_TRUE(o.output.contains(QStringLiteral("ファイルが壊れています。修復してください。")))
            << qPrintable(o.output);
        EXPECT_EQ(digest(file), fileBefore);
        EXPECT_EQ(digest(journal), journalBefore);
        EXPECT_FALSE(QFileInfo::exists(pdf));
        ASSERT_TRUE(db::removeDatabase(file));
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
        // A word that reads as an option is never a value nor FILE (it would be written or opened
        // under that name), help among them; '' stands for an empty word, which names no file.
        {line("print F --report 16 --pdf -x"), QStringLiteral("--pdf の値「-x」は使えません。")},
        {line("export F --csv -y"), QStringLiteral("--csv の値「-y」は使えません。")},
        {line("print F --report 16 --pdf -h"), QStringLiteral("--pdf の値がありません。")},
        {line("export F --txt --help"), QStringLiteral("--txt の値がありません。")},
        {line("run -x"), QStringLiteral("-x は run のオプションではありません。")},
        {line("export -x --csv A.csv"), QStringLiteral("-x は export のオプションではありません。")},
        {line("btrieve -x"), QStringLiteral("-x は btrieve のオプションではありません。")},
        {line("generate --help extra"), QStringLiteral("--help はほかの引数と一緒に指定できません。")},
        {line("run F -h"), QStringLiteral("-h はほかの引数と一緒に指定できません。")},
        {line("--help run"), QStringLiteral("--help はほかの引数と一緒に指定できません。")},
        {line("run ''"), QStringLiteral("物件ファイルを指定してください。")},
        {line("print '' --report 16 --pdf A.pdf"), QStringLiteral("物件ファイルを指定してください。")},
        {line("export '' --csv A.csv"), QStringLiteral("物件ファイルを指定してください。")},
        {line("generate ''"), QStringLiteral("物件ファイルを指定してください。")},
        {line("btrieve ''"), QStringLiteral("ファイルを指定してください。")},
        {line("lha e '' B"), QStringLiteral("書庫のファイル名を指定してください。")},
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
            } else if (word == u"''") {
                word.clear();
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

// A file that is not there is said so, in the words of the rest of the program, and nothing is
// made for it: not told as a file that cannot be read or written, nor as an archive of another
// format.
TEST_F(BenchCommands, AFileThatIsNotThereIsSaidSo)
{
    const auto notThere = [](const QString &name) {
        return QStringLiteral("「") + name + QStringLiteral("」が見つかりません。");
    };
    const QString missing = path(QStringLiteral("無い.SD3"));
    const QString folder = path(QStringLiteral("展開先"));
    const struct
    {
        QStringList args;
        QString reason;
    } cases[] = {
        {{QStringLiteral("run"), missing}, notThere(missing)},
        {{QStringLiteral("print"), missing, QStringLiteral("--report"), QStringLiteral("16"),
          QStringLiteral("--pdf"), path(QStringLiteral("out.pdf"))},
         notThere(missing)},
        {{QStringLiteral("export"), missing, QStringLiteral("--csv"), path(QStringLiteral("out.csv"))},
         notThere(missing)},
        {{QStringLiteral("lha"), QStringLiteral("e"), path(QStringLiteral("無い.LZH")), folder},
         notThere(path(QStringLiteral("無い.LZH")))},
        {{QStringLiteral("btrieve"), missing}, QStringLiteral("ファイルが見つかりません。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(u' ')));
        const Outcome o = bench(c.args);
        EXPECT_NE(o.exitCode, 0) << qPrintable(o.output);
        EXPECT_TRUE(o.output.contains(c.reason)) << qPrintable(o.output);
        for (const char *wrong : {"読み書きできません", "LHA形式"}) {
            EXPECT_FALSE(o.output.contains(QString::fromUtf8(wrong))) << qPrintable(o.output);
        }
        EXPECT_TRUE(
            QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
            << qPrintable(files().join(u' '));
    }
}

// A name whose bytes are not valid in the system's encoding would be written and read under
// another name (two such names as one, the second output over the first): every such word is
// refused before anything is read or written, an output's as a project's that is there.
TEST_F(BenchCommands, ANameThatCannotBeKeptAsGivenIsRefused)
{
    const QString file = project(QStringLiteral("P.SD3"));
    const QByteArray folder = QFile::encodeName(m_dir.path()) + '/';
    const QByteArray kept = folder + "\x95\xa8.SD3";
    ASSERT_EQ(::rename(QFile::encodeName(project(QStringLiteral("Q.SD3"))).constData(), kept.constData()), 0);
    const QByteArray p = QFile::encodeName(file);
    const QList<QByteArray> cases[] = {
        {"export", p, "--csv", folder + "\x95\xa8.csv"},
        {"export", p, "--txt", "\xff.txt"},
        {"generate", folder + "\xff\xfe.SD3", "--sheets", "1", "--rows", "1"},
        {"print", p, "--report", "16", "--pdf", "\xff\xfe.pdf"},
        {"print", p, "--xlsx", "\xff.xlsx"},
        {"lha", "a", "\xff.LZH", p},
        {"run", kept},
        {"print", kept, "--report", "16", "--pdf", "out.pdf"},
        {"export", kept, "--csv", "out.csv"},
        {"btrieve", kept},
    };
    const QStringList before = files();
    const QByteArray fileBefore = digest(file);
    for (const auto &args : cases) {
        SCOPED_TRACE(args.join(' ').toHex(' ').toStdString());
        const Outcome o = benchBytes(args);
        EXPECT_EQ(o.exitCode, 64) << qPrintable(o.output);
        EXPECT_TRUE(o.output.contains(QStringLiteral("文字コードの正しくない名前"))) << qPrintable(o.output);
        EXPECT_EQ(files(), before);
        EXPECT_EQ(digest(file), fileBefore);
    }
    ::unlink(kept.constData());
}

// export, which only reads the project, brings in the project's own journal left by a write cut
// short as run and print do: it writes what the project held before that write.
TEST_F(BenchCommands, ExportBringsInTheProjectsOwnJournal)
{
    const struct
    {
        const char *what;
        QString option;
    } outputs[] = {{"csv", QStringLiteral("--csv")}, {"txt", QStringLiteral("--txt")}};
    for (const auto &out : outputs) {
        SCOPED_TRACE(out.what);
        // The text names the project: both exports are of one name.
        const Outcome expected = bench({QStringLiteral("export"), project(QStringLiteral("P.SD3")),
                                        out.option, path(QStringLiteral("expected"))});
        ASSERT_EQ(expected.exitCode, 0) << qPrintable(expected.output);

        const QString file = project(QStringLiteral("P.SD3"));
        ASSERT_TRUE(test::leaveKilledCommit(file, test::projectWideWrite(), 8));
        const Outcome o =
            bench({QStringLiteral("export"), file, out.option, path(QStringLiteral("written"))});
        EXPECT_EQ(o.exitCode, 0) << qPrintable(o.output);
        EXPECT_FALSE(db::hasHotJournal(file));
        EXPECT_FALSE(digest(path(QStringLiteral("written"))).isEmpty());
        EXPECT_EQ(digest(path(QStringLiteral("written"))), digest(path(QStringLiteral("expected"))));
        EXPECT_EQ(integrityAlone(file, path(QStringLiteral("alone.SD3"))), QStringLiteral("ok"));
        for (const char *name : {"P.SD3", "alone.SD3", "expected", "written"}) {
            ASSERT_TRUE(db::removeDatabase(path(QString::fromLatin1(name))));
        }
    }
}

// A card file read with a record length other than its own says which of the two is the longer.
TEST_F(BenchCommands, AReadOfAnotherRecordLengthSaysWhichIsLonger)
{
    const QString file = test::fixturePath(QStringLiteral("btrieve/MBBSEMU.DAT")); // records of 74 bytes
    const struct
    {
        const char *length;
        QString reason;
    } cases[] = {
        {"1300", QStringLiteral("読み取りの長さがレコードの長さを超えています。ファイルのレコードは 74 "
                                "バイト、読み取りは 1300 バイトです。")},
        {"10", QStringLiteral("レコードが読み取りの長さに収まりません。ファイルのレコードは 74 "
                              "バイト、読み取りは 10 バイトです。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.length);
        const Outcome o = bench({QStringLiteral("btrieve"), file, QStringLiteral("--record-length"),
                                 QString::fromLatin1(c.length)});
        EXPECT_EQ(o.exitCode, 22) << qPrintable(o.output);
        EXPECT_TRUE(o.output.contains(c.reason)) << qPrintable(o.output);
    }
}

} // namespace
