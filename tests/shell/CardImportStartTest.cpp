// The launcher's start procedures of the card import: the data file, the new project's name, the
// new work copy and what a failed, cancelled or successful import leaves behind.

#include "common/ByteText.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "exchange/cards/CardImport.h"
#include "project/ProjectState.h"
#include "shell/CardImportStart.h"
#include "shell/ShellState.h"
#include "support/BtrieveImage.h"
#include "support/CardRecords.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::test;
using namespace Qt::StringLiterals;
using shell::CommandResult;

namespace {

// Builds one card line: an 80-byte image of spaces, with the card type in the first two bytes and
// each field's CP932 bytes written from its 1-based column, then cut to `length` bytes. For
// example, card("C9", {{13, "H "}}, 30) gives a 30-byte line, which the first test expects to be
// reported as read aside.
QByteArray card(const char *type, std::initializer_list<std::pair<int, QString>> fields, int length = 80)
{
    QByteArray bytes(80, ' ');
    bytes.replace(0, 2, type);
    for (const auto &[column, text] : fields) {
        const QByteArray b = common::toCp932(text);
        // The index is column - 1 and the length equals the bytes' size, so the field overwrites
        // in place without shifting later columns: column 16 with "C1" fills indexes 15 and 16.
        bytes.replace(column - 1, b.size(), b);
    }
    return bytes.left(length);
}

// The shipped tree with its masters, the shell's state pointing at it.
class CardImportStart : public ::testing::Test
{
protected:
    // Every test starts from a fresh shell state on the tree, with a progress sink installed.
    // Frm_OCR is replaced by a stub that records "mode|proposal|folder" for each call and answers
    // with `name`; an empty `name` makes the import stop as cancelled.
    void SetUp() override
    {
        ASSERT_TRUE(tree.isValid());
        shell::resetShellState(tree.root());
        common::setProgress(&progress);
        steps.Frm_OCR = [this](int mode, const QString &proposal, const QString &dir) {
            asked << QString::number(mode) + u'|' + proposal + u'|' + dir;
            return name;
        };
    }
    // The global progress pointer is cleared before the fixture's `progress` member is destroyed,
    // so it never points at a dead object.
    void TearDown() override
    {
        common::setProgress(nullptr);
        shell::resetShellState();
    }
    QString root() const { return tree.root(); }
    // Uses EXPECT rather than ASSERT because gtest's ASSERT cannot return from a function that
    // returns a value. The table name is quoted because the tables have full-width names.
    static qint64 rowCount(const QString &file, const QString &table)
    {
        db::Connection c;
        EXPECT_TRUE(c.open(file));
        return c.scalar(u"SELECT COUNT(*) FROM "_s + db::quoteIdentifier(table)).value().toLongLong();
    }
    // Each line gets a CRLF ending. An empty list leaves an empty file, which is enough when the
    // record manager is replaced by a stub.
    QString writeFile(const QString &fileName, const QList<QByteArray> &lines)
    {
        const QString path = root() + u'/' + fileName;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QByteArray &l : lines) {
            f.write(l + "\r\n");
        }
        return path;
    }
    // An empty list means no work copy (*.SD3) was left in the work folder.
    QStringList tempFiles() const
    {
        return QDir(root() + u"/QMZ3/ST/TEMP"_s).entryList({u"*.SD3"_s}, QDir::Files);
    }

    TempRoot tree;
    ScriptedDialogs dialogs;
    common::SilentProgress progress;
    QString name = u"旧物件.SD3"_s;
    QStringList asked;
    shell::CardImportSteps steps;
};

TEST_F(CardImportStart, AnOcrFileBecomesANewProjectAndWhatWasReadAsideIsTold)
{
    const QString path = writeFile(u"OCRDATA1.TXT"_s, {card("C1", {{16, u"C1"_s}}), card("C9", {{13, u"H "_s}}, 30)});
    dialogs.scriptFiles({path});
    EXPECT_EQ(shell::OcrImportStart(steps), CommandResult::Done);
    const project::ProjectState &s = project::projectState();
    // The name dialog is asked once: mode 0 with no proposal, in the project folder.
    EXPECT_EQ(asked, QStringList{u"0||"_s + s.BukkenDir});
    EXPECT_EQ(dialogs.fileDialogs()[0].request.title, u"OCRﾃﾞｰﾀ名の入力"_s);
    EXPECT_EQ(s.NewFileFlag, 1);
    EXPECT_EQ(s.BukkenFile, s.BukkenDir + u"/旧物件.SD3"_s);
    // The one C9 card becomes one row of its table.
    EXPECT_EQ(rowCount(s.WorkFile, u"拾い（Ｃ９）"_s), 1);
    // The DATA file is written by the first save, as for any new project.
    EXPECT_FALSE(QFileInfo::exists(s.BukkenFile));
    ASSERT_EQ(dialogs.texts().size(), 1);
    // Only the start is checked, because more text may follow the list of lines read aside.
    EXPECT_TRUE(dialogs.texts()[0].startsWith(u"次のデータは読み替えて変換しました。\nOCRDATA1.TXT の行2（C9カード）: 30桁"_s))
        << qPrintable(dialogs.texts()[0]);
}

