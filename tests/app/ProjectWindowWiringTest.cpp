#include "app/ShellApp.h"
#include "common/MenuIds.h"
#include "common/Progress.h"
#include "common/ui/FormRegistry.h"
#include "db/Connection.h"
#include "masters/ui/BuzaiEditor.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "shell/CommandNotConnected.h"
#include "shell/MenuRules.h"
#include "print/PageDocument.h"
#include "print/ReportLayout.h"
#include "print/ReportState.h"
#include "print/ui/PreviewWindow.h"
#include "shell/RecentFiles.h"
#include "shell/ShellState.h"
#include "shell/ui/Frm_M.h"
#include "shell/ui/Frm_STMAIN.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/ProjectFrame.h"
#include "support/QtPrint.h"
#include "support/RecordingPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"
#include "support/WalkThroughBuilding.h"
#include "support/WindowInput.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <string>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace Qt::StringLiterals;
using Answer = common::Dialogs::Answer;
using Icon = common::Dialogs::Icon;

namespace {

// The real progress window, noting whether it was on screen when a run started a step and when
// the run unloaded it.
class WatchedProgress : public shell::Frm_M
{
public:
    void M_Start(const QString &title1, const QString &title2, std::int32_t max,
                 std::uint8_t comType) override
    {
        shell::Frm_M::M_Start(title1, title2, max, comType);
        if (title1.isEmpty()) {
            return;
        }
        ++steps;
        visibleInSteps = visibleInSteps && isVisible();
    }
    void unload() override
    {
        shell::Frm_M::unload();
        ++unloads;
    }
    int steps = 0;
    bool visibleInSteps = true;
    int unloads = 0;
};

// A project as a user types it: the small building and one column taken off with one H section.
const std::string OneColumn = std::string(test::SmallBuilding) + test::OneColumnSheet;

// The project window as the launcher opens it (openProjectWindow), on a project made from the
// shipped template with its work copy in TEMP.
class ProjectWindowWiringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        shell::resetShellState(m_root.root());
        shell::setRecentFiles(std::make_unique<shell::RecentFiles>(
            std::make_unique<QSettings>(m_root.path(QStringLiteral("recent.ini")), QSettings::IniFormat)));
        freshProject();
        common::setProgress(&progress);
    }
    void TearDown() override
    {
        closeWindow();
        common::setProgress(nullptr);
        shell::setRecentFiles({});
        shell::resetShellState();
    }
    // The project and its work copy as the template makes them.
    void freshProject()
    {
        project::ProjectState &s = project::projectState();
        s.BukkenFile = m_root.path(QStringLiteral("QMZ3/ST/DATA/テストビル.SD3"));
        s.WorkFile = m_root.path(QStringLiteral("QMZ3/ST/TEMP/テストビル.SD3"));
        const QString tpl = m_root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3"));
        for (const QString &f : {s.BukkenFile, s.WorkFile}) {
            QFile::remove(f);
            ASSERT_TRUE(QFile::copy(tpl, f));
            QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    void closeWindow()
    {
        delete test::projectFrame();
        QApplication::processEvents();
        if (project::bukken().isOpen()) {
            project::BukkenDB_Close();
        }
    }
    shell::MDIFrm_STMENU *openWindow()
    {
        EXPECT_TRUE(app::openProjectWindow(test::recordingPrinting()));
        return test::projectFrame();
    }
    // The window on the project with one column taken off, shown.
    shell::MDIFrm_STMENU *openWithOneColumn()
    {
        {
            db::Connection cn;
            EXPECT_TRUE(cn.open(project::projectState().WorkFile));
            EXPECT_TRUE(cn.execScript(QString::fromStdString(OneColumn))) << cn.lastError().toStdString();
        }
        shell::MDIFrm_STMENU *w = openWindow();
        if (w) {
            w->show();
            QApplication::processEvents();
        }
        return w;
    }
    // The take-off sheet, opened as the user opens it: 拾い, then 移動 in its index.
    static QWidget *openTakeOffSheet(shell::MDIFrm_STMENU *w)
    {
        QTimer::singleShot(0, [] {
            QWidget *index = QApplication::activeModalWidget();
            if (index && index->objectName() == u"Frm_C1_INDEX"_s) {
                test::waitTillItTakesClicks(index);
                QTest::mouseClick(index->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
            }
        });
        w->trigger(menu::mnu_C1);
        QApplication::processEvents();
        return common::loadedForm(u"Frm_C1B"_s);
    }
    static masters::ui::BuzaiEditor *memberEditor()
    {
        return common::loadedWindow<masters::ui::BuzaiEditor>(common::WindowId::Frm_部材編集);
    }
    // A report of forty pages, long enough for a write that the events can reach.
    static std::unique_ptr<print::PageDocument> fortyPages()
    {
        auto pages = std::make_unique<print::PageDocument>();
        pages->setTitle(u"計算書"_s);
        for (int n = 1; n <= 40; ++n) {
            print::PageBuilder b;
            b.text(1000, 1500, 3000, 240, print::fontId(print::ReportFont{}), print::TextAlign::Left,
                   u"頁"_s + QString::number(n));
            pages->addPage(b.take(), n);
        }
        return pages;
    }
    // The menus in the frame's bar and the toolbar's buttons, each with its state, as the user
    // finds them.
    static std::string barShown(shell::MDIFrm_STMENU *w)
    {
        QStringList shown;
        for (const QAction *a : w->menuBar()->actions()) {
            shown << a->text() + (a->isEnabled() ? u"+"_s : u"-"_s);
        }
        for (const QString &b : shell::mdiButtons()) {
            shown << b + (w->isControlEnabled(b) ? u"+"_s : u"-"_s);
        }
        return shown.join(u' ').toStdString();
    }

    test::TempRoot m_root;
    WatchedProgress progress;
};

TEST_F(ProjectWindowWiringTest, CalculationShowsItsProgressAndOffersToPrint)
{
    const struct
    {
        const char *what;
        const char *input; // SQL run on the work copy before the window opens
        QString end;
        Icon icon;
        Answer answer; // to the print question
    } cases[] = {
        {"a project without floors or members", "",
         QStringLiteral("入力エラーがあるため、計算を中止します。 印刷処理を開始しますか"), Icon::Warning,
         Answer::No},
        {"a project taken off without a fault", OneColumn.c_str(),
         QStringLiteral("計算が終了しました。 印刷処理を開始しますか"), Icon::Question, Answer::Yes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        closeWindow();
        freshProject();
        progress.steps = progress.unloads = 0;
        progress.visibleInSteps = true;
        if (*c.input) {
            db::Connection cn;
            ASSERT_TRUE(cn.open(project::projectState().WorkFile));
            ASSERT_TRUE(cn.execScript(QString::fromUtf8(c.input))) << cn.lastError().toStdString();
        }
        shell::MDIFrm_STMENU *w = openWindow();
        ASSERT_NE(w, nullptr);
        test::ScriptedDialogs dialogs{Answer::Ok, c.answer};
        w->trigger(menu::mnu_KKEISAN);
        ASSERT_EQ(dialogs.texts(), (QStringList{QStringLiteral("計算処理を開始しますか"), c.end}));
        EXPECT_EQ(dialogs.messages()[1].icon, c.icon);
        EXPECT_EQ(dialogs.messages()[1].buttons, common::Dialogs::Buttons::YesNo);
        EXPECT_GT(progress.steps, 0);
        EXPECT_TRUE(progress.visibleInSteps) << "the progress window is on screen while the run works";
        EXPECT_EQ(progress.unloads, 1);
        EXPECT_FALSE(progress.isVisible());
        // Yes opens the print settings, modeless; No ends the run.
        QWidget *settings = common::loadedForm(QStringLiteral("Frm_印刷設定"));
        EXPECT_EQ(settings != nullptr, c.answer == Answer::Yes);
        if (settings) {
            EXPECT_TRUE(settings->isVisible());
            EXPECT_FALSE(settings->isModal());
            settings->close();
            QApplication::processEvents();
        }
    }
}

TEST_F(ProjectWindowWiringTest, MemberMasterEditorHoldsTheFrameWhileOpen)
{
    shell::MDIFrm_STMENU *w = openWindow();
    ASSERT_NE(w, nullptr);
    for (const char *control : {"mnu_MST_HENSYUU", "Command8"}) {
        SCOPED_TRACE(control);
        test::ScriptedDialogs dialogs;
        const QString name = QString::fromLatin1(control);
        if (auto *action = w->findChild<QAction *>(name)) {
            action->trigger();
        } else {
            auto *button = w->findChild<QPushButton *>(name);
            ASSERT_NE(button, nullptr);
            button->setEnabled(true); // as in the windows that enable it
            button->click();
        }
        QWidget *editor = common::loadedForm(QStringLiteral("Frm_部材編集"));
        ASSERT_NE(editor, nullptr);
        EXPECT_FALSE(test::takesClick(w->statusBar()));
        editor->close();
        QApplication::processEvents();
        EXPECT_TRUE(test::takesClick(w->statusBar()));
        EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'\n'));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(common::Form_IsLoaded(QStringLiteral("Frm_部材編集")));
    }
}

// The project's joint-name dialog, opened as the user opens it (部材編集 from the project window,
// ＜材 料＞, 溶接, 名称設定), takes the keyboard and the mouse: a typed name is stored in the
// project and labels the joint option. While it is open the editor takes no input.
TEST_F(ProjectWindowWiringTest, TheProjectsJointNameDialogTakesKeysAndTheMouse)
{
    shell::MDIFrm_STMENU *w = openWindow();
    ASSERT_NE(w, nullptr);
    w->show();
    test::ScriptedDialogs dialogs;
    QTest::mouseClick(w->findChild<QPushButton *>(u"Command8"_s), Qt::LeftButton);
    masters::ui::BuzaiEditor *editor = memberEditor();
    ASSERT_NE(editor, nullptr);
    const auto clickTab = [](QTabWidget *tabs, int index) {
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QApplication::processEvents();
        ASSERT_EQ(tabs->currentIndex(), index);
    };
    clickTab(editor->tabSyuRyo(), 1);
    clickTab(editor->tabSel(1), 2);
    QTest::mouseClick(editor->findChild<QPushButton *>(u"SSCommand1"_s), Qt::LeftButton);
    QApplication::processEvents();
    QWidget *dialog = common::loadedForm(u"Frm_継手名称"_s);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isEnabled());
    QWidget *picture = editor->findChild<QWidget *>(u"Img1"_s);
    EXPECT_FALSE(test::takesClick(picture));
    auto *first = dialog->findChild<QLineEdit *>(u"ImText1(1)"_s);
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::keyClick(first, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(first, u"TJ"_s);
    EXPECT_EQ(first->text(), u"TJ"_s);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(common::loadedForm(u"Frm_継手名称"_s), nullptr);
    // The keyboard is back on 名称設定, as after the company editor's dialog.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::focusWidget() == editor->findChild<QPushButton *>(u"SSCommand1"_s); }));
    EXPECT_EQ(editor->optTsugite(1)->text(), u"1:TJ"_s);
    EXPECT_EQ(project::bukken()
                  .connection()
                  .scalar(u"SELECT \"継手名称\" FROM \"継手コード名称\" WHERE \"継手コード\" = 1"_s)
                  .value()
                  .toString(),
              u"TJ"_s);
    // The editor takes the mouse again.
    EXPECT_TRUE(test::takesClick(picture));
    editor->close();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'\n'));
}

