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
void closeLoaded(const QString &name)
{
    if (QWidget *open = common::loadedForm(name)) {
        open->close();
    }
}

} // namespace

void installErrorWindows(common::MdiFrame &mdi, std::function<QString()> gamenId)
{
    common::MdiFrame *frame = &mdi;
    mdi.setCommand(menu::mnu_ErrList, [frame, gamenId] {
        closeLoaded(u"Frm_ErrorList"_s);
        Frm_ErrorList *form = Frm_ErrorList::Display(project::bukken().connection(),
                                                     gamenId ? gamenId() : QString(), QString(), frame);
        if (form) {
            QObject::connect(form, &Frm_ErrorList::menuStateChanged, frame,
                             &common::MdiFrame::SetMdiMenuState);
        }
    });
    mdi.setCommand(menu::mnu_ErrTanjyuu, [frame] {
        closeLoaded(u"Frm_ErrorTan"_s);
        Frm_ErrorTan *form = Frm_ErrorTan::Display(project::bukken().connection(), frame);
        QObject::connect(form, &Frm_ErrorTan::menuStateChanged, frame,
                         &common::MdiFrame::SetMdiMenuState);
    });
}

} // namespace qmz3::checks
