#include "common/MenuIds.h"
#include "support/ProjectFixture.h"

#include "common/ui/FormRegistry.h"
#include "db/Connection.h"
#include "project/ui/Session.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetLists.h"
#include "sheets/SheetNav.h"
#include "sheets/SheetsState.h"
#include "sheets/ui/Frm_検索一致.h"
#include "sheets/ui/Frm_部材検索置換.h"
#include "sheets/ui/SheetListCommands.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace qmz3;
using namespace qmz3::project;
using namespace qmz3::sheets;
using Answer = common::Dialogs::Answer;

namespace {

// Sheet 1 (C1) holds two H 300 rows, sheet 2 (C2) one L 65 row.
class SearchWindowTest : public test::ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        for (int key = 1; key <= 2; ++key) {
            exec(QStringLiteral(
                     "INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\", \"記号\") VALUES (?1, ?1, ?2)"),
                 {key, QStringLiteral("C%1").arg(key)});
        }
        exec(QStringLiteral(
            "INSERT INTO \"拾い（Ｃ９）\" (\"リンクキー\", \"明細キー\", \"材種コード\", \"サイズＡ\", "
            "\"サイズＢ\", \"サイズＣ\", \"サイズＤ\") VALUES (1, 1, 'H ', ' 300 ', ' 150 ', ' 65 ', '  9 "
            "'), "
            "(1, 2, 'H ', ' 300 ', ' 150 ', ' 65 ', '  9 '), (2, 1, 'L ', '  65 ', '  65 ', '  6 ', '    "
            "')"));
        reopen();
        ASSERT_TRUE(Hiroi_ListSet(m_project, project::SheetKind::TakeOff, m_lists));
        m_state.searchCriteria = SearchCriteria();
        m_doc.header.lblKey = QStringLiteral("0");
        TakeOffWindowLink &link = m_link;
        link.loaded = [this] { return m_docLoaded ? &m_doc : nullptr; };
        link.open = [this] {
            m_docLoaded = true;
            Hiroi_First(m_doc, m_project, m_lists);
            return &m_doc;
        };
        link.selectRow = [this](int row) { m_selectedRows << row; };
    }
    void TearDown() override
    {
        for (const char16_t *name : {u"Frm_検索一致", u"Frm_部材検索置換"}) {
            delete common::loadedForm(QString::fromUtf16(name));
        }
        ProjectFixture::TearDown();
    }

    // Opens the criteria, chooses the member line of the H rows and runs the search.
    Frm_検索一致 *searchH()
    {
        Frm_部材検索置換 *criteria = Frm_部材検索置換::Display(m_project, m_state, m_link);
        QComboBox *members = criteria->combo("cmdZaishu");
        members->setCurrentIndex(members->findText(QStringLiteral("H | 300 | 150 | 65 |  9 ")));
        criteria->Run_Click();
        EXPECT_FALSE(criteria->isVisible());
        return common::loadedWindow<Frm_検索一致>();
    }
    void typeReplacement(Frm_検索一致 *hits, const QString &zaisyu, int column, const QString &text)
    {
        qobject_cast<QComboBox *>(hits->entryGrid()->cellWidget(0, 0))->setEditText(zaisyu);
        hits->entryGrid()->item(0, column)->setText(text);
        hits->entryGrid()->item(1, column)->setCheckState(Qt::Checked);
    }
    QString members()
    {
        return m_project.connection()
            .scalar(QStringLiteral(
                "SELECT group_concat(m, ',') FROM (SELECT \"リンクキー\" || ':' || trim(coalesce(\"メモ\", "
                "'')) || ':' "
                "|| \"材種コード\" || \"サイズＢ\" AS m FROM \"拾い（Ｃ９）\" ORDER BY \"リンクキー\", "
                "\"明細キー\")")).value()
            .toString();
    }

    SheetsState m_state;
    SheetLists &m_lists = m_state.sheetLists;
    SheetDocument m_doc{project::SheetKind::TakeOff};
    bool m_docLoaded = false;
    TakeOffWindowLink m_link;
    QList<int> m_selectedRows;
};