// The error list open while 部材編集 opens and closes, however it closes: the project window takes
// the mouse again as soon as the editor has closed, with the menus and buttons it had before, and
// the list is back on top, usable. (Offscreen, every window shown becomes active: the list's
// activation, which gives its menus, comes there on its own.)
TEST_F(ProjectWindowWiringTest, ClosingTheMemberEditorGivesTheWindowAndTheErrorListBack)
{
    shell::MDIFrm_STMENU *w = openWindow();
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(project::bukken().connection().exec(
        u"INSERT INTO \"エラーリスト\" VALUES ('C9', '    2', 'C90070', ' ')"_s));
    test::ScriptedDialogs dialogs;
    w->trigger(menu::mnu_ErrList);
    QApplication::processEvents();
    QWidget *list = common::loadedForm(common::WindowId::Frm_ErrorList);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const struct
    {
        const char *how;
        std::function<void(QWidget *)> close;
    } closings[] = {
        {"閉じる",
         [](QWidget *editor) {
             QTest::mouseClick(editor->findChild<QPushButton *>(u"cmdClose"_s), Qt::LeftButton);
         }},
        {"Escape",
         [](QWidget *editor) {
             EXPECT_TRUE(QTest::qWaitFor([&] { return editor->isAncestorOf(QApplication::focusWidget()); }));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
         }},
        {"✕", [](QWidget *editor) { editor->close(); }},
    };
    // The list itself active, not only the frame it belongs to (which a window is taken for active
    // by its window), with the menus its activation gives.
    const auto listActive = [&list] { return QApplication::activeWindow() == list; };
    list->activateWindow();
    EXPECT_TRUE(QTest::qWaitFor(listActive));
    for (const auto &closing : closings) {
        SCOPED_TRACE(closing.how);
        const std::string before = barShown(w);
        QTest::mouseClick(w->findChild<QPushButton *>(u"Command8"_s), Qt::LeftButton);
        masters::ui::BuzaiEditor *editor = memberEditor();
        ASSERT_NE(editor, nullptr);
        // Under a window manager the activations come some time after the show and the close: each
        // check waits for its state.
        EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
        EXPECT_FALSE(test::takesClick(w->statusBar()));
        closing.close(editor);
        EXPECT_TRUE(QTest::qWaitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return memberEditor() == nullptr;
        }));
        ASSERT_EQ(memberEditor(), nullptr);
        list = common::loadedForm(common::WindowId::Frm_ErrorList);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(QTest::qWaitFor(listActive));
        EXPECT_TRUE(list->isVisible());
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return test::takesClick(list->findChild<QWidget *>(u"SS"_s)); }));
        EXPECT_TRUE(w->isEnabled());
        EXPECT_TRUE(QTest::qWaitFor([&] { return test::takesClick(w->statusBar()); }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return barShown(w) == before; })) << barShown(w) << "\n" << before;
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'\n'));
}

