#include "app/ShellApp.h"

#include "app/MasterCommands.h"

#include "calc/SheetDocumentCalc.h"
#include "checks/ui/ErrorWindowCommands.h"
#include "common/MenuIds.h"
#include "common/ui/ModalDialog.h"
#include "common/ui/PlatformUi.h"
#include "exchange/docking/ui/Frm_Dokkingu.h"
#include "lists/ListReports.h"
#include "overview/OverviewState.h"
#include "overview/ui/OverviewWindows.h"
#include "print/PrintService.h"
#include "print/ui/PrintSettingsCommand.h"
#include "project/ProjectDb.h"
#include "project/ui/Session.h"
#include "reports/SummaryReports.h"
#include "settings/ui/SettingsCommands.h"
#include "sheets/SheetsState.h"
#include "sheets/ui/FindingJump.h"
#include "sheets/ui/SheetHooks.h"
#include "sheets/ui/SheetListCommands.h"
#include "sheets/ui/SheetWindowCommands.h"
#include "shell/LauncherChecks.h"
#include "shell/ui/Frm_STMAIN.h"
#include "shell/ui/Frm_filejyouhou.h"
#include "shell/ui/MDIFrm_STMENU.h"

#include <QApplication>

namespace qmz3::app {

void addReports(print::PrintService &printing)
{
    reports::registerSummaryReports(printing.registry());
    lists::registerListReports(printing.registry());
}

void showLauncher(print::PrintService &printing)
{
    print::PrintService *service = &printing;
    shell::Frm_STMAIN::setProjectWindowFactory([service] { return openProjectWindow(*service); });
    auto *launcher = new shell::Frm_STMAIN;
    installLauncherMasters(*launcher, printing);
    launcher->setCommand(menu::mnu_MST_KEISAN, &settings::ui::showCompanyKeisan);
    launcher->setCommand(menu::mnu_MST_SUMI, &settings::ui::showCompanyFillet);
    launcher->Form_Load();
    common::showMaximizedOnScreen(launcher);
}

void installSheetCalculation()
{
    sheets::sheetHooks().calcSheet = [](project::ProjectDb &project, sheets::SheetDocument &document,
                                        const sheets::SheetLists &lists) {
        const calc::SheetCalcResult result = calc::CalcSheetDocument(project.connection(), document, lists);
        sheets::SheetCalculation shown;
        shown.ok = result.ok;
        shown.error = result.error;
        for (const calc::SheetRowResult &row : result.rows) {
            shown.rows.append({row.touched, row.quantityRed, row.weightRed, row.stars});
        }
        return shown;
    };
}

bool openProjectWindow(print::PrintService &printing)
{
    auto *mdi = new shell::MDIFrm_STMENU(project::bukken());
    mdi->setCommand(menu::mnu_filejyouhou, [mdi] {
        common::SetMousePos(0, 0);
        common::execModal<shell::Frm_filejyouhou>(mdi->project(), mdi);
    });
    // The editing windows of the project connect themselves to the frame's menus and buttons.
    // What the sheet windows share lives as long as the frame, whose MDI windows go before it.
    auto *sheetsState = new sheets::SheetsState;
    QObject::connect(mdi, &QObject::destroyed, [sheetsState] { delete sheetsState; });
    const project::ui::Session session(*mdi, mdi->project());
    overview::ui::connectOverviewCommands(session);
    sheets::installSheetWindows(session, *sheetsState);
    sheets::installSheetListWindows(session, *sheetsState);
    checks::installErrorWindows(session, [] { return overview::overviewState().GamenId; });
    sheets::installFindingJump(session, *sheetsState);
    installProjectMasters(session, printing);
    installSheetCalculation();
    mdi->setCommand(menu::mnu_KEISANJYOUKEN,
                    [mdi] { settings::ui::showProjectKeisan(mdi->project().connection(), *mdi); });
    mdi->setCommand(menu::mnu_SUMINIKU,
                    [mdi] { settings::ui::showProjectFillet(mdi->project().connection(), *mdi); });
    exchange::installDocking(session);
    // Printing: the settings window from the menu, Ctrl+P, the button and the question at the end
    // of a calculation; previews and the printer through the program's print service.
    print::ui::installPrintSettings(*mdi, printing,
                                    [mdi]() -> db::Connection & { return mdi->project().connection(); });
    print::PrintService *service = &printing;
    mdi->onReturnToLauncher = [mdi, service] {
        mdi->deleteLater();
        showLauncher(*service);
    };
    if (!mdi->loadProject()) {
        delete mdi;
        return false;
    }
    return true;
}

void afterSplash(print::PrintService &printing)
{
    showLauncher(printing);
    shell::AfterSplashChecks();
}

} // namespace qmz3::app
