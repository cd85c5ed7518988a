#include "checks/ui/ErrorWindowCommands.h"

#include "checks/ui/Frm_ErrorList.h"
#include "checks/ui/Frm_ErrorTan.h"
#include "common/MenuIds.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/MdiFrame.h"
#include "project/ProjectDb.h"

namespace qmz3::checks {

using namespace Qt::StringLiterals;

namespace {

// One window of each kind: a second command shows the list afresh.
void closeLoaded(common::WindowId window)
{
    if (QWidget *open = common::loadedForm(common::windowName(window))) {
        open->close();
    }
}

} // namespace

void installErrorWindows(common::MdiFrame &mdi, std::function<QString()> gamenId)
{
    common::MdiFrame *frame = &mdi;
    mdi.setCommand(menu::mnu_ErrList, [frame, gamenId] {
        closeLoaded(common::WindowId::Frm_ErrorList);
        // The list reports its activation and closing to the frame, its parent.
        Frm_ErrorList *form =
            Frm_ErrorList::Display(project::bukken().connection(), gamenId ? gamenId() : QString(), QString(), frame);
        (void)form;
    });
    mdi.setCommand(menu::mnu_ErrTanjyuu, [frame] {
        closeLoaded(common::WindowId::Frm_ErrorTan);
        // The window reports its activation and closing to the frame, its parent.
        Frm_ErrorTan *form = Frm_ErrorTan::Display(project::bukken().connection(), frame);
        (void)form;
    });
}

} // namespace qmz3::checks
