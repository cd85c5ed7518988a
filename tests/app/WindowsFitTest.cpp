#include "app/ShellApp.h"
#include "common/MenuIds.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/TabOrder.h"
#include "db/Connection.h"
#include "exchange/backup/ui/BackupWindows.h"
#include "exchange/cards/ui/Frm_OCR.h"
#include "exchange/cards/ui/help_外部入力.h"
#include "exchange/exports/ui/Frm_CSV_OUT.h"
#include "exchange/ver2/ui/Frm_BKCNV.h"
#include "overview/ui/BuzaiSanshouWindow.h"
#include "shell/ui/Frm_Repair_Msg.h"
#include "exchange/exports/ui/Frm_Zazuzid_Txt_Out.h"
#include "lists/ui/MasterPrintDialogs.h"
#include "overview/ui/BunruiDialog.h"
#include "print/PrintMainState.h"
#include "print/PrintSettings.h"
#include "print/ReportState.h"
#include "print/ui/Frm_PrintNo.h"
#include "print/ui/Frm_印刷設定Sub.h"
#include "print/ui/Frm_印刷設定_塗装重量Sub.h"
#include "print/ui/PageRangeDialog.h"
#include "settings/ui/AnchorDialog.h"
#include "settings/ui/BoltDialog.h"
#include "settings/ui/BunkaiDialog.h"
#include "settings/ui/HijyuDialog.h"
#include "sheets/ui/Dlg_SEQSearch.h"
#include "shell/ui/Dlg_About.h"
#include "shell/ui/Frm_Copy.h"
#include "shell/ui/Frm_DELETE.h"
#include "shell/ui/Frm_Kihon.h"
#include "shell/ui/Frm_M.h"
#include "shell/ui/Frm_filejyouhou.h"
#include "exchange/docking/Docking.h"
#include "exchange/docking/ui/Frm_Dokkingu.h"
#include "exchange/docking/ui/Frm_Dokkingu_G2.h"
#include "masters/CodeNameMaster.h"
#include "masters/ui/BuzaiEditor.h"
#include "masters/ui/CodeMasterWindow.h"
#include "masters/ui/TugiteNameDialog.h"
#include "overview/ui/GussetWindow.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "settings/ui/FilletWindow.h"
#include "settings/ui/KeisanWindows.h"
#include "shell/RecentFiles.h"
#include "shell/ShellState.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/ProjectFrame.h"
#include "support/RecordingPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/SmallScreen.h"
#include "support/TempRoot.h"
#include "support/WalkThroughBuilding.h"
#include "support/WindowFit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSet>
#include <QToolButton>
#include <QSettings>
#include <QStyle>
#include <QTabBar>
#include <QAbstractItemView>
#include <QDialog>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>

#include <functional>
#include <tuple>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace Qt::StringLiterals;

