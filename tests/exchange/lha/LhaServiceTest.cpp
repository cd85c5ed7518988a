// The archiver's command lines, results and refusals.

#include "common/ByteText.h"
#include "exchange/lha/LhaArchive.h"
#include "exchange/lha/LhaService.h"

#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::exchange;

namespace {

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

TEST(LhaService, ParsesTheCommandLinesOfTheBackups)
{
    struct Case
    {
        const char16_t *line;
        bool valid;
        const char16_t *command;
        const char16_t *archive;
        QStringList paths;
    } cases[] = {
        // One file, both paths quoted, blanks inside them.
        {u"a -r \"/r/QMZ3/ST/TEMP/物件 A.lzh\" \"/r/QMZ3/ST/TEMP/物件 A.SD3\"", true, u"a",
         u"/r/QMZ3/ST/TEMP/物件 A.lzh", {QStringLiteral("/r/QMZ3/ST/TEMP/物件 A.SD3")}},
        // Several files unquoted after a quoted archive.
        {u"a -r \"/r/T/STMST.LZH\" /r/T/鉄骨部材マスター.SD3 /r/T/鉄骨構造ﾏｽﾀｰ.SD3", true, u"a", u"/r/T/STMST.LZH",
         {QStringLiteral("/r/T/鉄骨部材マスター.SD3"), QStringLiteral("/r/T/鉄骨構造ﾏｽﾀｰ.SD3")}},
        // Extraction into a folder ending in a separator; extra blanks between parts.
        {u"e  \"/r/T/ABC.lzh\"   \"/r/T/lzh/\"", true, u"e", u"/r/T/ABC.lzh", {QStringLiteral("/r/T/lzh/")}},
        {u"E \"x.lzh\" \"d/\"", true, u"e", u"x.lzh", {QStringLiteral("d/")}},
        // Refused: unknown command, no files, no archive, an open quote, nothing.
        {u"x \"a.lzh\" \"f\"", false, u"x", u"a.lzh", {QStringLiteral("f")}},
        {u"a -r \"a.lzh\"", false, u"a", u"a.lzh", {}},
        {u"a -r", false, u"a", u"", {}},
        {u"a -r \"a.lzh \"f\"", false, u"", u"", {}},
        {u"", false, u"", u"", {}},
    };
    for (const Case &c : cases) {
        const QString line = QString::fromUtf16(c.line);
        const LhaCommandLine got = parseLhaCommandLine(line);
        EXPECT_EQ(got.valid, c.valid) << line.toStdString();
        EXPECT_EQ(got.command, QString::fromUtf16(c.command)) << line.toStdString();
        EXPECT_EQ(got.archive, QString::fromUtf16(c.archive)) << line.toStdString();
        EXPECT_EQ(got.paths, c.paths) << line.toStdString();
    }
}

TEST(LhaService, PacksAndExtractsThroughTheCommandLines)
{
    test::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("物件A.SD3"));
    writeFile(source, QByteArray("project data ").repeated(5000));
    EXPECT_EQ(lhaCompressTarget(source, dir.path()), dir.filePath(QStringLiteral("物件A.lzh")));
    ASSERT_FALSE(LhaCompress(QStringLiteral("a -r"), source, dir.path()));
    const QString archive = dir.filePath(QStringLiteral("物件A.lzh"));
    EXPECT_NE(UnlhaCheckArchive(archive, 2), 0);
    const QString out = dir.filePath(QStringLiteral("lzh"));
    QDir().mkpath(out);
    ASSERT_FALSE(LHAMelted(QStringLiteral("e"), archive, CheckDir(out)));
    QFile back(QDir(out).filePath(QStringLiteral("物件A.SD3")));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("project data ").repeated(5000));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_FALSE(UnlhaGetRunning());
}

TEST(LhaService, ReportsFailuresAsTheCallersExpect)
{
    test::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    // A missing source: the run-time error box, true, no archive.
    EXPECT_TRUE(LhaCompress(QStringLiteral("a -r"), dir.filePath(QStringLiteral("NONE.SD3")), dir.path()));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("NONE.lzh"))));
    // Text given an archive's name: refused by the check, the destination stays empty.
    const QString fake = dir.filePath(QStringLiteral("FAKE.lzh"));
    writeFile(fake, "plain text\n");
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    EXPECT_TRUE(LHAMelted(QStringLiteral("e"), fake, CheckDir(out)));
    EXPECT_TRUE(QDir(out).isEmpty());
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.messages().last().title, QStringLiteral("Check Archive Error"));
    EXPECT_NE(Unlha(QStringLiteral("q \"a\" \"b\"")), 0);
}

