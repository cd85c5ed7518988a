#include "BtrieveBench.h"

#include "btrieve/BtrieveReader.h"
#include "common/Platform.h"

#include <QFileInfo>

#include <cstdio>

namespace qmz3::bench {

using namespace Qt::StringLiterals;

namespace {

void out(const QString &line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
}

// Why the record manager refused the file, in the program's words; the status follows, as the card
// import names the status of a failed call. A read of another length than the file's records (the
// lengths given) says which is the longer.
QString refusal(const QString &path, int status, int fileLength = 0, int readLength = 0)
{
    QString why;
    if (!QFileInfo(path).isFile() || status == btrieve::Status::FileNotFound) {
        why = common::fileReadReason(path, 0);
    } else if (status == btrieve::Status::IoError) {
        why = u"ディスクの読み書きに失敗しました。"_s;
    } else if (status == btrieve::Status::NotABtrieveFile) {
        why = u"レコードマネージャーのデータファイルとして読めません。"_s;
    } else if (status == btrieve::Status::DataBufferTooShort) {
        why = readLength > fileLength ? u"読み取りの長さがレコードの長さを超えています。"_s
                                      : u"レコードが読み取りの長さに収まりません。"_s;
    } else {
        why = u"ファイルを読めません。"_s;
    }
    if (fileLength > 0) {
        why += u"ファイルのレコードは "_s + QString::number(fileLength) + u" バイト、読み取りは "_s +
               QString::number(readLength) + u" バイトです。"_s;
    }
    return u"「"_s + path + u"」を読めません。"_s + why + u"（状態 "_s + QString::number(status) + u"）"_s;
}

} // namespace

QString btrieveUsage()
{
    return u"usage: qmz3-bench btrieve FILE [--record-length N]\n"
           u"  prints a record manager file's facts and its records in key-0 order, one line of hex each\n"
           u"  (N: the record length the reader expects, 1300 for card files)"_s;
}

int runBtrieveBench(const CommandLine &line)
{
    const QString &path = line.words.first();
    const int recordLength = line.value(u"--record-length"_s, QString::number(exchange::BtrieveFile::RecordLength)).toInt();
    btrieve::BtrieveReader reader(recordLength);
    const int opened = reader.open(path);
    if (opened != btrieve::Status::Ok) {
        out(refusal(path, opened));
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
        out(refusal(path, status, fileRecordLength, recordLength));
        return status;
    }
    return 0;
}

} // namespace qmz3::bench