namespace {

class WindowsFitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::onSmallScreen);
        ASSERT_TRUE(m_root.isValid());
        shell::resetShellState(m_root.root());
        shell::setRecentFiles(std::make_unique<shell::RecentFiles>(
            std::make_unique<QSettings>(m_root.path(QStringLiteral("recent.ini")), QSettings::IniFormat)));
        project::ProjectState &s = project::projectState();
        s.BukkenFile = m_root.path(QStringLiteral("QMZ3/ST/DATA/テストビル.SD3"));
        s.WorkFile = m_root.path(QStringLiteral("QMZ3/ST/TEMP/テストビル.SD3"));
        const QString tpl = m_root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3"));
        for (const QString &f : {s.BukkenFile, s.WorkFile}) {
            QFile::remove(f);
            ASSERT_TRUE(QFile::copy(tpl, f));
            QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
        }
        common::setProgress(&m_progress);
        // The master windows edit work copies that the launcher makes.
        for (const QString &master :
             {QStringLiteral("鉄骨計算マスター.SD3"), QStringLiteral("鉄骨部材マスター.SD3")}) {
            const QString work = m_root.path(QStringLiteral("QMZ3/ST/TEMP/") + master);
            QFile::remove(work);
            ASSERT_TRUE(QFile::copy(common::mstFile(master), work));
            QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    void TearDown() override
    {
        delete test::projectFrame();
        QApplication::processEvents();
        if (project::bukken().isOpen()) {
            project::BukkenDB_Close();
        }
        common::setProgress(nullptr);
        shell::setRecentFiles({});
        shell::resetShellState();
    }
    // The project window as the program opens it, shown and active.
    static shell::MDIFrm_STMENU *shownProjectWindow()
    {
        EXPECT_TRUE(app::openProjectWindow(test::recordingPrinting()));
        shell::MDIFrm_STMENU *frame = test::projectFrame();
        if (frame) {
            frame->show();
            QApplication::setActiveWindow(frame);
        }
        return frame;
    }
    // Every caption of `window` in full, and the window on the screen.
    static void expectFits(QWidget *window, const char *what)
    {
        SCOPED_TRACE(what);
        ASSERT_NE(window, nullptr);
        window->show();
        QApplication::processEvents();
        const QStringList cuts = test::cutCaptions(window);
        EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
        EXPECT_TRUE(test::fitsScreen(window->window()))
            << window->window()->frameGeometry().width() << "x" << window->window()->frameGeometry().height();
    }

    // The widgets of `window` that Tab is to reach: shown, enabled, taking Tab, no part of a grid or
    // a tab bar, and seen: a scroll area that carries a panel is no field, nor a widget of no size.
    static QList<QWidget *> fieldsOf(QWidget *window)
    {
        QList<QWidget *> fields;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            bool part = false;
            for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
                part = part || qobject_cast<QAbstractItemView *>(p) || qobject_cast<QTabBar *>(p);
            }
            if (!part && w->window() == window->window() && (w->focusPolicy() & Qt::TabFocus) &&
                !w->focusProxy() && w->isVisible() && w->isEnabled() && !qobject_cast<QScrollArea *>(w) &&
                !w->size().isEmpty()) {
                fields << w;
            }
        }
        return fields;
    }
    static bool keepsTab(const QWidget *w)
    {
        const auto *grid = qobject_cast<const QAbstractItemView *>(w);
        return grid && grid->tabKeyNavigation();
    }
    // Whether `a` is read before `b`, worked out here from where they stand, apart from the program's
    // Tab order: of the two widgets of their nearest common panel that hold them, the one on the
    // higher row; on one row (half the lower one's height beside each other), the one at the left.
    // A panel is read whole where it stands.
    static bool readsBefore(const QWidget *a, const QWidget *b)
    {
        QList<const QWidget *> aChain;
        for (const QWidget *w = a; w; w = w->parentWidget()) {
            aChain << w;
        }
        const QWidget *holdsB = b;
        const QWidget *common = nullptr;
        for (const QWidget *w = b; w; w = w->parentWidget()) {
            if (aChain.contains(w)) {
                common = w;
                break;
            }
            holdsB = w;
        }
        if (!common || common == a || common == b) {
            return common == a;
        }
        const QWidget *holdsA = aChain[aChain.indexOf(common) - 1];
        const QRect ra = holdsA->geometry(), rb = holdsB->geometry();
        const int beside = std::min(ra.bottom(), rb.bottom()) - std::max(ra.top(), rb.top());
        if (2 * beside > std::min(ra.height(), rb.height())) {
            return ra.left() < rb.left();
        }
        return ra.top() < rb.top();
    }
    static QWidget *firstRead(const QList<QWidget *> &among)
    {
        QWidget *first = among.value(0);
        for (QWidget *w : among) {
            if (readsBefore(w, first)) {
                first = w;
            }
        }
        return first;
    }
    // Whether `w` lies outside the part of a scroll area around it that is on view.
    static bool outOfSight(const QWidget *w)
    {
        for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
            const auto *area = qobject_cast<const QScrollArea *>(p);
            if (!area || !area->widget() || !area->widget()->isAncestorOf(w)) {
                continue;
            }
            const QRect shown = area->viewport()->rect();
            const QRect at(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
            const bool fits = at.width() <= shown.width() && at.height() <= shown.height();
            if (fits ? !shown.contains(at) : !shown.intersects(at)) {
                return true;
            }
        }
        return false;
    }
    static QString nameOf(const QWidget *w)
    {
        return w ? QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName() : u"nothing"_s;
    }

    // The keyboard of `window` as it has just opened: it is the active window, with the focus in its
    // first field (the first on the screen that takes a value; a button where there is no such
    // field); Tab and Shift+Tab, walked round from there, stop on fields only, each in sight, and
    // reach every one (a grid keeps Tab for its cells: Ctrl+Tab and Ctrl+Shift+Tab leave it); each
    // Tab step that goes against the reading order of two fields of one panel (to a field above, or
    // to the left on the same row); and tabs whose pages Ctrl+PgDn and Ctrl+PgUp do not turn.
    // `chosen` names the field a window opens in where it chooses one itself (a list it is about).
    static QStringList keyboardFaults(QWidget *window, const char *chosen = nullptr)
    {
        QStringList faults;
        const QList<QWidget *> fields = fieldsOf(window);
        if (fields.isEmpty()) {
            return faults;
        }
        auto at = [window](const QWidget *w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
        auto firstOf = [&](const QList<QWidget *> &among) {
            return *std::min_element(among.begin(), among.end(), [&](QWidget *a, QWidget *b) {
                return std::pair(at(a).top(), at(a).left()) < std::pair(at(b).top(), at(b).left());
            });
        };
        QList<QWidget *> values;
        for (QWidget *w : fields) {
            // A box that only shows a text (read-only) takes no value either.
            const auto *edit = qobject_cast<QLineEdit *>(w);
            if (!qobject_cast<QPushButton *>(w) && !qobject_cast<QToolButton *>(w) &&
                !qobject_cast<QTabBar *>(w) && !(edit && edit->isReadOnly())) {
                values << w;
            }
        }
        if (QApplication::activeWindow() != window->window()) {
            faults << u"opens inactive"_s;
        }
        // The start of the window's Enter ring, or else no field that takes a value comes before
        // the opening one: above it, or left on its row.
        QWidget *ringStart = nullptr;
        QList<QWidget *> owners = window->findChildren<QWidget *>();
        owners << window;
        for (QWidget *owner : owners) {
            for (QWidget *w : common::tabRing(owner)) {
                if (!ringStart && fields.contains(w)) {
                    ringStart = w;
                }
            }
        }
        QWidget *opening = window->window()->focusWidget();
        if (!opening || !window->isAncestorOf(opening) || !fields.contains(opening) ||
            (!values.isEmpty() && !values.contains(opening))) {
            faults << u"opens with the focus on "_s + nameOf(opening);
        } else if (ringStart) {
            if (opening != ringStart) {
                faults << u"opens with the focus on "_s + nameOf(opening) + u", not the Enter ring's start "_s +
                              nameOf(ringStart);
            }
        } else if (chosen) {
            if (opening->objectName() != QString::fromUtf8(chosen)) {
                faults << u"opens with the focus on "_s + nameOf(opening) + u", not "_s + QString::fromUtf8(chosen);
            }
        } else if (QWidget *first = firstRead(values.isEmpty() ? fields : values); opening != first) {
            faults << u"opens with the focus on "_s + nameOf(opening) + u", not the first field "_s + nameOf(first);
        }
        // The fields in a ring take the ring's order; the others the reading order.
        QSet<QWidget *> inRings;
        for (QWidget *owner : owners) {
            for (QWidget *w : common::tabRing(owner)) {
                inRings << w;
            }
        }

        QWidget *top = firstOf(fields);
        QList<QWidget *> others;
        for (QWidget *w : fields) {
            if (!keepsTab(w)) {
                others << w;
            }
        }
        if (others.isEmpty()) {
            return faults;
        }
        // Of a group of radio buttons Tab reaches one, the arrow keys the others.
        auto groupOf = [](const QWidget *w) -> const QObject * {
            const auto *radio = qobject_cast<const QRadioButton *>(w);
            if (!radio) {
                return nullptr;
            }
            return radio->group() ? static_cast<const QObject *>(radio->group())
                                  : radio->autoExclusive() ? radio->parent() : nullptr;
        };
        QWidget *start = fields.contains(opening) && !keepsTab(opening) ? opening : firstOf(others);
        QApplication::setActiveWindow(window->window());
        QSet<QWidget *> reached{start};
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            start->setFocus(Qt::OtherFocusReason);
            QWidget *from = start;
            bool round = false;
            bool wall = false;
            for (qsizetype i = 0; i < 2 * fields.size() + 2; ++i) {
                // The keys go where the keyboard is: a grid's cell editor, where one is open. A grid
                // keeps Tab for its cells; Ctrl+Tab leaves it.
                QWidget *keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : from;
                QTest::keyClick(keyboard, key, keepsTab(from) ? Qt::ControlModifier : Qt::NoModifier);
                QWidget *to = QApplication::focusWidget();
                // A grid may hand its focus to a box of its own: the grid is reached.
                for (QWidget *p = to; p && p != window && !fields.contains(to); p = p->parentWidget()) {
                    if (qobject_cast<QAbstractItemView *>(p) && fields.contains(p)) {
                        to = p;
                    }
                }
                if (to == start) {
                    round = true;
                    break;
                }
                if (to == from && keepsTab(to)) {
                    faults << (key == Qt::Key_Tab ? u"Ctrl+Tab"_s : u"Ctrl+Shift+Tab"_s) + u" does not leave "_s +
                                  nameOf(to);
                    wall = true;
                    break;
                }
                const QString step = nameOf(from) + (key == Qt::Key_Tab ? u" → "_s : u" ← "_s) + nameOf(to);
                if (!to || !fields.contains(to)) {
                    faults << step + u", no field"_s;
                    break;
                }
                reached << to;
                if (outOfSight(to)) {
                    faults << step + u", out of sight"_s;
                }
                const QRect a = at(from), b = at(to);
                // Above: its middle higher than the top of the field Tab left (not beside a tall one).
                const bool above = b.center().y() < a.top();
                const bool leftOnTheRow = !above && b.top() <= a.center().y() && b.right() <= a.left();
                if (key == Qt::Key_Tab && to != top && to != firstRead(fields) &&
                    to->parentWidget() == from->parentWidget() &&
                    (above || leftOnTheRow)) {
                    faults << step;
                }
                // Against the reading order, or past a field, across panels too.
                if (key == Qt::Key_Tab && !inRings.contains(from) && !inRings.contains(to)) {
                    if (!readsBefore(from, to)) {
                        if (to != firstRead(fields)) {
                            faults << step + u", back against the reading order"_s;
                        }
                    } else {
                        for (QWidget *f : fields) {
                            if (f != from && f != to && !inRings.contains(f) && !groupOf(f) &&
                                readsBefore(from, f) && readsBefore(f, to)) {
                                faults << step + u", past "_s + nameOf(f);
                                break;
                            }
                        }
                    }
                }
                from = to;
            }
            if (!round && !wall) {
                faults << (key == Qt::Key_Tab ? u"Tab"_s : u"Shift+Tab"_s) + u" does not come round to "_s +
                              nameOf(start);
            }
        }
        QSet<const QObject *> groupsReached;
        for (QWidget *w : reached) {
            if (const QObject *g = groupOf(w)) {
                groupsReached << g;
            }
        }
        for (QWidget *w : fields) {
            if (!reached.contains(w) && !groupsReached.contains(groupOf(w))) {
                faults << nameOf(w) + u" is not reached"_s;
            }
        }
        // Each set of tabs turns its pages from the keyboard: Ctrl+PgDn and Ctrl+PgUp from a field
        // of its page (or from the tabs).
        for (QTabBar *tabs : window->findChildren<QTabBar *>()) {
            if (!tabs->isVisible() || tabs->count() < 2 || tabs->window() != window->window()) {
                continue;
            }
            auto *around = qobject_cast<QTabWidget *>(tabs->parentWidget());
            QWidget *inside = tabs;
            if (around && around->currentWidget()) {
                // A field of the page whose nearest tabs these are (not those of tabs inside it).
                for (QWidget *w : fieldsOf(window)) {
                    QWidget *nearest = w->parentWidget();
                    while (nearest && !qobject_cast<QTabWidget *>(nearest)) {
                        nearest = nearest->parentWidget();
                    }
                    if (nearest == around && around->currentWidget()->isAncestorOf(w)) {
                        inside = w;
                        break;
                    }
                }
            }
            const int page = tabs->currentIndex();
            inside->setFocus(Qt::OtherFocusReason);
            QWidget *keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : inside;
            QTest::keyClick(keyboard, Qt::Key_PageDown, Qt::ControlModifier);
            const int turned = tabs->currentIndex();
            keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : inside;
            QTest::keyClick(keyboard, Qt::Key_PageUp, Qt::ControlModifier);
            if (turned == page || tabs->currentIndex() != page) {
                faults << nameOf(inside) + u": Ctrl+PgDn and Ctrl+PgUp do not turn the pages of "_s + nameOf(tabs);
            }
            tabs->setCurrentIndex(page);
        }
        return faults;
    }

    test::TempRoot m_root;
    common::SilentProgress m_progress;
    test::ScriptedDialogs m_dialogs;
};

} // namespace

