// Every main command is run again and again with one of its statements made to fail, as SQLite's
// own fault tests do: each time it must tell the user and leave the project and its output as
// they were. A failure the command may live with (a cache size it only wants for speed) must leave
// the result exactly as a clean run makes it.

#include "app/ShellApp.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "exchange/backup/Backup.h"
#include "exchange/cards/CardImport.h"
#include "exchange/docking/Docking.h"
#include "exchange/exports/CsvOut.h"
#include "exchange/exports/ZazuzidTxtOut.h"
#include "masters/BuzaiStore.h"
#include "print/PageRender.h"
#include "print/PrintService.h"
#include "print/PrintSettings.h"
#include "print/ReportState.h"
#include "project/ProjectDb.h"
#include "shell/CalcRun.h"
#include "shell/CalcStatus.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"
#include "support/WalkThroughBuilding.h"
#include "support/WalkThroughSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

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
    // Files a failed run must leave byte for byte as they were (a missing one stays missing).
    QStringList guarded;
    // What a run made, to hold a run that went through against the clean run.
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
        while (st.next()) {
            for (int c = 0; c < st.columnCount(); ++c) {
                out += st.value(c).toString() + u'|';
            }
            out += u'\n';
        }
        if (st.failed()) {
            out += u"<cannot read>\n"_s;
        }
    }
    return out;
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