// A click behind 部材編集 (on the frame's area, toolbar or menu bar, a sheet, or the error list) makes
// that window active as the window system gives it the click; the editor takes the activation back,
// with its field, so that the keys reach it. The joint-name dialog over the editor does the same
// when the editor or the frame is clicked.
TEST_F(ProjectWindowWiringTest, AClickBehindTheMemberEditorLeavesItTheKeyboard)
{
    shell::MDIFrm_STMENU *w = openWindow();
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(project::bukken().connection().exec(
        u"INSERT INTO \"エラーリスト\" VALUES ('C9', '    2', 'C90070', ' ')"_s));
    test::ScriptedDialogs dialogs;
    w->trigger(menu::mnu_ErrList);
    QApplication::processEvents();
    QWidget *list = common::loadedForm(common::WindowId::Frm_ErrorList);
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(w->findChild<QPushButton *>(u"Command8"_s), Qt::LeftButton);
    masters::ui::BuzaiEditor *editor = memberEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    // The window system's activation of a window behind, as a click on it brings; then whether the
    // keyboard comes back to `modal`, or stayed there.
    const auto keyboardBack = [](QWidget *behind, QWidget *modal) {
        struct Activations : QObject
        {
            int count = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                count += e->type() == QEvent::WindowActivate;
                return false;
            }
        } activations;
        behind->installEventFilter(&activations);
        behind->activateWindow();
        // A window manager may refuse it: the keyboard stays where it was.
        static_cast<void>(QTest::qWaitFor([&] { return activations.count > 0; }));
        behind->removeEventFilter(&activations);
        return QTest::qWaitFor([&] {
            return QApplication::activeWindow() == modal && modal->isAncestorOf(QApplication::focusWidget());
        });
    };
    EXPECT_TRUE(keyboardBack(w, editor)) << "the frame";
    EXPECT_TRUE(keyboardBack(list, editor)) << "the error list";

    const auto clickTab = [](QTabWidget *tabs, int index) {
        QTabBar *bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        QApplication::processEvents();
    };
    clickTab(editor->tabSyuRyo(), 1);
    clickTab(editor->tabSel(1), 2);
    QTest::mouseClick(editor->findChild<QPushButton *>(u"SSCommand1"_s), Qt::LeftButton);
    QWidget *names = common::loadedForm(u"Frm_継手名称"_s);
    ASSERT_NE(names, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(names));
    EXPECT_TRUE(keyboardBack(editor, names)) << "the editor under the joint names";
    EXPECT_TRUE(keyboardBack(w, names)) << "the frame under the joint names";
    names->close();
    QApplication::processEvents();
    editor->close();
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'\n'));
}