TEST_F(WindowsFitTest, TheScreenIsTheSmallOne)
{
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_EQ(size, QSize(1366, 768));
}

TEST_F(WindowsFitTest, TheGussetCalculatorAndItsTitleBarFitTheScreen)
{
    // Opened from the reference-list master on an H-section of the shipped master.
    overview::ui::GussetWindow window(nullptr, QStringLiteral("H"), 400, 200, 8, 13);
    expectFits(&window, "ｶﾞｾｯﾄ計算");
    const QRect available = window.screen()->availableGeometry();
    // Offscreen a window has no frame: the room of the title bar a desktop adds is kept free.
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    const QRect frame = window.frameGeometry().adjusted(0, -titleBar, 0, 0);
    EXPECT_TRUE(available.contains(frame)) << frame.y() << "+" << frame.height();
}

TEST_F(WindowsFitTest, ProjectWindowsShowEveryCaption)
{
    {
        // A small building, so that the lists hold names.
        db::Connection cn;
        ASSERT_TRUE(cn.open(project::projectState().WorkFile));
        const std::string input = std::string(test::SmallBuilding) + test::OneColumnSheet;
        ASSERT_TRUE(cn.execScript(QString::fromUtf8(input.c_str()))) << cn.lastError().toStdString();
    }
    ASSERT_TRUE(app::openProjectWindow(test::recordingPrinting()));
    shell::MDIFrm_STMENU *frame = test::projectFrame();
    ASSERT_NE(frame, nullptr);
    frame->show();
    const struct
    {
        menu::Id command;
        const char *form;
    } windows[] = {
        // First, before a window opens maximised: inside the frame a sub-window does not keep its
        // child at the layout's minimum.
        {menu::Frm_Dokkingu, "Frm_Dokkingu"},
        {menu::mnu_KEISANJYOUKEN, "Frm_KEISAN"},
        {menu::mnu_G2, "Frm_G2"},
        {menu::mnu_C1, "Frm_C1B"},
    };
    // 拾い asks for its sheet in the index first: the index is looked at, then moves to the sheet.
    QStringList indexCuts;
    bool indexShown = false;
    const auto throughIndex = [&] {
        QTimer::singleShot(0, [&] {
            QWidget *index = QApplication::activeModalWidget();
            if (!index || index->objectName() != QStringLiteral("Frm_C1_INDEX")) {
                return;
            }
            indexShown = true;
            indexCuts = test::cutCaptions(index);
            if (!test::fitsScreen(index)) {
                indexCuts << QStringLiteral("the index does not fit the screen");
            }
            if (auto *move = index->findChild<QPushButton *>(QStringLiteral("Command1"))) {
                move->click();
            }
        });
    };
    for (const auto &w : windows) {
        if (w.command == menu::mnu_C1) {
            throughIndex();
        }
        frame->trigger(w.command);
        QApplication::processEvents();
        QWidget *form = common::loadedForm(QString::fromLatin1(w.form));
        expectFits(form, w.form);
        if (form && form->objectName() == QStringLiteral("Frm_C1B")) {
            // The SEQ caption has its box under it, empty or not, wide enough for five digits.
            auto *seq = form->findChild<QLabel *>(QStringLiteral("imSEQ"));
            ASSERT_NE(seq, nullptr);
            EXPECT_NE(seq->frameShape(), QFrame::NoFrame);
            EXPECT_GE(seq->contentsRect().width(),
                      seq->fontMetrics().horizontalAdvance(QStringLiteral("99999")));
        }
        if (form) {
            form->close();
            QApplication::processEvents();
        }
    }
    EXPECT_TRUE(indexShown);
    EXPECT_TRUE(indexCuts.isEmpty()) << indexCuts.join(u'\n').toStdString();
    expectFits(frame, "the project window");
}

