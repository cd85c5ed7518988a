#include "checks/ui/ErrorWindowCommands.h"

#include "checks/ui/Frm_ErrorList.h"
#include "checks/ui/Frm_ErrorTan.h"
#include "common/ui/FormRegistry.h"
#include "project/ProjectDb.h"
#include "shell/ui/MDIFrm_STMENU.h"

namespace qmz3::checks {

using namespace Qt::StringLiterals;

namespace {

// One window of each kind: a second command shows the list afresh.
void closeLoaded(const QString &name)
{
    if (QWidget *open = common::loadedForm(name)) {
        open->close();
    }
}

} // namespace

void installErrorWindows(shell::MDIFrm_STMENU &mdi, std::function<QString()> gamenId)
{
    shell::MDIFrm_STMENU *frame = &mdi;
    mdi.setCommand(u"mnu_ErrList"_s, [frame, gamenId] {
        closeLoaded(u"Frm_ErrorList"_s);
        Frm_ErrorList *form =
            Frm_ErrorList::Display(project::bukken().cn, gamenId ? gamenId() : QString(), QString(), frame);
        if (form) {
            QObject::connect(form, &Frm_ErrorList::menuStateChanged, frame,
                             &shell::MDIFrm_STMENU::SetMdiMenuState);
        }
    });
    mdi.setCommand(u"mnu_ErrTanjyuu"_s, [frame] {
        closeLoaded(u"Frm_ErrorTan"_s);
        Frm_ErrorTan *form = Frm_ErrorTan::Display(project::bukken().cn, frame);
        QObject::connect(form, &Frm_ErrorTan::menuStateChanged, frame,
                         &shell::MDIFrm_STMENU::SetMdiMenuState);
    });
}

} // namespace qmz3::checks
