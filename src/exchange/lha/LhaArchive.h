#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

namespace qmz3::exchange {

// One member to pack: the name it is stored under (a bare file name, written in Shift-JIS) and the
// file that holds its data.
struct LhaSource
{
    QString storedName;
    QString path;
};

// Writes a new LHA archive at archivePath holding the sources in order: each packed with lh5, or
// stored (lh0) when packing would not make it smaller, under a level-2 header with the member's
// CRC-16 and the header's own CRC. The archive is written beside its target and renamed into place,
// so a failure leaves no half archive. False (with a reason) when two sources have one stored name
// (no extraction would take the archive; nothing is written), a source cannot be read or the
// archive cannot be written.
[[nodiscard]] bool writeLhaArchive(const QString &archivePath, const QList<LhaSource> &sources, QString *error = nullptr);

// The first stored name that two sources share, as an extraction reads it; empty when none.
QString repeatedMemberName(const QList<LhaSource> &sources);

// One member of an archive as its header describes it.
struct LhaMember
{
    QByteArray rawName;  // the stored name's bytes, folder part included
    QString name;        // rawName read as Shift-JIS
    QString method;      // "-lh5-", "-lh0-", "-lhd-", ...
    std::uint64_t size = 0;
    std::uint64_t packedSize = 0;
    std::int64_t timestamp = 0; // the file's own modification time, seconds since 1970 UTC; 0: none stored
    int headerLevel = 0;
    bool isLink = false;
    bool isFolder = false;
};

// The members of an archive in archive order (any header level 0 to 2 and any method liblhasa
// knows). False when the file is not an LHA archive or a header is damaged.
[[nodiscard]] bool listLhaArchive(const QString &archivePath, QList<LhaMember> *members, QString *error = nullptr);

// Reads every member through its decoder and compares its CRC: true when the archive is whole.
[[nodiscard]] bool checkLhaArchive(const QString &archivePath);

// A stored name that may be written into a folder as it is: a plain file name, no folder part
// (neither "/" nor "\" outside a double-byte character), not "." or "..", not empty.
[[nodiscard]] bool isPlainMemberName(const LhaMember &member);

// Extracts the member stored under exactly `storedName` into targetPath (written through a scratch
// file and renamed into place) with the modification time stored for it; false when there is no
// such member, it is not a plain file, targetPath is a link (never written through), its data does
// not check out, or it decodes to more than its header declares (nothing past the declared size is
// written).
[[nodiscard]] bool extractLhaMember(const QString &archivePath, const QString &storedName, const QString &targetPath,
                      QString *error = nullptr);

} // namespace qmz3::exchange