// 部材編集 opened from the take-off sheet's own menu and closed: the sheet is the active window
// again, with the menus and buttons it had before (its own bar's ﾌｧｲﾙ, 計算, 印刷 and ｵﾌﾟｼｮﾝ
// disabled), whether or not another window is open beside it.
TEST_F(ProjectWindowWiringTest, ClosingTheMemberEditorReturnsToTheSheetItWasOpenedFrom)
{
    for (const bool withOverview : {true, false}) {
        SCOPED_TRACE(withOverview ? "sheet and 物件概要１" : "the sheet alone");
        closeWindow();
        freshProject();
        shell::MDIFrm_STMENU *w = openWithOneColumn();
        ASSERT_NE(w, nullptr);
        test::ScriptedDialogs dialogs;
        QWidget *sheet = openTakeOffSheet(w);
        ASSERT_NE(sheet, nullptr);
        if (withOverview) {
            w->trigger(menu::mnu_G1);
            QApplication::processEvents();
            ASSERT_NE(common::loadedForm(u"Frm_G1"_s), nullptr);
        }
        QMdiSubWindow *sheetWindow = nullptr;
        for (QMdiSubWindow *sub : w->mdiArea()->subWindowList()) {
            if (sub->widget() == sheet) {
                sheetWindow = sub;
            }
        }
        ASSERT_NE(sheetWindow, nullptr);
        w->mdiArea()->setActiveSubWindow(sheetWindow);
        QApplication::processEvents();
        ASSERT_EQ(w->activeChild(), common::WindowId::Frm_C1B);
        const std::string before = barShown(w);
        QAction *edit = nullptr;
        for (QAction *a : sheet->findChildren<QAction *>()) {
            if (a->text() == u"部材ﾏｽﾀｰ編集(&H)..."_s) {
                edit = a;
            }
        }
        ASSERT_NE(edit, nullptr);
        edit->trigger();
        QApplication::processEvents();
        masters::ui::BuzaiEditor *editor = memberEditor();
        ASSERT_NE(editor, nullptr);
        QTest::mouseClick(editor->findChild<QPushButton *>(u"cmdClose"_s), Qt::LeftButton);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(QApplication::activeWindow(), w);
        EXPECT_EQ(w->activeChild(), common::WindowId::Frm_C1B);
        EXPECT_EQ(barShown(w), before);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'\n'));
    }
}

