#include "app/MasterCommands.h"

#include "common/MenuIds.h"
#include "common/ui/MdiFrame.h"
#include "masters/ui/BuzaiEditor.h"
#include "masters/ui/CodeMasterWindow.h"
#include "masters/ui/Frm_D1B_MST.h"
#include "overview/ui/SheetTarget.h"
#include "project/ProjectDb.h"
#include "project/ui/Session.h"
#include "shell/ui/Frm_STMAIN.h"

#include <QApplication>

namespace qmz3::app {

void installLauncherMasters(shell::Frm_STMAIN &launcher, print::PrintService &printing)
{
    print::PrintService *service = &printing;
    // The member reference writes into the reference-list master editor's grid.
    overview::ui::sheetTargetHooks().masterGridWrite = &masters::ui::writeIntoRefListMaster;
    // The launcher has refused a read-only file and made the work copy before these run.
    launcher.setCommand(menu::mnu_MST_BUZAI, [service] {
        masters::ui::showCompanyBuzaiEditor(*service, QApplication::activeWindow());
    });
    const struct
    {
        menu::Id entry;
        masters::CodeMaster master;
    } codeMasters[] = {
        {menu::mnu_MST_MEMO, masters::CodeMaster::Memo},
        {menu::mnu_MST_TOSOU, masters::CodeMaster::Tosou},
        {menu::mnu_MST_TAIKA, masters::CodeMaster::Taika},
        {menu::mnu_MST_BUI, masters::CodeMaster::Bui},
        {menu::mnu_MST_ZAISITU, masters::CodeMaster::Zaisitu},
        {menu::mnu_MST_YOTO, masters::CodeMaster::Yoto},
        {menu::mnu_MST_KOZO, masters::CodeMaster::Kozo},
    };
    launcher.setCommand(menu::mnu_MST_SANSYOLIST, [service] {
        masters::ui::showRefListMaster(masters::ui::Frm_D1B_MST::Edit, *service,
                                       QApplication::activeWindow());
    });
    for (const auto &entry : codeMasters) {
        const masters::CodeMaster master = entry.master;
        launcher.setCommand(entry.entry,
                            [master] { masters::ui::showCodeMaster(master, QApplication::activeWindow()); });
    }
}

void installProjectMasters(const project::ui::Session &session, print::PrintService &printing)
{
    common::MdiFrame *mdi = session.frame();
    Q_ASSERT(mdi);
    project::ProjectDb *project = &session.project();
    print::PrintService *service = &printing;
    mdi->setCommand(menu::mnu_MST_HENSYUU, [mdi, project, service] {
        masters::ui::showProjectBuzaiEditor(project->connection(), *service, *mdi);
    });
    // After the frame's own read-only test and copy (参照リスト, a hidden item).
    mdi->setCommand(menu::Frm_D1B_MST, [mdi, service] {
        masters::ui::showRefListMaster(masters::ui::Frm_D1B_MST::Browse, *service, mdi);
    });
}

} // namespace qmz3::app
