// Every command that writes a project, a master or an output is run again and again with one of
// its steps made to fail, as SQLite's own fault tests do: each statement at its start, and every
// later step (a row after the first, a later statement of a script, the reads of an open). Each
// time it must tell the user and leave the project, the master or the output as they were, or have
// made the whole result; a run that goes on must make exactly what a clean run makes. A failure the
// command may live with (a cache size it only wants for speed) must leave the result exactly as a
// clean run makes it. Results are compared by content: files by their bytes or their rows, reports
// by their text, backups by what their pieces hold.

#include "app/ShellApp.h"
#include "common/ByteText.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/DatabaseFiles.h"
#include "db/FaultSteps.h"
#include "db/Statement.h"
#include "exchange/backup/Backup.h"
#include "exchange/cards/CardImport.h"
#include "exchange/docking/Docking.h"
#include "exchange/exports/CsvOut.h"
#include "exchange/exports/ZazuzidTxtOut.h"
#include "exchange/lha/LhaArchive.h"
#include "exchange/ver2/Ver2Conversion.h"
#include "exchange/ver2/Ver2Export.h"
#include "masters/BuzaiStore.h"
#include "masters/CodeNameMaster.h"
#include "masters/WorkCopy.h"
#include "print/PageRender.h"
#include "print/PrintMainOutput.h"
#include "print/PrintMainState.h"
#include "print/PrintService.h"
#include "print/PrintSettings.h"
#include "print/ReportState.h"
#include "print/XlsxWorkbook.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "settings/AnchorTables.h"
#include "settings/BoltTables.h"
#include "settings/Fillet.h"
#include "settings/Hijyu.h"
#include "settings/KeisanMaster.h"
#include "settings/KeisanSettings.h"
#include "shell/CalcRun.h"
#include "shell/CalcStatus.h"
#include "shell/CreateBukkenData.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectManage.h"
#include "shell/ProjectSession.h"
#include "shell/Repair.h"
#include "shell/SeqRenumber.h"
#include "shell/ShellState.h"
#include "shell/WorkCopies.h"
#include "support/CardRecords.h"
#include "support/InterruptedWrite.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"
#include "support/Ver2StandIn.h"
#include "support/WalkThroughBuilding.h"
#include "support/WalkThroughSteps.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace qmz3;
using namespace qmz3::test;
using namespace Qt::StringLiterals;

namespace {

struct Command
{
    const char *name;
    // Makes the inputs afresh; runs before every run, unarmed.
    std::function<void()> prepare;
    // Runs the command; true when it told the user of a failure.
    std::function<bool()> run;
    // Files a failed run must leave byte for byte as they were (a missing one stays missing),
    // unless it made the whole result.
    QStringList guarded;
    // What a run made, by content, to hold a run that went through against the clean run.
    std::function<QString()> result;
    // A command that may run no statement at all (it copies files): nothing to inject then.
    bool mayRunNone = false;
};

// The rows of tables, as text: what a run wrote into a file.
QString tableDump(const QString &file, const QStringList &tables)
{
    db::Connection cn;
    if (!cn.open(file, db::Connection::Mode::ReadOnly)) {
        return u"<cannot open>"_s;
    }
    QString out;
    for (const QString &table : tables) {
        db::Statement st =
            cn.prepare(u"SELECT * FROM "_s + db::quoteIdentifier(table) + u" ORDER BY rowid"_s);
        out += table + u'\n';
        if (!st.forEachRow([&] {
                for (int c = 0; c < st.columnCount(); ++c) {
                    out += st.value(c).toString() + u'|';
                }
                out += u'\n';
            })) {
            out += u"<cannot read>\n"_s;
        }
    }
    return out;
}

// Every table of a database file with its definition and rows; a file that is no database by its
// bytes.
QString fileDump(const QString &file)
{
    if (!QFileInfo(file).isFile()) {
        return u"<missing>"_s;
    }
    if (!readFile(file).startsWith("SQLite format 3")) {
        return QString::fromLatin1(readFile(file).toHex());
    }
    QString schema;
    QStringList tables;
    {
        db::Connection cn;
        if (!cn.open(file, db::Connection::Mode::ReadOnly)) {
            return u"<cannot open>"_s;
        }
        db::Statement st = cn.prepare(u"SELECT type, name, sql FROM sqlite_master ORDER BY type, name"_s);
        if (!st.forEachRow([&] {
                schema += st.text(0) + u' ' + st.text(1) + u' ' + st.text(2) + u'\n';
                if (st.text(0) == u"table"_s && !st.text(1).startsWith(u"sqlite_"_s)) {
                    tables << st.text(1);
                }
            })) {
            return u"<cannot read>"_s;
        }
    }
    return schema + tableDump(file, tables);
}

// The members of an LHA archive, each by its name and content (a database by its rows: a copy
// that could not be compacted holds the same rows).
QString lhaDump(const QString &archive, const QString &scratch)
{
    QList<exchange::LhaMember> members;
    if (!exchange::listLhaArchive(archive, &members)) {
        return QFileInfo::exists(archive) ? u"<no archive>"_s : u"<missing>"_s;
    }
    QString out;
    int n = 0;
    for (const exchange::LhaMember &m : members) {
        const QString member = scratch + u"/m"_s + QString::number(++n);
        out += m.name + u'\n';
        out += exchange::extractLhaMember(archive, m.name, member) ? fileDump(member) : u"<cannot extract>"_s;
        out += u'\n';
    }
    return out;
}

// What the pieces of a backup hold: the members of the joined archive.
QString archiveDump(const QString &firstPiece, exchange::PieceNumbering numbering, const QString &scratch)
{
    QDir(scratch).removeRecursively();
    if (!QDir().mkpath(scratch)) {
        return u"<no scratch folder>"_s;
    }
    const QString joined = scratch + u"/joined.lzh"_s;
    const QString out = exchange::File_Joint(firstPiece, joined, numbering) == exchange::RunResult::Done
                            ? lhaDump(joined, scratch)
                            : u"<cannot join>"_s;
    QDir(scratch).removeRecursively();
    return out;
}

// A program's standard output (pdftotext, unzip).
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        return u"<"_s + program + u" failed>"_s;
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A PDF by its text, page by page.
QString pdfText(const QString &pdf)
{
    return QFileInfo::exists(pdf) ? runTool(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}) : u"no PDF"_s;
}

// A workbook by its sheets' cells and the workbook's parts (not its time stamps).
QString workbookText(const QString &xlsx)
{
    return QFileInfo::exists(xlsx)
               ? runTool(u"unzip"_s, {u"-p"_s, xlsx, u"xl/workbook.xml"_s, u"xl/worksheets/*.xml"_s,
                                      u"xl/sharedStrings.xml"_s, u"xl/styles.xml"_s})
               : u"no workbook"_s;
}