// 中止 of the progress window stops a PDF write started from the modal preview, and Escape there
// means 中止: the file of that name stays as it was, byte for byte, and the preview stays open.
// The click and the key come in as the window system delivers them, from the write's own event
// processing, where a window blocked by the modal preview would not receive them.
TEST_F(ProjectWindowWiringTest, StopReachesThePdfWriteOfAModalPreview)
{
    print::setPrinterFactory({}); // no printer set up: the preview's 印刷 writes a PDF file
    const QString path = m_root.path(u"計算書.pdf"_s);
    const QByteArray earlier = QByteArrayLiteral("%PDF-1.4 the earlier output\n");
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Escape" : "中止");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(earlier);
        }
        test::ScriptedDialogs dialogs;
        dialogs.scriptFiles({path}); // the name that exists, its replacement agreed to
        print::PrintState run;
        print::PreviewZoom zoom;
        print::PreviewWindow preview(fortyPages(), print::PreviewWindow::Mode::Report, run, zoom);
        bool delivered = false;
        bool openAfterThePrint = false;
        // A look the write gives the events once its progress is on the screen (for the key, once
        // the keyboard has gone to it).
        QTimer stop;
        stop.setInterval(0);
        QObject::connect(&stop, &QTimer::timeout, [&] {
            if (!progress.isVisible() || delivered ||
                (byKey && QGuiApplication::focusWindow() != progress.windowHandle())) {
                return;
            }
            delivered = true;
            stop.stop();
            if (byKey) {
                QWindow *focus = QGuiApplication::focusWindow();
                ASSERT_NE(focus, nullptr);
                QTest::keyClick(focus, Qt::Key_Escape);
            } else {
                auto *button = progress.findChild<QPushButton *>(u"Command1"_s);
                ASSERT_NE(button, nullptr);
                QTest::mouseClick(progress.windowHandle(), Qt::LeftButton, {},
                                  button->mapTo(&progress, button->rect().center()));
            }
        });
        QTimer::singleShot(0, [&] {
            stop.start();
            preview.findChild<QAction *>(u"PrintTool"_s)->trigger();
            openAfterThePrint = preview.isVisible();
            preview.done(QDialog::Rejected);
        });
        preview.exec();
        EXPECT_TRUE(delivered);
        EXPECT_TRUE(openAfterThePrint);
        EXPECT_TRUE(dialogs.texts().contains(u"処理を中止しますか"_s)) << qPrintable(dialogs.texts().join(u'\n'));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), earlier);
        EXPECT_FALSE(progress.isVisible());
    }
}

