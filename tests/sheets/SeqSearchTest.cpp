/*
 * Tests the SEQ search on take-off sheets. SetUp builds three sheets through the same Hiroi_*
 * calls as normal editing, writes sheet 3's header SEQ directly, then shows the first sheet again
 * with an onShown hook that records the undo kind passed when a sheet is shown. The tests check
 * that SEQ_Search commits the shown sheet, moves to whichever sheet carries the number in a row or
 * header, and reports the row. They also check that no dialog is shown on success and that every
 * failed statement ends in a dialog when the outcome differs. Smaller tests cover the entry filter
 * and SEQ_GoToRow.
 */
#include "sheets/SeqSearch.h"
#include "db/Connection.h"
#include "support/ProjectFixture.h"
#include "sheets/SheetLists.h"
#include "sheets/SheetNav.h"
#include "sheets/SheetStore.h"
#include "support/ScriptedDialogs.h"

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::project;
using namespace qmz3::sheets;

namespace {

// Three take-off sheets: sheet 1 rows with SEQ 1..3, sheet 2 rows with SEQ 8..12 (12 in row 5),
// sheet 3 without rows but with header SEQ 20.
class SeqSearchTest : public test::ProjectFixture
{
protected:
    // Sheets are committed one by one, each new one numbered after the current display number. The
    // hook is set last so SetUp's own navigation records nothing.
    void SetUp() override
    {
        ProjectFixture::SetUp();
        ASSERT_TRUE(Hiroi_ListSet(m_project, project::SheetKind::TakeOff, m_lists));
        Hiroi_First(m_doc, m_project, m_lists);
        fill(QStringLiteral("C1"), 1, 3);
        Hiroi_Add(m_doc, m_project, m_lists, m_doc.header.lblDspNo.toInt());
        fill(QStringLiteral("C2"), 8, 5);
        Hiroi_Add(m_doc, m_project, m_lists, m_doc.header.lblDspNo.toInt());
        m_doc.header.imKigou = QStringLiteral("C3");
        ASSERT_TRUE(Hiroi_Commit(m_doc, m_project, m_lists, 2));
        m_sheet3 = m_doc.header.lblKey;
        // Sheet 3 has no rows, so its SEQ exists only in the header. It is written straight into
        // the table after the commit.
        exec(QStringLiteral("UPDATE \"拾い（Ｃ１）\" SET \"ＳＥＱ\" = '   20' WHERE \"キー\" = ?"),
             {m_sheet3.toInt()});
        Hiroi_First(m_doc, m_project, m_lists);
        m_doc.onShown = [this](UndoKind kind) { m_shownWithUndoKind = kind; };
    }
    // Column 4 takes the kind, 16 the count and 42 the SEQ. Row r gets firstSeq + r - 1, so sheet
    // 2 with first 8 and five rows puts 12 in row 5.
    void fill(const QString &kigou, int firstSeq, int rows)
    {
        m_doc.header.imKigou = kigou;
        for (int r = 1; r <= rows; ++r) {
            m_doc.setCell(r, 4, QStringLiteral("H "));
            m_doc.setCell(r, 16, QStringLiteral("  1"));
            m_doc.setCell(r, 42, QString::number(firstSeq + r - 1));
        }
        ASSERT_TRUE(Hiroi_Commit(m_doc, m_project, m_lists, 2));
    }

