#include "print/ui/PrintSettingsCommand.h"

#include "common/MenuIds.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/MdiFrame.h"
#include "print/ui/Frm_印刷設定.h"

namespace qmz3::print::ui {

using namespace Qt::StringLiterals;

void installPrintSettings(common::MdiFrame &frame, PrintService &service,
                          std::function<db::Connection &()> project)
{
    common::MdiFrame *mdi = &frame;
    PrintService *print = &service;
    frame.setCommand(menu::mnu_IINSATU, [mdi, print, project] {
        if (QWidget *open = common::loadedForm(common::WindowId::Frm_印刷設定)) {
            open->show();
            open->raise();
            open->activateWindow();
            return;
        }
        // The window reports its activation and closing to the frame, its parent.
        auto *window = new Frm_印刷設定(project(), *print, mdi);
        window->setAttribute(Qt::WA_DeleteOnClose);
        if (!window->Form_Load()) {
            delete window;
            return;
        }
        window->show();
    });
}

} // namespace qmz3::print::ui
