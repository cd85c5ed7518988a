#include "app/ShellApp.h"
#include "common/MenuIds.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/TabOrder.h"
#include "db/Connection.h"
#include "exchange/backup/ui/BackupWindows.h"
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
#include "support/TempRoot.h"
#include "support/WalkThroughBuilding.h"
#include "support/WindowFit.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTabBar>
#include <QAbstractItemView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <tuple>
#include <memory>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace Qt::StringLiterals;

namespace {

// The screen of a small notebook: every window must show all its controls there.
const bool onSmallScreen = [] {
    qputenv("QMZ3_TEST_SCREEN", QByteArrayLiteral("1366x768"));
    return true;
}();

class WindowsFitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(onSmallScreen);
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

    // Tab walked once round from the window's first field: each step that goes against the
    // reading order of two fields of one panel (to a field above, or to the left on the same
    // row), as "from → to".
    static QStringList tabFaults(QWidget *window)
    {
        QList<QWidget *> fields;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            bool part = false;
            for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
                part = part || qobject_cast<QAbstractItemView *>(p) || qobject_cast<QTabBar *>(p);
            }
            if (!part && w->window() == window->window() && (w->focusPolicy() & Qt::TabFocus) &&
                !w->focusProxy() && w->isVisible() && w->isEnabled()) {
                fields << w;
            }
        }
        if (fields.isEmpty()) {
            return {};
        }
        auto at = [window](const QWidget *w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
        // The walk starts on the first field that is no grid, as a grid keeps Tab for its cells;
        // the step back to the window's first field closes the round.
        QWidget *first = *std::min_element(fields.begin(), fields.end(), [&](QWidget *a, QWidget *b) {
            return std::tuple(bool(qobject_cast<QAbstractItemView *>(a)), at(a).top(), at(a).left()) <
                   std::tuple(bool(qobject_cast<QAbstractItemView *>(b)), at(b).top(), at(b).left());
        });
        QWidget *top = *std::min_element(fields.begin(), fields.end(), [&](QWidget *a, QWidget *b) {
            return std::pair(at(a).top(), at(a).left()) < std::pair(at(b).top(), at(b).left());
        });
        QApplication::setActiveWindow(window->window());
        first->setFocus(Qt::TabFocusReason);
        QStringList faults;
        QWidget *from = QApplication::focusWidget();
        qsizetype steps = 0;
        for (qsizetype i = 0; from && i < 2 * fields.size() + 2; ++i) {
            QTest::keyClick(from, Qt::Key_Tab);
            QWidget *to = QApplication::focusWidget();
            // A grid takes Tab for its own cells.
            if (!to || to == first || (to == from && qobject_cast<QAbstractItemView *>(to))) {
                break;
            }
            ++steps;
            const QRect a = at(from), b = at(to);
            const bool above = b.bottom() < a.center().y();
            const bool leftOnTheRow = !above && b.top() <= a.center().y() && b.right() <= a.left();
            if (to != top && to->parentWidget() == from->parentWidget() && (above || leftOnTheRow)) {
                faults << from->objectName() + u" → "_s + to->objectName();
            }
            from = to;
        }
        if (fields.size() > 1 && steps == 0 && !qobject_cast<QAbstractItemView *>(first)) {
            faults << u"Tab does not move from "_s + first->objectName();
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

// Tab moves through every window's fields as they are seen: down the window, and along a row to
// the right.
TEST_F(WindowsFitTest, TabFollowsTheReadingOrderInEveryProjectWindow)
{
    common::TabOrder tabOrder;
    qApp->installEventFilter(&tabOrder);
    ASSERT_TRUE(app::openProjectWindow(test::recordingPrinting()));
    shell::MDIFrm_STMENU *frame = test::projectFrame();
    ASSERT_NE(frame, nullptr);
    frame->show();
    const struct
    {
        menu::Id command;
        const char *form;
    } projectWindows[] = {
        {menu::mnu_G1, "Frm_G1"},        {menu::mnu_G2, "Frm_G2"},
        {menu::mnu_G3, "Frm_G3"},        {menu::mnu_KEISANJYOUKEN, "Frm_KEISAN"},
        {menu::Frm_Dokkingu, "Frm_Dokkingu"},
    };
    for (const auto &w : projectWindows) {
        SCOPED_TRACE(w.form);
        frame->trigger(w.command);
        QApplication::processEvents();
        QWidget *form = common::loadedForm(QString::fromLatin1(w.form));
        ASSERT_NE(form, nullptr);
        QWidget *scope = form->parentWidget() ? form->parentWidget() : form;
        const QStringList faults = tabFaults(scope);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        form->close();
        QApplication::processEvents();
    }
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
        const QStringList faults = tabFaults(window.get());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        // Closing asks; the answers are the boxes' defaults, on a tree of the test's own.
        window->close();
    }
}
