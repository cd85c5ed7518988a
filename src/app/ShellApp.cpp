#include "app/ShellApp.h"

#include "app/MasterCommands.h"

#include "calc/SheetDocumentCalc.h"
#include "checks/ui/ErrorWindowCommands.h"
#include "common/MenuIds.h"
#include "common/ui/PlatformUi.h"
#include "exchange/backup/ui/BackupWindows.h"
#include "exchange/cards/ui/Frm_OCR.h"
#include "exchange/docking/ui/Frm_Dokkingu.h"
#include "exchange/exports/ui/Frm_CSV_OUT.h"
#include "exchange/exports/ui/Frm_Zazuzid_Txt_Out.h"
#include "exchange/ver2/Ver2Conversion.h"
#include "exchange/ver2/Ver2Export.h"
#include "exchange/ver2/ui/Frm_BKCNV.h"
#include "lists/ListReports.h"
#include "overview/OverviewState.h"
#include "overview/ui/OverviewWindows.h"
#include "print/PrintService.h"
#include "print/ui/PrintSettingsCommand.h"
#include "project/ProjectDb.h"
#include "project/ui/Session.h"
#include "reports/SummaryReports.h"
#include "settings/ui/SettingsCommands.h"
#include "sheets/ui/FindingJump.h"
#include "sheets/ui/SheetHooks.h"
#include "sheets/ui/SheetListCommands.h"
#include "sheets/ui/SheetWindowCommands.h"
#include "shell/CardImportStart.h"
#include "shell/LauncherChecks.h"
#include "shell/LauncherExchange.h"
#include "shell/ui/Frm_STMAIN.h"
#include "shell/ui/Frm_filejyouhou.h"
#include "shell/ui/MDIFrm_STMENU.h"

#include <QApplication>

namespace qmz3::app {

namespace {

// The launcher's exports open their dialogs on the chosen project file.
void installExports()
{
    shell::ExchangeServices &x = shell::exchangeServices();
    x.CsvOut = [](const QString &path) {
        exchange::Frm_CSV_OUT form(path, QApplication::activeWindow());
        form.exec();
    };
    x.ZazuzidTxtOut = [](const QString &path, const QString &name) {
        // The dialog has told the user how the export went.
        (void)exchange::Frm_Zazuzid_Txt_Out::Display(path, name, QApplication::activeWindow());
    };
    // The card imports' name dialog; no reader of the Ver.2.0 record manager's files is built.
    shell::cardImportServices().Frm_OCR = [](int mode, const QString &proposal, const QString &dir) {
        return exchange::Frm_OCR::Display(mode, proposal, dir, QApplication::activeWindow());
    };
    x.Ver3Conv = &exchange::Ver3Conv;
    x.Ver3MstConv = &exchange::Ver3MstConv;
    x.Ver2ConvChk = &exchange::Ver2ConvChk;
    x.BKCNV_DlgMain = [](const QString &stem) {
        return exchange::Frm_BKCNV::DlgMain(stem, QApplication::activeWindow());
    };
    x.Ver2Conv = &exchange::Ver2Conv;
}

} // namespace

void installBackupCommands()
{
    shell::ExchangeServices &x = shell::exchangeServices();
    x.FddWrite = [](const QString &path, bool restore) {
        if (restore) {
            exchange::ui::projectRestore(path);
        } else {
            exchange::ui::projectBackup(path, QApplication::activeWindow());
        }
    };
    x.MstWrite = [](bool restore) {
        if (restore) {
            exchange::ui::masterRestore();
        } else {
            exchange::ui::masterBackup(QApplication::activeWindow());
        }
    };
}

void addReports(print::PrintService &printing)
{
    reports::registerSummaryReports(printing.registry());
    lists::registerListReports(printing.registry());
}

void showLauncher(print::PrintService &printing)
{
    installExports();
    print::PrintService *service = &printing;
    shell::Frm_STMAIN::setProjectWindowFactory([service] { return openProjectWindow(*service); });
    installBackupCommands();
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
    auto *mdi = new shell::MDIFrm_STMENU;
    mdi->setCommand(menu::mnu_filejyouhou, [mdi] {
        common::SetMousePos(0, 0);
        shell::Frm_filejyouhou(mdi).exec();
    });
    // The editing windows of the project connect themselves to the frame's menus and buttons.
    const project::ui::Session session(*mdi, project::bukken());
    overview::ui::connectOverviewCommands(session);
    sheets::installSheetWindows(*mdi);
    sheets::installSheetListWindows(*mdi);
    checks::installErrorWindows(*mdi, [] { return overview::overviewState().GamenId; });
    sheets::installFindingJump(*mdi);
    installProjectMasters(*mdi, printing);
    installSheetCalculation();
    mdi->setCommand(menu::mnu_KEISANJYOUKEN,
                    [mdi] { settings::ui::showProjectKeisan(project::bukken().connection(), *mdi); });
    mdi->setCommand(menu::mnu_SUMINIKU,
                    [mdi] { settings::ui::showProjectFillet(project::bukken().connection(), *mdi); });
    exchange::installDocking(*mdi);
    // Printing: the settings window from the menu, Ctrl+P, the button and the question at the end
    // of a calculation; previews and the printer through the program's print service.
    print::ui::installPrintSettings(*mdi, printing,
                                    []() -> db::Connection & { return project::bukken().connection(); });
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
