#include "app/ShellApp.h"
#include "common/MenuIds.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/MdiFrame.h"
#include "common/ui/TabOrder.h"
#include "db/Connection.h"
#include "print/PrintService.h"
#include "print/ui/PreviewWindow.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "sheets/SheetColumns.h"
#include "sheets/SheetKeys.h"
#include "sheets/ui/SheetGrid.h"
#include "sheets/ui/SheetWindow.h"
#include "shell/RecentFiles.h"
#include "shell/ShellState.h"
#include "shell/ui/Frm_STMAIN.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/ProjectFrame.h"
#include "support/RecordingPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/SmallScreen.h"
#include "support/TempRoot.h"
#include "support/WalkThroughBuilding.h"
#include "support/WindowInput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace Qt::StringLiterals;

namespace {

// Where a row starts: the launcher, the project window of an existing project, or that of a new
// project the launcher has just made (its guided entry under way); or the project window whose
// reports show on the screen (elsewhere they are only recorded).
enum class From { Launcher, Project, NewProject, ProjectOnScreen };
// What the file chooser is answered with: the project, for a command on a project; or the row's
// own file (a second project, a card file).
enum class Choose { Nothing, Project, File };
// How the window is closed: by Escape, or (an editing window inside the project window, which
// Escape leaves open) by its ✕.
enum class Close { Escape, Window };

// A window on the way, and what opens the next one from it (nothing for the window looked at).
struct Hop
{
    const char *window;
    std::function<void(QWidget *)> next;
};

struct Row
{
    const char *name; // of the test case
    From from;
    const char *command; // the menu item or the toolbar button that opens the first window, if any
    std::vector<Hop> hops;
    Close close = Close::Escape;
    // Why the row cannot pass yet; the row is skipped with this reason.
    const char *failsUntil = nullptr;
    // What the window needs before it lets itself be closed (the choices a screen requires).
    std::function<void(QWidget *)> beforeClose = nullptr;
    Choose choose = Choose::Nothing;
    // A file written into the program's tree before the command, a copy of the project: a second
    // project, a card file to import, a template the command looks for. Its path in the tree.
    const char *file = nullptr;
    // What is changed in that file first (SQL).
    const char *fileChange = nullptr;
    // How the command is given where no menu item or button gives it (the card imports).
    std::function<void(QMainWindow *)> run = nullptr;
    // How the questions on the way are answered (their default where none is given).
    std::vector<common::Dialogs::Answer> answers = {};
};

void PrintTo(const Row &row, std::ostream *os)
{
    *os << row.name;
}

// The page of every tab widget around `w` is brought to the front, so that `w` is on view.
void bringForward(QWidget *w)
{
    for (QWidget *p = w; p; p = p->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs) {
            tabs->setCurrentWidget(p);
        }
    }
}

// A click on the button `name` of the window, as the user gives it.
std::function<void(QWidget *)> clickOn(const char *name)
{
    return [name](QWidget *window) {
        auto *button = window->findChild<QAbstractButton *>(QString::fromUtf8(name));
        ASSERT_NE(button, nullptr) << name;
        bringForward(button);
        QApplication::processEvents();
        // A check box or an option is clicked on its box.
        const bool boxed = qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button);
        QTest::mouseClick(button, Qt::LeftButton, {},
                          boxed ? QPoint(6, button->height() / 2) : button->rect().center());
    };
}

// Clicks on the buttons of the window, one after another.
std::function<void(QWidget *)> clickOnAll(std::vector<const char *> names)
{
    return [names](QWidget *window) {
        for (const char *name : names) {
            // A box ticked already stays ticked.
            auto *button = window->findChild<QAbstractButton *>(QString::fromUtf8(name));
            if (!button || !button->isCheckable() || !button->isChecked()) {
                clickOn(name)(window);
            }
        }
    };
}

// A click on the button `name` of the project window's toolbar, with the window in front.
std::function<void(QWidget *)> clickOnToolbar(const char *name)
{
    return [name](QWidget *) {
        auto *button = test::projectFrame()->findChild<QPushButton *>(QString::fromUtf8(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    };
}

// A click on the first cell of the grid `grid`, then the key `key` on the keyboard.
std::function<void(QWidget *)> keyInGrid(const char *grid, Qt::Key key)
{
    return [grid, key](QWidget *window) {
        auto *view = window->findChild<QAbstractItemView *>(QString::fromUtf8(grid));
        ASSERT_NE(view, nullptr) << grid;
        const QRect cell = view->visualRect(view->model()->index(0, 0));
        // The window that opened this one may still hold the focus for a moment (the sheet list
        // closes after the sheet shows): the key goes in once the click has put it in the grid.
        const auto inGrid = [window, view] {
            const QWidget *focus = window->window()->focusWidget();
            return focus && (focus == view || view->isAncestorOf(focus));
        };
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
                QApplication::processEvents();
                return inGrid();
            },
            5000))
            << "a click on the grid never gave it the focus";
        QTest::keyClick(window->window()->focusWidget(), key);
    };
}

// The item `text` of the window's own menus, chosen.
std::function<void(QWidget *)> menuItem(const char16_t *text)
{
    return [text](QWidget *window) {
        QAction *item = nullptr;
        for (QAction *a : window->findChildren<QAction *>()) {
            item = a->text() == QString::fromUtf16(text) ? a : item;
        }
        ASSERT_NE(item, nullptr) << QString::fromUtf16(text).toStdString();
        ASSERT_TRUE(item->isEnabled()) << QString::fromUtf16(text).toStdString();
        item->trigger();
    };
}

// The window's action `name` (a tool of a toolbar), triggered.
std::function<void(QWidget *)> tool(const char *name)
{
    return [name](QWidget *window) {
        auto *action = window->findChild<QAction *>(QString::fromUtf8(name));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    };
}

// The cell (`row`, `column`) of the sheet's grid made the active one, then the sheet's edit menu
// item `item` chosen.
std::function<void(QWidget *)> itemOnCell(int row, int column, int item)
{
    return [row, column, item](QWidget *sheet) {
        auto *grid = sheet->findChild<sheets::SheetGrid *>(u"SS"_s);
        ASSERT_NE(grid, nullptr);
        grid->setFocus();
        grid->setActiveCell(row, column);
        QApplication::processEvents();
        auto *action = sheet->findChild<QAction *>(u"mnu_Edit_Sub_%1"_s.arg(item));
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    };
}