// Where two results part: the first line that differs, with the line before it, from both.
std::string firstDifference(const QString &got, const QString &clean)
{
    const QStringList a = got.split(u'\n'), b = clean.split(u'\n');
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) {
        ++i;
    }
    const auto around = [i](const QStringList &lines) {
        return (i > 0 ? lines[i - 1].left(300) + u"\n    "_s : QString()) +
               (i < lines.size() ? lines[i].left(300) : u"<end>"_s);
    };
    return (u"\n  made:  "_s + around(a) + u"\n  clean: "_s + around(b)).toStdString();
}

bool replaceFile(const QString &from, const QString &to)
{
    if (QFile::exists(to) && !QFile::remove(to)) {
        return false;
    }
    return QFile::copy(from, to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

// A built-up H decomposed into its plates, so that every decomposition setting the calculation
// reads changes its result: a setting that could not be read must not pass for one left unset.
constexpr const char *DecomposedMember = R"SQL(
INSERT INTO "分解ＢＨ" ("キー", "分解フラグ", "溶接フラグ", "メモフラグ") VALUES (1, 1, 0, 0);
INSERT INTO "拾い（Ｃ９）" ("リンクキー", "明細キー", "材質継手コード", "材種コード", "サイズＡ", "サイズＢ",
  "サイズＣ", "サイズＤ", "寸法Ｌ", "個所", "ＳＥＱ") VALUES
  (1, 2, 'A', 'BH', ' 4000', ' 2000', '  90', ' 120', '  3000', '  1', '    3');
)SQL";

// The typed and the calculated building are made once for every case of the test program: each
// case runs in a process of its own, so they are kept in a folder beside the program, named by what
// they are made from (the program and the shipped masters, by size and time); a change to either
// makes them afresh. The first case to need them makes them in its own tree and puts the folder in
// place with one rename, so cases running side by side never see half of it.
QString madeBuildingFolder()
{
    QStringList from;
    const QFileInfo program(QCoreApplication::applicationFilePath());
    from << QString::number(program.size()) << QString::number(program.lastModified().toMSecsSinceEpoch());
    for (const QFileInfo &f : QDir(shippedMasters()).entryInfoList({u"*.SD3"_s}, QDir::Files, QDir::Name)) {
        from << f.fileName() << QString::number(f.size()) << QString::number(f.lastModified().toMSecsSinceEpoch());
    }
    const QByteArray key = QCryptographicHash::hash(from.join(u'|').toUtf8(), QCryptographicHash::Sha1).toHex();
    return program.absolutePath() + u"/faultsweep-building/"_s + QString::fromLatin1(key.left(16));
}

// Keeps the made building for the cases after this one; false when it could not (each case then
// makes its own).
bool keepMadeBuilding(const QString &folder, const QString &typed, const QString &calculated)
{
    const QString parent = QFileInfo(folder).absolutePath();
    if (!QDir().mkpath(parent)) {
        return false;
    }
    QTemporaryDir scratch(parent + u"/making-XXXXXX"_s);
    scratch.setAutoRemove(true);
    if (!scratch.isValid() || !QFile::copy(typed, scratch.filePath(u"typed.SD3"_s)) ||
        !QFile::copy(calculated, scratch.filePath(u"calculated.SD3"_s))) {
        return false;
    }
    // Another case may have put its own in place meanwhile: the same files, and this one goes.
    if (QDir().rename(scratch.path(), folder)) {
        scratch.setAutoRemove(false);
        // Buildings of earlier programs go with them.
        for (const QFileInfo &old : QDir(parent).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (old.absoluteFilePath() != QFileInfo(folder).absoluteFilePath() &&
                !old.fileName().startsWith(u"making-"_s)) {
                QDir(old.absoluteFilePath()).removeRecursively();
            }
        }
    }
    return QFileInfo::exists(folder);
}

class FaultSweep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tree.isValid());
        common::paths().setRoot(m_tree.root());
        common::setProgress(&m_progress);
        ASSERT_TRUE(QDir().mkpath(path(u"out"_s)));

        // The small building as typed, and the same calculated with its print settings.
        m_typed = path(u"typed.SD3"_s);
        m_calculated = path(u"QMZ3/ST/DATA/本社ビル.SD3"_s);
        const QString made = madeBuildingFolder();
        if (QFileInfo::exists(made)) {
            ASSERT_TRUE(replaceFile(made + u"/typed.SD3"_s, m_typed));
            ASSERT_TRUE(replaceFile(made + u"/calculated.SD3"_s, m_calculated));
            return;
        }
        makeBuilding();
        if (!HasFatalFailure() && !keepMadeBuilding(made, m_typed, m_calculated)) {
            qWarning() << "the calculated building could not be kept for the next cases in" << made;
        }
    }
    void makeBuilding()
    {
        ASSERT_TRUE(replaceFile(path(u"QMZ3/MST/鉄骨空ＤＢ.SD3"_s), m_typed));
        {
            db::Connection cn;
            ASSERT_TRUE(cn.open(m_typed));
            ASSERT_TRUE(cn.execScript(u"INSERT INTO \"バージョン\" (\"キー\") VALUES (1);"_s +
                                      QString::fromUtf8(SmallBuilding) + QString::fromUtf8(OneColumnSheet) +
                                      QString::fromUtf8(DecomposedMember)))
                << qPrintable(cn.lastError());
        }
        ASSERT_TRUE(replaceFile(m_typed, m_calculated));
        project::ProjectDb project;
        ASSERT_TRUE(project.open(m_calculated)) << qPrintable(project.lastError());
        const shell::CalcRunReport report = shell::RunCalculation(project, 0);
        // The plates of the built-up H are not in the member master: listed, and calculated.
        ASSERT_EQ(report.status, shell::CalcFinishedWithMismatches)
            << qPrintable(m_dialogs.texts().join(u'\n'));
        project.close();
        // The print settings as the settings window saves them first: without them no report runs.
        {
            db::Connection cn;
            ASSERT_TRUE(cn.open(m_calculated));
            QString error;
            ASSERT_TRUE(print::writePrintInfo(cn, print::PrintSettings(), error)) << qPrintable(error);
        }
        m_dialogs.clear();
    }
    void TearDown() override
    {
        db::faults::failStatement(0);
        common::setProgress(nullptr);
    }

    QString path(const QString &relative) const { return m_tree.path(relative); }

    // The calculated project as a program killed in the middle of a write leaves it: the commands
    // that copy, rename, open or back it up bring its journal in, with statements of their own.
    bool makeKilled()
    {
        QDir().mkpath(path(u"killed"_s));
        return replaceFile(m_calculated, killedFile()) &&
               leaveKilledCommit(killedFile(), projectWideWrite(), 8);
    }
    QString killedFile() const { return path(u"killed/物件.SD3"_s); }
    // Puts the killed project and its journal at a path.
    bool placeKilled(const QString &at) const
    {
        return db::removeDatabase(at) && QFile::copy(killedFile(), at) &&
               QFile::copy(db::journalPath(killedFile()), db::journalPath(at));
    }

    // A box with the critical icon: how the program tells of a failure.
    bool toldOfFailure() const
    {
        return std::any_of(m_dialogs.messages().cbegin(), m_dialogs.messages().cend(),
                           [](const auto &m) { return m.icon == common::Dialogs::Icon::Critical; });
    }

    // A run with one step failed: told and the guarded files as they were, or the whole result.
    void check(const Command &c, const QString &clean, const std::function<void()> &arm,
               const std::string &what)
    {
        c.prepare();
        QMap<QString, QByteArray> before;
        for (const QString &f : c.guarded) {
            before.insert(f, readFile(f));
        }
        m_dialogs.clear();
        arm();
        const bool failed = c.run();
        db::faults::failStatement(0);
        if (failed) {
            QStringList changed;
            for (const QString &f : c.guarded) {
                if (readFile(f) != before.value(f)) {
                    changed << f;
                }
            }
            if (const QString made = changed.isEmpty() ? clean : c.result(); made != clean) {
                ADD_FAILURE() << what << " was told, but changed " << qPrintable(changed.join(u", "_s))
                              << " without making the whole result" << firstDifference(made, clean);
            }
        } else if (const QString made = c.result(); made != clean) {
            ADD_FAILURE() << what << " failed unnoticed and changed the result"
                          << firstDifference(made, clean)
                          << "\n  told: " << qPrintable(m_dialogs.texts().join(u" / "_s));
        }
    }

    void sweep(const Command &c)
    {
        SCOPED_TRACE(c.name);
        c.prepare();
        m_dialogs.clear();
        db::faults::failStatement(0);
        db::faults::recordStatements(true);
        const bool cleanFailed = c.run();
        db::faults::recordStatements(false);
        const qint64 n = db::faults::statementsRun();
        const qint64 steps = db::faults::stepsRun();
        const QByteArrayList texts = db::faults::recordedStatements();
        ASSERT_FALSE(cleanFailed) << "the clean run failed: " << qPrintable(m_dialogs.texts().join(u'\n'))
                                  << qPrintable(m_reportFailure);
        if (!c.mayRunNone) {
            ASSERT_GT(n, 0) << "the command ran no statement";
        }
        ASSERT_EQ(texts.size(), n);
        RecordProperty("statements", std::to_string(n));
        RecordProperty("steps", std::to_string(steps));
        const QString clean = c.result();
        ASSERT_FALSE(clean.isEmpty()) << "the clean run made nothing";
        const auto failStep = [&](qint64 k) {
            check(
                c, clean, [k] { db::faults::failStep(k); },
                "step " + std::to_string(k) + " of " + std::to_string(steps));
        };
        const auto failStatement = [&](qint64 k) {
            check(
                c, clean, [k] { db::faults::failStatement(k); },
                "statement " + std::to_string(k) + " of " + std::to_string(n) + " (" +
                    texts[k - 1].left(80).toStdString() + ")");
        };
        if (steps <= MaxSpreadRuns) {
            // Every step, none left out (each statement's start among them): a read that fails
            // unnoticed hides in any one of them.
            for (qint64 k = 1; k <= steps; ++k) {
                failStep(k);
            }
            return;
        }
        // A command of many rows: every statement at the start of its first run, the runs of a
        // statement run again (a loop's next row written) and the later steps (a read's next
        // row) spread evenly over the command, as a loop's later rounds fail alike.
        QSet<QByteArray> seen;
        std::vector<qint64> again;
        for (qint64 k = 1; k <= n; ++k) {
            if (seen.contains(texts[k - 1])) {
                again.push_back(k);
                continue;
            }
            seen.insert(texts[k - 1]);
            failStatement(k);
        }
        const qint64 repeats = std::min<qint64>(MaxSpreadRuns, qint64(again.size()));
        for (qint64 i = 0; i < repeats; ++i) {
            failStatement(again[std::size_t((2 * i + 1) * qint64(again.size()) / (2 * repeats))]);
        }
        for (qint64 i = 0; i < MaxSpreadRuns; ++i) {
            failStep(1 + (2 * i + 1) * steps / (2 * MaxSpreadRuns));
        }
        RecordProperty("swept", std::to_string(seen.size()) + " statements, " + std::to_string(repeats) +
                                    " runs again, " + std::to_string(MaxSpreadRuns) + " steps");
    }

    // Beyond this many steps a command is swept at the first run of each of its statements, and at
    // this many runs again of a statement and this many steps spread over its run, so that a sweep
    // stays a matter of seconds, also instrumented.
    static constexpr qint64 MaxSpreadRuns = 150;

    // Each command runs once for each of its statements: the files' safety on the disk is not what
    // the sweep tests, and in memory (where the system has it) their many syncs cost nothing.
    TempRoot m_tree{QFileInfo(u"/dev/shm"_s).isDir() && QFileInfo(u"/dev/shm"_s).isWritable()
                        ? u"/dev/shm"_s
                        : QDir::tempPath()};
    ScriptedDialogs m_dialogs;
    common::SilentProgress m_progress;
    QString m_typed;
    QString m_reportFailure; // why a report run failed, as the print run would show it
    QString m_calculated;
};

