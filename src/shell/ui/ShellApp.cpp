#include "shell/ui/ShellApp.h"

#include "shell/LauncherChecks.h"
#include "shell/ui/Frm_STMAIN.h"
#include "shell/ui/Frm_filejyouhou.h"
#include "shell/ui/MDIFrm_STMENU.h"

#include "checks/ui/ErrorWindowCommands.h"
#include "common/ui/PlatformUi.h"
#include "overview/OverviewState.h"
#include "overview/ui/OverviewWindows.h"
#include "shell/ui/CalcRunCommand.h"
#include "sheets/ui/FindingJump.h"
#include "sheets/ui/SheetListCommands.h"
#include "sheets/ui/SheetWindowCommands.h"

namespace qmz3::shell {

void showLauncher()
{
    Frm_STMAIN::setProjectWindowFactory(&openProjectWindow);
    auto *launcher = new Frm_STMAIN;
    launcher->Form_Load();
    common::showMaximizedOnScreen(launcher);
}

bool openProjectWindow()
{
    auto *mdi = new MDIFrm_STMENU;
    mdi->setCommand(QStringLiteral("mnu_filejyouhou"), [mdi] {
        common::SetMousePos(0, 0);
        Frm_filejyouhou(mdi).exec();
    });
    // The editing windows of the project connect themselves to the frame's menus and buttons.
    overview::ui::connectOverviewCommands(*mdi);
    sheets::installSheetWindows(*mdi);
    sheets::installSheetListWindows(*mdi);
    checks::installErrorWindows(*mdi, [] { return overview::overviewState().GamenId; });
    sheets::installFindingJump(*mdi);
    installCalcRun(*mdi);
    mdi->onReturnToLauncher = [mdi] {
        mdi->deleteLater();
        showLauncher();
    };
    if (!mdi->loadProject()) {
        delete mdi;
        return false;
    }
    return true;
}

void afterSplash()
{
    showLauncher();
    AfterSplashChecks();
}

} // namespace qmz3::shell