    SheetLists m_lists;
    // One document is reused for every sheet and is moved between sheets by the Hiroi_* calls.
    SheetDocument m_doc{project::SheetKind::TakeOff};
    QString m_sheet3;
    // None means no sheet has been shown since the last reset.
    UndoKind m_shownWithUndoKind = UndoKind::None;
};

TEST_F(SeqSearchTest, JumpsToTheRowOrTheSheetThatCarriesTheNumber)
{
    // Collects any dialog texts. The final check expects none after all of these searches.
    test::ScriptedDialogs dialogs;
    ASSERT_EQ(m_doc.header.imKigou.trimmed(), QStringLiteral("C1"));

    SeqSearchResult r =
        SEQ_Search(m_doc, m_project, m_lists, SheetKind::TakeOff, QStringLiteral("12"), UndoKind::TakeOff);
    EXPECT_TRUE(r.committed);
    EXPECT_TRUE(r.sheetChanged);
    EXPECT_EQ(m_doc.header.imKigou.trimmed(), QStringLiteral("C2"));
    EXPECT_EQ(r.row, 5);
    EXPECT_EQ(m_shownWithUndoKind, UndoKind::TakeOff) << "the undo history restarts with the new sheet";

    r = SEQ_Search(m_doc, m_project, m_lists, SheetKind::TakeOff, QStringLiteral("2"), UndoKind::TakeOff);
    EXPECT_EQ(m_doc.header.imKigou.trimmed(), QStringLiteral("C1"));
    EXPECT_EQ(r.row, 2);

    // Reset so that an unchanged value proves the search showed no sheet.
    m_shownWithUndoKind = UndoKind::None;
    r = SEQ_Search(m_doc, m_project, m_lists, SheetKind::TakeOff, QStringLiteral("012"), UndoKind::TakeOff);
    EXPECT_FALSE(r.sheetChanged) << "trimmed texts are compared, 012 is not 12";
    EXPECT_EQ(r.row, 0);
    EXPECT_EQ(m_shownWithUndoKind, UndoKind::None);

    // A number found only in a header moves to that sheet and reports row 1. Repeating it leaves
    // the sheet in place.
    r = SEQ_Search(m_doc, m_project, m_lists, SheetKind::TakeOff, QStringLiteral("20"), UndoKind::TakeOff);
    EXPECT_EQ(m_doc.header.lblKey, m_sheet3);
    EXPECT_EQ(r.row, 1);
    r = SEQ_Search(m_doc, m_project, m_lists, SheetKind::TakeOff, QStringLiteral("20"), UndoKind::TakeOff);
    EXPECT_FALSE(r.sheetChanged) << "already shown: only the cursor moves";
    EXPECT_EQ(r.row, 1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(SeqSearchTest, AnEmptyEntryStillCommitsAndAQuoteReachesNoStatement)
{
    test::ScriptedDialogs dialogs;
    // An unsaved symbol edit on the shown sheet must be committed even when the search text is
    // empty.
    m_doc.header.imKigou = QStringLiteral("C1X");
    SeqSearchResult r =
        SEQ_Search(m_doc, m_project, m_lists, SheetKind::TakeOff, QString(), UndoKind::TakeOff);
    EXPECT_TRUE(r.committed);
    EXPECT_EQ(m_project.connection()
                  .scalar(QStringLiteral("SELECT \"記号\" FROM \"拾い（Ｃ１）\" WHERE \"キー\" = ?"),
                          {m_doc.header.lblKey.toInt()}).value()
                  .toString()
                  .trimmed(),
              QStringLiteral("C1X"));
    // The text finds no row and changes no sheet, so it is treated as a plain value.
    r = SEQ_Search(m_doc, m_project, m_lists, SheetKind::TakeOff, QStringLiteral("1' OR '1'='1"),
                   UndoKind::TakeOff);
    EXPECT_EQ(r.row, 0);
    EXPECT_FALSE(r.sheetChanged);
}

// A read of the search that fails is told: it is never taken for a number that no row carries.
TEST_F(SeqSearchTest, AFailedReadIsToldNotTakenForNotFound)
{
    // Each case is first run clean to count its statements. Then each statement from 1 to that
    // count is failed in turn.
    const struct
    {
        const char *seq;
        const char *carrier;
    } cases[] = {{"12", "a row of sheet C2"}, {"20", "the header of sheet C3"}};
    for (const auto &c : cases) {
        const QString seq = QString::fromLatin1(c.seq);
        // Zero turns fault injection off for the counting run.
        db::faults::failStatement(0);
        const SeqSearchResult clean =
            SEQ_Search(m_doc, m_project, m_lists, SheetKind::TakeOff, seq, UndoKind::TakeOff);
        const qint64 statements = db::faults::statementsRun();
        const QString found = m_doc.header.imKigou.trimmed();
        ASSERT_GE(clean.row, 1) << c.carrier;
        for (qint64 k = 1; k <= statements; ++k) {
            // Every attempt starts from the first sheet with its own dialog recorder, so texts are
            // per attempt. Injection is switched off straight after the search so the next reset
            // runs clean.
            Hiroi_First(m_doc, m_project, m_lists);
            test::ScriptedDialogs dialogs;
            db::faults::failStatement(k);
            const SeqSearchResult r =
                SEQ_Search(m_doc, m_project, m_lists, SheetKind::TakeOff, seq, UndoKind::TakeOff);
            db::faults::failStatement(0);
            if (r.row != clean.row || m_doc.header.imKigou.trimmed() != found) {
                EXPECT_FALSE(dialogs.texts().isEmpty())
                    << c.carrier << " not found without a word, statement " << k << " of " << statements;
            }
        }
        // The first sheet is shown again so the next case starts like the first.
        Hiroi_First(m_doc, m_project, m_lists);
    }
}

TEST(SeqEntry, DigitsUpToFive)
{
    // Up to five digits are accepted. A sixth digit and any letter are refused.
    EXPECT_TRUE(seqEntryAccepts(QStringLiteral("1234"), u'5'));
    EXPECT_FALSE(seqEntryAccepts(QStringLiteral("12345"), u'6')) << "a sixth digit";
    EXPECT_FALSE(seqEntryAccepts(QString(), u'a'));
    // Key code 8 is accepted even with five digits already typed.
    EXPECT_TRUE(seqEntryAccepts(QStringLiteral("12345"), 8)) << "Backspace";
}

TEST(SeqGoToRow, ComparesTheSeqColumnUpToTheLastDataRow)
{
    SheetDocument doc;
    doc.setRowCount(30);
    doc.setCell(4, 42, QStringLiteral("7"));
    doc.setCell(6, 42, QStringLiteral("7"));
    // Rows 4 and 6 both hold 7, and the first one is returned. A missing value gives 0.
    EXPECT_EQ(SEQ_GoToRow(doc, QStringLiteral("7")), 4);
    EXPECT_EQ(SEQ_GoToRow(doc, QStringLiteral("8")), 0);
}

} // namespace