// The main commands, one test case each so that every case stays short: the case's name, and the
// command's name in the table below.
struct MainCommand
{
    const char *id;
    const char *name;
};

const MainCommand mainCommands[] = {
    {"Calculation", "計算"},
    {"CsvByMember", "CSV 大集計内訳形式"},
    {"CsvByPart", "CSV 部位別集計形式"},
    {"ZazuzidText", "ZAZUZID標準TXT"},
    {"Backup", "バックアップ"},
    {"MasterBackup", "マスターバックアップ"},
    {"Restore", "リストア"},
    {"Docking", "ドッキング"},
    {"CardImport", "カード取込（OCR）"},
    {"MemberMasterSave", "部材マスター保存"},
};

// Named by its id in the test's listing (a stable name, not the bytes of the pointers).
void PrintTo(const MainCommand &c, std::ostream *os)
{
    *os << c.id;
}

class MainCommandSweep : public FaultSweep, public ::testing::WithParamInterface<MainCommand>
{
};

TEST_P(MainCommandSweep, ToldAndLeftAsItWas)
{
    const QString work = path(u"QMZ3/ST/TEMP/作業.SD3"_s);
    const QString out = path(u"out/出力"_s);
    project::ProjectDb project;
    shell::CalcRunReport calcReport;
    const auto fresh = [&](const QString &from) {
        return [&, from] {
            project.close();
            ASSERT_TRUE(replaceFile(from, work));
            ASSERT_TRUE(!QFile::exists(out) || QFile::remove(out));
        };
    };
    const auto workDump = [&] { return fileDump(work); };

    const QString backupSource = path(u"QMZ3/ST/DATA/中断.SD3"_s);
    if (GetParam().name == std::string("バックアップ")) {
        ASSERT_TRUE(makeKilled());
    }

    // The backup the restore reads, made for the restore alone.
    const QString backups = path(u"backups"_s);
    if (GetParam().name == std::string("リストア")) {
        ASSERT_TRUE(QDir().mkpath(backups));
        ASSERT_EQ(exchange::FDD_Save(m_calculated, backups, u"本社ビル"_s, exchange::FolderPieceSize),
                  exchange::RunResult::Done);
    }
    const QString restoreFolder = path(u"restored"_s);
    const QString restored = restoreFolder + u"/本社ビル.SD3"_s;
    ASSERT_TRUE(QDir().mkpath(restoreFolder));

    // An OCR file of one column sheet, in the fixed columns the OCR reader writes.
    const QString ocr = path(u"OCRDATA1.TXT"_s);
    {
        QFile f(ocr);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray c1(80, ' '), c9(80, ' ');
        c1.replace(0, 2, "C1")
            .replace(7, 2, " 1")
            .replace(11, 2, " 1")
            .replace(13, 2, " 2")
            .replace(15, 2, "C1");
        c9.replace(0, 2, "C9").replace(11, 1, "A").replace(12, 2, "H ").replace(14, 5, " 2000");
        c9.replace(19, 5, " 1000").replace(24, 4, "  55").replace(28, 4, "  80").replace(39, 6, "  3000");
        c9.replace(45, 2, " 2");
        ASSERT_GT(f.write(c1 + "\r\n" + c9 + "\r\n"), 0);
    }

    // The member master as the editor saves it: the steel kinds, one name changed.
    const QString master = path(u"QMZ3/MST/鉄骨部材マスター.SD3"_s);
    const QString masterCopy = path(u"部材.SD3"_s);
    masters::BuzaiSheet kinds;
    db::Connection masterCn;

    const Command commands[] = {
        {"計算",
         [&] {
             fresh(m_typed)();
             ASSERT_TRUE(project.open(work)) << qPrintable(project.lastError());
         },
         [&] {
             calcReport = shell::RunCalculation(project, 0);
             project.close();
             const bool told = toldOfFailure();
             if (!calcReport.error.isEmpty()) {
                 // A run that failed never records itself as finished.
                 EXPECT_TRUE(told);
                 EXPECT_NE(calcReport.status, shell::CalcFinished);
             }
             return told;
         },
         {},
         // The tables it writes (the project's version row records the time of the run).
         [&] { return tableDump(work, shell::calcOutputTables()) + QString::number(calcReport.status); }},
        {"CSV 大集計内訳形式",
         fresh(m_typed),
         [&] {
             const exchange::CsvOutResult r =
                 exchange::CsvOut(m_calculated, out, exchange::CsvBuzaiSum, 0, 2);
             return !r.ok && !r.error.isEmpty();
         },
         {m_calculated, out},
         [&] { return QString::fromLatin1(readFile(out).toHex()); }},
        {"CSV 部位別集計形式",
         fresh(m_typed),
         [&] {
             const exchange::CsvOutResult r = exchange::CsvOut(m_calculated, out, exchange::CsvBuiSum, 0, 2);
             return !r.ok && !r.error.isEmpty();
         },
         {m_calculated, out},
         [&] { return QString::fromLatin1(readFile(out).toHex()); }},
        {"ZAZUZID標準TXT",
         fresh(m_typed),
         [&] {
             const exchange::ZazuzidResult r = exchange::ZazuzidTxtOut(m_calculated, out, {});
             return !r.ok && !r.error.isEmpty();
         },
         {m_calculated, out},
         [&] { return QString::fromLatin1(readFile(out).toHex()); }},
        // Of a project killed in a write: the backup holds it as it was before that write.
        {"バックアップ",
         [&] {
             QDir(path(u"out"_s)).removeRecursively();
             ASSERT_TRUE(QDir().mkpath(path(u"out"_s)));
             ASSERT_TRUE(placeKilled(backupSource));
         },
         [&] {
             return exchange::FDD_Save(backupSource, path(u"out"_s), u"本社ビル"_s,
                                       exchange::FolderPieceSize) == exchange::RunResult::Failed &&
                    !m_dialogs.messages().isEmpty();
         },
         {backupSource, db::journalPath(backupSource), path(u"out/本社ビル.001"_s)},
         [&] {
             return QDir(path(u"out"_s)).entryList(QDir::Files).join(u',') + u'\n' +
                    archiveDump(path(u"out/本社ビル.001"_s), exchange::PieceNumbering::Project,
                                path(u"scratch"_s));
         }},
        {"マスターバックアップ",
         [&] {
             QDir(path(u"out"_s)).removeRecursively();
             ASSERT_TRUE(QDir().mkpath(path(u"out"_s)));
         },
         [&] {
             return exchange::backupMasters(exchange::offeredMasters(), path(u"out"_s), u"MST"_s) ==
                        exchange::RunResult::Failed &&
                    !m_dialogs.messages().isEmpty();
         },
         {master, path(u"out/MST.101"_s)},
         // A copy that cannot be compacted is packed as it is: the pieces' names and the rows they
         // hold must agree.
         [&] {
             return QDir(path(u"out"_s)).entryList(QDir::Files).join(u',') + u'\n' +
                    archiveDump(path(u"out/MST.101"_s), exchange::PieceNumbering::Masters,
                                path(u"scratch"_s));
         }},
        {"リストア",
         [&] { ASSERT_TRUE(!QFile::exists(restored) || QFile::remove(restored)); },
         [&] {
             return exchange::restoreProject(backups + u"/本社ビル.001"_s, restoreFolder) ==
                        exchange::RunResult::Failed &&
                    !m_dialogs.messages().isEmpty();
         },
         {restored},
         [&] { return fileDump(restored); },
         true},
        {"ドッキング",
         fresh(m_typed),
         [&] {
             exchange::DockingSource source;
             if (!source.open(m_calculated, path(u"QMZ3/ST/TEMP"_s))) {
                 return !source.error().isEmpty();
             }
             db::Connection open;
             if (!open.open(work)) {
                 return true; // the window would not have opened on it: the opening says so
             }
             exchange::DockingItems items;
             items.setsuKaiKijun = items.hiroi = items.sanshouList = items.buzaiMaster = true;
             const exchange::DockingResult r = exchange::runDocking(open, source.cn(), items, nullptr);
             return !r.ok && !r.error.isEmpty();
         },
         {work, m_calculated},
         workDump},
        {"カード取込（OCR）",
         fresh(path(u"QMZ3/MST/鉄骨空ＤＢ.SD3"_s)),
         [&] {
             const exchange::CardImportResult r = exchange::OcrConv(ocr, work);
             return !r.ok && !r.error.isEmpty();
         },
         {work},
         workDump},
        {"部材マスター保存",
         [&] {
             masterCn.close();
             ASSERT_TRUE(replaceFile(master, masterCopy));
             ASSERT_TRUE(masterCn.open(masterCopy));
             kinds = masters::BuzaiSheet();
             ASSERT_TRUE(masters::LoadBuzaiSheet(masterCn, masters::BuzaiTables::company(),
                                                 masters::BuzaiMode::SteelKinds, {}, 0, kinds)
                             .ok);
             kinds.setCell(1, 2, u"変えた名称"_s);
         },
         [&] {
             const masters::StoreResult r = masters::SaveBuzaiSheet(
                 masterCn, masters::BuzaiTables::company(), masters::BuzaiMode::SteelKinds, {}, 0, kinds);
             return !r.ok && !r.error.isEmpty();
         },
         {masterCopy},
         [&] { return fileDump(masterCopy); }},
    };
    const std::string wanted = GetParam().name;
    const auto swept = std::find_if(std::begin(commands), std::end(commands),
                                    [&](const Command &c) { return wanted == c.name; });
    ASSERT_NE(swept, std::end(commands)) << "no command " << wanted;
    sweep(*swept);
    masterCn.close();
}

