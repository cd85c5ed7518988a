#include "shell/ui/CalcRunCommand.h"

#include "common/ui/PlatformUi.h"
#include "sheets/BukkenDB.h"
#include "shell/CalcRun.h"
#include "shell/ui/MDIFrm_STMENU.h"

#include <QApplication>
#include <QPointer>

namespace qmz3::shell {

void installCalcRun(MDIFrm_STMENU &mdi, std::function<void()> print)
{
    QPointer<MDIFrm_STMENU> frame(&mdi);
    mdi.runCalculation = [frame, print](int mode) {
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
        RunCalculation(sheets::bukken(), mode, window);
    };
}

} // namespace qmz3::shell
