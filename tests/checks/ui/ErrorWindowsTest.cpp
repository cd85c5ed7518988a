#include "support/QtPrinters.h"

#include "checks/ui/Frm_ErrorList.h"
#include "checks/ui/Frm_ErrorTan.h"
#include "db/Connection.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::checks;

namespace {

class ErrorWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        const QString file = m_root.path(QStringLiteral("QMZ3/ST/TEMP/試験.SD3"));
        ASSERT_TRUE(QFile::copy(m_root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3")), file));
        ASSERT_TRUE(m_project.open(file));
    }
    void TearDown() override
    {
        delete m_list;
        Frm_ErrorList::setSheetJump({});
    }
    void sql(const char *statements)
    {
        ASSERT_TRUE(m_project.execScript(QString::fromUtf8(statements)))
            << m_project.lastError().toStdString();
    }
    Frm_ErrorList *open(const QString &gamenId)
    {
        m_list = Frm_ErrorList::Display(m_project, gamenId,
                                        m_root.path(QStringLiteral("QMZ3/MST/鉄骨エラーファイル.SD3")));
        return m_list;
    }
    template <typename T> T *child(QWidget *w, const char *name)
    {
        T *found = w->findChild<T *>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    test::TempRoot m_root;
    db::Connection m_project;
    test::ScriptedDialogs m_dialogs;
    QPointer<Frm_ErrorList> m_list;
};

} // namespace

TEST_F(ErrorWindowsTest, EmptyListOpensNoWindow)
{
    EXPECT_EQ(open(QStringLiteral("C9")), nullptr);
    ASSERT_EQ(m_dialogs.messages().size(), 1);
    EXPECT_EQ(m_dialogs.messages()[0].text, QStringLiteral("ｴﾗｰ･ﾜｰﾆﾝｸﾞはありません。"));
}

TEST_F(ErrorWindowsTest, ErrorListWalkTickAndJump)
{
    sql(R"SQL(INSERT INTO "エラーリスト" VALUES
        ('A7', '     ', 'A75070', ' '), ('A5', '    2', 'A50010', ' '), ('C9', '   12', 'C90070', ' '),
        ('C9', '   14', 'C95565', ' '), ('C1', '    3', 'C10041', ' ');)SQL");
    QStringList jumps;
    Frm_ErrorList::setSheetJump(
        [&jumps](const QString &kbn, const QString &seq) { jumps << kbn + u'/' + seq; });
    Frm_ErrorList *form = open(QStringLiteral("C9"));
    ASSERT_NE(form, nullptr);
    auto *grid = child<QTableWidget>(form, "SS");
    ASSERT_EQ(grid->rowCount(), 5);
    // Opened on the first 拾い finding, although その他 is listed before it.
    EXPECT_EQ(grid->item(grid->currentRow(), 8)->text(), QStringLiteral("C10041"));
    EXPECT_EQ(grid->item(grid->currentRow(), 2)->text(), QStringLiteral(" "));

    auto *count = child<QLabel>(form, "lblErrCnt(2)");
    EXPECT_EQ(count->text(), QStringLiteral("   3"));
    grid->item(grid->currentRow(), 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(count->text(), QStringLiteral("   2"));
    EXPECT_EQ(m_project.scalar(QStringLiteral(
                  "SELECT \"チェック\" FROM \"エラーリスト\" WHERE \"エラーＮＯ\" = 'C10041'")).value(),
              QVariant(QStringLiteral("1")));

    child<QRadioButton>(form, "optKbn(1)")->click();
    EXPECT_EQ(grid->item(grid->currentRow(), 8)->text(), QStringLiteral("A50010"));

    emit grid->cellDoubleClicked(grid->currentRow(), 3);
    EXPECT_TRUE(jumps.isEmpty());
    ASSERT_EQ(m_dialogs.messages().size(), 1);
    EXPECT_EQ(m_dialogs.messages()[0].text, QStringLiteral("直接画面を開いて確認して下さい。"));

    emit grid->cellDoubleClicked(3, 3);
    EXPECT_EQ(jumps, QStringList{QStringLiteral("C9/   12")});
    // Enter on a row jumps as its double click does.
    grid->setCurrentCell(4, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(jumps, (QStringList{QStringLiteral("C9/   12"), QStringLiteral("C9/   14")}));

    // Errors only: the warning goes, the tick stays stored.
    child<QRadioButton>(form, "optLebel(1)")->click();
    EXPECT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(count->text(), QStringLiteral("   1"));
}

TEST_F(ErrorWindowsTest, ErrorListOpensWideAndTall)
{
    for (int seq = 1; seq <= 30; ++seq) {
        ASSERT_TRUE(
            m_project.exec(QStringLiteral("INSERT INTO \"エラーリスト\" VALUES ('C9', ?, 'C90070', ' ')"),
                           {QString::number(seq).rightJustified(5, u' ')}));
    }
    Frm_ErrorList *form = open(QStringLiteral("C9"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    auto *grid = child<QTableWidget>(form, "SS");
    const QRect area = form->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(form->frameGeometry()))
        << QTest::toString(form->frameGeometry()) << QTest::toString(area);
    EXPECT_GE(form->width(), area.width() * 3 / 4);
    // Every column in view, 対処 with a good share of the width.
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(grid->columnWidth(7), grid->viewport()->width() / 4);
    // About twenty findings, or as many as the screen's height leaves room for.
    const int rowsShown = grid->viewport()->height() / grid->rowHeight(0);
    EXPECT_TRUE(rowsShown >= 20 || form->frameGeometry().bottom() >= area.bottom() - grid->rowHeight(0))
        << rowsShown;
}

// The list stays clear of the frame's status bar, shows whole rows at any height (one at the
// least) and grows and shrinks by its count panel, so the grid keeps its rows.
TEST_F(ErrorWindowsTest, ErrorListKeepsWholeRowsAndItsPanelRoomAboveTheStatusBar)
{
    for (int seq = 1; seq <= 40; ++seq) {
        ASSERT_TRUE(
            m_project.exec(QStringLiteral("INSERT INTO \"エラーリスト\" VALUES ('C9', ?, 'C90070', ' ')"),
                           {QString::number(seq).rightJustified(5, u' ')}));
    }
    QMainWindow frame;
    frame.statusBar()->showMessage(QStringLiteral("F1:ﾏｽﾀ参照"));
    frame.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    m_list = Frm_ErrorList::Display(m_project, QStringLiteral("C9"),
                                    m_root.path(QStringLiteral("QMZ3/MST/鉄骨エラーファイル.SD3")), &frame);
    Frm_ErrorList *form = m_list;
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    const int barTop = frame.statusBar()->mapToGlobal(QPoint(0, 0)).y();
    EXPECT_LT(form->frameGeometry().bottom(), barTop);

    auto *grid = child<QTableWidget>(form, "SS");
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    const auto settle = [] {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    };
    const int opened = form->height();
    for (int height : {opened, opened - 7, opened + 13, opened - 40, 40}) {
        form->resize(form->width(), height);
        settle();
        const int shown = grid->viewport()->height();
        EXPECT_EQ(shown % rowHeight, 0) << height << ": a row cut at " << shown;
        EXPECT_GE(shown, rowHeight) << height;
    }

    form->resize(form->width(), opened);
    settle();
    const int rowsBefore = grid->viewport()->height();
    auto *toggle = child<QPushButton>(form, "cmdDspChg");
    toggle->click();
    settle();
    auto *panel = child<QFrame>(form, "picInfo");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_GT(form->height(), opened);
    EXPECT_EQ(grid->viewport()->height(), rowsBefore);
    toggle->click();
    settle();
    EXPECT_EQ(form->height(), opened);
    EXPECT_EQ(grid->viewport()->height(), rowsBefore);
}

// ｴﾗｰﾘｽﾄ and 単重ｴﾗｰ open with the keyboard in their list and take the keys of a dialog: Escape
// closes them, Return and Enter press the focused button. The keys come as typed, to the focused
// control.
TEST_F(ErrorWindowsTest, TheListsOpenWithTheKeyboardAndTakeTheKeysOfADialog)
{
    sql(R"SQL(INSERT INTO "エラーリスト" VALUES ('C9', '   12', 'C90070', ' ');
              INSERT INTO "アンマッチ" VALUES (0, 0, 'H', 250, 125, 6, 9, 'Ｈ形鋼');)SQL");
    const std::pair<const char *, std::function<QWidget *()>> windows[] = {
        {"ｴﾗｰﾘｽﾄ", [this] { return open(QStringLiteral("C9")); }},
        {"単重ｴﾗｰ", [this] { return Frm_ErrorTan::Display(m_project); }},
    };
    const struct
    {
        const char *how;
        const char *focus; // the control given the focus first, none for the list
        Qt::Key key;
    } closings[] = {
        {"Escape in the list", nullptr, Qt::Key_Escape},
        {"Return on 閉じる", "閉じる", Qt::Key_Return},
        {"Enter on 閉じる", "閉じる", Qt::Key_Enter},
    };
    for (const auto &[name, display] : windows) {
        for (const auto &closing : closings) {
            SCOPED_TRACE(std::string(name) + ": " + closing.how);
            QPointer<QWidget> form = display();
            ASSERT_NE(form, nullptr);
            // Waits for the activation, which a window manager gives some time after the show.
            EXPECT_TRUE(QTest::qWaitForWindowActive(form.data()));
            EXPECT_TRUE(qobject_cast<QTableWidget *>(QApplication::focusWidget()))
                << "the focus is on "
                << qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                          : QStringLiteral("nothing"));
            if (closing.focus) {
                for (QPushButton *b : form->findChildren<QPushButton *>()) {
                    if (b->text() == QString::fromUtf8(closing.focus)) {
                        b->setFocus();
                    }
                }
            }
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), closing.key);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(form.isNull());
            delete form;
        }
    }
}

TEST_F(ErrorWindowsTest, UnitWeightWindowSwitchesLists)
{
    sql(R"SQL(INSERT INTO "アンマッチ" VALUES (0, 0, 'H', 250, 125, 6, 9, 'Ｈ形鋼'), (1, 3, 'WP', 6, 0, 0, 0, '溶接');)SQL");
    QPointer<Frm_ErrorTan> form = Frm_ErrorTan::Display(m_project);
    ASSERT_NE(form, nullptr);
    auto *grid = child<QTableWidget>(form, "vaSpread1");
    auto *joint = child<QLabel>(form, "Label_TUGITE");
    EXPECT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("250"));
    EXPECT_EQ(grid->item(0, 6)->text(), QStringLiteral(" "));
    EXPECT_TRUE(joint->isHidden());
    child<QRadioButton>(form, "Option1(1)")->click();
    EXPECT_EQ(grid->item(0, 6)->text(), QStringLiteral("3"));
    EXPECT_FALSE(joint->isHidden());
    child<QRadioButton>(form, "Option1(2)")->click();
    EXPECT_EQ(grid->rowCount(), 0);
    delete form;
}

