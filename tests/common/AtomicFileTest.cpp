#include "common/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#include <unistd.h>

using namespace qmz3::common;

namespace {

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// Sorted by code points.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

QStringList filesIn(const QString &folder)
{
    return sorted(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System));
}

// The two ways a whole file is saved: piece by piece, and as a copy of another file.
struct Writer
{
    const char *label;
    bool (*save)(const QString &target, const QByteArray &data, QString *error);
};

bool saveBySaveFile(const QString &target, const QByteArray &data, QString *error)
{
    SaveFile file(target);
    if (!file.create(error)) {
        return false;
    }
    file.write(data);
    return file.commit(error);
}

bool saveByCopy(const QString &target, const QByteArray &data, QString *error)
{
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath(QStringLiteral("source"));
    QFile f(source);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
        return false;
    }
    f.close();
    return copyFileAtomic(source, target, error);
}

const Writer writers[] = {{"SaveFile", saveBySaveFile}, {"copyFileAtomic", saveByCopy}};

} // namespace

// A copy that fails says why in Japanese, naming the side that failed, and leaves nothing behind.
TEST(AtomicFile, FailedCopiesTellWhyInJapanese)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(u8("元.SD3"));
    writeFile(source, "data");
    const QString plainFile = dir.filePath(u8("ファイル"));
    writeFile(plainFile, "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir(u8("同名")));
    struct Case
    {
        const char *label;
        QString source;
        QString target;
        const char *reason;
    } cases[] = {
        {"missing source", dir.filePath(u8("無い.SD3")), dir.filePath(u8("先.SD3")), "ファイルが見つかりません。"},
        {"source is a folder", dir.path(), dir.filePath(u8("先.SD3")), "ファイルではなくフォルダです。"},
        {"missing folder", source, dir.filePath(u8("無いフォルダ/先.SD3")), "保存先のフォルダがありません。"},
        {"a file as the folder", source, plainFile + u8("/先.SD3"), "保存先のフォルダがありません。"},
        {"a folder as the target", source, dir.filePath(u8("同名")), "同じ名前のフォルダがあります。"},
    };
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(copyFileAtomic(c.source, c.target, &error)) << c.label;
        EXPECT_EQ(error, u8(c.reason)) << c.label;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before)
            << c.label;
    }
}

TEST(AtomicFile, CopyKeepsBytesAndRights)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath(u8("元.SD3"));
    QByteArray data(200 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i) {
        data[i] = char(i * 7);
    }
    writeFile(source, data);
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadUser;
    ASSERT_TRUE(QFile::setPermissions(source, readOnly));
    const QString target = dir.filePath(u8("先.SD3"));
    writeFile(target, "old");
    QString error;
    ASSERT_TRUE(copyFileAtomic(source, target, &error)) << error.toStdString();
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll() == data);
    EXPECT_EQ(QFile::permissions(target), QFile::permissions(source));
}

// A disk that fills while a file is saved, at any moment up to the last flush: the save fails with
// the reason in Japanese, the old file stays whole and no scratch file is left.
TEST(AtomicFile, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(u8("設定.ini"));
    const QString source = dir.filePath(u8("元.SD3"));
    writeFile(source, QByteArray(300000, 'n'));
    const QByteArray fresh(200000, 'x'); // more than the save buffers before it writes
    const struct
    {
        const char *label;
        qint64 room;
        bool atClose;
    } cases[] = {
        {"fills at the end", -1, false},
        {"full from the start", 0, false},
        {"fills half way", 100000, false},
        {"told only when the file is closed", -1, true},
    };
    for (const auto &c : cases) {
        writeFile(target, "old");
        {
            std::optional<SimulatedFullDisk> full;
            if (c.atClose) {
                full.emplace(SimulatedFullDisk::AtClose{});
            } else {
                full.emplace(c.room);
            }
            SaveFile file(target);
            ASSERT_TRUE(file.create()) << c.label;
            file.write(fresh);
            QString error;
            EXPECT_FALSE(file.commit(&error)) << c.label;
            EXPECT_EQ(error, u8("ディスクの空き容量が足りません。")) << c.label;

            EXPECT_FALSE(copyFileAtomic(source, target, &error)) << c.label;
            EXPECT_EQ(error, u8("ディスクの空き容量が足りません。")) << c.label;
        }
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("old")) << c.label;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << c.label;
    }
}

