#include "project/ProjectState.h"
#include "support/ProjectFixture.h"

#include "sheets/SheetEditState.h"
#include "sheets/SheetLists.h"
#include "sheets/TahiroiViewer.h"
#include "sheets/ui/Frm_C1B_2.h"
#include "sheets/ui/Frm_C1_INDEX_2.h"
#include "shell/ShellState.h"
#include "support/ScriptedDialogs.h"

#include "sheets/ui/SheetGrid.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace qmz3;
using namespace qmz3::sheets;

namespace {

class ViewerWindowTest : public test::ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        exec(QStringLiteral(
            "INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\", \"記号\") VALUES (1, 1, '自C1')"));
        exec(QStringLiteral("INSERT INTO \"拾い（Ｃ９）\" (\"リンクキー\", \"明細キー\", \"材種コード\") "
                            "VALUES (1, 1, 'H ')"));
        shell::resetShellState(m_root.root());
        project::projectState().WorkFile = m_file;
        project::projectState().BukkenFile = m_root.path(QStringLiteral("QMZ3/ST/DATA/試験物件.SD3"));
        ASSERT_TRUE(Hiroi_ListSet(m_project, project::SheetKind::TakeOff, m_lists));
    }
    void TearDown() override
    {
        if (Frm_C1_INDEX_2 *list = Frm_C1_INDEX_2::loaded()) {
            list->unloadAll();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_viewer.close();
        shell::resetShellState();
        ProjectFixture::TearDown();
    }
    // Runs the action while the modal list is open.
    void whileListOpen(std::function<void(Frm_C1_INDEX_2 &)> action)
    {
        QTimer::singleShot(0, [action] {
            Frm_C1_INDEX_2 *list = Frm_C1_INDEX_2::loaded();
            ASSERT_NE(list, nullptr);
            action(*list);
            if (list->isVisible()) {
                list->hide();
            }
        });
    }
    Frm_C1B_2 *viewer() { return Frm_C1B_2::loaded(); }

    SheetLists m_lists;
    TahiroiViewer m_viewer;
};

TEST_F(ViewerWindowTest, AnotherProjectIsViewedAndItsCopyGoesWithTheViewer)
{
    const QString other = m_root.path(QStringLiteral("QMZ3/ST/DATA/他物件.SD3"));
    ASSERT_TRUE(QFile::copy(m_file, other));
    {
        db::Connection cn;
        ASSERT_TRUE(cn.open(other));
        ASSERT_TRUE(cn.exec(QStringLiteral("UPDATE \"拾い（Ｃ１）\" SET \"記号\" = '他C1'")));
    }
    test::ScriptedDialogs dialogs;
    dialogs.scriptFiles({other});
    QString listTitle, ownSymbol;
    whileListOpen([&](Frm_C1_INDEX_2 &list) {
        ownSymbol = list.grid()->item(0, 4)->text();
        list.Command3_Click();
        listTitle = list.windowTitle();
        list.selectRow(1);
        list.Command1_Click();
    });
    Frm_C1_INDEX_2::Start(m_project, m_lists, m_viewer);
    EXPECT_EQ(ownSymbol, QStringLiteral("自C1"));
    const QString copy = m_viewer.RefBukkenFile;
    EXPECT_EQ(listTitle, QStringLiteral("他拾い参照　") + copy);
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(viewer()->windowTitle(), QStringLiteral("鉄骨拾い　") + copy);
    EXPECT_EQ(viewer()->findChild<QLineEdit *>(QStringLiteral("imKigou"))->text(), QStringLiteral("他C1"));
    EXPECT_EQ(viewer()->grid()->document()->cell(1, 4), QStringLiteral("H "));
    EXPECT_EQ(viewer()->grid()->activeColumn(), 2);
    // Locked: typing changes nothing, Enter walks the stops, C copies.
    SheetGrid *grid = viewer()->grid();
    grid->setActiveCell(1, 4);
    QTest::keyClick(grid, Qt::Key_X);
    EXPECT_EQ(grid->document()->cell(1, 4), QStringLiteral("H "));
    QTest::keyClick(grid, Qt::Key_C);
    EXPECT_EQ(SheetGrid::clipboardText(), QStringLiteral("H \r\n"));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->activeColumn(), 5);
    EXPECT_EQ(dialogs.fileDialogs().value(0).request.title, QStringLiteral("ﾌｧｲﾙ名の入力"));

    // Closing the viewer unloads the list and deletes the copy.
    viewer()->cmdClose_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frm_C1_INDEX_2::loaded(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(QFileInfo::exists(m_file));
}

} // namespace