TEST_F(SearchWindowTest, CheckedHitsAreReplacedOverAnOpenSheetWithoutLosingItsEdits)
{
    test::ScriptedDialogs dialogs{Answer::Yes};
    // The take-off window shows sheet 1 with an unsaved memo in its second row.
    m_link.open();
    m_doc.setCell(2, 2, QStringLiteral("未保存"));

    Frm_検索一致 *hits = searchH();
    ASSERT_NE(hits, nullptr);
    EXPECT_EQ(hits->hits().size(), 2);
    EXPECT_EQ(hits->hitGrid()->rowCount(), 2 + 100);
    hits->cmdAllCheck_Click();
    EXPECT_EQ(hits->hitGrid()->item(2, 0)->checkState(), Qt::Unchecked);
    typeReplacement(hits, QStringLiteral("BH"), 3, QStringLiteral("200")); // Ｂ only

    hits->Run_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("選択された項目を置換します.\nよろしいですか？"),
                                            QStringLiteral("置換が完了しました.\n2件を置換しました。")}));
    EXPECT_EQ(members(), QStringLiteral("1::H  200 ,1:未保存:H  200 ,2::L   65 "));
    // The window shows the replaced rows, so its next save keeps them.
    EXPECT_EQ(m_doc.cell(2, 7), QStringLiteral(" 200"));
    EXPECT_FALSE(common::Form_IsLoaded(QStringLiteral("Frm_検索一致")));
}

// The hit list read with one failure, at each statement of its load in turn, and then the replace
// the user runs next: a list short of its hits or of its member kinds is never shown without a word,
// and the replace changes the rows that were found or none.
TEST_F(SearchWindowTest, AHitListThatCouldNotBeReadIsToldAndReplacesNothingElse)
{
    struct Run
    {
        qint64 statements = 0;
        int hits = 0;
        int kinds = 0; // the member kinds the entry line offers
        bool told = false;
        QString stored; // the members after the replace
    };
    auto searchAndReplace = [&](qint64 failing) {
        Run run;
        test::ScriptedDialogs dialogs{Answer::Yes};
        Frm_部材検索置換 *criteria = Frm_部材検索置換::Display(m_project, m_state, m_link);
        QComboBox *choices = criteria->combo("cmdZaishu");
        choices->setCurrentIndex(choices->findText(QStringLiteral("H | 300 | 150 | 65 |  9 ")));
        db::faults::failStatement(failing);
        criteria->Run_Click();
        run.statements = db::faults::statementsRun();
        db::faults::failStatement(0);
        Frm_検索一致 *hits = common::loadedWindow<Frm_検索一致>();
        EXPECT_NE(hits, nullptr);
        if (hits) {
            run.hits = int(hits->hits().size());
            run.kinds = qobject_cast<QComboBox *>(hits->entryGrid()->cellWidget(0, 0))->count();
            run.told = !dialogs.texts().isEmpty();
            hits->cmdAllCheck_Click();
            typeReplacement(hits, QStringLiteral("BH"), 3, QStringLiteral("200"));
            hits->Run_Click();
        }
        run.stored = members();
        for (const char16_t *name : {u"Frm_検索一致", u"Frm_部材検索置換"}) {
            delete common::loadedForm(QString::fromUtf16(name));
        }
        return run;
    };
    exec(QStringLiteral("INSERT INTO \"物件材種マスター\" (\"分類コード\", \"材種コード\", \"材種名称\", "
                        "\"単位コード\", \"材種コンボ\") VALUES (1, 'H', 'H形鋼', '1', 1), "
                        "(1, 'L', '山形鋼', '1', 1)"));
    reopen();
    const QString stored = members();
    const Run clean = searchAndReplace(0);
    ASSERT_EQ(clean.hits, 2);
    ASSERT_GT(clean.kinds, 1);
    ASSERT_NE(clean.stored, stored);
    for (qint64 k = 1; k <= clean.statements; ++k) {
        exec(QStringLiteral("UPDATE \"拾い（Ｃ９）\" SET \"サイズＢ\" = ' 150 ' WHERE \"材種コード\" = 'H '"));
        ASSERT_EQ(members(), stored);
        const Run run = searchAndReplace(k);
        if (run.hits != clean.hits || run.kinds != clean.kinds) {
            EXPECT_TRUE(run.told) << "statement " << k << ": " << run.hits << " hits and " << run.kinds
                                  << " kinds shown without a word";
        }
        EXPECT_TRUE(run.stored == clean.stored || run.stored == stored)
            << "statement " << k << ": " << qPrintable(run.stored);
    }
}

