#include "overview/ui/OverviewWindows.h"

#include "common/MenuIds.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/MdiFrame.h"
#include "overview/OverviewState.h"
#include "overview/ui/BuzaiSansyouWindow.h"
#include "overview/ui/Frm_G1.h"
#include "overview/ui/Frm_G2.h"
#include "overview/ui/Frm_G3.h"
#include "overview/ui/SetsuKaiKijunWindow.h"
#include "overview/ui/SheetPickerHooks.h"
#include "sheets/SheetCalculators.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace qmz3::overview::ui {

QWidget *displayScreen(GuidedEntry::Screen screen)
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
        w = new Frm_G1;
        break;
    case GuidedEntry::Screen::G2:
        w = new Frm_G2;
        break;
    case GuidedEntry::Screen::G3:
        w = new Frm_G3;
        break;
    case GuidedEntry::Screen::SetsuKai:
        w = new SetsuKaiKijunWindow;
        break;
    default:
        return nullptr;
    }
    if (auto *frame = common::MdiFrame::instance()) {
        QMdiSubWindow *sub = frame->addChild(w);
        QObject::connect(frame->mdiArea(), &QMdiArea::subWindowActivated, w, [w, sub](QMdiSubWindow *active) {
            if (active == sub) {
                w->activated();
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

void connectOverviewCommands(common::MdiFrame &frame)
{
    frame.setCommand(menu::mnu_G1, [] { displayScreen(GuidedEntry::Screen::G1); });
    frame.setCommand(menu::mnu_G2, [] { displayScreen(GuidedEntry::Screen::G2); });
    frame.setCommand(menu::mnu_G3, [] { displayScreen(GuidedEntry::Screen::G3); });
    frame.setCommand(menu::mnu_KKIJYUN, [] { displayScreen(GuidedEntry::Screen::SetsuKai); });
    frame.setCommand(menu::mnu_MST_SANSYOU, [] { BuzaiSansyouWindow::showProjectWindow(); });
    frame.setCommand(menu::Gusset_Init, [] { sheets::Gusset_Init(); });
    connectSheetPickers();
}

} // namespace qmz3::overview::ui