INSTANTIATE_TEST_SUITE_P(EveryStep, MainCommandSweep, ::testing::ValuesIn(mainCommands),
                         [](const ::testing::TestParamInfo<MainCommand> &info) {
                             return std::string(info.param.id);
                         });

// One 80-column card: its type and fields at their 1-based columns.
QByteArray card(const char *type, std::initializer_list<std::pair<int, QString>> fields)
{
    QByteArray bytes(80, ' ');
    bytes.replace(0, 2, type);
    for (const auto &[column, text] : fields) {
        const QByteArray b = common::toCp932(text);
        bytes.replace(column - 1, b.size(), b);
    }
    return bytes.left(80);
}

// A Ver.2.0 record: its head, 16 cards, its tail.
QByteArray cardRecord(const QList<QByteArray> &cards)
{
    QByteArray r(9, 'h');
    for (int k = 0; k < 16; ++k) {
        r += k < cards.size() ? cards[k] : QByteArray(80, ' ');
    }
    return r + QByteArray(11, 't');
}

// The Ver.2 file the export fills, written as the text of its rows so that its content shows in
// the packed output.
class TextVer2Writer : public exchange::Ver2Writer
{
public:
    bool create(const QString &, const QString &path) override
    {
        m_path = path;
        m_text.clear();
        return true;
    }
    bool addRow(const QString &table, const QVariantList &values) override
    {
        m_text += table;
        for (const QVariant &v : values) {
            m_text += u'|' + v.toString();
        }
        m_text += u'\n';
        return true;
    }
    bool finish() override
    {
        QFile f(m_path);
        return f.open(QIODevice::WriteOnly) && f.write(m_text.toUtf8()) == m_text.toUtf8().size();
    }
    QString error() const override { return {}; }

private:
    QString m_path;
    QString m_text;
};