// A member stored with a folder part, "..", or an absolute name is never written: the whole archive
// is refused before anything lands in the folder.
TEST(LhaService, ExtractionRefusesNamesThatLeaveTheFolder)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("d"));
    writeFile(data, "payload");
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    for (const QString &bad : {QStringLiteral("../x.SD3"), QStringLiteral("/tmp/abs.SD3"), QStringLiteral("sub/x.SD3"),
                               QStringLiteral("sub\\x.SD3"), QStringLiteral(".."), QStringLiteral("C:x.SD3")}) {
        const QString archive = dir.filePath(QStringLiteral("bad.lzh"));
        ASSERT_TRUE(writeLhaArchive(archive, {{QStringLiteral("GOOD.SD3"), data}, {bad, data}}));
        EXPECT_EQ(Unlha(QStringLiteral("e \"") + archive + QStringLiteral("\" \"") + out + QStringLiteral("/\"")),
                  int(LhaRefusedName))
            << bad.toStdString();
        EXPECT_TRUE(QDir(out).isEmpty()) << bad.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.SD3"))));
    }
}

// A small archive may declare far more than the disk holds (here 3 MB in a few hundred bytes): the
// declared sizes are weighed against the folder's free space before anything is written.
TEST(LhaService, ExtractionNeedsRoomForTheDeclaredSizes)
{
    test::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("A.SD3"));
    const QString second = dir.filePath(QStringLiteral("B.SD3"));
    writeFile(first, QByteArray(3000000, '\0'));
    writeFile(second, QByteArray(1000, 'b'));
    const QString archive = dir.filePath(QStringLiteral("big.lzh"));
    ASSERT_TRUE(
        writeLhaArchive(archive, {{QStringLiteral("A.SD3"), first}, {QStringLiteral("B.SD3"), second}}));
    ASSERT_LT(QFileInfo(archive).size(), 10000);
    const std::int64_t declared = 3001000;
    const struct
    {
        std::int64_t free;
        bool extracted;
    } cases[] = {{declared - 1, false}, {declared, true}};
    for (const auto &c : cases) {
        const QString out = dir.filePath(QStringLiteral("out%1").arg(c.free));
        QDir().mkpath(out);
        QString asked;
        const auto smallDisk = [&](const QString &folder) {
            asked = folder;
            return std::optional<std::int64_t>(c.free);
        };
        dialogs.clear();
        EXPECT_EQ(LHAMelted(QStringLiteral("e"), archive, CheckDir(out), smallDisk), !c.extracted) << c.free;
        EXPECT_EQ(QDir(asked), QDir(out));
        EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), c.extracted ? 2 : 0) << c.free;
        if (!c.extracted) {
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_TRUE(dialogs.messages().first().text.endsWith(
                QStringLiteral("\nディスクの空き容量が足りません。")));
        }
    }
}

} // namespace

