#include "shell/ui/CalcRunCommand.h"

#include "common/MenuIds.h"
#include "common/ui/PlatformUi.h"
#include "project/ProjectDb.h"
#include "shell/CalcRun.h"
#include "shell/ui/MDIFrm_STMENU.h"

#include <QApplication>
#include <QPointer>

namespace qmz3::shell {

void installCalcRun(MDIFrm_STMENU &mdi, std::function<void()> print, bool tellEnd)
{
    QPointer<MDIFrm_STMENU> frame(&mdi);
    mdi.runCalculation = [frame, print, tellEnd](int mode) {
        if (!frame) {
            return;
        }
        CalcRunWindow window;
        window.setAllMenus = [frame](int flag) {
            if (frame) {
                frame->SetAllMdiMenus(flag);
            }
        };
        window.busyPointer = [](bool busy) {
            if (busy) {
                QApplication::setOverrideCursor(Qt::WaitCursor);
            } else {
                QApplication::restoreOverrideCursor();
            }
        };
        window.centrePointer = [] { common::SetMousePos(0, 0); };
        window.print = print;
        window.tellEnd = tellEnd;
        window.showErrors = [frame] {
            if (frame) {
                frame->trigger(menu::mnu_ErrList);
            }
        };
        RunCalculation(project::bukken(), mode, window);
    };
}

} // namespace qmz3::shell
