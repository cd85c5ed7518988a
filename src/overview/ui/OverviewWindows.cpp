#include "overview/ui/OverviewWindows.h"

#include "common/MenuIds.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/MdiFrame.h"
#include "overview/OverviewState.h"
#include "overview/ui/BuzaiSanshouWindow.h"
#include "overview/ui/Frm_G1.h"
#include "overview/ui/Frm_G2.h"
#include "overview/ui/Frm_G3.h"
#include "overview/ui/SetsuKaiKijunWindow.h"
#include "overview/ui/SheetPickerHooks.h"
#include "project/ui/Session.h"
#include "sheets/SheetCalculators.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace qmz3::overview::ui {

QWidget *displayScreen(GuidedEntry::Screen screen, const project::ui::Session &session)
{
    const QString name = GuidedEntry::formName(screen);
    if (QWidget *loaded = common::loadedForm(name)) {
        QWidget *window =
            qobject_cast<QMdiSubWindow *>(loaded->parentWidget()) ? loaded->parentWidget() : loaded;
        window->show();
        window->raise();
        window->activateWindow();
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window)) {
            sub->mdiArea()->setActiveSubWindow(sub);
        }
        return loaded;
    }
    OverviewScreen *w = nullptr;
    switch (screen) {
    case GuidedEntry::Screen::G1:
        w = new Frm_G1(session);
        break;
    case GuidedEntry::Screen::G2:
        w = new Frm_G2(session);
        break;
    case GuidedEntry::Screen::G3:
        w = new Frm_G3(session);
        break;
    case GuidedEntry::Screen::SetsuKai:
        w = new SetsuKaiKijunWindow(session);
        break;
    default:
        return nullptr;
    }
    if (common::MdiFrame *frame = session.frame()) {
        QMdiSubWindow *sub = frame->addChild(w);
        QObject::connect(frame->mdiArea(), &QMdiArea::subWindowActivated, w, [w, sub](QMdiSubWindow *active) {
            if (active == sub) {
                w->activated();
            } else if (active) {
                w->deactivated();
            }
        });
        sub->move(1, 1);
        sub->show();
        frame->mdiArea()->setActiveSubWindow(sub);
        w->activated();
    } else {
        w->show();
        w->raise();
    }
    return w;
}

void connectOverviewCommands(const project::ui::Session &session)
{
    Q_ASSERT(session.frame());
    common::MdiFrame &frame = *session.frame();
    frame.setCommand(menu::mnu_G1, [session] { displayScreen(GuidedEntry::Screen::G1, session); });
    frame.setCommand(menu::mnu_G2, [session] { displayScreen(GuidedEntry::Screen::G2, session); });
    frame.setCommand(menu::mnu_G3, [session] { displayScreen(GuidedEntry::Screen::G3, session); });
    frame.setCommand(menu::mnu_KKIJYUN, [session] { displayScreen(GuidedEntry::Screen::SetsuKai, session); });
    common::MdiFrame *mdi = &frame;
    frame.setCommand(menu::mnu_MST_SANSYOU, [mdi] { BuzaiSanshouWindow::showProjectWindow(mdi); });
    frame.setCommand(menu::Gusset_Init, [] { sheets::Gusset_Init(); });
    connectSheetPickers(mdi);
}

} // namespace qmz3::overview::ui