TEST_F(WindowsFitTest, MasterAndExchangeWindowsShowEveryCaption)
{
    const std::pair<const char *, std::function<QWidget *()>> windows[] = {
        {"計算ﾏｽﾀｰ", [] { return new settings::ui::Frm_Mst_KEISAN; }},
        {"部材ﾏｽﾀｰ",
         [] {
             return new masters::ui::BuzaiEditor(masters::ui::BuzaiEditor::Variant::Company, nullptr,
                                                 test::recordingPrinting());
         }},
        {"構造ﾏｽﾀｰ",
         [] {
             return new masters::ui::CodeMasterWindow(masters::CodeMaster::Kozo,
                                                      common::mstFile(QStringLiteral("鉄骨構造ﾏｽﾀｰ.SD3")));
         }},
        {"ドッキングメニュー", [] { return new exchange::Frm_Dokkingu(project::bukken()); }},
        {"ドッキング",
         [] {
             // Names of their full width on both sides.
             exchange::Gaiyo2Comparison g;
             for (auto &m : g.materials) {
                 m.open = m.reference = QStringLiteral("鋼鋼鋼鋼");
             }
             for (auto &p : g.parts) {
                 p.openName = p.referenceName = QStringLiteral("鋼鋼鋼鋼鋼鋼鋼鋼");
                 p.openKind = p.referenceKind = QStringLiteral("階拾い");
             }
             for (auto &p : g.processes) {
                 p.open = p.reference = QStringLiteral("鋼鋼鋼鋼鋼鋼鋼鋼");
             }
             return new exchange::Frm_Dokkingu_G2(g);
         }},
        {"マスター圧縮保存", [] { return new exchange::ui::Frm_Mst_Write; }},
    };
    for (const auto &[what, make] : windows) {
        std::unique_ptr<QWidget> window(make());
        expectFits(window.get(), what);
    }
}

