#include "ExportBench.h"

#include "db/Connection.h"
#include "db/DatabaseFiles.h"
#include "exchange/exports/CsvOut.h"
#include "exchange/exports/ZazuzidTxtOut.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace qmz3::bench {

using namespace Qt::StringLiterals;

namespace {

void say(const QString &text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

const char usage[] =
    "usage: qmz3-bench export FILE --csv OUT [--layout 0|1|2] [--units STEEL,BOLT]\n"
    "       qmz3-bench export FILE --txt OUT [--steel-net] [--bolt-net] [--note-net]\n"
    "                                        [--weld-mode M] [--paint-mode M] [--fire-mode M]\n"
    "\n"
    "CSV (the ＣＳＶ出力 dialog):\n"
    "  --layout 0|1|2      0 大集計内訳形式 (default), 1 部位別集計形式, 2 加工別集計形式\n"
    "  --units STEEL,BOLT  unit codes of layouts 1 and 2: 0 重量ｔ (default), 1 重量kg, 2 数量\n"
    "ZAZUZID標準TXT (the ZAZUZID標準TXT出力 dialog; without a flag its defaults):\n"
    "  --steel-net         鉄骨数量 ＮＥＴ数量 (default ロス率込み数量)\n"
    "  --bolt-net          ボルト数量 ＮＥＴ数量 (default ロス率込み数量)\n"
    "  --note-net          ボルト備考下段数量 ＮＥＴ数量 (default ロス率込み数量)\n"
    "  --weld-mode M       溶接数量(ｍ)小数桁, the list entry 1..7 (default 6)\n"
    "  --paint-mode M      塗装数量(㎡)小数桁 (default 6)\n"
    "  --fire-mode M       耐火被覆数量(㎡)小数桁 (default 6)\n"
    "  modes: 1 2桁; 2, 3, 4 1桁 with the second decimal cut, rounded, raised; 5, 6, 7 the same\n"
    "         below 100 and no decimals from 100";

} // namespace

QString exportUsage()
{
    return QString::fromUtf8(usage);
}

int runExportBench(const CommandLine &line)
{
    // Every value was checked by the command line's reading.
    const QString project = QFileInfo(line.words.first()).absoluteFilePath();
    // The export only reads, and a read cannot roll back the journal that a write cut short left:
    // the project's own is brought in by a read-write open, as run and print open the project, and
    // another file's is refused there.
    if (db::hasHotJournal(project)) {
        db::Connection cn;
        if (!cn.open(project)) {
            say(u"「"_s + line.words.first() + u"」を開けません。"_s + db::reasonOf(cn));
            return 1;
        }
    }
    QElapsedTimer timer;
    if (line.has(u"--csv"_s)) {
        const QString out = QFileInfo(line.value(u"--csv"_s)).absoluteFilePath();
        const int layout = line.value(u"--layout"_s, u"0"_s).toInt();
        const QStringList units = line.value(u"--units"_s, u"0,0"_s).split(u',');
        const int steel = units[0].toInt();
        const int bolt = units[1].toInt();
        timer.start();
        const exchange::CsvOutResult r = exchange::CsvOut(project, out, layout, steel, bolt);
        const qint64 ns = timer.nsecsElapsed();
        if (!r.ok) {
            say(u"CSVを出力できませんでした。"_s + r.error);
            return 1;
        }
        say(u"csv layout %1 → %2: %3 lines, %4 bytes in %5 ms"_s.arg(layout)
                .arg(out)
                .arg(r.lines)
                .arg(QFileInfo(out).size())
                .arg(double(ns) / 1e6, 0, 'f', 3));
        return 0;
    }
    const QString out = QFileInfo(line.value(u"--txt"_s)).absoluteFilePath();
    exchange::ZazuzidOptions o;
    o.steelWithLoss = !line.has(u"--steel-net"_s);
    o.boltWithLoss = !line.has(u"--bolt-net"_s);
    o.noteWithLoss = !line.has(u"--note-net"_s);
    o.weldMode = line.value(u"--weld-mode"_s, u"6"_s).toInt();
    o.paintMode = line.value(u"--paint-mode"_s, u"6"_s).toInt();
    o.fireMode = line.value(u"--fire-mode"_s, u"6"_s).toInt();
    timer.start();
    const exchange::ZazuzidResult r = exchange::ZazuzidTxtOut(project, out, o);
    const qint64 ns = timer.nsecsElapsed();
    if (!r.ok) {
        say(u"ZAZUZID標準TXTを出力できませんでした。"_s + r.error);
        return 1;
    }
    say(u"ZAZUZID標準TXT → %1: %2 records, %3 bytes in %4 ms"_s.arg(out)
            .arg(r.records)
            .arg(QFileInfo(out).size())
            .arg(double(ns) / 1e6, 0, 'f', 3));
    return 0;
}

} // namespace qmz3::bench
