// qmz3-bench: generates large synthetic projects and times the calculation on them.
//
//   qmz3-bench COMMAND --help
//   qmz3-bench generate FILE [--sheets N] [--rows N] [--span N] [--lists N] [--root DIR]
//   qmz3-bench run FILE [--no-check] [--root DIR]
//   qmz3-bench print FILE [--report CODE]... [--combined] --pdf OUT.pdf [--root DIR]
//   qmz3-bench print FILE [--report CODE]... --xlsx OUT.xlsx [--root DIR]
//   qmz3-bench lha a ARCHIVE FILE... | lha e ARCHIVE FOLDER
//   qmz3-bench export FILE --csv OUT [--layout 0|1|2] [--units STEEL,BOLT] | export FILE --txt OUT ...
//   qmz3-bench btrieve FILE [--record-length N]
//
// --root DIR names the program's tree: the folder that holds QMZ3 (build/root, the default) or the
// QMZ3 folder itself; the masters are read from its QMZ3/MST.
//
// run calculates the project headless as the menu command does (the output tables emptied first)
// and leaves the results in the file; then it times a bare bulk insert of the same calculated
// rows into the same file, the floor no calculation can beat, and prints the ratio.

#include "BtrieveBench.h"
#include "CommandLine.h"
#include "ExportBench.h"
#include "LhaBench.h"
#include "PrintBench.h"
#include "ProjectGenerator.h"
#include "SumBench.h"

#include "calc/CalcMain.h"
#include "calc/KeisanWriter.h"
#include "checks/InputCheck.h"
#include "common/Dialogs.h"
#include "common/Paths.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "shell/CalcRun.h"
#include "shell/ShellState.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QStringList>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

using namespace qmz3;
using namespace Qt::StringLiterals;