// A click on the cell (`row`, `column`) of the grid `grid` (counted from 1), then the key `key`.
std::function<void(QWidget *)> keyOnCell(const char *grid, int row, int column, Qt::Key key)
{
    return [grid, row, column, key](QWidget *window) {
        auto *view = window->findChild<QAbstractItemView *>(QString::fromUtf8(grid));
        ASSERT_NE(view, nullptr) << grid;
        const QModelIndex cell = view->model()->index(row - 1, column - 1);
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        QApplication::processEvents();
        QTest::keyClick(window->window()->windowHandle(), key);
    };
}

// A click on page `page` of the tabs `name` of the window, then on the button `button`.
std::function<void(QWidget *)> clickOnPages(std::vector<std::pair<const char *, int>> pages,
                                            const char *button)
{
    return [pages, button](QWidget *window) {
        for (const auto &[name, page] : pages) {
            auto *tabs = window->findChild<QTabWidget *>(QString::fromUtf8(name));
            ASSERT_NE(tabs, nullptr) << name;
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(page).center());
            QApplication::processEvents();
            ASSERT_EQ(tabs->currentIndex(), page) << name;
        }
        clickOn(button)(window);
    };
}

// Whether `w` is the window `name`: by its name, or by its title where it has no name.
bool isWindowNamed(const QWidget *w, const QString &name)
{
    return w->objectName() == name || (w->objectName().isEmpty() && w->windowTitle() == name);
}

// The shown window `name`: a window of its own, or the form of an MDI child.
QWidget *shownWindow(const QString &name)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->isVisible() && isWindowNamed(w, name)) {
            return w;
        }
    }
    for (QWidget *w : windows) {
        for (QMdiArea *area : w->findChildren<QMdiArea *>()) {
            for (QMdiSubWindow *sub : area->subWindowList()) {
                if (sub->isVisible() && sub->widget() && sub->widget()->objectName() == name) {
                    return sub->widget();
                }
            }
        }
    }
    return nullptr;
}

QString nameOf(const QWidget *w)
{
    return w ? QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() : u"nothing"_s;
}

// The enabled state of every item of the window's menus.
QStringList menuState(QMainWindow *window)
{
    QStringList state;
    if (!window) {
        return state;
    }
    state << u"menu bar"_s + (window->menuBar()->isEnabled() ? u"+"_s : u"-"_s);
    for (QAction *top : window->menuBar()->actions()) {
        state << top->objectName() + (top->isEnabled() ? u"+"_s : u"-"_s);
        if (top->menu()) {
            for (QAction *a : top->menu()->actions()) {
                state << a->objectName() + (a->isEnabled() ? u"+"_s : u"-"_s);
            }
        }
    }
    return state;
}

// The text a field holds, where it holds one the user types into.
std::optional<QString> typedText(QWidget *field)
{
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        return edit->text();
    }
    if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->isEditable()) {
        return combo->currentText();
    }
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(field)) {
        return spin->text();
    }
    return std::nullopt;
}

// Whether the window is usable as it has opened: it and the field it opens in are enabled, a key
// typed on the keyboard reaches that field (an edit box takes it), and its controls take the mouse.
// One line per fault.
QStringList usable(QWidget *window)
{
    QStringList faults;
    if (!window->isEnabled()) {
        const QWidget *by = window;
        for (const QWidget *p = window; p; p = p->parentWidget()) {
            by = p->testAttribute(Qt::WA_ForceDisabled) ? p : by;
        }
        faults << u"disabled (by "_s + nameOf(by) + u")"_s;
    }
    QWidget *field = window->window()->focusWidget();
    // A window of texts alone (a help) has no field: it takes the keys itself.
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    if (!field && std::none_of(all.begin(), all.end(),
                               [](const QWidget *w) { return w->focusPolicy() & Qt::TabFocus; })) {
        field = window;
    }
    if (!field || (field != window && !window->isAncestorOf(field))) {
        faults << u"opens with the keyboard on "_s + nameOf(field);
        return faults;
    }
    if (!field->isEnabled() || !field->isVisible()) {
        faults << u"opens with the keyboard on a field that is disabled or hidden: "_s + nameOf(field);
    }

    // A key typed on the keyboard goes to the window that has it, and on to its field.
    QWidget *reached = nullptr;
    struct KeyWatch : QObject
    {
        QWidget **reached;
        explicit KeyWatch(QWidget **r) : reached(r) {}
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress && !*reached && o->isWidgetType()) {
                *reached = static_cast<QWidget *>(o);
            }
            return false;
        }
    } watch(&reached);
    qApp->installEventFilter(&watch);
    const std::optional<QString> before = typedText(field);
    const Qt::Key key = before == u"1"_s ? Qt::Key_2 : Qt::Key_1;
    QTest::keyClick(window->window()->windowHandle(), key);
    QApplication::processEvents();
    qApp->removeEventFilter(&watch);
    if (!reached || (reached != field && !field->isAncestorOf(reached))) {
        faults << u"a typed key reaches "_s + nameOf(reached) + u", not "_s + nameOf(field);
    } else if (before && typedText(field) == before) {
        faults << u"a typed key does not change "_s + nameOf(field);
    }
    // The typed key is taken back: the box's text, or the cell editor it opened.
    if (auto *edit = qobject_cast<QLineEdit *>(field); edit && before) {
        edit->setText(*before);
    } else if (auto *combo = qobject_cast<QComboBox *>(field); combo && before) {
        combo->setEditText(*before);
    } else if (QWidget *now = QApplication::focusWidget(); now && now != field && field->isAncestorOf(now)) {
        QTest::keyClick(now, Qt::Key_Escape);
    }

    // Each control on view takes the mouse: nothing covers it, and a button goes down under a press
    // (the press is let go beside it, so nothing is run).
    // A click on a window in the back brings it to the front first.
    QApplication::setActiveWindow(window->window());
    int controls = 0;
    int taking = 0;
    for (QWidget *c : window->findChildren<QWidget *>()) {
        const bool control = qobject_cast<QAbstractButton *>(c) || qobject_cast<QLineEdit *>(c) ||
                             qobject_cast<QComboBox *>(c) || qobject_cast<QAbstractSpinBox *>(c) ||
                             qobject_cast<QAbstractItemView *>(c);
        if (!control || !c->isVisible() || c->window() != window->window() ||
            qobject_cast<QAbstractItemView *>(c->parentWidget()) ||
            qobject_cast<QComboBox *>(c->parentWidget()) ||
            qobject_cast<QAbstractSpinBox *>(c->parentWidget())) {
            continue;
        }
        const QRect seen = c->visibleRegion().boundingRect();
        if (seen.isEmpty()) {
            continue;
        }
        ++controls;
        if (!c->isEnabled()) {
            continue;
        }
        // A check box or an option takes a click on its box and caption, at its left.
        const bool boxed = qobject_cast<QCheckBox *>(c) || qobject_cast<QRadioButton *>(c);
        const QPoint at =
            boxed ? QPoint(seen.left() + std::min(6, seen.width() / 2), seen.center().y()) : seen.center();
        QWidget *hit = window->window()->childAt(c->mapTo(window->window(), at));
        if (hit != c && !c->isAncestorOf(hit)) {
            faults << nameOf(c) + u" is covered by "_s + nameOf(hit);
            continue;
        }
        if (auto *button = qobject_cast<QAbstractButton *>(c)) {
            QTest::mousePress(button, Qt::LeftButton, {}, at);
            const bool down = button->isDown();
            QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-10, -10));
            if (!down) {
                faults << nameOf(c) + u" does not go down under the mouse"_s;
                continue;
            }
        } else if (auto *edit = qobject_cast<QLineEdit *>(c); edit && !edit->isReadOnly()) {
            // A box takes the keyboard where it is clicked.
            QTest::mouseClick(edit, Qt::LeftButton, {}, at);
            if (!edit->hasFocus()) {
                faults << nameOf(c) + u" does not take the keyboard when clicked"_s;
                continue;
            }
        }
        ++taking;
    }
    if (controls > 0 && taking == 0) {
        faults << u"no control takes the mouse"_s;
    }
    return faults;
}