// What a writer puts down, patched afterwards where it seeks back, is the file; it keeps the rights
// of the file it replaces, and a save dropped half way leaves the old file and nothing else.
TEST(AtomicFile, SaveFileWritesSeeksAndKeepsRights)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(u8("書庫.lzh"));
    writeFile(target, "old");
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    {
        SaveFile dropped(target);
        ASSERT_TRUE(dropped.create());
        dropped.write("half");
    }
    QByteArray expected(100000, 'a');
    expected.replace(10, 4, "HEAD");
    expected.append("tail");
    {
        SaveFile file(target);
        ASSERT_TRUE(file.create());
        file.write(QByteArray(100000, 'a'));
        ASSERT_TRUE(file.seek(10));
        file.write("HEAD");
        ASSERT_TRUE(file.seek(100000));
        file.write("tail");
        EXPECT_EQ(file.size(), expected.size());
        QString error;
        ASSERT_TRUE(file.commit(&error)) << error.toStdString();
    }
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), expected);
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFileInfo(target).permissions() & everyone, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u8("書庫.lzh")});
}

// A scratch name has one short length, whatever the target's: a name as long as the file system
// takes is saved. It is known, with the logs of a database copied under it, and no other name is.
TEST(AtomicFile, ScratchNamesAreShortAndEveryNameTheFileSystemTakesIsSaved)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fullWidth80 = QString(80, QChar(0x9244)); // 鉄, three bytes each
    const struct
    {
        const char *label;
        QString name;
    } targets[] = {
        {"short", u8("見積.pdf")},
        {"80 full-width characters", fullWidth80 + u8(".pdf")},
        {"255 bytes", fullWidth80 + u8(".pdf") + QString(11, u'x')},
    };
    std::optional<qsizetype> length;
    for (const auto &t : targets) {
        const QString target = dir.filePath(t.name);
        ASSERT_LE(QFile::encodeName(t.name).size(), 255) << t.label;
        const QFileInfo scratch(scratchPathFor(target));
        EXPECT_EQ(scratch.absolutePath(), QFileInfo(target).absolutePath()) << t.label;
        EXPECT_FALSE(scratch.exists()) << t.label;
        if (!length) {
            length = scratch.fileName().size();
        }
        EXPECT_EQ(scratch.fileName().size(), *length) << t.label;
        for (const char *log : {"", "-journal", "-wal", "-shm"}) {
            EXPECT_TRUE(isScratchName(scratch.fileName() + u8(log))) << t.label << log;
        }
        for (const Writer &w : writers) {
            QFile::remove(target);
            QString error;
            EXPECT_TRUE(w.save(target, "new", &error))
                << t.label << " " << w.label << " " << error.toStdString();
            EXPECT_EQ(readFile(target), QByteArray("new")) << t.label << " " << w.label;
            EXPECT_EQ(filesIn(dir.path()), QStringList{t.name}) << t.label << " " << w.label;
        }
        QFile::remove(target);
    }
    // What an earlier release left is known too.
    EXPECT_TRUE(isScratchName(u8(".見積.pdf.0123456789ab.tmp")));
    EXPECT_TRUE(isScratchName(u8(".A.SD3.0123456789ab.tmp-wal")));
    for (const char *other : {"~見積-AB12cd.xlsx", ".見積.pdf.swp", "見積.pdf.0123456789ab.tmp",
                              ".見積.pdf.tmp", ".qmz3-0123456789ab-0123.tmp",
                              ".qmz3-0123456789ab-01234567.tmp-old", ".A.SD3.0123456789ab.tmp.kept"}) {
        EXPECT_FALSE(isScratchName(u8(other))) << other;
    }
}