TEST_F(CardImportStart, NothingIsCreatedWhenTheUserCancelsOrTheImportFails)
{
    const QString path = writeFile(u"OCRDATA1.TXT"_s, {card("C1", {{16, u"C1"_s}})});
    // No name in Frm_OCR: nothing is imported.
    name.clear();
    dialogs.scriptFiles({path});
    EXPECT_EQ(shell::OcrImportStart(steps), CommandResult::Cancelled);
    EXPECT_TRUE(tempFiles().isEmpty());

    // A record manager that cannot open the file: the new work copy goes, the user is told why.
    name = u"旧物件.SD3"_s;
    // The stub has no records and status 12, and that status appears at the end of the failure
    // message.
    steps.openBtrieve = [] { return std::make_unique<test::CardRecords>(QList<QByteArray>{}, 12); };
    const QString btr = writeFile(u"ABCSS.BTR"_s, {});
    // Cleared so that only the second import's messages are checked.
    dialogs.clear();
    dialogs.scriptFiles({btr});
    EXPECT_EQ(shell::BtrImportStart(steps), CommandResult::Failed);
    // `asked` still holds the call from the cancelled run, so only its last entry belongs to this
    // import. For ABCSS.BTR the proposal is ABC, with mode 1.
    EXPECT_EQ(asked.last(), u"1|ABC|"_s + project::projectState().BukkenDir);
    EXPECT_EQ(dialogs.texts(), QStringList{u"変換できませんでした。新しい物件は作成していません。\nError Opening file! 12"_s});
    EXPECT_TRUE(tempFiles().isEmpty());
    EXPECT_TRUE(project::projectState().WorkFile.isEmpty());
}

TEST_F(CardImportStart, ACancelledImportLeavesNoWorkCopyAndNoMessage)
{
    class Cancelling : public common::SilentProgress
    {
        // Sets the cancel flag at the first progress step, so the import stops partway and no
        // message is shown.
        void processEvents() override { CancelFlag = 1; }
    } cancelling;
    common::setProgress(&cancelling);
    dialogs.scriptFiles({writeFile(u"OCRDATA1.TXT"_s, {card("C1", {{16, u"C1"_s}})})});
    EXPECT_EQ(shell::OcrImportStart(steps), CommandResult::Cancelled);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_TRUE(tempFiles().isEmpty());
    // The fixture's sink is put back before `cancelling`, a local, goes out of scope.
    common::setProgress(&progress);
}

// Without a stand-in the program's own reader reads the record manager's file: a card file
// becomes the new project; a file it refuses leaves none, with the record manager's status.
TEST_F(CardImportStart, TheVer2ImportReadsTheRecordManagersFileItself)
{
    // One record that holds two card images, C1 and C9, like the cards of the OCR test.
    const QByteArray record = cardRecord(
        "000000001", {cardImage("C1", {{16, u"C1"_s}}), cardImage("C9", {{13, u"H "_s}, {40, u"  1000"_s}})});
    // Builds an image of the given version holding that one record, then lets each case alter it.
    const auto file = [&](int version, auto change) {
        BtrieveImage i;
        i.version = version;
        i.records = {{record}};
        change(i);
        return i;
    };
    const struct
    {
        const char *name;
        BtrieveImage image;
        CommandResult result;
        QString message;
    } cases[] = {
        {"cut short", file(5, [](BtrieveImage &i) { i.cut = 10; }), CommandResult::Failed,
         u"Error Opening file! 2"_s},
        {"records of another length", file(6, [](BtrieveImage &i) { i.recordLength = 1200; }),
         CommandResult::Failed, u"Error on BGETFIRST. 22"_s},
        // Last: the new project stays.
        {"a card file", file(6, [](BtrieveImage &) {}), CommandResult::Done, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case writes over the same file, so the file dialog always returns this path.
        const QString btr = root() + u"/ABCSS.BTR"_s;
        ASSERT_TRUE(c.image.write(btr));
        dialogs.clear();
        dialogs.scriptFiles({btr});
        EXPECT_EQ(shell::BtrImportStart(steps), c.result);
        const project::ProjectState &s = project::projectState();
        if (c.result == CommandResult::Done) {
            EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
            EXPECT_EQ(rowCount(s.WorkFile, u"拾い（Ｃ９）"_s), 1);
            EXPECT_EQ(s.NewFileFlag, 1);
        } else {
            EXPECT_EQ(dialogs.texts(),
                      QStringList{u"変換できませんでした。新しい物件は作成していません。\n"_s + c.message});
            // After either failure, no work copy is left in TEMP.
            EXPECT_TRUE(tempFiles().isEmpty());
        }
    }
}

} // namespace