TEST_F(SearchWindowTest, AJumpLandsOnTheRowAndRefusesLaterReplaces)
{
    test::ScriptedDialogs dialogs;
    Frm_検索一致 *hits = searchH();
    ASSERT_NE(hits, nullptr);
    hits->jump(2);
    EXPECT_EQ(m_doc.header.lblKey, QStringLiteral("1"));
    EXPECT_EQ(m_selectedRows, QList<int>{2});

    hits->cmdAllCheck_Click();
    typeReplacement(hits, QStringLiteral("BH"), 1, QStringLiteral("250"));
    hits->Run_Click();
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral(
                  "拾い画面を開いた後は置換画面を開けません.\n検索一致画面を閉じた後再度実行してください.")});
    EXPECT_EQ(members(), QStringLiteral("1::H  150 ,1::H  150 ,2::L   65 "));

    // With the take-off window open, closing the hits closes the criteria too.
    hits->cmdClose_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(common::Form_IsLoaded(QStringLiteral("Frm_部材検索置換")));
}

// The sheet on screen may hold rows inserted or deleted since its last save: the jump finds the
// hit's row in the grid as it stands, by its ＳＥＱ.
TEST_F(SearchWindowTest, AJumpFindsTheRowInTheGridWithUnsavedInsertsAndDeletes)
{
    exec(QStringLiteral(
        "UPDATE \"拾い（Ｃ９）\" SET \"ＳＥＱ\" = printf('%5d', \"リンクキー\" * 10 + \"明細キー\")"));
    struct Case
    {
        const char *name;
        std::function<void(SheetDocument &)> edit;
        int hit;
        int expectedRow;
    } cases[] = {
        {"asStored", [](SheetDocument &) {}, 2, 2},
        {"rowInsertedAbove",
         [](SheetDocument &d) {
             d.setRowCount(d.rowCount() + 1);
             for (int r = d.rowCount(); r > 1; --r) {
                 d.setRow(r, d.row(r - 1));
             }
             d.setRow(1, QStringList(42, QString()));
         },
         2, 3},
        {"firstRowDeleted",
         [](SheetDocument &d) {
             for (int r = 1; r < d.rowCount(); ++r) {
                 d.setRow(r, d.row(r + 1));
             }
             d.setRow(d.rowCount(), QStringList(42, QString()));
         },
         2, 1},
    };
    for (const Case &c : cases) {
        test::ScriptedDialogs dialogs;
        m_docLoaded = false;
        m_link.open();
        c.edit(m_doc);
        m_selectedRows.clear();
        Frm_検索一致 *hits = searchH();
        ASSERT_NE(hits, nullptr) << c.name;
        hits->jump(c.hit);
        EXPECT_EQ(m_selectedRows, QList<int>{c.expectedRow}) << c.name;
        EXPECT_EQ(m_doc.cell(c.expectedRow, SeqColumn).trimmed(), QStringLiteral("12")) << c.name;
        for (const char16_t *name : {u"Frm_検索一致", u"Frm_部材検索置換"}) {
            delete common::loadedForm(QString::fromUtf16(name));
        }
    }
}