// Every window opens active with the focus in its first field, and Tab moves through its fields
// as they are seen: down the window, and along a row to the right.
TEST_F(WindowsFitTest, TabFollowsTheReadingOrderInEveryProjectWindow)
{
    common::TabOrder tabOrder;
    qApp->installEventFilter(&tabOrder);
    ASSERT_TRUE(app::openProjectWindow(test::recordingPrinting()));
    shell::MDIFrm_STMENU *frame = test::projectFrame();
    ASSERT_NE(frame, nullptr);
    frame->show();
    // A finding of an earlier check, for the error list to show.
    ASSERT_TRUE(project::bukken().connection().exec(
        u"INSERT INTO \"エラーリスト\" (\"区分\", \"ＳＥＱ\", \"エラーＮＯ\") VALUES ('C9', '    4', 'C90020')"_s));
    const struct
    {
        menu::Id command;
        const char *form;
        // A button of the window that opens the next one in its place, and that window.
        const char *next = nullptr;
        const char *nextForm = nullptr;
        // The field the window opens in, where it chooses one itself.
        const char *chosen = nullptr;
    } projectWindows[] = {
        {menu::mnu_ErrList, "Frm_ErrorList", nullptr, nullptr, "SS"},
        {menu::mnu_G1, "Frm_G1"},
        {menu::mnu_G2, "Frm_G2"},
        {menu::mnu_G3, "Frm_G3"},
        {menu::mnu_KKIJYUN, "Frm_節階基準"},
        {menu::mnu_KEISANJYOUKEN, "Frm_KEISAN"},
        {menu::mnu_IINSATU, "Frm_印刷設定"},
        {menu::Frm_Dokkingu, "Frm_Dokkingu"},
        {menu::Frm_部材検索置換, "Frm_部材検索置換", "Run", "Frm_検索一致"},
    };
    for (const auto &w : projectWindows) {
        SCOPED_TRACE(w.form);
        // The frame is active, as its menu was used.
        QApplication::setActiveWindow(frame);
        frame->trigger(w.command);
        QApplication::processEvents();
        QWidget *form = common::loadedForm(QString::fromUtf8(w.form));
        ASSERT_NE(form, nullptr);
        QWidget *scope = form->isWindow() ? form : form->parentWidget();
        QStringList faults = keyboardFaults(scope, w.chosen);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        if (w.next) {
            auto *next = form->findChild<QPushButton *>(QString::fromLatin1(w.next));
            ASSERT_NE(next, nullptr);
            next->click();
            QApplication::processEvents();
            QWidget *opened = common::loadedForm(QString::fromUtf8(w.nextForm));
            ASSERT_NE(opened, nullptr);
            SCOPED_TRACE(w.nextForm);
            faults = keyboardFaults(opened);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            opened->close();
            QApplication::processEvents();
            // The window it stood in for comes back to the front, the keyboard in its field.
            EXPECT_EQ(QApplication::activeWindow(), form->window());
            QWidget *back = form->window()->focusWidget();
            EXPECT_TRUE(back && fieldsOf(scope).contains(back)) << nameOf(back).toStdString();
        }
        if (common::loadedForm(QString::fromUtf8(w.form)) == form) {
            form->close();
        }
        QApplication::processEvents();
        // A closed overview screen opens the next one: each window is looked at on its own.
        for (int i = 0; i < 10 && !frame->mdiArea()->subWindowList().isEmpty(); ++i) {
            frame->mdiArea()->closeAllSubWindows();
            QApplication::processEvents();
        }
    }
}

