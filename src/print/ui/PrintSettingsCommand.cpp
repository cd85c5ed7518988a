#include "print/ui/PrintSettingsCommand.h"

#include "common/MenuIds.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/MdiFrame.h"
#include "print/ui/Frm_印刷設定.h"

namespace qmz3::print::ui {

using namespace Qt::StringLiterals;

void installPrintSettings(common::MdiFrame &frame, std::function<db::Connection &()> project)
{
    common::MdiFrame *mdi = &frame;
    frame.setCommand(menu::mnu_IINSATU, [mdi, project] {
        if (QWidget *open = common::loadedForm(u"Frm_印刷設定"_s)) {
            open->show();
            open->raise();
            open->activateWindow();
            return;
        }
        auto *window = new Frm_印刷設定(project(), mdi);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->menuState = [mdi](const QString &name, int mode) { mdi->SetMdiMenuState(name, mode); };
        if (!window->Form_Load()) {
            delete window;
            return;
        }
        window->show();
    });
}

} // namespace qmz3::print::ui
