#include "sheets/ui/Frm_D1_INDEX.h"

#include "common/ui/ModalDialog.h"
#include "common/ui/PlatformUi.h"
#include "project/ProjectDb.h"

namespace qmz3::sheets {

Frm_D1_INDEX::Frm_D1_INDEX(project::ProjectDb &project, const SheetLists &lists, IndexHost host,
                           QWidget *parent)
    : Frm_C1_INDEX(project, lists, std::move(host), parent, project::SheetKind::ReferenceList)
{}

void Frm_D1_INDEX::Display(project::ProjectDb &project, const SheetLists &lists, IndexHost host,
                           QWidget *parent)
{
    common::ModalDialog<Frm_D1_INDEX> form(project, lists, std::move(host), parent);
    common::SetMousePos(0, 0);
    form.exec();
}

} // namespace qmz3::sheets
