#include "common/Platform.h"
#include "support/QtPrint.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

#include <gtest/gtest.h>

using namespace qmz3::common;
using qmz3::test::ScriptedDialogs;

namespace {

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

TEST(Platform, StripNullKeepsTextBeforeFirstNul)
{
    EXPECT_EQ(StripNull(QString::fromUtf16(u"81\0\0x", 5)), u8("81"));
    EXPECT_EQ(StripNull(u8("81")), u8("")) << "no NUL: the buffer was not filled";
    EXPECT_EQ(StripNull(QString(1, QChar(u'\0'))), u8(""));
}

// The warning stands for what the locale decides here: Japanese file names. A locale of another
// country under which they work (C.UTF-8 on a fresh machine) starts without it.
TEST(Platform, CheckLocaleTriesJapaneseFileNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(japaneseFileNamesWork(dir.path()));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty()) << "the trial file is removed";
    EXPECT_FALSE(japaneseFileNamesWork(dir.filePath(u8("gone"))));

    struct Case
    {
        const char *name;
        QString folder;
        FileNameProbe probe; // empty: the real trial
        bool warned;
    } cases[] = {
        {"namesWork", dir.path(), {}, false},
        {"namesFail", dir.path(), [](const QString &) { return false; }, true},
        {"noFolderToTry", dir.filePath(u8("gone")), [](const QString &) { return false; }, false},
    };
    for (const Case &c : cases) {
        ScriptedDialogs dialogs;
        CheckLocale(c.folder, c.probe);
        if (!c.warned) {
            EXPECT_TRUE(dialogs.messages().isEmpty()) << c.name;
            continue;
        }
        ASSERT_EQ(dialogs.messages().size(), 1) << c.name;
        EXPECT_EQ(dialogs.messages()[0].text,
                  u8("地域のプロパティが［日本語］以外の場合、ファイルを開くことはできません。"))
            << c.name;
        EXPECT_EQ(dialogs.messages()[0].icon, Dialogs::Icon::Critical) << c.name;
    }
}

// Whatever the system says in English, the user reads the reason in Japanese.
TEST(Platform, FileWriteReasonInJapanese)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plainFile = dir.filePath(u8("file"));
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case
    {
        QString folder;
        int errnum;
        const char *reason;
    } cases[] = {
        {dir.filePath(u8("gone")), EPERM, "保存先のフォルダがありません。"},
        {plainFile, EPERM, "保存先のフォルダがありません。"},
        {dir.path(), EPERM, "ファイルに書き込む権限がありません。"},
        {dir.path(), ENOSPC, "ディスクの空き容量が足りません。"},
        {dir.path(), EISDIR, "同じ名前のフォルダがあります。"},
        {dir.path(), 0, "ファイルを書き込めません。（エラー番号 0）"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fileWriteReason(c.folder, c.errnum), u8(c.reason))
            << c.folder.toStdString() << ' ' << c.errnum;
    }
}

TEST(Platform, FileReadReasonInJapanese)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString plainFile = dir.filePath(u8("file"));
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case
    {
        QString file;
        int errnum;
        const char *reason;
    } cases[] = {
        {dir.filePath(u8("gone")), 0, "ファイルが見つかりません。"},
        {dir.path(), 0, "ファイルではなくフォルダです。"},
        {plainFile, EIO, "ディスクの読み書きに失敗しました。"},
        {plainFile, EACCES, "ファイルを読む権限がありません。"},
        {plainFile, EMFILE, "ファイルを読めません。（エラー番号 24）"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fileReadReason(c.file, c.errnum), u8(c.reason)) << c.file.toStdString() << ' ' << c.errnum;
    }
}

TEST(Platform, CheckDiskSpaceArithmeticAndTexts)
{
    struct Case
    {
        const char *name;
        std::optional<std::int64_t> freeBytes;
        std::int64_t required;
        const char *text; // nullptr: no message
        Dialogs::Icon icon;
    } cases[] = {
        {"exactlyEnough", 102'400'000, 100, nullptr, Dialogs::Icon::None},
        {"oneByteShort", 102'399'999, 100, "/srv/qmz/ﾄﾞﾗｲﾌﾞに100MB以上のﾃﾞｨｽｸ空領域が必要です",
         Dialogs::Icon::Critical},
        {"hugeDiskNoOverflow", std::int64_t(1) << 62, 100, nullptr, Dialogs::Icon::None},
        {"probeFailed", std::nullopt, 100, "ﾃﾞｨｽｸ領域ﾁｪｯｸｴﾗｰ", Dialogs::Icon::None},
    };
    for (const Case &c : cases) {
        ScriptedDialogs dialogs;
        QString asked;
        const bool ok = CheckDiskSpace(u8("/srv/qmz"), c.required, [&](const QString &folder) {
            asked = folder;
            return c.freeBytes;
        });
        EXPECT_EQ(asked, u8("/srv/qmz")) << c.name;
        if (!c.text) {
            EXPECT_TRUE(ok) << c.name;
            EXPECT_TRUE(dialogs.messages().isEmpty()) << c.name;
            continue;
        }
        EXPECT_FALSE(ok) << c.name;
        ASSERT_EQ(dialogs.messages().size(), 1) << c.name;
        EXPECT_EQ(dialogs.messages()[0].text, u8(c.text)) << c.name;
        EXPECT_EQ(dialogs.messages()[0].icon, c.icon) << c.name;
    }
    EXPECT_EQ(freeMegabytes(102'399'999).toString(), u8("99.9999"));
}

TEST(Platform, CheckDiskSpaceOnARealFolder)
{
    ScriptedDialogs dialogs;
    EXPECT_TRUE(CheckDiskSpace(QStringLiteral("/"), 0));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}