namespace {

// The command extracts into any folder it is given: what stands there under a member's name, a
// link to a file elsewhere included, is never replaced nor written through.
TEST(LhaService, ExtractionNeverReplacesNorFollowsWhatTheFolderHolds)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("d"));
    writeFile(data, "from the archive");
    const QString archive = dir.filePath(QStringLiteral("a.lzh"));
    ASSERT_TRUE(writeLhaArchive(archive, {{QStringLiteral("FIRST.SD3"), data}, {QStringLiteral("A.SD3"), data}}));
    const QString victim = dir.filePath(QStringLiteral("victim"));
    const struct
    {
        const char *what;
        std::function<void(const QString &at)> place;
    } cases[] = {
        {"a link to a file elsewhere", [&](const QString &at) { ASSERT_TRUE(QFile::link(victim, at)); }},
        {"a link that points nowhere",
         [&](const QString &at) { ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")), at)); }},
        {"a read-only file",
         [&](const QString &at) {
             writeFile(at, "kept");
             ASSERT_TRUE(QFile::setPermissions(at, QFileDevice::ReadOwner));
         }},
        {"a file", [&](const QString &at) { writeFile(at, "kept"); }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(victim, "kept");
        const QString out = dir.filePath(QStringLiteral("out%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(out));
        const QString at = QDir(out).filePath(QStringLiteral("A.SD3"));
        c.place(at);
        const QFileInfo before(at);
        EXPECT_EQ(Unlha(QStringLiteral("e \"") + archive + QStringLiteral("\" \"") + out + QStringLiteral("/\"")),
                  int(LhaTargetExists));
        EXPECT_EQ(lhaMembersPresentIn(archive, out), QStringList{QStringLiteral("A.SD3")});
        EXPECT_EQ(QFileInfo(at).isSymLink(), before.isSymLink());
        QFile kept(victim);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("kept"));
        if (!before.isSymLink()) {
            QFile there(at);
            ASSERT_TRUE(there.open(QIODevice::ReadOnly));
            EXPECT_EQ(there.readAll(), QByteArray("kept"));
        }
        EXPECT_FALSE(QFileInfo::exists(QDir(out).filePath(QStringLiteral("FIRST.SD3")))) << "nothing is written";
    }
    // A single member is not written through a link either.
    const QString link = dir.filePath(QStringLiteral("link.SD3"));
    ASSERT_TRUE(QFile::link(victim, link));
    EXPECT_FALSE(extractLhaMember(archive, QStringLiteral("A.SD3"), link));
    QFile kept(victim);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
}

// Two members of one name would land on one file, one of them lost: the archive is refused.
TEST(LhaService, AnArchiveWithTwoMembersOfOneNameIsRefused)
{
    test::ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("1"));
    const QString second = dir.filePath(QStringLiteral("2"));
    writeFile(first, "first");
    writeFile(second, "second");
    // The writer refuses such an archive: two archives of one member each, joined at their ends.
    const QString archive = dir.filePath(QStringLiteral("a.lzh"));
    QByteArray joined;
    for (const QString &source : {first, second}) {
        const QString single = source + QStringLiteral(".lzh");
        ASSERT_TRUE(writeLhaArchive(single, {{QStringLiteral("A.SD3"), source}}));
        QFile f(single);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        joined += f.readAll().chopped(1); // the end-of-archive byte
    }
    writeFile(archive, joined + QByteArray(1, '\0'));
    const QString out = dir.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    EXPECT_EQ(Unlha(QStringLiteral("e \"") + archive + QStringLiteral("\" \"") + out + QStringLiteral("/\"")),
              int(LhaDuplicateName));
    EXPECT_TRUE(QDir(out).isEmpty());
    // The program's own extraction says so and reports the failure.
    EXPECT_TRUE(LHAMelted(QStringLiteral("e"), archive, CheckDir(out)));
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(QDir(out).isEmpty());
}

// Two files of one bare name would make an archive that no extraction takes: packing refuses them,
// says why and writes nothing, whether the names are alike as given or only once written in
// Shift-JIS; the archiver's command line refuses them too.
TEST(LhaService, PackingRefusesTwoFilesOfOneName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("x"))));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("y"))));
    const QString first = dir.filePath(QStringLiteral("x/A.SD3"));
    const QString second = dir.filePath(QStringLiteral("y/A.SD3"));
    writeFile(first, "first");
    writeFile(second, "second");
    const QString archive = dir.filePath(QStringLiteral("a.lzh"));
    const struct
    {
        const char *what;
        QString firstName;
        QString secondName;
    } cases[] = {
        {"one name", QStringLiteral("A.SD3"), QStringLiteral("A.SD3")},
        // Characters that Shift-JIS lacks: each is written as the same substitute.
        {"names that Shift-JIS writes alike", QStringLiteral("\u00e9.SD3"), QStringLiteral("\u00e8.SD3")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QString why;
        EXPECT_FALSE(writeLhaArchive(archive, {{c.firstName, first}, {c.secondName, second}}, &why));
        EXPECT_TRUE(why.contains(QStringLiteral("同じ名前のファイルが二つあるため、書庫を作りませんでした。")))
            << qPrintable(why);
        EXPECT_FALSE(QFileInfo::exists(archive));
    }
    EXPECT_EQ(Unlha(QStringLiteral("a \"%1\" \"%2\" \"%3\"").arg(archive, first, second)), int(LhaDuplicateName));
    EXPECT_FALSE(QFileInfo::exists(archive));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0) << "no scratch file is left";
}

} // namespace