TEST_F(SearchWindowTest, TheEntryLineTakesTheMemberAsTyped)
{
    test::ScriptedDialogs dialogs;
    Frm_検索一致 *hits = searchH();
    ASSERT_NE(hits, nullptr);
    hits->show();
    auto *kinds = qobject_cast<QComboBox *>(hits->entryGrid()->cellWidget(0, 0));
    QTest::keyClicks(kinds->lineEdit(), QStringLiteral("bh"));
    EXPECT_EQ(kinds->currentText(), QStringLiteral("BH"));
    QTest::keyClick(kinds->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(hits->entryGrid()->currentColumn(), 1);
    QTableWidget *entry = hits->entryGrid();
    auto editorAt = [entry](int column) { return entry->indexWidget(entry->model()->index(0, column)); };
    ASSERT_NE(editorAt(1), nullptr);
    QTest::keyClicks(editorAt(1), QStringLiteral("2x5."));
    ASSERT_NE(editorAt(2), nullptr);
    QTest::keyClicks(editorAt(2), QStringLiteral("5"));
    QTest::keyClick(editorAt(2), Qt::Key_Return);
    EXPECT_EQ(hits->entryGrid()->item(0, 1)->text(), QStringLiteral("25"));
    EXPECT_EQ(hits->entryGrid()->item(0, 2)->text(), QStringLiteral("5"));
    EXPECT_EQ(hits->entryGrid()->currentColumn(), 3);
}

// Typing stops at the width of the stored field: what the replace writes keeps the sheet's widths.
TEST_F(SearchWindowTest, TheEntryLineKeepsTheWidthsOfTheStoredMember)
{
    test::ScriptedDialogs dialogs{Answer::Yes};
    Frm_検索一致 *hits = searchH();
    ASSERT_NE(hits, nullptr);
    hits->show();
    QTableWidget *entry = hits->entryGrid();
    auto *kinds = qobject_cast<QComboBox *>(entry->cellWidget(0, 0));
    QTest::keyClicks(kinds->lineEdit(), QStringLiteral("bhx"));
    EXPECT_EQ(kinds->currentText(), QStringLiteral("BH"));
    const struct
    {
        int column; // 0-based entry column
        const char *typed;
        const char *kept;
    } cells[] = {{1, "12345", "1234"}, {2, "67", "6"}, {3, "98765", "9876"},
                 {5, "4321", "432"},   {6, "12", "1"}, {7, "555", "555"}};
    for (const auto &c : cells) {
        SCOPED_TRACE(c.column);
        entry->setCurrentCell(0, c.column);
        entry->editItem(entry->item(0, c.column));
        QWidget *editor = entry->indexWidget(entry->model()->index(0, c.column));
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        entry->setCurrentCell(0, 0);
        EXPECT_EQ(entry->item(0, c.column)->text(), QString::fromLatin1(c.kept));
    }
    for (int column : {0, 1, 5}) {
        entry->item(1, column)->setCheckState(Qt::Checked);
    }
    hits->cmdAllCheck_Click();
    hits->Run_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(
        m_project.connection()
            .scalar(QStringLiteral("SELECT group_concat(\"材種コード\" || '|' || \"サイズＡ\" || '|' || "
                                   "\"サイズＣ\", ',') FROM \"拾い（Ｃ９）\" WHERE \"リンクキー\" = 1")).value()
            .toString(),
        QStringLiteral("BH|12346|4321,BH|12346|4321"));
}

TEST_F(SearchWindowTest, ClosingTheHitsShowsTheCriteriaWithTheLastChoice)
{
    test::ScriptedDialogs dialogs;
    Frm_検索一致 *hits = searchH();
    ASSERT_NE(hits, nullptr);
    hits->cmdClose_Click();
    auto *criteria = common::loadedWindow<Frm_部材検索置換>();
    ASSERT_NE(criteria, nullptr);
    EXPECT_TRUE(criteria->isVisible());
    criteria->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Opened again, it preselects the member line chosen before.
    criteria = Frm_部材検索置換::Display(m_project, m_state, m_link);
    EXPECT_EQ(criteria->combo("cmdZaishu")->currentText(), QStringLiteral("H | 300 | 150 | 65 |  9 "));
    EXPECT_EQ(criteria->combo("cmbKakou")->currentIndex(), 0);
}

// 部材検索置換 and 検索一致 take the keys of a dialog, typed to the focused control: Return in a
// drop-down runs the search (実行 is the default button), Tab to a button and Return or Enter
// presses it, Escape closes the window (the hits give the criteria back).
TEST_F(SearchWindowTest, TheSearchWindowsTakeTheKeysOfADialog)
{
    test::ScriptedDialogs dialogs;
    const auto type = [](Qt::Key key) {
        QApplication::processEvents(); // the window shown last is the active one
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto tabTo = [&type](const QWidget *button) {
        QApplication::processEvents();
        for (int i = 0; i < 20 && QApplication::focusWidget() != button; ++i) {
            type(Qt::Key_Tab);
        }
        ASSERT_EQ(QApplication::focusWidget(), button);
    };
    QPointer<Frm_部材検索置換> criteria = Frm_部材検索置換::Display(m_project, m_state, m_link);
    QComboBox *members = criteria->combo("cmdZaishu");
    members->setCurrentIndex(members->findText(QStringLiteral("H | 300 | 150 | 65 |  9 ")));
    members->setFocus();
    type(Qt::Key_Return);
    QPointer<Frm_検索一致> hits = common::loadedWindow<Frm_検索一致>();
    ASSERT_NE(hits, nullptr);
    EXPECT_FALSE(criteria->isVisible());
    EXPECT_EQ(hits->hits().size(), 2);

    hits->hitGrid()->setFocus();
    type(Qt::Key_Escape);
    EXPECT_TRUE(hits.isNull());
    ASSERT_FALSE(criteria.isNull());
    EXPECT_TRUE(criteria->isVisible());

    members->setFocus();
    tabTo(criteria->findChild<QPushButton *>(QStringLiteral("Run")));
    type(Qt::Key_Return);
    hits = common::loadedWindow<Frm_検索一致>();
    ASSERT_NE(hits, nullptr);
    hits->findChild<QPushButton *>(QStringLiteral("cmdAllCheck"))->setFocus();
    tabTo(hits->findChild<QPushButton *>(QStringLiteral("cmdClose")));
    type(Qt::Key_Enter);
    EXPECT_TRUE(hits.isNull());
    ASSERT_FALSE(criteria.isNull());

    criteria->combo("cmbBui")->setFocus();
    type(Qt::Key_Escape);
    EXPECT_TRUE(criteria.isNull());
}

TEST_F(SearchWindowTest, TheCriteriaWindowIsFoundByWhatItIsNotByItsName)
{
    test::ScriptedDialogs dialogs;
    QWidget stranger;
    stranger.setObjectName(QStringLiteral("Frm_部材検索置換"));
    Frm_部材検索置換 *criteria = Frm_部材検索置換::Display(m_project, m_state, m_link);
    ASSERT_NE(criteria, nullptr);
    EXPECT_NE(static_cast<QWidget *>(criteria), &stranger);
    EXPECT_EQ(Frm_部材検索置換::Display(m_project, m_state, m_link), criteria) << "the loaded one comes again";
    // Nor is it lost under another name.
    criteria->setObjectName(QStringLiteral("renamed"));
    EXPECT_EQ(Frm_部材検索置換::Display(m_project, m_state, m_link), criteria);
    delete criteria;
}

} // namespace

namespace {

TEST_F(SearchWindowTest, TheEditingWindowsButtonOpensTheSearchWithNoCriteria)
{
    test::ScriptedDialogs dialogs;
    ASSERT_TRUE(BukkenDB_Open(m_file));
    m_state.searchCriteria.SearchZaisyu = QStringLiteral("H ");
    {
        shell::MDIFrm_STMENU mdi(project::bukken());
        installSheetListWindows(project::ui::Session(mdi, bukken()), m_state);
        EXPECT_EQ(m_state.searchCriteria.SearchZaisyu, QString());
        mdi.trigger(menu::Command13);
        auto *criteria =
            common::loadedWindow<Frm_部材検索置換>();
        ASSERT_NE(criteria, nullptr);
        EXPECT_EQ(criteria->combo("cmdZaishu")->count(), 3); // blank, H and L members
        delete criteria;
    }
    BukkenDB_Close();
}

} // namespace