// Each window is opened through its real command, in its variant, and used as a person would: see
// usable(); then Escape closes it (an editing window of the project window closes by its ✕) and
// the menus of the window it was opened from are as they were.
class WindowsInUse : public ::testing::TestWithParam<Row>
{
protected:
    // One project for every row: a small building with one column taken off, written once.
    static void SetUpTestSuite()
    {
        s_project = new QByteArray;
        test::TempRoot tree;
        ASSERT_TRUE(tree.isValid());
        const QString file = tree.path(u"made.SD3"_s);
        ASSERT_TRUE(QFile::copy(tree.path(u"QMZ3/MST/鉄骨空ＤＢ.SD3"_s), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        {
            db::Connection cn;
            ASSERT_TRUE(cn.open(file));
            const std::string input = std::string(test::SmallBuilding) + test::OneColumnSheet;
            ASSERT_TRUE(cn.execScript(QString::fromUtf8(input.c_str()))) << cn.lastError().toStdString();
            // The anchor tables a new project takes from the calculation master (the anchor
            // dialog closes only on a table of diameters).
            ASSERT_TRUE(cn.exec(u"ATTACH DATABASE '"_s + tree.path(u"QMZ3/MST/鉄骨計算マスター.SD3"_s) +
                                u"' AS m"_s));
            for (const char16_t *table : {u"自動単重ＡＢ", u"自動単重ＡＬ", u"自動単重ＡＲ"}) {
                const QString t = QString::fromUtf16(table);
                ASSERT_TRUE(cn.exec(u"INSERT INTO \""_s + t + u"\" SELECT * FROM m.\""_s + t + u"\""_s))
                    << cn.lastError().toStdString();
            }
            ASSERT_TRUE(cn.exec(u"DETACH DATABASE m"_s));
            // A finding of an earlier check, for the error list to show.
            ASSERT_TRUE(cn.exec(u"INSERT INTO \"エラーリスト\" (\"区分\", \"ＳＥＱ\", \"エラーＮＯ\") "
                                "VALUES ('C9', '    4', 'C90020')"_s));
        }
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        *s_project = f.readAll();
    }
    static void TearDownTestSuite()
    {
        delete s_project;
        s_project = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(test::onSmallScreen);
        ASSERT_TRUE(m_root.isValid());
        qApp->installEventFilter(&m_tabOrder);
        shell::resetShellState(m_root.root());
        shell::setRecentFiles(std::make_unique<shell::RecentFiles>(
            std::make_unique<QSettings>(m_root.path(u"recent.ini"_s), QSettings::IniFormat)));
        project::ProjectState &s = project::projectState();
        s.BukkenFile = m_root.path(u"QMZ3/ST/DATA/テストビル.SD3"_s);
        s.WorkFile = m_root.path(u"QMZ3/ST/TEMP/テストビル.SD3"_s);
        for (const QString &path : {s.BukkenFile, s.WorkFile}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(*s_project), s_project->size());
        }
        common::setProgress(&m_progress);
    }
    void TearDown() override
    {
        delete test::projectFrame();
        delete common::loadedWindow<shell::Frm_STMAIN>();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (project::bukken().isOpen()) {
            project::BukkenDB_Close();
        }
        common::setProgress(nullptr);
        shell::setRecentFiles({});
        shell::resetShellState();
    }

    // The window the row starts from, shown and active.
    QMainWindow *start(From from)
    {
        QMainWindow *w = nullptr;
        if (from == From::ProjectOnScreen) {
            static print::QtReportPresenter presenter;
            static print::PrintService service(presenter);
            static const bool reports = (app::addReports(service), true);
            EXPECT_TRUE(reports && app::openProjectWindow(service));
            w = test::projectFrame();
        } else if (from == From::Project) {
            EXPECT_TRUE(app::openProjectWindow(test::recordingPrinting()));
            w = test::projectFrame();
        } else if (from == From::NewProject) {
            app::showLauncher(test::recordingPrinting());
            auto *launcher = common::loadedWindow<shell::Frm_STMAIN>();
            EXPECT_NE(launcher, nullptr);
            if (launcher) {
                m_dialogs.scriptFiles({m_root.path(u"QMZ3/ST/DATA/新築.SD3"_s)});
                launcher->findChild<QAction *>(u"mnu_NEW"_s)->trigger();
                QApplication::processEvents();
            }
            w = test::projectFrame();
        } else {
            app::showLauncher(test::recordingPrinting());
            w = common::loadedWindow<shell::Frm_STMAIN>();
        }
        if (w) {
            w->show();
            w->activateWindow();
            QApplication::setActiveWindow(w);
            QApplication::processEvents();
        }
        return w;
    }

    // Waits, inside whatever event loop runs (a dialog's exec() as well), for hop `i` of the row to
    // show; then opens the next hop from it, or looks at it and closes it. `done` runs once the
    // window is closed again (or never came), with the window.
    void follow(const Row &row, size_t i, std::function<void(QPointer<QWidget>)> done)
    {
        auto *timer = new QTimer;
        auto *clock = new QElapsedTimer;
        clock->start();
        timer->setInterval(20);
        const QString name = QString::fromUtf8(row.hops[i].window);
        QObject::connect(timer, &QTimer::timeout, [this, &row, i, done, timer, clock, name] {
            QWidget *found = shownWindow(name);
            // A window shown before the dialog that opened it has closed (a sheet shown under its
            // list, which closes after) is looked at once that dialog has closed and its run
            // returned.
            const bool ready = found && !blockedByModal(found) && closingDialogs().isEmpty();
            if (!ready && clock->elapsed() < 5000) {
                return;
            }
            timer->stop();
            timer->deleteLater();
            delete clock;
            if (!found) {
                QStringList shown;
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    if (w->isVisible()) {
                        shown << w->objectName();
                        for (QMdiArea *area : w->findChildren<QMdiArea *>()) {
                            for (QMdiSubWindow *sub : area->subWindowList()) {
                                shown << (sub->widget() ? sub->widget()->objectName() : QString());
                            }
                        }
                    }
                }
                m_faults << name + u" did not open; on the screen: "_s + shown.join(u", "_s) + u"; told: "_s +
                                m_dialogs.texts().join(u" / "_s);
                if (QWidget *modal = QApplication::activeModalWidget()) {
                    m_faults << u"instead "_s + nameOf(modal) + u" is open"_s;
                    modal->close();
                }
                done(nullptr);
                return;
            }
            QPointer<QWidget> window = found;
            QApplication::processEvents();
            // Looked at before it is used, as a person does: a click at once is not taken.
            test::waitTillItTakesClicks(window);
            if (i + 1 < row.hops.size()) {
                follow(row, i + 1, [this, window, done](QPointer<QWidget> opened) {
                    // Once the window it opened has closed.
                    shutWhenAlone(window, opened, Close::Escape, false, [window, done] { done(window); });
                });
                row.hops[i].next(window);
                return;
            }
            for (const QString &fault : usable(window)) {
                m_faults << name + u": "_s + fault;
            }
            if (row.beforeClose && window) {
                row.beforeClose(window);
            }
            shutWhenAlone(window, nullptr, row.close, true, [window, done] { done(window); });
        });
        timer->start();
    }