// 拾い一覧, which asks for the sheet before 拾い opens, modally.
TEST_F(WindowsFitTest, TabFollowsTheReadingOrderInTheSheetIndex)
{
    common::TabOrder tabOrder;
    qApp->installEventFilter(&tabOrder);
    ASSERT_TRUE(app::openProjectWindow(test::recordingPrinting()));
    shell::MDIFrm_STMENU *frame = test::projectFrame();
    ASSERT_NE(frame, nullptr);
    frame->show();
    QApplication::setActiveWindow(frame);
    QStringList faults{u"the index did not show"_s};
    QTimer::singleShot(0, [&] {
        QWidget *index = QApplication::activeModalWidget();
        if (index && index->objectName() == u"Frm_C1_INDEX"_s) {
            QApplication::processEvents(); // its activation
            faults = keyboardFaults(index);
            index->close();
        }
    });
    frame->trigger(menu::mnu_C1);
    QApplication::processEvents();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

TEST_F(WindowsFitTest, TabFollowsTheReadingOrderInEveryMasterWindow)
{
    common::TabOrder tabOrder;
    qApp->installEventFilter(&tabOrder);
    // The work copies the launcher makes, where the windows look for them.
    for (const QString &master : {u"鉄骨計算マスター.SD3"_s, u"鉄骨部材マスター.SD3"_s}) {
        ASSERT_TRUE(QFile::copy(common::mstFile(master), common::masterWorkFile(master)));
        QFile::setPermissions(common::masterWorkFile(master), QFile::ReadOwner | QFile::WriteOwner);
    }
    db::Connection memberMaster;
    ASSERT_TRUE(memberMaster.open(common::masterWorkFile(u"鉄骨部材マスター.SD3"_s)));
    const std::pair<const char *, std::function<QWidget *()>> windows[] = {
        {"計算ﾏｽﾀｰ", [] { return new settings::ui::Frm_Mst_KEISAN; }},
        {"部材ﾏｽﾀｰ",
         [] {
             return new masters::ui::BuzaiEditor(masters::ui::BuzaiEditor::Variant::Company, nullptr,
                                                 test::recordingPrinting());
         }},
        {"継手名称",
         [&] {
             return new masters::ui::TugiteNameDialog(masters::ui::BuzaiEditor::Variant::Company, memberMaster,
                                                      masters::BuzaiTables::company(), {});
         }},
        {"隅肉ﾏｽﾀｰ", [] { return new settings::ui::FilletWindow(settings::Store::Company, nullptr); }},
        {"構造ﾏｽﾀｰ",
         [] {
             return new masters::ui::CodeMasterWindow(masters::CodeMaster::Kozo,
                                                      common::mstFile(QStringLiteral("鉄骨構造ﾏｽﾀｰ.SD3")));
         }},
        {"マスター圧縮保存", [] { return new exchange::ui::Frm_Mst_Write; }},
    };
    for (const auto &[what, make] : windows) {
        SCOPED_TRACE(what);
        std::unique_ptr<QWidget> window(make());
        window->show();
        QApplication::processEvents();
        const QStringList faults = keyboardFaults(window.get());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        // Closing asks; the answers are the boxes' defaults, on a tree of the test's own.
        window->close();
    }
}

// The dialogs too: each opens with the focus in its first field, and Tab reads it. Some of them are
// built in an order of their own (the buttons first, a column at a time), which the reading order
// puts right.
TEST_F(WindowsFitTest, TabFollowsTheReadingOrderInEveryDialog)
{
    common::TabOrder tabOrder;
    qApp->installEventFilter(&tabOrder);
    ASSERT_TRUE(app::openProjectWindow(test::recordingPrinting()));
    db::Connection &cn = project::bukken().connection();
    const QString projectFile = project::projectState().BukkenFile;
    ASSERT_TRUE(QFile::copy(common::mstFile(u"鉄骨部材マスター.SD3"_s),
                            common::masterWorkFile(u"鉄骨部材マスター.SD3"_s)));
    QFile::setPermissions(common::masterWorkFile(u"鉄骨部材マスター.SD3"_s), QFile::ReadOwner | QFile::WriteOwner);
    db::Connection memberMaster;
    ASSERT_TRUE(memberMaster.open(common::masterWorkFile(u"鉄骨部材マスター.SD3"_s)));
    print::PrintState run;
    run.FromPage = 1;
    run.ToPage = 12;
    std::array<bool, print::ReportCount> checked{};
    checked.fill(true);
    print::PrintChoices choices;
    using settings::Store;
    const std::pair<const char *, std::function<QWidget *()>> dialogs[] = {
        {"分解詳細設定",
         [&] { return new settings::ui::BunkaiDialog(Store::Project, cn, settings::BunkaiShape::BH, true); }},
        {"単重詳細設定",
         [&] { return new settings::ui::HijyuDialog(Store::Project, cn, settings::HijyuKind::BB, true); }},
        {"ボルト単重設定", [&] { return new settings::ui::BoltDialog(Store::Project, cn, settings::BoltKind::TS); }},
        {"アンカー単重設定",
         [&] { return new settings::ui::AnchorDialog(Store::Project, cn, settings::AnchorKind::AB); }},
        {"分類", [] { return new overview::ui::BunruiDialog(1); }},
        {"頁指定", [&] { return new print::Frm_PageSelect(run); }},
        {"単位設定", [] { return new print::ui::Frm_印刷設定Sub(1, 0, 0); }},
        {"塗装重量", [] { return new print::ui::Frm_印刷設定_塗装重量Sub(0); }},
        {"印刷順", [&] { return new print::ui::Frm_PrintNo(checked, choices); }},
        {"SEQ検索", [] { return new sheets::Dlg_SEQSearch; }},
        {"基本設定", [] { return new shell::Frm_Kihon; }},
        {"物件複写", [&] { return new shell::Frm_Copy(projectFile, false); }},
        {"物件削除", [&] { return new shell::Frm_DELETE(projectFile); }},
        {"ファイル情報", [] { return new shell::Frm_filejyouhou(project::bukken()); }},
        {"CSV出力", [&] { return new exchange::Frm_CSV_OUT(projectFile); }},
        {"CSV出力設定", [] { return new exchange::Frm_CSV_SUB(0, 0, 0); }},
        {"テキスト出力", [&] { return new exchange::Frm_Zazuzid_Txt_Out(projectFile, u"テストビル"_s); }},
        {"部材ﾏｽﾀｰ印刷", [&] { return new lists::ui::Frm_Mst_Buzai_Print(memberMaster, test::recordingPrinting()); }},
        {"参照ﾘｽﾄﾏｽﾀｰ印刷", [] { return new lists::ui::Frm_Mst_Sanshou_Print(test::recordingPrinting()); }},
        {"物件保存", [&] { return new exchange::ui::Frm_FDD_Write(projectFile); }},
        {"バージョン情報", [] { return new shell::Dlg_About; }},
        {"修復", [] { return new shell::Frm_Repair_Msg(u"テストビル.SD3"_s); }},
        {"Ver.2.0変換", [&] { return new exchange::Frm_BKCNV(projectFile); }},
        {"外部入力", [&] { return new exchange::Frm_OCR(0, u"テストビル"_s, common::dataDir()); }},
        {"外部入力の注意事項", [] { return new exchange::help_外部入力; }},
        {"物件概要２のドッキング", [] { return new exchange::Frm_Dokkingu_G2(exchange::Gaiyo2Comparison{}); }},
        {"部材参照", [] { return new overview::ui::BuzaiSanshouWindow(true); }},
    };
    for (const auto &[what, make] : dialogs) {
        SCOPED_TRACE(what);
        std::unique_ptr<QWidget> dialog(make());
        dialog->show();
        QApplication::processEvents();
        const QStringList faults = keyboardFaults(dialog.get());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        dialog->hide();
    }
}

// The unit and painting-weight settings name the report they are for in their titles: the title
// bar shows the whole title beside its icon and buttons.
TEST_F(WindowsFitTest, ThePrintSettingsSubDialogsShowTheirWholeTitles)
{
    const auto titleRoom = [](const QWidget *w) {
        QFont bold = w->font();
        bold.setBold(true);
        // The icon and the three buttons of a title bar, each about as wide as the bar is high.
        const int button = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
        return QFontMetrics(bold).horizontalAdvance(w->windowTitle()) + 4 * button;
    };
    std::vector<std::unique_ptr<QDialog>> dialogs;
    for (const int report : {9, 10, 14, 15, 24}) {
        dialogs.push_back(std::make_unique<print::ui::Frm_印刷設定Sub>(report, 0, 0));
    }
    dialogs.push_back(std::make_unique<print::ui::Frm_印刷設定_塗装重量Sub>(0));
    for (const auto &d : dialogs) {
        SCOPED_TRACE(d->windowTitle().toStdString());
        d->show();
        QApplication::processEvents();
        EXPECT_GE(d->width(), titleRoom(d.get()));
        d->hide();
    }
}

// ｴﾗｰﾘｽﾄ grows by its count panel upwards: the window stays on the screen above its foot.
TEST_F(WindowsFitTest, TheErrorListWithItsCountsStaysOnTheScreen)
{
    shell::MDIFrm_STMENU *frame = shownProjectWindow();
    ASSERT_NE(frame, nullptr);
    // A finding of an earlier check, for the error list to show.
    ASSERT_TRUE(project::bukken().connection().exec(
        u"INSERT INTO \"エラーリスト\" (\"区分\", \"ＳＥＱ\", \"エラーＮＯ\") VALUES ('C9', '    4', 'C90020')"_s));
    frame->trigger(menu::mnu_ErrList);
    QApplication::processEvents();
    QWidget *list = common::loadedForm(u"Frm_ErrorList"_s);
    ASSERT_NE(list, nullptr);
    const QRect available = list->screen()->availableGeometry();
    // Offscreen a window has no frame: the room of the title bar a desktop adds is kept free.
    const int titleBar = list->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, list);
    auto *counts = list->findChild<QPushButton *>(u"cmdDspChg"_s);
    ASSERT_NE(counts, nullptr);
    for (const char *step : {"counts shown", "counts hidden"}) {
        SCOPED_TRACE(step);
        QTest::mouseClick(counts, Qt::LeftButton);
        QApplication::processEvents();
        const QRect window = list->frameGeometry().adjusted(0, -titleBar, 0, 0);
        EXPECT_TRUE(available.contains(window)) << window.top() << ".." << window.bottom() << " on "
                                                << available.top() << ".." << available.bottom();
    }
    list->close();
}

