#include "exchange/lha/LhaArchive.h"

#include "common/AtomicFile.h"
#include "common/ByteText.h"
#include "common/Platform.h"
#include "exchange/lha/Lh5Encoder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

extern "C" {
#include <lhasa.h>
}

#include <cerrno>
#include <memory>

namespace qmz3::exchange {

namespace {

void put16(QByteArray &b, unsigned v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray &b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

unsigned get16(const std::uint8_t *p)
{
    return unsigned(p[0]) | (unsigned(p[1]) << 8);
}

// A level-2 header: the fixed part, the header-CRC extension and the name extension.
QByteArray levelTwoHeader(const char *method, std::uint32_t packed, std::uint32_t size, std::uint32_t time,
                          std::uint16_t crc, const QByteArray &name)
{
    QByteArray h;
    put16(h, 0); // total size, set below
    h.append(method, 5);
    put32(h, packed);
    put32(h, size);
    put32(h, time);
    h.append(char(0x20)); // archive attribute
    h.append(char(2));    // header level
    put16(h, crc);
    h.append('M'); // written as the DOS-family archivers write it
    put16(h, 5);   // next: the header CRC extension
    h.append(char(0x00));
    const qsizetype crcAt = h.size();
    put16(h, 0);
    put16(h, unsigned(3 + name.size())); // next: the name extension
    h.append(char(0x01));
    h.append(name);
    put16(h, 0); // no further extension
    // A total size whose low byte is 0 would read as the end of the archive.
    if ((h.size() & 0xFF) == 0) {
        h.append(char(0));
    }
    h[0] = char(h.size() & 0xFF);
    h[1] = char((h.size() >> 8) & 0xFF);
    const std::uint16_t headerCrc = lhaCrc16(h.constData(), std::size_t(h.size()));
    h[crcAt] = char(headerCrc & 0xFF);
    h[crcAt + 1] = char(headerCrc >> 8);
    return h;
}

void fail(QString *error, const QString &why)
{
    if (error) {
        *error = why;
    }
}

struct ReaderDeleter
{
    void operator()(LHAReader *r) const { lha_reader_free(r); }
};
struct StreamDeleter
{
    void operator()(LHAInputStream *s) const { lha_input_stream_free(s); }
};

// An open archive: liblhasa's reader over the file.
class ArchiveReader
{
public:
    explicit ArchiveReader(const QString &path)
    {
        QByteArray local = QFile::encodeName(path);
        m_stream.reset(lha_input_stream_from(local.data()));
        if (m_stream) {
            m_reader.reset(lha_reader_new(m_stream.get()));
        }
    }
    bool isOpen() const { return m_reader != nullptr; }
    LHAReader *reader() const { return m_reader.get(); }

private:
    std::unique_ptr<LHAInputStream, StreamDeleter> m_stream;
    std::unique_ptr<LHAReader, ReaderDeleter> m_reader;
};

// The stored name's bytes as the header holds them: the name field of levels 0 and 1, replaced by
// the name extension and preceded by the folder extension (0xFF between folders) when present.
// liblhasa's own name fields are not used: they have been reworked for the local system, while a
// restore must see the name exactly as stored.
QByteArray rawNameOf(const LHAFileHeader *h)
{
    const std::uint8_t *raw = h->raw_data;
    const std::size_t n = h->raw_data_len;
    QByteArray name;
    QByteArray folder;
    std::size_t ext = 0;
    if (h->header_level <= 1) {
        if (n < 22 || n < 22u + raw[21]) {
            return {};
        }
        name = QByteArray(reinterpret_cast<const char *>(raw + 22), raw[21]);
        if (h->header_level == 1) {
            ext = 22u + raw[21] + 3;
        }
    } else if (h->header_level == 2) {
        ext = 24;
    }
    // Each extension: [type][data][size of the next one]; `ext` points at a size field.
    while (ext != 0 && ext + 2 <= n) {
        const unsigned size = get16(raw + ext);
        if (size < 3 || ext + 2 + size > n) {
            break;
        }
        const std::uint8_t type = raw[ext + 2];
        const char *data = reinterpret_cast<const char *>(raw + ext + 3);
        const qsizetype dataSize = qsizetype(size) - 3;
        if (type == 0x01) {
            name = QByteArray(data, dataSize);
        } else if (type == 0x02) {
            folder = QByteArray(data, dataSize);
            folder.replace(char(0xFF), '\\');
            if (!folder.isEmpty() && !folder.endsWith('\\')) {
                folder.append('\\');
            }
        }
        ext += size;
    }
    return folder + name;
}

LhaMember memberOf(const LHAFileHeader *h)
{
    LhaMember m;
    m.rawName = rawNameOf(h);
    if (m.rawName.isEmpty()) {
        m.rawName = QByteArray(h->path ? h->path : "") + QByteArray(h->filename ? h->filename : "");
    }
    m.name = common::fromCp932(m.rawName);
    m.method = QString::fromLatin1(h->compress_method, 5);
    m.size = h->length;
    m.packedSize = h->compressed_length;
    m.timestamp = std::int64_t(h->timestamp);
    m.headerLevel = h->header_level;
    m.isLink = h->symlink_target != nullptr;
    m.isFolder = m.method == QLatin1String(LHA_COMPRESS_TYPE_DIR);
    return m;
}

} // namespace

QString repeatedMemberName(const QList<LhaSource> &sources)
{
    // Compared as an extraction reads them back: two names that Shift-JIS writes alike are one.
    QSet<QString> names;
    for (const LhaSource &source : sources) {
        const QString name = common::fromCp932(common::toCp932(source.storedName));
        if (names.contains(name)) {
            return name;
        }
        names.insert(name);
    }
    return {};
}

bool writeLhaArchive(const QString &archivePath, const QList<LhaSource> &sources, QString *error)
{
    // An archive with two members of one name is refused by every extraction: it is never written.
    if (const QString repeated = repeatedMemberName(sources); !repeated.isEmpty()) {
        fail(error, repeated + QStringLiteral(": 同じ名前のファイルが二つあるため、書庫を作りませんでした。"));
        return false;
    }
    common::SaveFile out(archivePath);
    if (!out.create(error)) {
        return false;
    }
    for (const LhaSource &source : sources) {
        QFile in(source.path);
        errno = 0;
        if (!in.open(QIODevice::ReadOnly)) {
            fail(error, source.path + QStringLiteral(": ") + common::fileReadReason(source.path, errno));
            return false;
        }
        const qint64 size = in.size();
        if (size > qint64(0xFFFFFFFFu)) {
            fail(error, source.path + QStringLiteral(": ファイルが大きすぎます。"));
            return false;
        }
        QByteArray buffer;
        const char *data = nullptr;
        if (size > 0) {
            if (uchar *mapped = in.map(0, size)) {
                data = reinterpret_cast<const char *>(mapped);
            } else {
                buffer = in.readAll();
                if (buffer.size() != size) {
                    fail(error, source.path + QStringLiteral(": ") + common::fileReadReason(source.path, EIO));
                    return false;
                }
                data = buffer.constData();
            }
        }
        const std::uint16_t crc = lhaCrc16(data, std::size_t(size));
        QByteArray packed = lh5Compress(data, std::size_t(size));
        const bool store = size == 0 || packed.size() >= size;
        const char *method = store ? "-lh0-" : "-lh5-";
        const std::uint32_t packedSize = store ? std::uint32_t(size) : std::uint32_t(packed.size());
        const auto time = std::uint32_t(QFileInfo(in).lastModified().toSecsSinceEpoch());
        const QByteArray name = common::toCp932(source.storedName);
        out.write(levelTwoHeader(method, packedSize, std::uint32_t(size), time, crc, name));
        if (store) {
            out.write(data, size);
        } else {
            out.write(packed);
        }
    }
    out.write("\0", 1); // end of archive
    // A failed write sticks in `out`: the commit reports it (in Japanese) and keeps the old archive.
    return out.commit(error);
}

bool listLhaArchive(const QString &archivePath, QList<LhaMember> *members, QString *error)
{
    if (!QFileInfo(archivePath).isFile()) {
        fail(error, archivePath + QStringLiteral(": not found"));
        return false;
    }
    ArchiveReader archive(archivePath);
    if (!archive.isOpen()) {
        fail(error, archivePath + QStringLiteral(": cannot be opened"));
        return false;
    }
    QList<LhaMember> found;
    while (LHAFileHeader *h = lha_reader_next_file(archive.reader())) {
        found.append(memberOf(h));
    }
    // liblhasa ends a listing quietly at anything that is not a header: a file without one
    // readable member is not an archive.
    if (found.isEmpty()) {
        fail(error, archivePath + QStringLiteral(": not an LHA archive"));
        return false;
    }
    if (members) {
        *members = found;
    }
    return true;
}

bool checkLhaArchive(const QString &archivePath)
{
    if (!QFileInfo(archivePath).isFile()) {
        return false;
    }
    ArchiveReader archive(archivePath);
    if (!archive.isOpen()) {
        return false;
    }
    int count = 0;
    while (LHAFileHeader *h = lha_reader_next_file(archive.reader())) {
        ++count;
        if (h->symlink_target != nullptr ||
            QLatin1String(h->compress_method) == QLatin1String(LHA_COMPRESS_TYPE_DIR)) {
            continue;
        }
        if (!lha_reader_check(archive.reader(), nullptr, nullptr)) {
            return false;
        }
    }
    return count > 0;
}

bool isPlainMemberName(const LhaMember &member)
{
    if (member.isLink || member.isFolder) {
        return false;
    }
    const QString &n = member.name;
    if (n.isEmpty() || n == QStringLiteral(".") || n == QStringLiteral("..")) {
        return false;
    }
    if (n.contains(u'/') || n.contains(u'\\') || n.contains(QChar(0)) || n.contains(u':')) {
        return false;
    }
    // A name the code page cannot read back exactly is not trusted either.
    return common::toCp932(n) == member.rawName;
}

bool extractLhaMember(const QString &archivePath, const QString &storedName, const QString &targetPath,
                      QString *error)
{
    ArchiveReader archive(archivePath);
    if (!archive.isOpen()) {
        fail(error, archivePath + QStringLiteral(": cannot be opened"));
        return false;
    }
    while (LHAFileHeader *h = lha_reader_next_file(archive.reader())) {
        const LhaMember m = memberOf(h);
        if (m.name != storedName) {
            continue;
        }
        if (!isPlainMemberName(m)) {
            fail(error, storedName + QStringLiteral(": not a plain file name"));
            return false;
        }
        // A saved file is written to the file a link points at: a link is never written through.
        if (QFileInfo(targetPath).isSymLink()) {
            fail(error, targetPath + QStringLiteral(": a link stands there"));
            return false;
        }
        QSaveFile out(targetPath);
        if (!out.open(QIODevice::WriteOnly)) {
            fail(error, out.errorString());
            return false;
        }
        QByteArray buffer(1 << 16, Qt::Uninitialized);
        std::uint16_t crc = 0;
        std::uint64_t total = 0;
        for (;;) {
            const std::size_t got = lha_reader_read(archive.reader(), buffer.data(), std::size_t(buffer.size()));
            if (got == 0) {
                break;
            }
            // An extraction weighs the free space against the declared sizes: a member that
            // decodes to more is crafted, and nothing past its size reaches the disk.
            if (got > h->length - total) {
                fail(error, storedName + QStringLiteral(": larger than its header declares"));
                return false;
            }
            crc = lhaCrc16(buffer.constData(), got, crc);
            total += got;
            if (out.write(buffer.constData(), qint64(got)) != qint64(got)) {
                fail(error, out.errorString());
                return false;
            }
        }
        if (total != h->length || crc != h->crc) {
            fail(error, storedName + QStringLiteral(": damaged"));
            return false;
        }
        // The file keeps its own date, as the archiver that wrote it found it; the restore shows
        // that date when it asks before replacing a file.
        if (h->timestamp != 0 &&
            (!out.flush() || !out.setFileTime(QDateTime::fromSecsSinceEpoch(std::int64_t(h->timestamp)),
                                              QFileDevice::FileModificationTime))) {
            fail(error, out.errorString());
            return false;
        }
        if (!out.commit()) {
            fail(error, out.errorString());
            return false;
        }
        return true;
    }
    fail(error, storedName + QStringLiteral(": not in the archive"));
    return false;
}

} // namespace qmz3::exchange
