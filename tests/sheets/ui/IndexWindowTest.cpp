#include "support/ProjectFixture.h"

#include "sheets/SheetClipboard.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetLists.h"
#include "sheets/ui/Frm_C1_INDEX.h"
#include "sheets/ui/Frm_D1_INDEX.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>

using namespace qmz3;
using namespace qmz3::project;
using namespace qmz3::sheets;
using Answer = common::Dialogs::Answer;

namespace {

class IndexWindowTest : public test::ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        for (int key = 1; key <= 3; ++key) {
            exec(QStringLiteral(
                     "INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\", \"記号\") VALUES (?1, ?1, ?2)"),
                 {key, QStringLiteral("C%1").arg(key)});
            exec(QStringLiteral("INSERT INTO \"拾い（Ｃ９）\" (\"リンクキー\", \"明細キー\", \"材種コード\") "
                                "VALUES (?1, 1, 'H ')"),
                 {key});
        }
        m_doc.header.lblKey = QStringLiteral("2");
        m_doc.header.lblDspNo = QStringLiteral("2");
        m_host.doc = &m_doc;
        m_host.show = [this](int key, UndoKind undoKind) {
            m_shown << QStringLiteral("%1/%2").arg(key).arg(int(undoKind));
        };
        clipState() = ClipState();
    }
    QString symbols()
    {
        return m_project.connection()
            .scalar(QStringLiteral(
                "SELECT group_concat(trim(\"記号\"), ',') FROM (SELECT \"記号\" FROM \"拾い（Ｃ１）\" "
                "ORDER BY \"出力順キー\")")).value()
            .toString();
    }
    static void click(QWidget &form, const char *name)
    {
        form.findChild<QPushButton *>(QString::fromLatin1(name))->click();
    }
    // The program's font while it lives, so that column widths are measured as the user sees them.
    struct ProgramFont
    {
        ProgramFont() { QApplication::setFont(QFont(QStringLiteral("Noto Sans Mono CJK JP"), 9)); }
        ~ProgramFont() { QApplication::setFont(m_testFont); }
        ProgramFont(const ProgramFont &) = delete;
        ProgramFont &operator=(const ProgramFont &) = delete;
        const QFont m_testFont = QApplication::font();
    };

    SheetLists m_lists;
    SheetDocument m_doc{project::SheetKind::TakeOff};
    IndexHost m_host;
    QStringList m_shown;
};

TEST_F(IndexWindowTest, SheetsAreCopiedInsertedDeletedAndOpened)
{
    test::ScriptedDialogs dialogs{Answer::Yes};
    Frm_C1_INDEX form(m_project, m_lists, m_host);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("拾い一覧"));
    EXPECT_EQ(form.grid()->currentRow(), 1); // the shown sheet's row

    form.selectBlock(1, 2);
    click(form, "Command2");
    EXPECT_EQ(clipState().gClipKind, QStringLiteral("H2_SubTC9"));
    form.selectBlock(4, 4);
    click(form, "Command3");
    EXPECT_EQ(symbols(), QStringLiteral("C1,C2,C3,C1,C2"));
    EXPECT_EQ(form.grid()->item(4, 4)->text(), QStringLiteral("C2"));

    form.selectBlock(1, 2);
    click(form, "Command4");
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("1行目から2行目までを削除します。よろしいですか？")});
    EXPECT_EQ(dialogs.messages().value(0).title, QStringLiteral("拾い一覧"));
    EXPECT_EQ(symbols(), QStringLiteral("C3,C1,C2"));

    // 移動 on a spare row does nothing; on a sheet it shows that sheet with a fresh undo history.
    form.selectBlock(10, 10);
    click(form, "Command1");
    EXPECT_TRUE(m_shown.isEmpty());
    form.selectBlock(2, 2);
    click(form, "Command1");
    EXPECT_EQ(m_shown, QStringList{QStringLiteral("4/1")});
    // Closing the list forgets the copied sheets.
    EXPECT_EQ(clipState().gClipKind, QString());
}

TEST_F(IndexWindowTest, CancelShowsABlankSheetWhenTheShownOneWasDeleted)
{
    test::ScriptedDialogs dialogs{Answer::Yes};
    Frm_C1_INDEX form(m_project, m_lists, m_host);
    form.selectBlock(2, 2);
    click(form, "Command4");
    form.show();
    form.close(); // the close box checks as ｷｬﾝｾﾙ does
    EXPECT_EQ(m_shown, QStringList{QStringLiteral("2/0")});
    EXPECT_EQ(symbols(), QStringLiteral("C1,C3,"));
}

TEST_F(IndexWindowTest, ReferenceListShowsItsSymbolsAndRefusesTakeOffSheets)
{
    exec(QStringLiteral("INSERT INTO \"登録リスト（Ｄ１）\" (\"キー\", \"出力順キー\", \"登録リスト記号\") "
                        "VALUES (1, 1, 'L-1')"));
    {
        Frm_C1_INDEX takeOff(m_project, m_lists, m_host);
        takeOff.selectBlock(1, 1);
        click(takeOff, "Command2");
        EXPECT_EQ(clipState().gClipKind, QStringLiteral("H2_SubTC9"));
        // Still held while the take-off list is open; the reference list must not insert them.
        Frm_D1_INDEX refs(m_project, m_lists, m_host);
        EXPECT_EQ(refs.windowTitle(), QStringLiteral("参照リスト一覧"));
        EXPECT_EQ(refs.grid()->item(0, 4)->text(), QStringLiteral("L-1"));
        EXPECT_TRUE(refs.grid()->isColumnHidden(0));
        refs.selectBlock(1, 1);
        click(refs, "Command3");
        EXPECT_EQ(m_project.connection()
                      .scalar(QStringLiteral("SELECT count(*) FROM \"登録リスト（Ｄ１）\"")).value()
                      .toInt(),
                  1);
    }
}

// At its opening size and in the program's font the take-off list shows every column to SEQ.
TEST_F(IndexWindowTest, TheTakeOffListShowsEveryColumnToSeq)
{
    const ProgramFont font;
    {
        Frm_C1_INDEX form(m_project, m_lists, m_host);
        form.show();
        QApplication::processEvents();
        QTableWidget *grid = form.grid();
        EXPECT_LE(grid->columnViewportPosition(8) + grid->columnWidth(8), grid->viewport()->width());
        EXPECT_EQ(grid->columnWidth(1), int(2.62 * 7.5)) << "節 keeps its width";
    }
}

// A painted sheet's "あり" and the caption 塗装 show whole in their column, not as "…", and the list
// still shows SEQ.
TEST_F(IndexWindowTest, ThePaintColumnIsWideEnoughForItsText)
{
    exec(QStringLiteral("UPDATE \"拾い（Ｃ１）\" SET \"塗装指示\" = '1' WHERE \"キー\" = 2"));
    const ProgramFont font;
    {
        Frm_C1_INDEX form(m_project, m_lists, m_host);
        form.show();
        QApplication::processEvents();
        QTableWidget *grid = form.grid();
        ASSERT_EQ(grid->item(1, 7)->text(), QStringLiteral("あり"));
        EXPECT_LE(grid->columnViewportPosition(8) + grid->columnWidth(8), grid->viewport()->width());
        // What the column needs for its caption and cells, as the grid measures them.
        const int width = grid->columnWidth(7);
        grid->resizeColumnToContents(7);
        EXPECT_LE(grid->columnWidth(7), width);
    }
}

} // namespace
