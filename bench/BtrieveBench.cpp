#include "BtrieveBench.h"

#include "btrieve/BtrieveReader.h"

#include <cstdio>

namespace qmz3::bench {

using namespace Qt::StringLiterals;

namespace {

void out(const QString &line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
}

} // namespace

int runBtrieveBench(const QStringList &args)
{
    const bool help = args.contains(u"--help"_s) || args.contains(u"-h"_s);
    if (help || args.size() < 3) {
        out(u"usage: qmz3-bench btrieve FILE [--record-length N]\n"
            u"  prints a record manager file's facts and its records in key-0 order, one line of hex each\n"
            u"  (N: the record length the reader expects, 1300 for card files)"_s);
        return help ? 0 : 1;
    }
    int recordLength = exchange::BtrieveFile::RecordLength;
    if (const qsizetype i = args.indexOf(u"--record-length"_s); i >= 0) {
        bool ok = false;
        recordLength = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
        if (!ok || recordLength < 1) {
            out(u"--record-length needs a number of bytes"_s);
            return 1;
        }
    }
    btrieve::BtrieveReader reader(recordLength);
    const int opened = reader.open(args[2]);
    if (opened != btrieve::Status::Ok) {
        std::fprintf(stderr, "refused with status %d: %s\n", opened,
                     reader.contents().reason.toLocal8Bit().constData());
        return opened;
    }
    const btrieve::BtrieveContents &c = reader.contents();
    out(u"version "_s + QString::number(c.version));
    out(u"page size "_s + QString::number(c.pageSize) + u", pages "_s + QString::number(c.pageCount));
    out(u"record length "_s + QString::number(c.recordLength) + u", physical "_s +
        QString::number(c.physicalLength));
    out(u"records "_s + QString::number(c.recordCount));
    for (qsizetype k = 0; k < c.keys.size(); ++k) {
        QStringList segments;
        for (const btrieve::KeySegment &s : c.keys[k].segments) {
            segments << u"offset "_s + QString::number(s.offset) + u" length "_s + QString::number(s.length) +
                            u' ' + btrieve::keyTypeName(s) + u" flags 0x"_s + QString::number(s.flags, 16);
        }
        out(u"key "_s + QString::number(k) + u": "_s + segments.join(u"; "_s));
    }
    QByteArray record;
    int status = reader.getFirst(record);
    while (status == btrieve::Status::Ok) {
        out(QString::fromLatin1(record.toHex()));
        status = reader.getNext(record);
    }
    // stop() forgets what the open read, c with it.
    const int fileRecordLength = c.recordLength;
    reader.stop();
    if (status != btrieve::Status::EndOfFile) {
        std::fprintf(stderr, "refused with status %d (records of %d bytes, read as %d)\n", status,
                     fileRecordLength, recordLength);
        return status;
    }
    return 0;
}

} // namespace qmz3::bench