// Turning the pages of the calculation settings by a click keeps the tabs in view.
TEST_F(WindowsFitTest, AClickOnATabOfTheCalculationSettingsKeepsTheTabsInView)
{
    common::TabOrder tabOrder;
    qApp->installEventFilter(&tabOrder);
    shell::MDIFrm_STMENU *frame = shownProjectWindow();
    ASSERT_NE(frame, nullptr);
    frame->trigger(menu::mnu_KEISANJYOUKEN);
    QApplication::processEvents();
    // The work copy the launcher makes for the company master.
    const QString work = common::masterWorkFile(u"鉄骨計算マスター.SD3"_s);
    QFile::remove(work);
    ASSERT_TRUE(QFile::copy(common::mstFile(u"鉄骨計算マスター.SD3"_s), work));
    QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner);
    std::unique_ptr<QWidget> company(new settings::ui::Frm_Mst_KEISAN);
    company->show();
    QApplication::processEvents();
    const std::pair<const char *, QWidget *> windows[] = {
        {"計算条件設定", common::loadedForm(u"Frm_KEISAN"_s)},
        {"計算ﾏｽﾀｰ", company.get()},
    };
    for (const auto &[what, window] : windows) {
        SCOPED_TRACE(what);
        ASSERT_NE(window, nullptr);
        QApplication::setActiveWindow(window->window());
        auto *tabs = window->findChild<QTabWidget *>(u"SSTab1"_s);
        auto *area = window->findChild<QScrollArea *>(u"Picture1"_s);
        ASSERT_NE(tabs, nullptr);
        ASSERT_NE(area, nullptr);
        // Lower than its pages, as on a screen whose fonts are larger: the pages scroll.
        QWidget *outer = window->parentWidget() ? window->parentWidget() : window;
        outer->resize(outer->width(), 360);
        QApplication::processEvents();
        for (const int page : {1, 2, 1, 0}) {
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(page).center());
            QApplication::processEvents();
            EXPECT_EQ(tabs->currentIndex(), page);
            const QRect bar(tabs->tabBar()->mapTo(area->viewport(), QPoint(0, 0)), tabs->tabBar()->size());
            EXPECT_TRUE(area->viewport()->rect().contains(bar))
                << "page " << page << ": the tabs at " << bar.top() << ".." << bar.bottom();
        }
    }
    company->close();
}