class FaultSweep : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tree.isValid());
        common::paths().setRoot(m_tree.root());
        common::setProgress(&m_progress);
        ASSERT_TRUE(QDir().mkpath(path(u"out"_s)));

        // The small building as typed, and the same calculated.
        m_typed = path(u"typed.SD3"_s);
        ASSERT_TRUE(replaceFile(path(u"QMZ3/MST/鉄骨空ＤＢ.SD3"_s), m_typed));
        {
            db::Connection cn;
            ASSERT_TRUE(cn.open(m_typed));
            ASSERT_TRUE(cn.execScript(u"INSERT INTO \"バージョン\" (\"キー\") VALUES (1);"_s +
                                      QString::fromUtf8(SmallBuilding) + QString::fromUtf8(OneColumnSheet) +
                                      QString::fromUtf8(DecomposedMember)))
                << qPrintable(cn.lastError());
        }
        m_calculated = path(u"QMZ3/ST/DATA/本社ビル.SD3"_s);
        ASSERT_TRUE(replaceFile(m_typed, m_calculated));
        project::ProjectDb project;
        ASSERT_TRUE(project.open(m_calculated)) << qPrintable(project.lastError());
        const shell::CalcRunReport report = shell::RunCalculation(project, 0);
        // The plates of the built-up H are not in the member master: listed, and calculated.
        ASSERT_EQ(report.status, shell::CalcFinishedWithMismatches) << qPrintable(m_dialogs.texts().join(u'\n'));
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

    // A box with the critical icon: how the program tells of a failure.
    bool toldOfFailure() const
    {
        return std::any_of(m_dialogs.messages().cbegin(), m_dialogs.messages().cend(),
                           [](const auto &m) { return m.icon == common::Dialogs::Icon::Critical; });
    }

    void sweep(const Command &c)
    {
        SCOPED_TRACE(c.name);
        c.prepare();
        m_dialogs.clear();
        db::faults::failStatement(0);
        const bool cleanFailed = c.run();
        const qint64 n = db::faults::statementsRun();
        ASSERT_FALSE(cleanFailed) << "the clean run failed: " << qPrintable(m_dialogs.texts().join(u'\n'))
                                  << qPrintable(m_reportFailure);
        if (!c.mayRunNone) {
            ASSERT_GT(n, 0) << "the command ran no statement";
        }
        RecordProperty("statements", std::to_string(n));
        const QString clean = c.result();
        ASSERT_FALSE(clean.isEmpty()) << "the clean run made nothing";
        // Every statement, none left out: a read that fails unnoticed hides in any one of them.
        for (qint64 k = 1; k <= n; ++k) {
            c.prepare();
            QMap<QString, QByteArray> before;
            for (const QString &f : c.guarded) {
                before.insert(f, readFile(f));
            }
            m_dialogs.clear();
            db::faults::failStatement(k);
            const bool failed = c.run();
            db::faults::failStatement(0);
            if (failed) {
                for (const QString &f : c.guarded) {
                    EXPECT_EQ(readFile(f), before.value(f))
                        << "statement " << k << " of " << n << " changed " << qPrintable(f);
                }
            } else {
                EXPECT_EQ(c.result(), clean)
                    << "statement " << k << " of " << n << " failed unnoticed and changed the result";
            }
        }
    }

    // Each command runs once for each of its statements: the files' safety on the disk is not what
    // the sweep tests, and in memory (where the system has it) their many syncs cost nothing.
    TempRoot m_tree{QFileInfo(u"/dev/shm"_s).isDir() && QFileInfo(u"/dev/shm"_s).isWritable() ? u"/dev/shm"_s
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
    const QStringList sheetTables{u"拾い（Ｃ１）"_s,       u"拾い（Ｃ９）"_s,     u"登録リスト（Ｄ１）"_s,
                                  u"登録リスト（Ｄ９）"_s, u"節階基準"_s,         u"物件材種マスター"_s,
                                  u"物件材料マスター"_s,   u"物件溶接マスター"_s, u"物件概要１"_s};
    const auto fresh = [&](const QString &from) {
        return [&, from] {
            project.close();
            ASSERT_TRUE(replaceFile(from, work));
            ASSERT_TRUE(!QFile::exists(out) || QFile::remove(out));
        };
    };
    const auto workDump = [&] { return tableDump(work, sheetTables); };

    // The backup the restore reads, made once.
    const QString backups = path(u"backups"_s);
    ASSERT_TRUE(QDir().mkpath(backups));
    ASSERT_EQ(exchange::FDD_Save(m_calculated, backups, u"本社ビル"_s, exchange::FolderPieceSize),
              exchange::RunResult::Done);
    const QString restoreFolder = path(u"restored"_s);
    const QString restored = restoreFolder + u"/本社ビル.SD3"_s;
    ASSERT_TRUE(QDir().mkpath(restoreFolder));

    // An OCR file of one column sheet, as the old reader typed it.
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
        {"バックアップ",
         [&] {
             QDir(path(u"out"_s)).removeRecursively();
             ASSERT_TRUE(QDir().mkpath(path(u"out"_s)));
         },
         [&] {
             return exchange::FDD_Save(m_calculated, path(u"out"_s), u"本社ビル"_s,
                                       exchange::FolderPieceSize) == exchange::RunResult::Failed &&
                    !m_dialogs.messages().isEmpty();
         },
         {m_calculated, path(u"out/本社ビル.001"_s)},
         [&] { return QDir(path(u"out"_s)).entryList(QDir::Files).join(u','); },
         true},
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
         // A copy that cannot be compacted is packed as it is: only the pieces' names must agree.
         [&] { return QDir(path(u"out"_s)).entryList(QDir::Files).join(u','); }},
        {"リストア",
         [&] { ASSERT_TRUE(!QFile::exists(restored) || QFile::remove(restored)); },
         [&] {
             return exchange::restoreProject(backups + u"/本社ビル.001"_s, restoreFolder) ==
                        exchange::RunResult::Failed &&
                    !m_dialogs.messages().isEmpty();
         },
         {restored},
         [&] { return tableDump(restored, sheetTables); },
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
         [&] { return tableDump(masterCopy, {u"材種マスター"_s}); }},
    };
    const std::string wanted = GetParam().name;
    const auto swept = std::find_if(std::begin(commands), std::end(commands),
                                    [&](const Command &c) { return wanted == c.name; });
    ASSERT_NE(swept, std::end(commands)) << "no command " << wanted;
    sweep(*swept);
    masterCn.close();
}

INSTANTIATE_TEST_SUITE_P(EveryStatement, MainCommandSweep, ::testing::ValuesIn(mainCommands),
                         [](const ::testing::TestParamInfo<MainCommand> &info) { return std::string(info.param.id); });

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
                    [&] { return QFile::exists(pdf) ? QString::number(readFile(pdf).size()) : u"no PDF"_s; }};
    sweep(c);
}

INSTANTIATE_TEST_SUITE_P(EveryStatement, ReportSweep, ::testing::Range(0, print::ReportCount));

} // namespace