namespace {

// What a user sees of the viewer and its list at their opening size: every list column up to SEQ
// in view, the viewer centred on the screen in its own colour, End following the input mode that
// the viewer's load reset.
TEST_F(ViewerWindowTest, OpensCentredInItsColoursWithTheTakeOffListColumnsAndEndByInputMode)
{
    sheetEditState().gInputMode = InputMode::Painting;
    int lastVisibleRight = 0, viewportWidth = 0;
    whileListOpen([&](Frm_C1_INDEX_2 &list) {
        QTableWidget *grid = list.grid();
        lastVisibleRight = grid->columnViewportPosition(8) + grid->columnWidth(8);
        viewportWidth = grid->viewport()->width();
        list.selectRow(1);
        list.Command1_Click();
    });
    Frm_C1_INDEX_2::Start(m_project, m_lists, m_viewer);
    EXPECT_GT(lastVisibleRight, 0);
    EXPECT_LE(lastVisibleRight, viewportWidth) << "SEQ of the list out of view";

    ASSERT_NE(viewer(), nullptr);
    Frm_C1B_2 *v = viewer();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_NEAR(v->geometry().center().x(), screen.center().x(), 2);
    EXPECT_NEAR(v->geometry().center().y(), screen.center().y() - 20, 2);
    EXPECT_EQ(v->grab().toImage().pixelColor(2, 2), QColor(255, 192, 192));

    EXPECT_EQ(sheetEditState().gInputMode, InputMode::Standard) << "the viewer's load resets it";
    SheetGrid *grid = v->grid();
    struct Case
    {
        InputMode mode;
        int endColumn;
    } cases[] = {{InputMode::Standard, 24},
                 {InputMode::FireProofing, 30},
                 {InputMode::Painting, 35},
                 {InputMode::Results, 17}};
    for (const Case &c : cases) {
        sheetEditState().gInputMode = c.mode;
        grid->setActiveCell(1, 2);
        QTest::keyClick(grid, Qt::Key_End);
        EXPECT_EQ(grid->activeColumn(), c.endColumn) << int(c.mode);
    }
}

// Return presses the focused button of the list and of the viewer, neither of which has a default
// button: 移動 opens the viewer, and the viewer's 閉じる closes it.
TEST_F(ViewerWindowTest, ReturnPressesTheFocusedButton)
{
    const auto pressByReturn = [](QWidget *window, const QString &button) {
        auto *b = window->findChild<QPushButton *>(button);
        if (!b) {
            return false;
        }
        QApplication::setActiveWindow(window);
        b->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), b) << button.toStdString();
        QSignalSpy pressed(b, &QAbstractButton::clicked);
        QTest::keyClick(b, Qt::Key_Return);
        return pressed.count() == 1;
    };
    bool listPressed = false;
    whileListOpen([&](Frm_C1_INDEX_2 &list) {
        list.selectRow(1);
        listPressed = pressByReturn(&list, QStringLiteral("Command1"));
    });
    Frm_C1_INDEX_2::Start(m_project, m_lists, m_viewer);
    EXPECT_TRUE(listPressed);
    ASSERT_NE(viewer(), nullptr);
    EXPECT_TRUE(pressByReturn(viewer(), QStringLiteral("cmdClose")));
    EXPECT_FALSE(viewer() && viewer()->isVisible());
}

// The viewer stays on top, and its 他拾い参照 shows the list again, modal, over it: the list, which
// belongs to the sheet window, is owned by the viewer while it runs, so it opens above the viewer
// rather than under it, out of reach of the mouse.
TEST_F(ViewerWindowTest, TheListShownAgainFromTheViewerStandsAboveIt)
{
    QWidget sheetWindow;
    sheetWindow.show();
    whileListOpen([](Frm_C1_INDEX_2 &list) {
        list.selectRow(1);
        list.Command1_Click();
    });
    Frm_C1_INDEX_2::Start(m_project, m_lists, m_viewer, &sheetWindow);
    ASSERT_NE(viewer(), nullptr);
    QApplication::setActiveWindow(viewer());
    const QWindow *listOwner = nullptr;
    whileListOpen([&](Frm_C1_INDEX_2 &list) { listOwner = list.windowHandle()->transientParent(); });
    QTest::mouseClick(viewer()->findChild<QPushButton *>(QStringLiteral("cmdEdit")), Qt::LeftButton);
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(listOwner, viewer()->windowHandle());
}

} // namespace
