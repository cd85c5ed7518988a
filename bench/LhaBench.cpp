#include "LhaBench.h"

#include "exchange/lha/LhaArchive.h"
#include "exchange/lha/LhaService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace qmz3::bench {

namespace {

void say(const QString &text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

QString quoted(const QString &path)
{
    return u'"' + path + u'"';
}

// The archiver's result code in the words of the program's other failures.
QString unlhaReason(int code)
{
    switch (code) {
    case exchange::LhaNoFile:
        return QStringLiteral("ファイルが見つかりません。");
    case exchange::LhaNotArchive:
        return QStringLiteral("LHA形式の書庫ではありません。");
    case exchange::LhaRefusedName:
        return QStringLiteral("展開できない名前の書庫です。");
    case exchange::LhaNoSpace:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case exchange::LhaWriteFailed:
        return QStringLiteral("ファイルを書き込めません。");
    case exchange::LhaBusy:
        return QStringLiteral("書庫の処理が実行中です。");
    case exchange::LhaTargetExists:
        return QStringLiteral("展開先に同じ名前のファイルがあるため、何も展開しませんでした。");
    case exchange::LhaDuplicateName:
        return QStringLiteral("書庫に同じ名前のファイルが二つあるため、何も展開しませんでした。");
    default:
        return QStringLiteral("書庫を処理できません。（エラー番号 ") + QString::number(code) + QStringLiteral("）");
    }
}

} // namespace

QString lhaUsage()
{
    return QStringLiteral("usage: qmz3-bench lha a ARCHIVE FILE...\n       qmz3-bench lha e ARCHIVE FOLDER\n"
                          "  a packs the files into ARCHIVE, e extracts ARCHIVE into FOLDER, timing each");
}

int runLhaBench(const CommandLine &line)
{
    // The words: a|e ARCHIVE FILE... or FOLDER, checked by the command line's reading.
    const QStringList &args = line.words;
    const QString archive = QFileInfo(args[1]).absoluteFilePath();
    QElapsedTimer timer;
    qint64 ns = 0;
    if (args[0] == u"a") {
        // Packed by the writer the archiver's "a" command runs, which tells why it failed.
        QList<exchange::LhaSource> sources;
        for (qsizetype i = 2; i < args.size(); ++i) {
            const QFileInfo info(args[i]);
            sources.append({info.fileName(), info.absoluteFilePath()});
        }
        timer.start();
        QString error;
        const bool ok = exchange::writeLhaArchive(archive, sources, &error);
        ns = timer.nsecsElapsed();
        if (!ok) {
            say(QStringLiteral("書庫を作れませんでした。") + error);
            return 1;
        }
    } else {
        // Read, a missing archive would be told as one not in the LHA format, and its folder made.
        if (!QFileInfo::exists(archive)) {
            say(QStringLiteral("書庫を展開できませんでした。「") + args[1] +
                QStringLiteral("」が見つかりません。"));
            return 1;
        }
        QDir().mkpath(args[2]);
        const QString line = QStringLiteral("e ") + quoted(archive) + u' ' +
                             quoted(exchange::CheckDir(QFileInfo(args[2]).absoluteFilePath()));
        timer.start();
        const int result = exchange::Unlha(line);
        ns = timer.nsecsElapsed();
        if (result != 0) {
            say(QStringLiteral("書庫を展開できませんでした。") + unlhaReason(result));
            if (result == exchange::LhaTargetExists) {
                say(QStringLiteral("展開先に既にあるもの（置き換えません）：") +
                    exchange::lhaMembersPresentIn(archive, args[2]).join(QStringLiteral(", ")));
            }
            return 1;
        }
    }
    QList<exchange::LhaMember> members;
    if (!exchange::listLhaArchive(archive, &members)) {
        say(QStringLiteral("書庫「") + archive + QStringLiteral("」の中身を読めません。"));
        return 1;
    }
    std::uint64_t original = 0;
    for (const auto &m : members) {
        original += m.size;
    }
    const double secs = double(ns) / 1e9;
    const double mb = double(original) / 1e6;
    say(QStringLiteral("lha %1: %2 members, %3 MB original in %4 s, %5 MB/s; archive %6 bytes (%7 %)")
            .arg(args[0])
            .arg(members.size())
            .arg(mb, 0, 'f', 1)
            .arg(secs, 0, 'f', 3)
            .arg(secs > 0 ? mb / secs : 0.0, 0, 'f', 1)
            .arg(QFileInfo(archive).size())
            .arg(original ? 100.0 * double(QFileInfo(archive).size()) / double(original) : 0.0, 0, 'f', 1));
    return 0;
}

} // namespace qmz3::bench