    // Whether `w` is still open: shown, or a dialog whose modal run has not returned yet. A dialog
    // is hidden as it closes, but its exec() returns, and its frame lets it go, only when the
    // event loop it runs has been left; exec() marks the dialog modal for that long.
    static bool stillOpen(const QWidget *w)
    {
        return w &&
               (w->isVisible() || (qobject_cast<const QDialog *>(w) && w->testAttribute(Qt::WA_ShowModal)));
    }

    // Whether a modal window blocks `w`: one that is neither `w`'s own window nor one it belongs to.
    static bool blockedByModal(const QWidget *w)
    {
        const QWidget *modal = QApplication::activeModalWidget();
        for (const QWidget *p = w->window(); modal && p; p = p->parentWidget()) {
            if (p == modal) {
                return false;
            }
        }
        return modal != nullptr;
    }

    // The dialogs that are closing: hidden, but their modal run has not returned yet.
    static QStringList closingDialogs()
    {
        QStringList closing;
        for (const QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<const QDialog *>(w) && !w->isVisible() && w->testAttribute(Qt::WA_ShowModal)) {
                closing << nameOf(w);
            }
        }
        return closing;
    }

    // The dialogs over `w` that are still open (its own windows, a list over its sheet).
    static QStringList dialogsOver(const QWidget *w)
    {
        QStringList open;
        if (w) {
            for (const QDialog *d : w->findChildren<QDialog *>()) {
                if (d->isWindow() && d->testAttribute(Qt::WA_ShowModal)) {
                    open << nameOf(d);
                }
            }
        }
        return open;
    }

    // Closes the window (see shut()), but only once the window it opened has closed and no dialog
    // still runs over it: a window closed and deleted under a dialog that runs would take the
    // dialog with it. Waits in the event loop, so that the loops of those dialogs can return; then
    // runs `then`.
    void shutWhenAlone(const QPointer<QWidget> &window, const QPointer<QWidget> &opened, Close how,
                       bool judged, std::function<void()> then)
    {
        auto *timer = new QTimer;
        auto *clock = new QElapsedTimer;
        clock->start();
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [this, window, opened, how, judged, then, timer, clock] {
            const QStringList waitingFor =
                (stillOpen(opened) ? QStringList{nameOf(opened)} : QStringList()) + dialogsOver(window);
            if (!waitingFor.isEmpty() && clock->elapsed() < 5000) {
                return;
            }
            timer->stop();
            timer->deleteLater();
            delete clock;
            if (!waitingFor.isEmpty()) {
                m_faults << nameOf(window) + u": still open over it: "_s + waitingFor.join(u", "_s);
            }
            shut(window, how, judged);
            then();
        });
        timer->start();
    }

    // Closes the window; where `judged`, a window that does not close by its way is a fault.
    void shut(const QPointer<QWidget> &window, Close how, bool judged)
    {
        if (!window || !window->isVisible()) {
            return;
        }
        if (how == Close::Escape) {
            QWidget *keys = window->window()->focusWidget() ? window->window()->focusWidget() : window.data();
            QTest::keyClick(keys, Qt::Key_Escape);
            QApplication::processEvents();
            if (window && window->isVisible()) {
                if (judged) {
                    m_faults << window->objectName() + u": Escape does not close it"_s;
                }
            }
        }
        if (window && window->isVisible()) {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
                sub->close();
            } else {
                window->close();
            }
            QApplication::processEvents();
            if (judged && window && window->isVisible()) {
                m_faults << window->objectName() + u": does not close: "_s + m_dialogs.texts().join(u" / "_s);
            }
        }
    }

    test::TempRoot m_root;
    common::TabOrder m_tabOrder;
    common::SilentProgress m_progress;
    test::ScriptedDialogs m_dialogs;
    QStringList m_faults;
    static QByteArray *s_project;
};

QByteArray *WindowsInUse::s_project = nullptr;

