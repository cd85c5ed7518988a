#include "app/ShellApp.h"
#include "common/Dialogs.h"
#include "common/Log.h"
#include "common/Paths.h"
#include "common/ui/ApplicationRules.h"
#include "common/ui/QtDialogs.h"
#include "print/PrintService.h"
#include "print/ui/PreviewWindow.h"
#include "shell/ShellState.h"
#include "shell/SingleInstance.h"
#include "shell/StartCleanup.h"
#include "shell/ui/Frm_M.h"
#include "shell/ui/ProgramIcon.h"
#include "shell/ui/Top_Menu.h"

#include <QApplication>
#include <QFont>

using namespace qmz3;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("QMZ3"));
    QApplication::setApplicationName(QStringLiteral("ST"));
    QApplication::setFont(QFont(QStringLiteral("Noto Sans Mono CJK JP"), 9));
    QApplication::setWindowIcon(shell::programIcon());
    // Qt's own windows (the file dialogs) speak Japanese like the rest of the program.
    if (!common::installQtJapanese(app)) {
        qCWarning(lcIo) << "Qt's Japanese translations are missing: its own dialogs speak English";
    }
    common::installApplicationRules(app);

    // The program's folder tree lies around the program: <root>/QMZ3/ST/qmz3st.
    shell::resetShellState(common::Paths::rootOfProgram(QCoreApplication::applicationDirPath()));

    common::QtDialogs dialogs;
    common::setDialogs(&dialogs);

    // A second instance ends at once, without a word; a TEMP folder the program cannot use is
    // reported, as no project could be opened.
    QString problem;
    const auto instance = shell::lockSingleInstance(common::tempDir(), &problem);
    if (!instance) {
        if (problem.isEmpty()) {
            return 0;
        }
        common::dialogs().error(problem);
        common::setDialogs(nullptr);
        return 1;
    }
    // What an earlier run that ended abnormally left behind goes now, while the lock keeps every
    // other program of this tree away.
    shell::cleanUpAtStart(common::tempDir(), shell::sharedFoldersAtStart());

    shell::Frm_M progress;
    common::setProgress(&progress);
    // One print service for every preview and print, the launcher's master lists and the project
    // window's reports alike; the windows are given it as they are built.
    print::QtReportPresenter presenter;
    print::PrintService printing(presenter);
    app::addReports(printing);

    shell::Top_Menu splash;
    QObject::connect(&splash, &shell::Top_Menu::unloaded, &app, [&printing] { app::afterSplash(printing); });
    splash.show();
    const int rc = app.exec();
    common::setProgress(nullptr);
    common::setDialogs(nullptr);
    return rc;
}
