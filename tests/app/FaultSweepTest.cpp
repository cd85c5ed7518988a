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
#include <QMap>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace qmz3;
using namespace qmz3::test;
using namespace Qt::StringLiterals;

namespace {

// Runs per command: a long run is sampled evenly, its first and last statements always included.
constexpr qint64 MostRuns = 40;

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
                                      QString::fromUtf8(SmallBuilding) + QString::fromUtf8(OneColumnSheet)))
                << qPrintable(cn.lastError());
        }
        m_calculated = path(u"QMZ3/ST/DATA/本社ビル.SD3"_s);
        ASSERT_TRUE(replaceFile(m_typed, m_calculated));
        project::ProjectDb project;
        ASSERT_TRUE(project.open(m_calculated)) << qPrintable(project.lastError());
        const shell::CalcRunReport report = shell::RunCalculation(project, 0);
        ASSERT_EQ(report.status, shell::CalcFinished) << qPrintable(m_dialogs.texts().join(u'\n'));
        project.close();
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
        ASSERT_FALSE(cleanFailed) << "the clean run failed: " << qPrintable(m_dialogs.texts().join(u'\n'));
        if (!c.mayRunNone) {
            ASSERT_GT(n, 0) << "the command ran no statement";
        }
        const QString clean = c.result();
        const qint64 stride = std::max<qint64>(1, n / MostRuns);
        for (qint64 k = 1; k <= n; k = k == n ? n + 1 : std::min(n, k + stride)) {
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

    TempRoot m_tree;
    ScriptedDialogs m_dialogs;
    common::SilentProgress m_progress;
    QString m_typed;
    QString m_calculated;
};

TEST_F(FaultSweep, EveryMainCommandToldAndLeftAsItWas)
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
    for (const Command &c : commands) {
        sweep(c);
    }
    masterCn.close();
}

// Each report to PDF: a failed read anywhere in a report is told and no PDF is written.
TEST_F(FaultSweep, EachReportToPdfToldAndLeftUnwritten)
{
    print::RecordingPresenter presenter;
    print::PrintService printing(presenter);
    app::addReports(printing);
    const QString pdf = path(u"out/報告.pdf"_s);
    for (int code = 0; code < print::ReportCount; ++code) {
        print::ReportKind *kind = printing.registry().find(print::ReportCode(code));
        if (!kind) {
            continue;
        }
        const std::string name = "report " + std::to_string(code);
        const Command c{name.c_str(),
                        [&] { ASSERT_TRUE(!QFile::exists(pdf) || QFile::remove(pdf)); },
                        [&] {
                            db::Connection cn;
                            if (!cn.open(m_calculated)) {
                                return true;
                            }
                            print::ReportContext context{cn};
                            const std::unique_ptr<print::PageDocument> pages = kind->run(context);
                            if (!pages) {
                                return toldOfFailure();
                            }
                            QString error;
                            return !print::writePdf(*pages, pdf, 0, -1, {}, &error) || toldOfFailure();
                        },
                        {m_calculated, pdf},
                        [&] { return QString::number(readFile(pdf).size()); }};
        sweep(c);
    }
}

} // namespace
