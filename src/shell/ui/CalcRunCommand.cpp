#include "shell/ui/MDIFrm_STMENU.h"

#include "common/MenuIds.h"
#include "common/ui/PlatformUi.h"
#include "project/ProjectDb.h"
#include "shell/CalcRun.h"

#include <QApplication>
#include <QPointer>

namespace qmz3::shell {

void MDIFrm_STMENU::runCalculation(int mode)
{
    QPointer<MDIFrm_STMENU> frame(this);
    CalcRunWindow window;
    window.setAllMenus = [frame](bool enabled) {
        if (frame) {
            frame->SetAllMdiMenus(enabled);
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
    // The print settings follow the closing question when this frame has them (Ctrl+P).
    if (m_commands.value(menu::mnu_IINSATU.name())) {
        window.print = [frame] {
            if (frame) {
                frame->trigger(menu::mnu_IINSATU);
            }
        };
    }
    window.showErrors = [frame] {
        if (frame) {
            frame->trigger(menu::mnu_ErrList);
        }
    };
    RunCalculation(m_project, mode, window);
}

} // namespace qmz3::shell