// The commands on project files, masters and settings, one test case each.
const MainCommand fileCommands[] = {
    {"ProjectSave", "上書き保存"},
    {"ProjectSaveAs", "名前を付けて保存"},
    {"ProjectNew", "新規作成"},
    {"ProjectOpen", "開く"},
    {"ProjectCopy", "複写"},
    {"ProjectRename", "名前の変更"},
    {"ProjectDelete", "削除"},
    {"MasterRestore", "マスターリストア"},
    {"MasterEditSave", "マスター編集の保存"},
    {"CalcMasterSave", "計算マスター保存"},
    {"Ver2Conversion", "Ver.2変換"},
    {"Ver2MasterConversion", "Ver.2マスター変換"},
    {"Ver2Export", "Ver.2出力"},
    {"CardImportVer20", "カード取込（Ver.2.0）"},
    {"Workbook", "ブック"},
    {"CalcSettings", "計算設定"},
    {"FilletSettings", "隅肉サイズ"},
    {"BoltSettings", "ボルト単重"},
    {"AnchorSettings", "アンカー単重"},
    {"GravitySettings", "比重"},
    {"PrintSettings", "印刷設定"},
    {"CodeNameMasterSave", "コード名称マスター保存"},
    {"JointNamesSave", "継手名称保存"},
    {"SeqRenumber", "ＳＥＱ振り直し"},
    {"ProjectRepair", "修復・最適化"},
};

class FileCommandSweep : public FaultSweep, public ::testing::WithParamInterface<MainCommand>
{
protected:
    void SetUp() override
    {
        FaultSweep::SetUp();
        shell::resetShellState(m_tree.root());
    }
    void TearDown() override
    {
        project::BukkenDB_Close();
        shell::resetShellState();
        FaultSweep::TearDown();
    }
};