// Return presses the button that has the focus, in every window whose buttons are no default
// buttons: the project window's children, the sheet list, the tool windows and the progress window.
TEST_F(WindowsFitTest, ReturnPressesTheFocusedButtonInEveryWindow)
{
    {
        // A sheet, for the sheet list to move to.
        db::Connection cn;
        ASSERT_TRUE(cn.open(project::projectState().WorkFile));
        const std::string input = std::string(test::SmallBuilding) + test::OneColumnSheet;
        ASSERT_TRUE(cn.execScript(QString::fromUtf8(input.c_str()))) << cn.lastError().toStdString();
    }
    QStringList faults;
    const auto pressByReturn = [&](QWidget *window, const QString &what, const char *button) {
        auto *b = window ? window->findChild<QPushButton *>(QString::fromLatin1(button)) : nullptr;
        if (!b) {
            faults << what + u": no window or no "_s + QString::fromLatin1(button);
            return;
        }
        QApplication::setActiveWindow(b->window());
        b->setFocus(Qt::TabFocusReason);
        if (QApplication::focusWidget() != b || b->isDefault()) {
            faults << what + u": "_s + QString::fromLatin1(button) + u" is not the focused one of several"_s;
            return;
        }
        QSignalSpy pressed(b, &QAbstractButton::clicked);
        QTest::keyClick(b, Qt::Key_Return);
        if (pressed.count() != 1) {
            faults << what + u": Return left "_s + QString::fromLatin1(button) + u" unpressed"_s;
        }
        QApplication::processEvents();
    };

    const QString work = common::masterWorkFile(u"鉄骨計算マスター.SD3"_s);
    QFile::remove(work);
    ASSERT_TRUE(QFile::copy(common::mstFile(u"鉄骨計算マスター.SD3"_s), work));
    QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner);
    const std::tuple<const char *, std::function<QWidget *()>, const char *> windows[] = {
        {"計算ﾏｽﾀｰ", [] { return new settings::ui::Frm_Mst_KEISAN; }, "Command1"},
        {"ｶﾞｾｯﾄ計算", [] { return new overview::ui::GussetWindow(nullptr, u"H"_s, 400, 200, 8, 13); },
         "Command2"},
        {"物件概要２のドッキング", [] { return new exchange::Frm_Dokkingu_G2(exchange::Gaiyo2Comparison{}); },
         "cmdCancel"},
        {"進行状況", [] { return new shell::Frm_M; }, "Command1"},
    };
    for (const auto &[what, make, button] : windows) {
        QPointer<QWidget> window(make());
        window->show();
        QApplication::processEvents();
        pressByReturn(window, QString::fromUtf8(what), button);
        delete window;
    }

    shell::MDIFrm_STMENU *frame = shownProjectWindow();
    ASSERT_NE(frame, nullptr);
    const struct
    {
        menu::Id command;
        const char *form;
        const char *button;
    } projectWindows[] = {
        {menu::mnu_KEISANJYOUKEN, "Frm_KEISAN", "Command1"},
        {menu::mnu_G2, "Frm_G2", "cmd_FormClose"},
        {menu::Frm_Dokkingu, "Frm_Dokkingu", "Command3"},
    };
    for (const auto &w : projectWindows) {
        QApplication::setActiveWindow(frame);
        frame->trigger(w.command);
        QApplication::processEvents();
        pressByReturn(common::loadedForm(QString::fromLatin1(w.form)), QString::fromLatin1(w.form), w.button);
        for (int i = 0; i < 10 && !frame->mdiArea()->subWindowList().isEmpty(); ++i) {
            frame->mdiArea()->closeAllSubWindows();
            QApplication::processEvents();
        }
    }
    // 拾い: its list first, whose 移動 opens the sheet.
    QApplication::setActiveWindow(frame);
    QTimer::singleShot(0, [&] {
        QWidget *index = QApplication::activeModalWidget();
        if (!index || index->objectName() != u"Frm_C1_INDEX"_s) {
            faults << u"the sheet list did not show"_s;
            return;
        }
        QApplication::processEvents(); // its activation
        pressByReturn(index, u"Frm_C1_INDEX"_s, "Command1");
        if (index->isVisible()) {
            index->close();
        }
    });
    frame->trigger(menu::mnu_C1);
    QApplication::processEvents();
    pressByReturn(common::loadedForm(u"Frm_C1B"_s), u"Frm_C1B"_s, "cmdClose");
    EXPECT_EQ(common::loadedForm(u"Frm_C1B"_s), nullptr);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}
