#include "checks/ui/ErrorWindowCommands.h"

#include "checks/ui/Frm_ErrorList.h"
#include "checks/ui/Frm_ErrorTan.h"
#include "common/MenuIds.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/MdiFrame.h"
#include "project/ProjectDb.h"
#include "project/ui/Session.h"

namespace qmz3::checks {

using namespace Qt::StringLiterals;

namespace {

// One window of each kind: a second command shows the list afresh.
void closeLoaded(common::WindowId window)
{
    if (QWidget *open = common::loadedForm(window)) {
        open->close();
    }
}

} // namespace

void installErrorWindows(const project::ui::Session &session, std::function<QString()> gamenId)
{
    common::MdiFrame *frame = session.frame();
    Q_ASSERT(frame);
    project::ProjectDb *project = &session.project();
    frame->setCommand(menu::mnu_ErrList, [frame, project, gamenId] {
        closeLoaded(common::WindowId::Frm_ErrorList);
        // The list reports its activation and closing to the frame, its parent.
        Frm_ErrorList *form =
            Frm_ErrorList::Display(project->connection(), gamenId ? gamenId() : QString(), QString(), frame);
        (void)form;
    });
    frame->setCommand(menu::mnu_ErrTanjyuu, [frame, project] {
        closeLoaded(common::WindowId::Frm_ErrorTan);
        // The window reports its activation and closing to the frame, its parent.
        Frm_ErrorTan *form = Frm_ErrorTan::Display(project->connection(), frame);
        (void)form;
    });
}

} // namespace qmz3::checks
