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

} // namespace

int runLhaBench(const QStringList &args)
{
    // args: lha a|e ARCHIVE ...
    const bool help = args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
    if (help || args.size() < 4 || (args[1] != u"a" && args[1] != u"e")) {
        say(QStringLiteral("usage: qmz3-bench lha a ARCHIVE FILE...\n       qmz3-bench lha e ARCHIVE FOLDER\n"
                           "  a packs the files into ARCHIVE, e extracts ARCHIVE into FOLDER, timing each"));
        return help ? 0 : 64;
    }
    const QString archive = QFileInfo(args[2]).absoluteFilePath();
    QString line;
    if (args[1] == u"a") {
        line = QStringLiteral("a -r ") + quoted(archive);
        for (qsizetype i = 3; i < args.size(); ++i) {
            line += u' ' + quoted(QFileInfo(args[i]).absoluteFilePath());
        }
    } else {
        QDir().mkpath(args[3]);
        line = QStringLiteral("e ") + quoted(archive) + u' ' + quoted(exchange::CheckDir(QFileInfo(args[3]).absoluteFilePath()));
    }
    QElapsedTimer timer;
    timer.start();
    const int result = exchange::Unlha(line);
    const qint64 ns = timer.nsecsElapsed();
    if (result != 0) {
        say(QStringLiteral("lha %1 failed: code %2").arg(args[1]).arg(result));
        if (result == exchange::LhaTargetExists) {
            say(QStringLiteral("nothing was extracted: the folder already holds ") +
                exchange::lhaMembersPresentIn(archive, args[3]).join(QStringLiteral(", ")) +
                QStringLiteral(" (existing files and links are never replaced)"));
        } else if (result == exchange::LhaDuplicateName) {
            say(QStringLiteral("nothing was extracted: the archive holds two members of one name"));
        }
        return 1;
    }
    QList<exchange::LhaMember> members;
    if (!exchange::listLhaArchive(archive, &members)) {
        say(QStringLiteral("cannot list ") + archive);
        return 1;
    }
    std::uint64_t original = 0;
    for (const auto &m : members) {
        original += m.size;
    }
    const double secs = double(ns) / 1e9;
    const double mb = double(original) / 1e6;
    say(QStringLiteral("lha %1: %2 members, %3 MB original in %4 s, %5 MB/s; archive %6 bytes (%7 %)")
            .arg(args[1])
            .arg(members.size())
            .arg(mb, 0, 'f', 1)
            .arg(secs, 0, 'f', 3)
            .arg(secs > 0 ? mb / secs : 0.0, 0, 'f', 1)
            .arg(QFileInfo(archive).size())
            .arg(original ? 100.0 * double(QFileInfo(archive).size()) / double(original) : 0.0, 0, 'f', 1));
    return 0;
}

} // namespace qmz3::bench