// Each heading of 単重ｴﾗｰ stands over the column of its values, in the program's font as well.
TEST_F(ErrorWindowsTest, UnitWeightHeadingsStandOverTheirColumns)
{
    sql(R"SQL(INSERT INTO "アンマッチ" VALUES (1, 3, 'WP', 6, 0, 0, 0, '溶接');)SQL");
    const QFont testFont = QApplication::font();
    for (const QFont &font : {testFont, QFont(QStringLiteral("Noto Sans Mono CJK JP"), 9)}) {
        QApplication::setFont(font);
        QPointer<Frm_ErrorTan> form = Frm_ErrorTan::Display(m_project);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        child<QRadioButton>(form, "Option1(1)")->click();
        QApplication::processEvents();
        auto *grid = child<QTableWidget>(form, "vaSpread1");
        const std::pair<const char *, int> headings[] = {{"材種", 0}, {"Ａ", 1},       {"Ｂ", 2},  {"Ｃ", 3},
                                                         {"Ｄ", 4},   {"材種名称", 5}, {"継手", 6}};
        for (const auto &[text, column] : headings) {
            QLabel *label = nullptr;
            for (QLabel *l : form->findChildren<QLabel *>()) {
                if (l->text() == QString::fromUtf8(text)) {
                    label = l;
                }
            }
            ASSERT_NE(label, nullptr) << text;
            const int centre = label->mapTo(form, label->rect().center()).x();
            const int left =
                grid->viewport()->mapTo(form, QPoint(grid->columnViewportPosition(column), 0)).x();
            EXPECT_GE(centre, left) << text;
            EXPECT_LT(centre, left + grid->columnWidth(column)) << text;
        }
        delete form;
    }
    QApplication::setFont(testFont);
}