TEST_P(FileCommandSweep, ToldAndLeftAsItWas)
{
    using Answer = common::Dialogs::Answer;
    const QString data = path(u"QMZ3/ST/DATA"_s);
    const QString temp = path(u"QMZ3/ST/TEMP"_s);
    const QString scratch = path(u"scratch"_s);
    const auto answerYes = [&] {
        m_dialogs.script({Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes,
                          Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes,
                          Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes,
                          Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes});
    };
    const auto exists = [](const QString &f) { return QFileInfo::exists(f) ? u"there\n"_s : u"gone\n"_s; };
    const auto closeProject = [] {
        project::BukkenDB_Close();
        project::resetProjectState();
    };

    // A project killed in a write, for the commands that open, copy, rename, delete or repair one.
    const std::string wanted = GetParam().name;
    if (wanted == "開く" || wanted == "複写" || wanted == "名前の変更" || wanted == "削除" || wanted == "修復・最適化") {
        ASSERT_TRUE(makeKilled());
    }
    const auto placeKilled = [&](const QString &at) { ASSERT_TRUE(this->placeKilled(at)); };

    const QString saved = data + u"/保存先.SD3"_s;
    const QString savedAs = data + u"/別名.SD3"_s;
    const QString work = temp + u"/保存先.SD3"_s;
    const QString created = data + u"/新規.SD3"_s;
    const QString createdWork = temp + u"/新規.SD3"_s;
    const QString opened = data + u"/開く.SD3"_s;
    const QString openedWork = temp + u"/開く.SD3"_s;
    const QString source = data + u"/元.SD3"_s;
    const QString copied = data + u"/写し.SD3"_s;
    const QString out = path(u"out/出力"_s);

    // The project window's project: the DATA file as it was, the work copy calculated since.
    const auto openForSave = [&] {
        closeProject();
        ASSERT_TRUE(replaceFile(m_typed, saved));
        ASSERT_TRUE(db::removeDatabase(savedAs));
        ASSERT_TRUE(shell::WorkCopies::remove(temp + u"/別名.SD3"_s));
        ASSERT_TRUE(replaceFile(m_calculated, work));
        ASSERT_TRUE(shell::WorkCopies(temp).recordOwner(work, saved));
        project::ProjectState &state = project::projectState();
        state.BukkenFile = saved;
        state.WorkFile = work;
        ASSERT_TRUE(project::BukkenDB_Open(work));
    };

    // The masters as the backup holds them, then changed: a restore puts the backup's back.
    const QString masterBackups = path(u"masterBackups"_s);
    const QString mstBefore = path(u"mstBefore"_s);
    const QStringList masterNames = exchange::offeredMasters();
    const QString buzai = common::mstFile(u"鉄骨部材マスター.SD3"_s);
    const QString keisan = common::mstFile(u"鉄骨計算マスター.SD3"_s);
    const auto changeMaster = [](const QString &file, const QString &sql) {
        db::Connection cn;
        ASSERT_TRUE(cn.open(file));
        ASSERT_TRUE(cn.execScript(sql)) << qPrintable(cn.lastError());
    };
    const auto putMastersBack = [&] {
        for (const QString &name : masterNames) {
            ASSERT_TRUE(db::removeDatabase(common::mstFile(name)));
            ASSERT_TRUE(QFile::copy(mstBefore + u'/' + name, common::mstFile(name)));
        }
    };
    const auto mastersDump = [&] {
        QString dump;
        for (const QString &name : masterNames) {
            dump += name + u'\n' + fileDump(common::mstFile(name));
        }
        return dump;
    };
    QStringList masterFiles;
    for (const QString &name : masterNames) {
        masterFiles << common::mstFile(name);
    }

    // The settings saves work on a connection of the window's: the project's work copy or the
    // calculation master's.
    const QString settingsFile = path(u"設定.SD3"_s);
    db::Connection settingsCn;
    settings::KeisanSettings keisanSettings;
    settings::FilletSettings fillet;
    settings::BoltSettings bolts;
    settings::AnchorSettings anchors;
    settings::Hijyu gravity;
    const auto openSettings = [&](const QString &from) {
        settingsCn.close();
        ASSERT_TRUE(replaceFile(from, settingsFile));
        ASSERT_TRUE(settingsCn.open(settingsFile));
    };
    QString error;
    const auto settingsSaved = [&](bool ok) {
        if (!ok) {
            // The window shows the reason and stays open.
            return !error.isEmpty();
        }
        return false;
    };

    // The Ver.2 files of the conversions: the project and the calculation master as Ver.2 kept them.
    Ver2StandIn v2Project, v2Master, v2Layout;
    {
        db::Connection cn;
        ASSERT_TRUE(cn.open(m_calculated));
        v2Project = Ver2StandIn::fromProject(
            cn, exchange::Ver3ConvTables().mid(0, exchange::kConvCopiedTables), [](const QString &table) {
                QStringList names;
                for (const exchange::SetColumn &c : exchange::ver3SetColumns(table)) {
                    names << c.column;
                }
                return names;
            });
        // The Ver.2 template's layout: the same tables without the rows.
        v2Layout = v2Project;
        for (const QString &table : v2Layout.tables()) {
            v2Layout.find(table)->rows.clear();
        }
        db::Connection master;
        ASSERT_TRUE(master.open(keisan, db::Connection::Mode::ReadOnly));
        v2Master = Ver2StandIn::fromProject(master, exchange::Ver3MstConvTables(6), [](const QString &table) {
            QStringList names;
            for (const exchange::SetColumn &c : exchange::ver3MstSetColumns(table)) {
                names << c.column;
            }
            return names;
        });
    }
    TextVer2Writer ver2Writer;

    // The project a card import fills: as a new project is created.
    const QString fresh = path(u"fresh.SD3"_s);
    const QString cardWork = temp + u"/カード.SD3"_s;
    const QList<QByteArray> cardFile{
        cardRecord({card("A1", {{10, u"倉庫"_s}, {51, u"05"_s}}),
                    card("A2", {{10, u"SS400"_s}, {16, u"F10T"_s}}),
                    card("A4", {{3, u" 1"_s}, {5, u"柱"_s}, {21, u"1"_s}}),
                    card("A5", {{3, u" 1"_s}, {5, u"孔明"_s}}), card("A6", {{3, u" 1"_s}, {5, u" 1"_s}}),
                    card("A7", {{3, u"1"_s}, {4, u"03"_s}, {6, u"LL"_s}, {8, u"山形鋼"_s}, {30, u" 5"_s}})}),
        cardRecord({card("C1", {{16, u"C1"_s}}),
                    card("C9", {{12, u"1"_s}, {13, u"LL"_s}, {15, u"  650"_s}, {40, u"  2000"_s}}),
                    card("C1", {{3, u"G1   "_s}}),
                    card("C9", {{12, u"2"_s}, {13, u"LL"_s}, {46, u" 2"_s}, {48, u"  5"_s}})}),
    };

    // The workbook run: an earlier workbook stands where the new one goes.
    const QString book = path(u"out/計算書.xlsx"_s);
    print::RecordingPresenter presenter;
    print::PrintService printing(presenter);
    app::addReports(printing);

    const QString work2 = common::masterWorkFile(u"鉄骨部材マスター.SD3"_s);
    settings::KeisanMaster keisanMaster;

    const masters::CodeMasterInfo &grades = masters::codeMasterInfo(masters::CodeMaster::Zaisitu);
    QStringList gradeNames;
    masters::TugiteNames joints;
    project::ProjectDb renumbered;
    const QStringList sheetTables{u"拾い（Ｃ１）"_s, u"拾い（Ｃ９）"_s, u"登録リスト（Ｄ１）"_s,
                                  u"登録リスト（Ｄ９）"_s};

    // Made only for the commands that need them.
    if (wanted == "マスターリストア") {
        ASSERT_TRUE(QDir().mkpath(masterBackups));
        ASSERT_EQ(exchange::backupMasters(masterNames, masterBackups, u"MST"_s), exchange::RunResult::Done);
        changeMaster(buzai, u"DELETE FROM \"材種マスター\" WHERE rowid % 2 = 0;"_s);
        changeMaster(keisan, u"UPDATE \"画面オプション\" SET \"スクラップ数量\" = 1;"_s);
    }
    if (wanted == "マスターリストア" || wanted == "マスター編集の保存" || wanted == "計算マスター保存") {
        ASSERT_TRUE(QDir().mkpath(mstBefore));
        for (const QString &name : masterNames) {
            ASSERT_TRUE(QFile::copy(common::mstFile(name), mstBefore + u'/' + name));
        }
    }
    if (wanted == "カード取込（Ver.2.0）") {
        ASSERT_TRUE(shell::CreateBukkenData(u"fresh.SD3"_s, fresh))
            << qPrintable(m_dialogs.texts().join(u'\n'));
        common::progress().unload();
    }
    m_dialogs.clear();

    const Command commands[] = {
        {"上書き保存",
         openForSave,
         [&] { return !shell::SaveProject() && toldOfFailure(); },
         {saved, work},
         [&] { return fileDump(saved); },
         true},
        {"名前を付けて保存",
         openForSave,
         [&] { return shell::SaveProjectAs(savedAs) != shell::CommandResult::Done && toldOfFailure(); },
         {savedAs, work},
         [&] { return fileDump(savedAs) + project::projectState().BukkenFile; },
         true},
        {"新規作成",
         [&] {
             closeProject();
             ASSERT_TRUE(shell::WorkCopies::remove(createdWork));
         },
         [&] {
             const shell::CommandResult r = shell::CreateProject(created);
             return r != shell::CommandResult::Done && toldOfFailure();
         },
         {created, createdWork},
         [&] { return fileDump(createdWork) + exists(created) + project::projectState().BukkenFile; }},
        {"開く",
         [&] {
             closeProject();
             ASSERT_TRUE(shell::WorkCopies::remove(openedWork));
             placeKilled(opened);
         },
         [&] {
             return shell::OpenProjectFromDialog(opened) != shell::CommandResult::Done &&
                    !m_dialogs.messages().isEmpty();
         },
         {opened, db::journalPath(opened), openedWork},
         [&] { return fileDump(openedWork) + project::projectState().WorkFile; }},
        {"複写",
         [&] {
             placeKilled(source);
             ASSERT_TRUE(db::removeDatabase(copied));
         },
         [&] {
             return !shell::CopyOrRenameProject(source, u"写し"_s, false) && !m_dialogs.messages().isEmpty();
         },
         {source, db::journalPath(source), copied},
         [&] { return fileDump(copied); }},
        {"名前の変更",
         [&] {
             placeKilled(source);
             ASSERT_TRUE(db::removeDatabase(copied));
         },
         [&] {
             return !shell::CopyOrRenameProject(source, u"写し"_s, true) && !m_dialogs.messages().isEmpty();
         },
         {source, db::journalPath(source), copied},
         [&] { return fileDump(copied) + exists(source) + exists(db::journalPath(source)); }},
        {"削除",
         [&] { placeKilled(source); },
         [&] {
             answerYes();
             return !shell::DeleteProjectFile(source, false) && toldOfFailure();
         },
         {source, db::journalPath(source)},
         [&] { return exists(source) + exists(db::journalPath(source)); },
         true},
        {"マスターリストア", putMastersBack,
         [&] {
             answerYes();
             return exchange::restoreMasters(masterBackups + u"/MST.101"_s) == exchange::RunResult::Failed &&
                    !m_dialogs.messages().isEmpty();
         },
         masterFiles, mastersDump},
        {"マスター編集の保存",
         [&] {
             putMastersBack();
             ASSERT_TRUE(replaceFile(buzai, work2));
             changeMaster(work2,
                          u"UPDATE \"材種マスター\" SET \"材種名称\" = '変えた名称' WHERE rowid = 1;"_s);
         },
         [&] {
             const masters::StoreResult r = masters::finishWorkCopy(work2, buzai, true);
             return !r.ok && !r.error.isEmpty();
         },
         {buzai, work2},
         [&] { return fileDump(buzai) + exists(work2); },
         true},
        {"計算マスター保存",
         [&] {
             keisanMaster.discard();
             putMastersBack();
             ASSERT_TRUE(replaceFile(keisan, settings::KeisanMaster::workPath()));
             ASSERT_TRUE(keisanMaster.open(&error)) << qPrintable(error);
             ASSERT_TRUE(keisanMaster.KeisanMstConn().exec(
                 u"UPDATE \"画面オプション\" SET \"スクラップ数量\" = 1"_s));
         },
         [&] {
             error.clear();
             return !keisanMaster.saveBack(&error) && !error.isEmpty();
         },
         {keisan, settings::KeisanMaster::workPath()},
         [&] { return fileDump(keisan) + exists(settings::KeisanMaster::workPath()); },
         true},
        {"Ver.2変換",
         [&] { ASSERT_TRUE(db::removeDatabase(copied)); },
         [&] {
             error.clear();
             return !exchange::convertVer2Project(v2Project, common::mstFile(u"鉄骨空ＤＢ.SD3"_s), copied,
                                                  &error) &&
                    !error.isEmpty();
         },
         {copied},
         [&] { return fileDump(copied); }},
        {"Ver.2マスター変換",
         [&] { ASSERT_TRUE(replaceFile(keisan, settingsFile)); },
         [&] {
             error.clear();
             return !exchange::convertVer2Master(v2Master, settingsFile, 6, &error) && !error.isEmpty();
         },
         {settingsFile},
         [&] { return fileDump(settingsFile); }},
        {"Ver.2出力",
         [&] { ASSERT_TRUE(!QFile::exists(out) || QFile::remove(out)); },
         [&] {
             error.clear();
             return !exchange::exportVer2(m_calculated, out, v2Layout, ver2Writer, &error) &&
                    (!error.isEmpty() || !m_dialogs.messages().isEmpty());
         },
         {m_calculated, out},
         [&] {
             QDir(scratch).removeRecursively();
             QDir().mkpath(scratch);
             return lhaDump(out, scratch);
         }},
        {"カード取込（Ver.2.0）",
         [&] { ASSERT_TRUE(replaceFile(fresh, cardWork)); },
         [&] {
             test::CardRecords file(cardFile);
             const exchange::CardImportResult r =
                 exchange::BtrConv(u"ABCSS.BTR"_s, file, cardWork, path(u"QMZ3/MST"_s));
             return !r.ok && !r.error.isEmpty();
         },
         {cardWork},
         [&] { return fileDump(cardWork); }},
        {"ブック",
         [&] {
             QFile f(book);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_GT(f.write("an earlier workbook"), 0);
         },
         [&] {
             db::Connection cn;
             if (!cn.open(m_calculated)) {
                 return true;
             }
             print::XlsxWorkbook workbook(book);
             if (!workbook.open(&error)) {
                 return true;
             }
             print::PrintMainState run;
             print::PrintState &state = run.print();
             state.OutputKbn = std::uint8_t(print::OutputDevice::Excel);
             state.XlBook = &workbook;
             print::ReportContext context{cn, run};
             const std::unique_ptr<print::PageDocument> pages =
                 printing.registry().find(print::ReportCode::Calc)->run(context);
             state.XlBook = nullptr;
             state.XlSheet = nullptr;
             if (!context.failure.isEmpty()) {
                 // The print run shows the cause and drops the workbook.
                 m_reportFailure = context.failure;
                 workbook.discard();
                 return true;
             }
             if (!state.xlHasData) {
                 workbook.discard();
                 return toldOfFailure();
             }
             return !workbook.commit(&error);
         },
         {m_calculated, book},
         [&] { return workbookText(book); }},
        {"計算設定",
         [&] {
             openSettings(m_calculated);
             ASSERT_TRUE(settings::LoadKeisanSettings(settingsCn, keisanSettings, &error))
                 << qPrintable(error);
             keisanSettings.bunkai[0] = keisanSettings.bunkai[0] == 1 ? 0 : 1;
             keisanSettings.studPitch = u"150"_s;
             keisanSettings.scrap = 1;
             keisanSettings.scrapRate = u"5"_s;
         },
         [&] {
             error.clear();
             return settingsSaved(settings::SaveKeisanSettings(settingsCn, keisanSettings, &error));
         },
         {settingsFile},
         [&] { return fileDump(settingsFile); }},
        {"隅肉サイズ",
         [&] {
             openSettings(m_calculated);
             ASSERT_TRUE(settings::LoadFillet(settingsCn, settings::Store::Project, fillet, &error))
                 << qPrintable(error);
             fillet.kinou = fillet.kinou == 0 ? 1 : 0;
             fillet.cells[0][1] = u"7"_s;
             fillet.cells[3][2] = u"12"_s;
         },
         [&] {
             error.clear();
             return settingsSaved(settings::SaveFillet(settingsCn, settings::Store::Project, fillet, &error));
         },
         {settingsFile},
         [&] { return fileDump(settingsFile); }},
        {"ボルト単重",
         [&] {
             openSettings(keisan);
             ASSERT_TRUE(settings::LoadBoltSettings(settingsCn, settings::BoltKind::HT, bolts, &error))
                 << qPrintable(error);
             bolts.rounding = bolts.rounding == 0 ? 1 : 0;
             bolts.weights[2][3] = u"321"_s;
             bolts.allowance[1] = u"3"_s;
         },
         [&] {
             error.clear();
             return settingsSaved(
                 settings::SaveBoltSettings(settingsCn, settings::BoltKind::HT, bolts, &error));
         },
         {settingsFile},
         [&] { return fileDump(settingsFile); }},
        {"アンカー単重",
         [&] {
             openSettings(keisan);
             ASSERT_TRUE(settings::LoadAnchorSettings(settingsCn, settings::AnchorKind::AB, anchors, &error))
                 << qPrintable(error);
             anchors.cells[1][2] = u"250"_s;
             anchors.cells[4][3] = u"17"_s;
         },
         [&] {
             error.clear();
             return settingsSaved(
                 settings::SaveAnchorSettings(settingsCn, settings::AnchorKind::AB, anchors, &error));
         },
         {settingsFile},
         [&] { return fileDump(settingsFile); }},
        {"比重",
         [&] {
             openSettings(keisan);
             ASSERT_TRUE(settings::LoadHijyu(settingsCn, settings::HijyuKind::TH, gravity, &error))
                 << qPrintable(error);
             gravity.gravity = u"7.90"_s;
             gravity.thExtra = u"25"_s;
         },
         [&] {
             error.clear();
             return settingsSaved(settings::SaveHijyu(settingsCn, settings::HijyuKind::TH, gravity, &error));
         },
         {settingsFile},
         [&] { return fileDump(settingsFile); }},
        {"印刷設定",
         [&] { openSettings(m_typed); },
         [&] {
             error.clear();
             return settingsSaved(print::writePrintInfo(settingsCn, print::PrintSettings(), error));
         },
         {settingsFile},
         [&] { return fileDump(settingsFile); }},
        {"コード名称マスター保存",
         [&] {
             ASSERT_TRUE(replaceFile(common::mstFile(grades.file), settingsFile));
             ASSERT_TRUE(masters::loadCodeNames(grades, settingsFile, gradeNames).ok);
             ASSERT_GT(gradeNames.size(), 1);
             gradeNames[1] = u"変えた名称"_s;
         },
         [&] {
             const masters::StoreResult r = masters::saveCodeNames(grades, settingsFile, gradeNames);
             return !r.ok && !r.error.isEmpty();
         },
         {settingsFile},
         [&] { return fileDump(settingsFile); }},
        {"継手名称保存",
         [&] {
             openSettings(buzai);
             ASSERT_TRUE(masters::LoadTugiteNames(settingsCn, masters::BuzaiTables::company(), joints).ok);
             joints.names[1] = u"変えた継手"_s;
         },
         [&] {
             const masters::StoreResult r =
                 masters::SaveTugiteNames(settingsCn, masters::BuzaiTables::company(), joints.names);
             return !r.ok && !r.error.isEmpty();
         },
         {settingsFile},
         [&] { return fileDump(settingsFile); }},
        {"ＳＥＱ振り直し",
         [&] {
             renumbered.close();
             ASSERT_TRUE(replaceFile(m_typed, settingsFile));
             {
                 db::Connection cn;
                 ASSERT_TRUE(cn.open(settingsFile));
                 // Gaps in the numbers, as deleted rows leave them.
                 ASSERT_TRUE(cn.exec(u"UPDATE \"拾い（Ｃ９）\" SET \"ＳＥＱ\" = printf('%5d', rowid * 7)"_s));
             }
             ASSERT_TRUE(renumbered.open(settingsFile)) << qPrintable(renumbered.lastError());
         },
         // The caller tells of a false: nothing was changed then.
         [&] { return !shell::SeqRenumber(renumbered, 0); },
         {settingsFile},
         [&] { return tableDump(settingsFile, sheetTables); }},
        {"修復・最適化",
         [&] { placeKilled(source); },
         [&] {
             answerYes();
             return shell::RepairProject(source) != shell::CommandResult::Done;
         },
         {source, db::journalPath(source)},
         [&] { return fileDump(source) + exists(db::journalPath(source)); }},
    };
    const auto swept = std::find_if(std::begin(commands), std::end(commands),
                                    [&](const Command &c) { return wanted == c.name; });
    ASSERT_NE(swept, std::end(commands)) << "no command " << wanted;
    sweep(*swept);
    settingsCn.close();
    renumbered.close();
    keisanMaster.discard();
}