// While the modal preview writes its pages, the progress window is modal over it: a click on the
// preview's 次頁 and its PageDown key, as the window system delivers them, do nothing there; the
// page in view stays the first until the write has ended.
TEST_F(ProjectWindowWiringTest, ThePreviewTakesNoInputWhileItsPagesAreWritten)
{
    print::setPrinterFactory({}); // no printer set up: the preview's 印刷 writes a PDF file
    test::ScriptedDialogs dialogs;
    dialogs.scriptFiles({m_root.path(u"計算書.pdf"_s)});
    print::PrintState run;
    print::PreviewZoom zoom;
    print::PreviewWindow preview(fortyPages(), print::PreviewWindow::Mode::Report, run, zoom);
    bool tried = false;
    int pageWhileWriting = -1;
    QTimer look;
    look.setInterval(0);
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!progress.isVisible() || tried) {
            return;
        }
        tried = true;
        look.stop();
        QWidget *next = nullptr;
        for (QToolBar *bar : preview.findChildren<QToolBar *>()) {
            if (QAction *a = bar->findChild<QAction *>(u"NextPageTool"_s)) {
                next = bar->widgetForAction(a);
            }
        }
        ASSERT_NE(next, nullptr);
        QTest::mouseClick(preview.windowHandle(), Qt::LeftButton, {},
                          next->mapTo(&preview, next->rect().center()));
        QTest::keyClick(preview.windowHandle(), Qt::Key_PageDown);
        QApplication::processEvents();
        pageWhileWriting = preview.view()->currentPage();
    });
    QTimer::singleShot(0, [&] {
        look.start();
        preview.findChild<QAction *>(u"PrintTool"_s)->trigger();
        preview.done(QDialog::Rejected);
    });
    preview.exec();
    EXPECT_TRUE(tried);
    EXPECT_EQ(pageWhileWriting, 0);
}

