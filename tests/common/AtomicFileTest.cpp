#include "common/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    } cases[] = {{"fills at the end", -1}, {"full from the start", 0}, {"fills half way", 100000}};
    for (const auto &c : cases) {
        writeFile(target, "old");
        {
            SimulatedFullDisk full(c.room);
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