INSTANTIATE_TEST_SUITE_P(EveryStep, FileCommandSweep, ::testing::ValuesIn(fileCommands),
                         [](const ::testing::TestParamInfo<MainCommand> &info) {
                             return std::string(info.param.id);
                         });

// Each report to PDF, one test case per report: a failed read anywhere in a report is told and no
// PDF is written.
class ReportSweep : public FaultSweep, public ::testing::WithParamInterface<int>
{
};

TEST_P(ReportSweep, ToldAndLeftUnwritten)
{
    print::RecordingPresenter presenter;
    print::PrintService printing(presenter);
    app::addReports(printing);
    const QString pdf = path(u"out/報告.pdf"_s);
    print::ReportKind *kind = printing.registry().find(print::ReportCode(GetParam()));
    if (!kind) {
        GTEST_SKIP() << "no report of code " << GetParam();
    }
    const std::string name = "report " + std::to_string(GetParam());
    const Command c{name.c_str(),
                    [&] { ASSERT_TRUE(!QFile::exists(pdf) || QFile::remove(pdf)); },
                    [&] {
                        db::Connection cn;
                        if (!cn.open(m_calculated)) {
                            return true;
                        }
                        print::ReportContext context{cn};
                        const std::unique_ptr<print::PageDocument> pages = kind->run(context);
                        if (!context.failure.isEmpty()) {
                            // The print run shows the cause and outputs nothing of the report.
                            m_reportFailure = context.failure;
                            return true;
                        }
                        if (!pages) {
                            return toldOfFailure();
                        }
                        QString error;
                        return !print::writePdf(*pages, pdf, 0, -1, {}, &error) || toldOfFailure();
                    },
                    {m_calculated, pdf},
                    // A report with nothing to print for the small building writes no PDF.
                    [&] { return pdfText(pdf); }};
    sweep(c);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, ReportSweep, ::testing::Range(0, print::ReportCount));

} // namespace