TEST_P(WindowsInUse, OpensEnabledTakesTheKeyboardAndTheMouseAndClosesByEscape)
{
    const Row &row = GetParam();
    if (row.failsUntil) {
        GTEST_SKIP() << row.failsUntil;
    }
    QMainWindow *from = start(row.from);
    ASSERT_NE(from, nullptr);
    const QStringList menusBefore = menuState(from);
    const auto tempFiles = [] {
        QStringList files;
        for (QDirIterator it(common::tempDir(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            files << it.next();
        }
        files.sort();
        return files.join(u", "_s).toStdString();
    };
    const std::string tempBefore = tempFiles();
    bool finished = false;
    follow(row, 0, [&finished](QPointer<QWidget>) { finished = true; });
    const QString file = row.file ? m_root.path(QString::fromUtf8(row.file)) : QString();
    if (row.file) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << row.file;
        ASSERT_EQ(f.write(*s_project), s_project->size());
    }
    if (row.fileChange) {
        db::Connection cn;
        ASSERT_TRUE(cn.open(file));
        ASSERT_TRUE(cn.exec(QString::fromUtf8(row.fileChange))) << cn.lastError().toStdString();
    }
    if (row.choose == Choose::Project) {
        m_dialogs.scriptFiles({project::projectState().BukkenFile});
    } else if (row.choose == Choose::File) {
        m_dialogs.scriptFiles({file});
    }
    for (common::Dialogs::Answer answer : row.answers) {
        m_dialogs.script({answer});
    }
    const QString command = QString::fromUtf8(row.command ? row.command : "");
    if (row.run) {
        row.run(from);
    } else if (!row.command) {
        // The window is open already: the start opened it.
    } else if (auto *action = from->findChild<QAction *>(command)) {
        ASSERT_TRUE(action->isEnabled()) << row.command;
        action->trigger();
    } else {
        auto *button = from->findChild<QPushButton *>(command);
        ASSERT_NE(button, nullptr) << row.command;
        ASSERT_TRUE(button->isEnabled()) << row.command;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    EXPECT_TRUE(QTest::qWaitFor([&finished] { return finished; }, 20000));
    QApplication::processEvents();
    // A window that the closed one handed over to (the sheet its index opens) closes as well.
    if (auto *frame = qobject_cast<common::MdiFrame *>(from)) {
        for (int i = 0; i < 5 && !frame->mdiArea()->subWindowList().isEmpty(); ++i) {
            frame->mdiArea()->closeAllSubWindows();
            QApplication::processEvents();
        }
    }
    EXPECT_TRUE(m_faults.isEmpty()) << m_faults.join(u'\n').toStdString();
    if (row.from != From::NewProject) {
        EXPECT_EQ(menuState(from).join(u' ').toStdString(), menusBefore.join(u' ').toStdString())
            << "the menus are given back";
    }
    // Work copies are gone with the windows that made them.
    EXPECT_EQ(tempFiles(), tempBefore);
    // The window it was opened from has the keyboard again.
    EXPECT_TRUE(from->isEnabled());
}

// The launcher's reference-list master: its entry is hidden, so the action cannot be triggered and
// the launcher's command runs.
void launcherRefListMaster(QMainWindow *launcher)
{
    qobject_cast<shell::Frm_STMAIN *>(launcher)->trigger(menu::mnu_MST_SANSYOLIST);
}

// The card imports, which no menu item gives.
void ocrImport(QMainWindow *launcher)
{
    qobject_cast<shell::Frm_STMAIN *>(launcher)->OcrImportStart();
}
void ver20Import(QMainWindow *launcher)
{
    qobject_cast<shell::Frm_STMAIN *>(launcher)->BtrImportStart();
}

const Row rows[] = {
    // The launcher's masters, the company's own copies.
    {"Launcher_MemberMaster", From::Launcher, "mnu_MST_BUZAI", {{"Frm_Mst_Buzai", nullptr}}},
    {"Launcher_MemberMaster_JointNames",
     From::Launcher,
     "mnu_MST_BUZAI",
     {{"Frm_Mst_Buzai", clickOnPages({{"tabSyuRyo", 1}, {"tabSel(1)", 2}}, "SSCommand1")},
      {"Frm_Mst_継手名称", nullptr}}},
    {"Launcher_CalculationMaster", From::Launcher, "mnu_MST_KEISAN", {{"Frm_Mst_KEISAN", nullptr}}},
    {"Launcher_CalculationMaster_Decomposition",
     From::Launcher,
     "mnu_MST_KEISAN",
     {{"Frm_Mst_KEISAN", clickOn("SSCommand1")}, {"Frm_MST_分解BH", nullptr}}},
    {"Launcher_FilletMaster", From::Launcher, "mnu_MST_SUMI", {{"Frm_Mst_SUMI", nullptr}}},
    {"Launcher_GradeMaster", From::Launcher, "mnu_MST_ZAISITU", {{"Frm_Mst_ZAISITU", nullptr}}},
    {"Launcher_PartMaster", From::Launcher, "mnu_MST_BUI", {{"Frm_Mst_BUI", nullptr}}},
    {"Launcher_PaintMaster", From::Launcher, "mnu_MST_TOSOU", {{"Frm_Mst_TOSOU", nullptr}}},
    {"Launcher_FireproofMaster", From::Launcher, "mnu_MST_TAIKA", {{"Frm_Mst_TAIKA", nullptr}}},
    {"Launcher_MemoMaster", From::Launcher, "mnu_MST_MEMO", {{"Frm_Mst_MEMO", nullptr}}},
    {"Launcher_UseMaster", From::Launcher, "mnu_MST_YOTO", {{"Frm_Mst_Yoto", nullptr}}},
    {"Launcher_StructureMaster", From::Launcher, "mnu_MST_KOZO", {{"Frm_Mst_Kozo", nullptr}}},
    {"Launcher_MasterSave", From::Launcher, "mnu_MST_FDDS", {{"Frm_Mst_Write", nullptr}}},
    {"Launcher_MemberMaster_Help",
     From::Launcher,
     "mnu_MST_BUZAI",
     {{"Frm_Mst_Buzai", clickOn("cmdHelp")}, {"help_部材編集", nullptr}}},
    {"Launcher_MemberMaster_Print",
     From::Launcher,
     "mnu_MST_BUZAI",
     {{"Frm_Mst_Buzai", clickOn("CmdPrint")}, {"部材ﾏｽﾀｰ印刷", nullptr}}},
    {"Launcher_CalculationMaster_BoltWeights",
     From::Launcher,
     "mnu_MST_KEISAN",
     {{"Frm_Mst_KEISAN", clickOnPages({{"SSTab1", 1}}, "SSCommand14")}, {"Frm_MST_単重TS", nullptr}}},
    // The launcher's commands on a project file, chosen first.
    {"Launcher_Copy",
     From::Launcher,
     "mnu_COPY",
     {{"Frm_Copy", nullptr}},
     Close::Escape,
     nullptr,
     nullptr,
     Choose::Project},
    {"Launcher_Rename",
     From::Launcher,
     "mnu_REN",
     {{"Frm_Copy", nullptr}},
     Close::Escape,
     nullptr,
     nullptr,
     Choose::Project},
    {"Launcher_Delete",
     From::Launcher,
     "mnu_DEL",
     {{"Frm_DELETE", nullptr}},
     Close::Escape,
     nullptr,
     nullptr,
     Choose::Project},
    {"Launcher_Csv",
     From::Launcher,
     "mnu_CSV",
     {{"Frm_CSV_OUT", nullptr}},
     Close::Escape,
     nullptr,
     nullptr,
     Choose::Project},
    {"Launcher_Text",
     From::Launcher,
     "mnu_COMTXT_out",
     {{"Frm_Zazuzid_Txt_Out", nullptr}},
     Close::Escape,
     nullptr,
     nullptr,
     Choose::Project},
    {"Launcher_ProjectSave",
     From::Launcher,
     "mnu_FDDS",
     {{"Frm_FDD_Write", nullptr}},
     Close::Escape,
     nullptr,
     nullptr,
     Choose::Project},
    {"Launcher_Settings", From::Launcher, "mnu_KIHON", {{"Frm_Kihon", nullptr}}},
    {"Launcher_About", From::Launcher, "mnu_VER", {{"Dlg_About", nullptr}}},

    // The project window's menus: its overviews and settings inside it, the rest on their own.
    {"Project_Overview1", From::Project, "mnu_G1", {{"Frm_G1", nullptr}}, Close::Window},
    {"Project_Overview2",
     From::Project,
     "mnu_G2",
     {{"Frm_G2", nullptr}},
     Close::Window,
     nullptr,
     [](QWidget *g2) {
         // The screen closes once the default materials are chosen.
         for (const char *name : {"Combo1", "Combo2"}) {
             if (auto *combo = g2->findChild<QComboBox *>(QString::fromLatin1(name));
                 combo && combo->count() > 1) {
                 combo->setCurrentIndex(1);
             }
         }
     }},
    {"Project_Overview3", From::Project, "mnu_G3", {{"Frm_G3", nullptr}}, Close::Window},
    {"Project_Floors", From::Project, "mnu_KKIJYUN", {{"Frm_節階基準", nullptr}}, Close::Window},
    {"Project_TakeOffIndex", From::Project, "mnu_C1", {{"Frm_C1_INDEX", nullptr}}},
    {"Project_TakeOffSheet",
     From::Project,
     "mnu_C1",
     {{"Frm_C1_INDEX", clickOn("Command1")}, {"Frm_C1B", nullptr}},
     Close::Window},
    {"Project_RefList", From::Project, "mnu_D1", {{"Frm_D1B", nullptr}}, Close::Window},
    {"Project_MemberEditor", From::Project, "mnu_MST_HENSYUU", {{"Frm_部材編集", nullptr}}},
    {"Project_MemberEditor_JointNames",
     From::Project,
     "mnu_MST_HENSYUU",
     {{"Frm_部材編集", clickOnPages({{"tabSyuRyo", 1}, {"tabSel(1)", 2}}, "SSCommand1")},
      {"Frm_継手名称", nullptr}},
     Close::Escape},
    {"Project_CalculationSettings",
     From::Project,
     "mnu_KEISANJYOUKEN",
     {{"Frm_KEISAN", nullptr}},
     Close::Window},
    {"Project_CalculationSettings_Decomposition",
     From::Project,
     "mnu_KEISANJYOUKEN",
     {{"Frm_KEISAN", clickOn("SSCommand1")}, {"Frm_分解BH", nullptr}}},
    {"Project_CalculationSettings_BoltWeights",
     From::Project,
     "mnu_KEISANJYOUKEN",
     {{"Frm_KEISAN", clickOnPages({{"SSTab1", 1}}, "SSCommand14")}, {"Frm_単重TS", nullptr}}},
    {"Project_MemberEditor_Help",
     From::Project,
     "mnu_MST_HENSYUU",
     {{"Frm_部材編集", clickOn("cmdHelp")}, {"help_部材編集", nullptr}}},
    {"Project_Fillets", From::Project, "mnu_SUMINIKU", {{"Frm_隅肉", nullptr}}},
    {"Project_PrintSettings", From::Project, "mnu_IINSATU", {{"Frm_印刷設定", nullptr}}},
    {"Project_PrintSettings_Units",
     From::Project,
     "mnu_IINSATU",
     {{"Frm_印刷設定", clickOnAll({"chkM(9)", "cmdTani(9)"})}, {"Frm_印刷設定Sub", nullptr}}},
    {"Project_TakeOffSheet_SeqSearch",
     From::Project,
     "mnu_C1",
     {{"Frm_C1_INDEX", clickOn("Command1")},
      {"Frm_C1B", keyInGrid("SS", Qt::Key_F7)},
      {"Dlg_SEQSearch", nullptr}}},
    {"Project_UnitWeightErrors",
     From::Project,
     "mnu_ErrTanjyuu",
     {{"Frm_ErrorTan", nullptr}},
     Close::Escape},
    {"Project_PrintSettings_PrintOrder",
     From::Project,
     "mnu_IINSATU",
     {{"Frm_印刷設定", clickOn("PRT_OK(1)")}, {"Frm_PrintNo", nullptr}}},
    {"Project_PrintSettings_Painting",
     From::Project,
     "mnu_IINSATU",
     {{"Frm_印刷設定", clickOnAll({"chkM(8)", "cmdToso"})}, {"Frm_印刷設定_塗装重量Sub", nullptr}}},
    {"Project_ErrorList",
     From::Project,
     "mnu_ErrList",
     {{"Frm_ErrorList", nullptr}},
     Close::Escape},
    {"Project_FileInformation", From::Project, "mnu_filejyouhou", {{"Frm_filejyouhou", nullptr}}},

    // A new project: its guided entry starts with 物件概要１.
    {"NewProject_Overview1", From::NewProject, nullptr, {{"Frm_G1", nullptr}}, Close::Window},

    // The project window's toolbar.
    {"Toolbar_Overview1", From::Project, "Command1", {{"Frm_G1", nullptr}}, Close::Window},
    {"Toolbar_Floors", From::Project, "Command4", {{"Frm_節階基準", nullptr}}, Close::Window},
    // 部材参照 picks members into the sheet in front: it opens over the take-off sheet.
    {"Toolbar_MemberLookUp",
     From::Project,
     "Command5",
     {{"Frm_C1_INDEX", clickOn("Command1")},
      {"Frm_C1B", clickOnToolbar("Command7")},
      {"Frm_部材参照", nullptr}}},
    {"Toolbar_MemberEditor", From::Project, "Command8", {{"Frm_部材編集", nullptr}}},
    {"Toolbar_MemberSearch",
     From::Project,
     "Command13",
     {{"Frm_部材検索置換", nullptr}},
     Close::Escape},
    {"Toolbar_MemberSearch_Hits",
     From::Project,
     "Command13",
     {{"Frm_部材検索置換", clickOn("Run")}, {"Frm_検索一致", nullptr}},
     Close::Escape},
    {"Toolbar_PrintSettings", From::Project, "Command11", {{"Frm_印刷設定", nullptr}}},
    {"Toolbar_ErrorList",
     From::Project,
     "Command12",
     {{"Frm_ErrorList", nullptr}},
     Close::Escape},

    // The reference-list master: edited from the launcher (its entry is hidden, its command runs),
    // browsed from the project window.
    // Its entries are hidden, so their actions cannot be triggered: the windows' own commands run.
    {.name = "Launcher_RefListMaster",
     .from = From::Launcher,
     .command = nullptr,
     .hops = {{"Frm_D1B_MST", nullptr}},
     .run = launcherRefListMaster},
    {.name = "Project_RefListMaster",
     .from = From::Project,
     .command = nullptr,
     .hops = {{"Frm_D1B_MST", nullptr}},
     .run = [](QMainWindow *) { test::projectFrame()->trigger(menu::mnu_MST_SANSYOLIST); }},
    // The settings' weight and anchor dialogs, in the company master and the project's copy.
    {"Launcher_CalculationMaster_Weights",
     From::Launcher,
     "mnu_MST_KEISAN",
     {{"Frm_Mst_KEISAN", clickOnPages({{"SSTab1", 1}}, "SSCommand7")}, {"Frm_MST_単重BH", nullptr}}},
    {"Launcher_CalculationMaster_AnchorWeights",
     From::Launcher,
     "mnu_MST_KEISAN",
     {{"Frm_Mst_KEISAN", clickOnPages({{"SSTab1", 1}}, "SSCommand17")}, {"Frm_MST_単重AB", nullptr}}},
    {"Project_CalculationSettings_Weights",
     From::Project,
     "mnu_KEISANJYOUKEN",
     {{"Frm_KEISAN", clickOnPages({{"SSTab1", 1}}, "SSCommand13")}, {"Frm_単重PL", nullptr}}},
    {"Project_CalculationSettings_AnchorWeights",
     From::Project,
     "mnu_KEISANJYOUKEN",
     {{"Frm_KEISAN", clickOnPages({{"SSTab1", 1}}, "SSCommand18")}, {"Frm_単重AL", nullptr}}},
    // The launcher's exports' own dialogs.
    {.name = "Launcher_Csv_Units",
     .from = From::Launcher,
     .command = "mnu_CSV",
     .hops = {{"Frm_CSV_OUT", clickOnAll({"Option1_1", "cmdTani_0"})}, {"Frm_CSV_SUB", nullptr}},
     .choose = Choose::Project},
    // The Ver.2 export asks for the file's name; it needs the Ver.2 template to start.
    {.name = "Launcher_Ver2Out",
     .from = From::Launcher,
     .command = "mnu_ver2BKN_henkanOut",
     .hops = {{"Frm_BKCNV", nullptr}},
     .choose = Choose::Project,
     .file = "QMZ3/MST/鉄骨空ＤＢ.SD2"},
    // The card imports ask for the new project's name once the card file is chosen.
    {.name = "Launcher_OcrImport",
     .from = From::Launcher,
     .command = nullptr,
     .hops = {{"Frm_OCR", nullptr}},
     .choose = Choose::File,
     .file = "OCRDATA1.TXT",
     .run = ocrImport},
    {.name = "Launcher_OcrImport_Help",
     .from = From::Launcher,
     .command = nullptr,
     .hops = {{"Frm_OCR", clickOn("cmdHelp")}, {"help_外部入力", nullptr}},
     .choose = Choose::File,
     .file = "OCRDATA1.TXT",
     .run = ocrImport},
    {.name = "Launcher_Ver20Import",
     .from = From::Launcher,
     .command = nullptr,
     .hops = {{"Frm_OCR", nullptr}},
     .choose = Choose::File,
     .file = "KOJISS.BTR",
     .run = ver20Import},

    // The project window's other windows.
    {"Toolbar_Overview2", From::Project, "Command2", {{"Frm_G2", nullptr}}, Close::Window, nullptr,
     [](QWidget *g2) {
         for (const char *name : {"Combo1", "Combo2"}) {
             if (auto *combo = g2->findChild<QComboBox *>(QString::fromLatin1(name));
                 combo && combo->count() > 1) {
                 combo->setCurrentIndex(1);
             }
         }
     }},
    {"Toolbar_Overview3", From::Project, "Command3", {{"Frm_G3", nullptr}}, Close::Window},
    {"Toolbar_RefList", From::Project, "Command6", {{"Frm_D1B", nullptr}}, Close::Window},
    // Docking merges a second project of the data folder into this one.
    {.name = "Project_Docking",
     .from = From::Project,
     .command = "mnu_Dokkingu",
     .hops = {{"Frm_Dokkingu", nullptr}},
     .close = Close::Window,
     .choose = Choose::File,
     .file = "QMZ3/ST/DATA/参照ビル.SD3",
     // Not saved first: the project stays as it was.
     .answers = {common::Dialogs::Answer::No}},
    // The sheets' own lists: the index from the sheet, and another project's sheets to copy from.
    {"Project_TakeOffSheet_Index",
     From::Project,
     "mnu_C1",
     {{"Frm_C1_INDEX", clickOn("Command1")}, {"Frm_C1B", clickOn("cmdEdit_4")}, {"Frm_C1_INDEX", nullptr}}},
    {"Project_RefList_Index",
     From::Project,
     "mnu_D1",
     {{"Frm_D1B", clickOn("cmdEdit_4")}, {"Frm_D1_INDEX", nullptr}}},
    {.name = "Project_TakeOffSheet_OtherProject",
     .from = From::Project,
     .command = "mnu_C1",
     .hops = {{"Frm_C1_INDEX", clickOn("Command1")},
              {"Frm_C1B", clickOn("cmdEdit_6")},
              {"Frm_C1_INDEX_2", nullptr}},
     .choose = Choose::File,
     .file = "QMZ3/ST/DATA/参照ビル.SD3"},
    {"Sheet_MemberLookUp",
     From::Project,
     "mnu_C1",
     {{"Frm_C1_INDEX", clickOn("Command1")},
      // The sheet's own ﾏｽﾀｰ menu (the frame's is disabled while the sheet is in front).
      {"Frm_C1B", [](QWidget *sheet) {
           menuItem(u"部材ﾏｽﾀｰ参照(&S)...")(sheet);
       }},
      {"Frm_部材参照", nullptr}}},
    // The other project's sheet, from its list.
    {.name = "Project_TakeOffSheet_OtherProject_Sheet",
     .from = From::Project,
     .command = "mnu_C1",
     .hops = {{"Frm_C1_INDEX", clickOn("Command1")},
              {"Frm_C1B", clickOn("cmdEdit_6")},
              {"Frm_C1_INDEX_2",
               [](QWidget *list) {
                   // Its first sheet picked, then 移動.
                   auto *view = list->findChild<QAbstractItemView *>(u"TSS"_s);
                   ASSERT_NE(view, nullptr);
                   QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                                     view->visualRect(view->model()->index(0, 0)).center());
                   clickOn("Command1")(list);
               }},
              {"Frm_C1B_2", nullptr}},
     .choose = Choose::File,
     .file = "QMZ3/ST/DATA/参照ビル.SD3"},
    // The gusset calculator, on the row under the sheet's H section.
    {"Project_TakeOffSheet_Gusset",
     From::Project,
     "mnu_C1",
     {{"Frm_C1_INDEX", clickOn("Command1")},
      {"Frm_C1B", itemOnCell(2, sheets::SheetCol::SunpouL, sheets::ItemGusset)},
      {"Frm_ガセット", nullptr}}},
    // The reference-list master prints from the launcher's copy.
    {.name = "Launcher_RefListMaster_Print",
     .from = From::Launcher,
     .command = nullptr,
     .hops = {{"Frm_D1B_MST", menuItem(u"印刷(&P)")}, {"出力指示", nullptr}},
     .run = launcherRefListMaster},
    // The preview of a report on the screen, and the page range its print asks for.
    {"Project_PrintSettings_Preview",
     From::ProjectOnScreen,
     "mnu_IINSATU",
     {{"Frm_印刷設定", clickOnAll({"chkM(1)", "B_I2", "PRT_OK(0)"})}, {"PreviewWindow", nullptr}}},
    {"Project_PrintSettings_Preview_PageRange",
     From::ProjectOnScreen,
     "mnu_IINSATU",
     {{"Frm_印刷設定", clickOnAll({"chkM(1)", "B_I2", "PRT_OK(0)"})},
      {"PreviewWindow", tool("PrintTool")},
      {"Frm_PageSelect", nullptr}}},
    // The sheet's pickers on its H section: the fireproofing girth and the painting shapes, and the
    // class a member added to the master is filed under.
    {"Project_TakeOffSheet_GirthShape",
     From::Project,
     "mnu_C1",
     {{"Frm_C1_INDEX", clickOn("Command1")},
      {"Frm_C1B", itemOnCell(1, sheets::SheetCol::TaikaKeijou, sheets::ItemMasterRef)},
      {"Frm_糸尺形状", nullptr}}},
    {"Project_TakeOffSheet_PaintShape",
     From::Project,
     "mnu_C1",
     {{"Frm_C1_INDEX", clickOn("Command1")},
      {"Frm_C1B", itemOnCell(1, sheets::SheetCol::TosouKeijou, sheets::ItemMasterRef)},
      {"Frm_糸尺形状_08", nullptr}}},
    {"Project_TakeOffSheet_MasterAdd",
     From::Project,
     "mnu_C1",
     {{"Frm_C1_INDEX", clickOn("Command1")},
      // A row of a kind the master does not know yet.
      {"Frm_C1B",
       [](QWidget *sheet) {
           auto *window = qobject_cast<sheets::SheetWindow *>(sheet);
           ASSERT_NE(window, nullptr);
           window->setCellText(2, sheets::SheetCol::Zaisyu, u"QX"_s);
           window->setCellText(2, sheets::SheetCol::SizeA, u"100"_s);
           itemOnCell(2, sheets::SheetCol::Zaisyu, sheets::ItemMasterAdd)(sheet);
       }},
      {"Frm_分類設定", nullptr}}},
    // The reference-list master's member reference, by F1 in a size column.
    {.name = "Launcher_RefListMaster_MemberLookUp",
     .from = From::Launcher,
     .command = nullptr,
     .hops = {{"Frm_D1B_MST", keyOnCell("SS", 1, sheets::SheetCol::Zaisyu, Qt::Key_F1)},
              {"Frm_参照ﾘｽﾄﾏｽﾀ_部材参照", nullptr}},
     .run = launcherRefListMaster},
    // Docking the sheets of a project whose 物件概要２ differs asks how its codes are matched.
    {.name = "Project_Docking_Comparison",
     .from = From::Project,
     .command = "mnu_Dokkingu",
     .hops = {{"Frm_Dokkingu", clickOnAll({"Check1(1)", "Command1"})}, {"Frm_Dokkingu_G2", nullptr}},
     // A window inside the project window, as the docking menu is.
     .close = Close::Window,
     .choose = Choose::File,
     .file = "QMZ3/ST/DATA/参照ビル.SD3",
     .fileChange = "UPDATE \"物件概要２材質\" SET \"材質名称\" = 'SN490B' WHERE \"材質コード\" = 'A'",
     .answers = {common::Dialogs::Answer::No}},
};

INSTANTIATE_TEST_SUITE_P(EveryCommand, WindowsInUse, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<Row> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