// The next save of a file removes what killed saves of that same file left beside it: the scratch
// files made for it, with their logs, and those of an earlier release. Another file's scratch
// files, a save of the same file still at work, and names this program never makes stay.
TEST(AtomicFile, ASaveRemovesWhatKilledSavesOfItsFileLeft)
{
    for (const Writer &w : writers) {
        SCOPED_TRACE(w.label);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString target = dir.filePath(u8("見積.pdf"));
        const QString other = dir.filePath(u8("見積.pdf.bak"));
        writeFile(target, "old");
        const QString killed = scratchPathFor(target);
        const QString killedCopy = scratchPathFor(target);
        const QString othersScratch = scratchPathFor(other);
        const struct
        {
            QString name;
            bool removed;
        } files[] = {
            {QFileInfo(killed).fileName(), true},
            {QFileInfo(killedCopy).fileName() + u8("-wal"), true}, // a database copy's logs
            {QFileInfo(killedCopy).fileName() + u8("-shm"), true},
            {QFileInfo(killedCopy).fileName() + u8("-journal"), true},
            {u8(".見積.pdf.0123456789ab.tmp"), true},
            {u8(".見積.pdf.0123456789ab.tmp-journal"), true},
            {QFileInfo(othersScratch).fileName(), false},
            {QFileInfo(othersScratch).fileName() + u8("-wal"), false},
            {u8(".見積.pdf.bak.0123456789ab.tmp"), false},
            {u8("~見積-AB12cd.pdf"), false},
            {u8(".見積.pdf.swp"), false},
            {u8("見積.pdf.tmp"), false},
        };
        for (const auto &f : files) {
            writeFile(dir.filePath(f.name), "left");
        }
        SaveFile atWork(target);
        ASSERT_TRUE(atWork.create());
        atWork.write("at work");

        QString error;
        ASSERT_TRUE(w.save(target, "new", &error)) << error.toStdString();
        EXPECT_EQ(readFile(target), QByteArray("new"));
        for (const auto &f : files) {
            EXPECT_EQ(QFileInfo::exists(dir.filePath(f.name)), !f.removed) << f.name.toStdString();
        }
        ASSERT_TRUE(atWork.commit(&error)) << error.toStdString();
        EXPECT_EQ(readFile(target), QByteArray("at work"));
        EXPECT_EQ(removeLeftScratchFor(target), QStringList{});
    }
}

// A save through a symbolic link writes the file the link points at, through a chain of links too;
// the links stay links. A read-only file is refused, also behind a link, and stays as it was.
TEST(AtomicFile, ASaveWritesThroughALinkAndRefusesAReadOnlyFile)
{
    for (const Writer &w : writers) {
        SCOPED_TRACE(w.label);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkdir(u8("実体")));
        const QString real = dir.filePath(u8("実体/見積.csv"));
        const QString link = dir.filePath(u8("見積.csv"));
        const QString chain = dir.filePath(u8("連鎖.csv"));
        const QString dangling = dir.filePath(u8("未作成.csv"));
        const QString readOnly = dir.filePath(u8("実体/固定.csv"));
        const QString readOnlyLink = dir.filePath(u8("固定.csv"));
        writeFile(real, "old");
        writeFile(readOnly, "fixed");
        ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadUser));
        ASSERT_EQ(::symlink("実体/見積.csv", QFile::encodeName(link).constData()), 0); // relative
        ASSERT_EQ(::symlink(QFile::encodeName(link).constData(), QFile::encodeName(chain).constData()), 0);
        ASSERT_EQ(::symlink("実体/新規.csv", QFile::encodeName(dangling).constData()), 0);
        ASSERT_EQ(::symlink("実体/固定.csv", QFile::encodeName(readOnlyLink).constData()), 0);

        const struct
        {
            QString saved;
            QString written;
        } throughLinks[] = {{link, real}, {chain, real}, {dangling, dir.filePath(u8("実体/新規.csv"))}};
        for (const auto &c : throughLinks) {
            QString error;
            ASSERT_TRUE(w.save(c.saved, "new " + c.saved.toUtf8(), &error)) << error.toStdString();
            EXPECT_TRUE(QFileInfo(c.saved).isSymLink()) << c.saved.toStdString();
            EXPECT_EQ(readFile(c.written), "new " + c.saved.toUtf8()) << c.saved.toStdString();
        }
        for (const QString &target : {readOnly, readOnlyLink}) {
            QString error;
            EXPECT_FALSE(w.save(target, "new", &error)) << target.toStdString();
            EXPECT_EQ(error, u8("このファイルは読み取り専用です。")) << target.toStdString();
            EXPECT_EQ(readFile(readOnly), QByteArray("fixed")) << target.toStdString();
        }
        EXPECT_TRUE(QFileInfo(readOnlyLink).isSymLink());
        EXPECT_EQ(filesIn(dir.path()),
                  sorted({u8("固定.csv"), u8("未作成.csv"), u8("見積.csv"), u8("連鎖.csv")}));
        EXPECT_EQ(filesIn(dir.filePath(u8("実体"))),
                  sorted({u8("固定.csv"), u8("新規.csv"), u8("見積.csv")}));
    }
}