// A window that takes the project window's menus while it is open gives them back however it
// closes: Escape (a dialog's reject(), which sends no close event), its 閉じる, its ✕.
TEST_F(ProjectWindowWiringTest, EveryWindowThatTakesTheMenusGivesThemBackHoweverItCloses)
{
    shell::MDIFrm_STMENU *w = openWindow();
    ASSERT_NE(w, nullptr);
    w->show();
    QStringList controls = shell::mdiTopMenus();
    controls << shell::mdiButtons();
    const auto menusShown = [w, &controls] {
        QStringList off;
        for (const QString &c : controls) {
            if (!w->isControlEnabled(c)) {
                off << c;
            }
        }
        return w->isEnabled() ? off.join(u' ') : u"the whole window"_s + off.join(u' ');
    };
    const QString idle = menusShown();
    enum class Close { Escape, Button, CloseBox };
    const struct
    {
        menu::Id command;
        const char *form;
        const char *button;
        bool modal;
    } windows[] = {
        {menu::mnu_IINSATU, "Frm_印刷設定", "CANCEL", false},
        {menu::mnu_MST_SANSYOU, "Frm_部材参照", "Command1", false},
        {menu::mnu_MST_HENSYUU, "Frm_部材編集", "cmdClose", false},
        {menu::mnu_SUMINIKU, "Frm_隅肉", "Command1", true},
    };
    for (const auto &window : windows) {
        for (const Close how : {Close::Escape, Close::Button, Close::CloseBox}) {
            SCOPED_TRACE(std::string(window.form) + " " + std::to_string(int(how)));
            test::ScriptedDialogs dialogs;
            QString whileOpen = u"not opened"_s;
            const auto closeIt = [&] {
                QWidget *form = common::loadedForm(QString::fromUtf8(window.form));
                if (!form) {
                    return;
                }
                QApplication::setActiveWindow(form); // as the user has it in front
                QApplication::processEvents();
                whileOpen = menusShown();
                switch (how) {
                case Close::Escape:
                    QTest::keyClick(form, Qt::Key_Escape);
                    break;
                case Close::Button:
                    form->findChild<QPushButton *>(QString::fromLatin1(window.button))->click();
                    break;
                case Close::CloseBox:
                    form->close();
                    break;
                }
            };
            if (window.modal) {
                QTimer::singleShot(0, closeIt);
            }
            w->trigger(window.command);
            QApplication::processEvents();
            if (!window.modal) {
                closeIt();
            }
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_NE(whileOpen, idle);
            QWidget *left = common::loadedForm(QString::fromUtf8(window.form));
            EXPECT_TRUE(!left || !left->isVisible());
            EXPECT_EQ(menusShown(), idle);
        }
    }
    // The project closing with 印刷設定 open: it goes with the frame, which is being destroyed and
    // is told nothing.
    w->trigger(menu::mnu_IINSATU);
    QApplication::processEvents();
    ASSERT_NE(common::loadedForm(u"Frm_印刷設定"_s), nullptr);
    closeWindow();
    EXPECT_EQ(common::loadedForm(u"Frm_印刷設定"_s), nullptr);
}

