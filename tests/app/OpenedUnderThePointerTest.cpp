// The launcher's windows that open under the centred pointer, each through its own command: the
// second click of the double-click that opened one lands on whatever control stands there, and must
// not act on it; a click once the window could be seen does.

#include "ProgramFixture.h"

#include "common/MenuIds.h"
#include "shell/ui/Frm_STMAIN.h"
#include "support/ScriptedDialogs.h"
#include "support/WalkThroughSteps.h"
#include "support/WindowInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

using namespace qmz3;
using namespace qmz3::test;
using namespace Qt::StringLiterals;
using Answer = common::Dialogs::Answer;

namespace {

// The control a click is given to, and where in it.
struct Aim
{
    QWidget *control = nullptr;
    QPoint at;
};

Aim button(QWidget *window, const char *name)
{
    auto *b = window->findChild<QAbstractButton *>(QString::fromLatin1(name));
    return {b, b ? b->rect().center() : QPoint()};
}

bool gone(const QPointer<QWidget> &window)
{
    return !window || !window->isVisible();
}

TEST(OpenedUnderThePointer, AClickInTheWindowsFirstDoubleClickIntervalIsNotActedOn)
{
    ScriptedDialogs dialogs;
    test::Program program;
    shell::Frm_STMAIN *launcher = test::Program::launcher();
    ASSERT_NE(launcher, nullptr);
    const QString project = program.path(u"QMZ3/ST/DATA/本社ビル.SD3"_s);

    // The project folder as stored in the tree; the click is given to the folder above it in
    // ディレクトリ選択, which would put that folder in 物件ﾌｧｲﾙﾊﾟｽ.
    const QString stored = program.path(u"QMZ3/ST/DATA"_s);
    struct Row
    {
        const char *name;
        menu::Id command;
        const char *window;
        bool onProject; // the command asks for a project file first
        std::function<Aim(QWidget *)> aim;
        std::function<bool(const QPointer<QWidget> &)> actedOn;
    } rows[] = {
        {"基本情報設定: a folder of ディレクトリ選択", menu::mnu_KIHON, "Frm_Kihon", false,
         [&stored](QWidget *w) {
             auto *dir = w->findChild<QTreeView *>(QStringLiteral("Dir1"));
             auto *model = dir ? qobject_cast<QFileSystemModel *>(dir->model()) : nullptr;
             if (!model) {
                 return Aim{};
             }
             const QModelIndex above = model->index(QFileInfo(stored).path());
             dir->scrollTo(above);
             return Aim{dir->viewport(), dir->visualRect(above).center()};
         },
         [&stored](const QPointer<QWidget> &w) {
             return w && w->findChild<QLineEdit *>(QStringLiteral("Text1"))->text() != stored;
         }},
        {"削除: ＯＫ", menu::mnu_DEL, "Frm_DELETE", true,
         [](QWidget *w) {
             // Deleted outright, not moved to the user's own waste bin.
             w->findChild<QRadioButton *>(QStringLiteral("Option2"))->setChecked(true);
             return button(w, "Command1");
         },
         [&project](const QPointer<QWidget> &) { return !QFileInfo::exists(project); }},
        {"削除: ｷｬﾝｾﾙ", menu::mnu_DEL, "Frm_DELETE", true, [](QWidget *w) { return button(w, "Command2"); },
         gone},
        {"圧縮保存: ｷｬﾝｾﾙ", menu::mnu_FDDS, "Frm_FDD_Write", true,
         [](QWidget *w) { return button(w, "Command1"); }, gone},
    };
    // The clicks given one after another, each counted from the window on the screen, and what
    // becomes of each: the first two fall within the double-click interval.
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    const QStringList expected = {u"at once: not acted on"_s, u"half the interval on: not acted on"_s,
                                  u"after the interval: acted on"_s};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(project);
        ASSERT_TRUE(QFile::copy(program.path(u"QMZ3/MST/鉄骨空ＤＢ.SD3"_s), project));
        dialogs.clear();
        if (row.onProject) {
            dialogs.scriptFiles({project});
        }
        // The question a deletion asks is answered yes, so that the file goes if the click is taken.
        dialogs.script({Answer::Yes});
        QString opened;
        QStringList seen;
        onNextWindow<QWidget>([&](QWidget *window) {
            const QPointer<QWidget> w = window;
            opened = w->objectName();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
            const auto click = [&](const QString &when) {
                // Aimed each time: the folder list fills in meanwhile and moves its rows.
                const Aim aim = row.aim(w);
                ASSERT_NE(aim.control, nullptr);
                clickThroughWindow(aim.control, aim.at);
                QApplication::processEvents();
                seen << when + (row.actedOn(w) ? u": acted on"_s : u": not acted on"_s);
            };
            click(u"at once"_s);
            if (!gone(w)) {
                QTest::qWait(interval / 2);
                click(u"half the interval on"_s);
            }
            if (!gone(w)) {
                waitTillItTakesClicks(w);
                click(u"after the interval"_s);
            }
            if (!gone(w)) {
                QTest::keyClick(w, Qt::Key_Escape);
            }
        });
        launcher->trigger(row.command);
        EXPECT_EQ(opened, QLatin1String(row.window)) << "opened through its command";
        EXPECT_EQ(seen, expected);
        EXPECT_TRUE(launcher->isEnabled());
    }
}

} // namespace
