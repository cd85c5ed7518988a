#include "sheets/ui/Frm_D1_INDEX.h"

#include "common/ui/PlatformUi.h"
#include "sheets/BukkenDB.h"

namespace qmz3::sheets {

Frm_D1_INDEX::Frm_D1_INDEX(ProjectDb &project, const SheetLists &lists, IndexHost host, QWidget *parent)
    : Frm_C1_INDEX(project, lists, std::move(host), parent, SlotD1)
{}

void Frm_D1_INDEX::Display(ProjectDb &project, const SheetLists &lists, IndexHost host, QWidget *parent)
{
    Frm_D1_INDEX form(project, lists, std::move(host), parent);
    common::SetMousePos(0, 0);
    form.exec();
}

} // namespace qmz3::sheets
