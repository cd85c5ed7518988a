#include "common/AtomicFile.h"

#include <QDir>
#include <QFile>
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