namespace {

void print(const QString &text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

QString seconds(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'f', 3) + u" s"_s;
}

long maxRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// A step of the bench that fails ends it: timings over a half-done step would mislead.
void must(bool ok, const db::Connection &cn)
{
    if (!ok) {
        print(u"データベースの処理に失敗しました。"_s + db::reasonOf(cn));
        std::exit(1);
    }
}

// Inserts the rows of 計算 once more into an empty twin table, each bound value by value in one
// transaction: what writing the calculated rows costs at the least.
qint64 insertFloor(db::Connection &cn, qint64 *rows)
{
    const QString twin = db::quoteIdentifier(u"計算_下限"_s);
    must(cn.exec(u"DROP TABLE IF EXISTS "_s + twin), cn);
    must(cn.exec(u"CREATE TABLE "_s + twin + u" AS SELECT * FROM \"計算\" WHERE 0"_s), cn);
    must(cn.exec(u"CREATE UNIQUE INDEX \"計算_下限.PrimaryKey\" ON "_s + twin + u" (\"キー\")"_s), cn);
    QElapsedTimer timer;
    timer.start();
    {
        db::Transaction tx(cn);
        db::Statement read = cn.prepare(u"SELECT * FROM \"計算\" ORDER BY \"キー\""_s);
        const int n = read.columnCount();
        db::Statement insert =
            cn.prepare(u"INSERT INTO "_s + twin + u" ("_s + calc::KeisanWriter::keisanColumns() +
                       u") VALUES ("_s + QStringList(n, u"?"_s).join(u", "_s) + u")"_s);
        *rows = 0;
        must(read.forEachRow([&] {
            insert.reset();
            for (int c = 0; c < n; ++c) {
                insert.bind(c + 1, read.value(c));
            }
            must(insert.exec(), cn);
            ++*rows;
        }),
             cn);
        must(tx.commit(), cn);
    }
    const qint64 ms = timer.elapsed();
    must(cn.exec(u"DROP TABLE "_s + twin), cn);
    return ms;
}

int run(const QString &file, bool check)
{
    db::Connection cn;
    if (!cn.open(file)) {
        print(u"「"_s + file + u"」を開けません。"_s + db::reasonOf(cn));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    {
        db::Transaction tx(cn);
        for (const QString &table : shell::calcOutputTables()) {
            const db::Lookup<bool> there = cn.hasTable(table);
            must(!there.failed(), cn);
            if (there.value()) {
                must(cn.exec(u"DELETE FROM "_s + db::quoteIdentifier(table)), cn);
            }
        }
        must(tx.commit(), cn);
    }
    print(u"empty output tables: "_s + seconds(timer.elapsed()));
    qint64 checkMs = -1;
    if (check) {
        timer.restart();
        if (!checks::emptyCheckTables(cn)) {
            print(u"チェック結果の表を空にできません。"_s + db::reasonOf(cn));
            return 2;
        }
        checks::InputCheck inputCheck(cn);
        const checks::CheckResult checked = inputCheck.ChkMain();
        checkMs = timer.elapsed();
        print(u"check: "_s + seconds(checkMs) + u", "_s + QString::number(checked.findings) + u" findings"_s);
        if (checked.verdict != checks::CheckVerdict::Clean) {
            // The check's own error is SQLite's text: the user is told the reason in the program's
            // words, as the menu's calculation run tells it.
            print(checked.verdict == checks::CheckVerdict::Errors
                      ? u"入力エラーがあるため、計算しませんでした。"_s
                      : db::failureText(u"入力チェックを実行できませんでした。"_s, checked.error,
                                        cn.lastErrorCode()));
            return 3;
        }
    }

    timer.restart();
    const calc::CalcResult result = calc::CalcMain(cn);
    const qint64 calcMs = timer.elapsed();
    if (!result.ok) {
        print(result.error); // already in the program's words, with the reason
        return 2;
    }
    print(u"calculation: "_s + seconds(calcMs) + u", "_s + QString::number(result.sheets) + u" sheets, "_s +
          QString::number(result.passes) + u" passes, "_s + QString::number(result.keisanRows) +
          u" calculated rows, "_s + QString::number(result.unmatchRows) + u" mismatches"_s);
    // The check guards every calculation run, so it should cost well under the run it guards.
    if (checkMs >= 0 && calcMs > 0) {
        print(u"ratio check / calculation: "_s + QString::number(double(checkMs) / double(calcMs), 'f', 2));
    }

    // The summaries and the material bill on the rows just calculated, against one GROUP BY pass.
    const bench::SumBenchTimes sums = bench::runSumBench(cn);
    if (!sums.ok) {
        print(sums.error);
        return 2;
    }
    print(u"group-by floor: "_s + seconds(qint64(sums.groupByFloor)) + u", "_s +
          QString::number(sums.keisanRows) + u" calculated rows"_s);
    print(u"summaries: "_s + seconds(qint64(sums.summaries)));
    print(u"material bill: "_s + seconds(qint64(sums.materialBill)));
    if (sums.groupByFloor > 0) {
        print(u"ratio summaries / group-by floor: "_s +
              QString::number(sums.summaries / sums.groupByFloor, 'f', 2));
    }

    qint64 floorRows = 0;
    const qint64 floorMs = insertFloor(cn, &floorRows);
    print(u"bulk insert floor: "_s + seconds(floorMs) + u", "_s + QString::number(floorRows) + u" rows"_s);
    if (floorMs > 0) {
        print(u"ratio calculation / floor: "_s + QString::number(double(calcMs) / double(floorMs), 'f', 2));
    }
    print(u"peak memory: "_s + QString::number(maxRssMb()) + u" MB"_s);
    return 0;
}

const QString rootHelp =
    u"  --root DIR  the folder that holds QMZ3 (default: the staged tree build/root), or the\n"
    u"              QMZ3 folder itself; the masters are read from its QMZ3/MST"_s;

QString usageOf(const QString &command)
{
    if (command == u"generate") {
        return u"usage: qmz3-bench generate FILE [--sheets N] [--rows N] [--span N] [--lists N]"
               u" [--root DIR]\n"
               u"  writes a large synthetic project FILE from the template and masters\n"_s +
               rootHelp;
    }
    if (command == u"run") {
        return u"usage: qmz3-bench run FILE [--no-check] [--root DIR]\n"
               u"  times the check, the calculation and the summaries of project FILE\n"_s +
               rootHelp;
    }
    if (command == u"print") {
        return u"usage: qmz3-bench print FILE [--report CODE]... [--combined] --pdf OUT.pdf [--root DIR]\n"
               u"       qmz3-bench print FILE [--report CODE]... --xlsx OUT.xlsx [--root DIR]\n"
               u"  prints reports of a calculated project FILE headless (CODE 16: the calculation sheet)\n"
               u"  several reports go into one document with --combined, into one workbook with --xlsx,\n"
               u"  else each into a file of its own, OUT-CODE.pdf; each option and each code is given once\n"_s +
               rootHelp;
    }
    if (command == u"lha") {
        return bench::lhaUsage();
    }
    if (command == u"export") {
        return bench::exportUsage();
    }
    if (command == u"btrieve") {
        return bench::btrieveUsage();
    }
    return u"usage: qmz3-bench generate FILE [--sheets N] [--rows N] [--span N] [--lists N] [--root DIR]\n"
           u"       qmz3-bench run FILE [--no-check] [--root DIR]\n"
           u"       qmz3-bench print FILE [--report CODE]... [--combined] --pdf OUT.pdf | --xlsx OUT.xlsx "
           u"[--root DIR]\n"
           u"       qmz3-bench lha a ARCHIVE FILE... | lha e ARCHIVE FOLDER\n"
           u"       qmz3-bench export FILE --csv OUT | --txt OUT\n"
           u"       qmz3-bench btrieve FILE [--record-length N]\n"
           u"       qmz3-bench COMMAND --help   (the options of one command)\n"_s +
           rootHelp;
}

// The root of the program's tree (the folder holding QMZ3) from what --root names: that folder, the
// QMZ3 folder or the program's folder QMZ3/ST. Empty when no masters lie below it.
QString treeRoot(const QString &given)
{
    QDir dir(QFileInfo(given).absoluteFilePath());
    for (int up = 0; up < 3; ++up) {
        if (QFileInfo(dir.filePath(u"QMZ3/MST"_s)).isDir()) {
            return dir.absolutePath();
        }
        if (!dir.cdUp()) {
            break;
        }
    }
    return {};
}

// A project written where no folder is: refused as print and export refuse their outputs, rather
// than a folder made for it, which a mistyped path would leave behind. Empty when it may be written.
QString generateRefusal(const QString &file)
{
    const QFileInfo info(file);
    if (info.isDir()) {
        return u"同じ名前のフォルダがあります。"_s;
    }
    if (!QFileInfo(info.absolutePath()).isDir()) {
        return u"保存先のフォルダがありません。"_s;
    }
    return {};
}

// The box a failed creation shows, kept for the terminal: it holds the reason in the program's words.
class KeptMessage : public common::SilentDialogs
{
public:
    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                   Answer defaultAnswer) override
    {
        m_text = text;
        return SilentDialogs::message(text, title, icon, buttons, defaultAnswer);
    }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

int generate(const QString &file, const bench::CommandLine &line)
{
    if (const QString refusal = generateRefusal(file); !refusal.isEmpty()) {
        print(u"「"_s + file + u"」を作れません。"_s + refusal);
        return 1;
    }
    bench::GeneratorOptions o;
    o.sheets = line.value(u"--sheets"_s, QString::number(o.sheets)).toInt();
    o.rowsPerSheet = line.value(u"--rows"_s, QString::number(o.rowsPerSheet)).toInt();
    o.floorSpan = line.value(u"--span"_s, QString::number(o.floorSpan)).toInt();
    o.lists = line.value(u"--lists"_s, QString::number(o.lists)).toInt();
    QElapsedTimer timer;
    timer.start();
    KeptMessage shown;
    common::setDialogs(&shown);
    QString error;
    const bool made = bench::generateProject(file, o, &error);
    common::setDialogs(nullptr);
    if (!made) {
        print(shown.text().isEmpty() ? u"「"_s + file + u"」を作れません。"_s + error : shown.text());
        return 1;
    }
    print(u"generated "_s + file + u": "_s + QString::number(o.sheets) + u" sheets × "_s +
          QString::number(o.rowsPerSheet) + u" rows in "_s + seconds(timer.elapsed()));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Printing needs fonts, hence a GUI application; headless on the offscreen platform.
    const bool printing = argc > 1 && std::string_view(argv[1]) == "print";
    if (printing && !std::getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    std::unique_ptr<QCoreApplication> app(printing ? new QGuiApplication(argc, argv)
                                                   : new QCoreApplication(argc, argv));
    // The commands speak to a user at the terminal: a failed open or read is told in the program's
    // words, and SQLite's own English texts stay out of it (QT_LOGGING_RULES=qmz3.db.warning=true
    // shows them).
    QLoggingCategory::setFilterRules(u"qmz3.db.warning=false"_s);
    // A line the command does not take whole is refused before anything is read or written: an
    // unknown command, an unknown or misspelt option, a value of the wrong form, a word too many or
    // too few would otherwise be dropped, or taken for another, without a word.
    // The words as the system gave them (Qt has taken its own out of argv): a name is checked
    // for whether it can be kept as given before it is decoded.
    QList<QByteArray> words;
    for (int i = 0; i < argc; ++i) {
        words << QByteArray(argv[i]);
    }
    const bench::CommandLine line = bench::readCommandLine(words);
    if (!line.error.isEmpty()) {
        print(line.error);
        if (line.showUsage) {
            print(usageOf(line.command));
        }
        return 64;
    }
    if (line.help) {
        print(usageOf(line.command));
        return 0;
    }
    // A project that is not there is said so: opened, it would be told as one that cannot be read
    // or written.
    if ((line.command == u"run" || line.command == u"print" || line.command == u"export") &&
        !QFileInfo::exists(line.words.first())) {
        print(u"「"_s + line.words.first() + u"」が見つかりません。"_s);
        return 1;
    }
    if (line.command == u"lha") {
        return bench::runLhaBench(line);
    }
    if (line.command == u"btrieve") {
        return bench::runBtrieveBench(line);
    }
    if (line.command == u"export") {
        return bench::runExportBench(line);
    }
    const QString given = line.value(u"--root"_s, QStringLiteral(QMZ3_STAGED_ROOT));
    const QString root = treeRoot(given);
    if (root.isEmpty()) {
        print(u"「"_s + given + u"」の下にマスター（QMZ3/MST）がありません。--root には QMZ3 を含むフォルダを指定してください。"_s);
        return 64;
    }
    common::paths().setRoot(root);
    shell::resetShellState(root);
    const QString file = line.words.first();
    if (line.command == u"print") {
        bench::PrintBenchOptions o;
        o.file = file;
        o.reports = line.reports;
        o.combined = line.has(u"--combined"_s);
        o.pdf = line.value(u"--pdf"_s);
        o.xlsx = line.value(u"--xlsx"_s);
        return bench::runPrintBench(o);
    }
    if (line.command == u"generate") {
        return generate(file, line);
    }
    return run(file, !line.has(u"--no-check"_s));
}
