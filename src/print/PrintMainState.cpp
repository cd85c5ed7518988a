#include "print/PrintMainState.h"

#include "db/Connection.h"
#include "print/ReportState.h"

namespace qmz3::print {

bool runPrintSettings(const PrintMainState &run, db::Connection &project, PrintSettings &settings,
                      QString &error)
{
    if (run.settingsOpen) {
        settings = run.settings;
        return true;
    }
    QString cause;
    switch (readPrintInfo(project, settings, cause)) {
    case PrintInfoRead::Loaded:
        return true;
    case PrintInfoRead::NoRow:
        error = QStringLiteral("印刷情報を読めません。\r印刷情報に設定がありません。");
        return false;
    case PrintInfoRead::Failed:
        break;
    }
    // The connection holds the failed statement's error: worded for the user, detail to the log.
    error = db::failureText(QStringLiteral("印刷情報を読めません。"), project);
    return false;
}

QString GetPrintDate(const PrintSettings &settings)
{
    return formatPrintDate(printDateFromStored(settings.dateFlag, settings.dateType, settings.year,
                                               settings.month, settings.day));
}

QString GetPrintDate(const PrintMainState &run)
{
    const PrintState &shared = run.print();
    if (shared.masterList != MasterList::None) {
        return formatPrintDate(run.masterDate);
    }
    return GetPrintDate(run.settings);
}

} // namespace qmz3::print