// The calculation settings open from the menu: the settings window as a child of the frame, the
// fillet window modally.
TEST_F(ProjectWindowWiringTest, SettingsCommandsOpenTheirWindows)
{
    shell::MDIFrm_STMENU *w = openWindow();
    ASSERT_NE(w, nullptr);
    test::ScriptedDialogs dialogs;
    QAction *item = w->findChild<QAction *>(menu::mnu_KEISANJYOUKEN.name());
    item->trigger();
    QWidget *settings = common::loadedForm(QStringLiteral("Frm_KEISAN"));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->windowTitle(), QStringLiteral("計算条件設定"));
    // No calculation starts while the settings are open: the frame's menus are off.
    EXPECT_FALSE(w->isControlEnabled(menu::mnu_KEISAN.name()));
    settings->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(w->isControlEnabled(menu::mnu_KEISAN.name()));
    QString modal;
    QTimer::singleShot(0, [&modal] {
        if (QWidget *d = QApplication::activeModalWidget()) {
            modal = d->objectName();
            d->close();
        }
    });
    w->findChild<QAction *>(menu::mnu_SUMINIKU.name())->trigger();
    EXPECT_EQ(modal, QStringLiteral("Frm_隅肉"));
    EXPECT_FALSE(dialogs.texts().contains(shell::commandNotConnectedText()));
}

TEST_F(ProjectWindowWiringTest, PrintOpensTheSettingsWindowOnce)
{
    shell::MDIFrm_STMENU *w = openWindow();
    ASSERT_NE(w, nullptr);
    auto *item = w->findChild<QAction *>(menu::mnu_IINSATU.name());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    test::ScriptedDialogs dialogs;
    item->trigger();
    QWidget *settings = common::loadedForm(QStringLiteral("Frm_印刷設定"));
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->windowTitle(), QStringLiteral("印刷設定"));
    // The button brings the same window forward rather than a second one.
    auto *button = w->findChild<QPushButton *>(menu::Command11.name());
    ASSERT_NE(button, nullptr);
    button->setEnabled(true);
    button->click();
    EXPECT_EQ(w->findChildren<QWidget *>(QStringLiteral("Frm_印刷設定")).size(), 1);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    settings->close();
    QApplication::processEvents();
    EXPECT_EQ(common::loadedForm(QStringLiteral("Frm_印刷設定")), nullptr);
}

// 名前を付けて保存 with a name typed without the extension.
TEST_F(ProjectWindowWiringTest, SaveAsAddsTheExtension)
{
    shell::MDIFrm_STMENU *w = openWindow();
    ASSERT_NE(w, nullptr);
    const QString typed = m_root.path(QStringLiteral("QMZ3/ST/DATA/テストビル"));
    test::ScriptedDialogs dialogs;
    dialogs.scriptFiles({typed, m_root.path(QStringLiteral("QMZ3/ST/DATA/別館"))});
    w->trigger(menu::mnu_SAVE);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("同じ名前は入力できません。")});
    EXPECT_EQ(dialogs.fileDialogs().size(), 2);
    EXPECT_FALSE(QFileInfo::exists(typed));
    EXPECT_EQ(project::projectState().BukkenFile, m_root.path(QStringLiteral("QMZ3/ST/DATA/別館.SD3")));
    EXPECT_TRUE(QFileInfo::exists(project::projectState().BukkenFile));
    EXPECT_EQ(shell::recentFiles().entry(1).fullPath, project::projectState().BukkenFile);
}

TEST_F(ProjectWindowWiringTest, NewProjectSavedByTheClosingQuestionEntersTheRecentList)
{
    // A new project has no DATA file until its first save (its guided entry is left out here).
    const QString path = project::projectState().BukkenFile;
    ASSERT_TRUE(QFile::remove(path));
    shell::MDIFrm_STMENU *w = openWindow();
    ASSERT_NE(w, nullptr);
    test::ScriptedDialogs dialogs{Answer::Yes};
    w->mnu_Close_Click();
    QApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("すべて保存しますか")});
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(shell::recentFiles().entry(1).fullPath, path);
    // The launcher that comes back offers it.
    shell::Frm_STMAIN *launcher = common::loadedWindow<shell::Frm_STMAIN>();
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->entry(menu::mnu_FileRecent1)->text(), path);
    delete launcher;
    QApplication::processEvents();
}

} // namespace
