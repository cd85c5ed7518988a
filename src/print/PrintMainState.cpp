#include "print/PrintMainState.h"

#include "db/Connection.h"
#include "print/ReportState.h"

namespace qmz3::print {

PrintMainState &printMainState()
{
    static PrintMainState state;
    return state;
}

void resetPrintMainState()
{
    printMainState() = PrintMainState();
}

bool runPrintSettings(db::Connection &project, PrintSettings &settings, QString &error)
{
    if (printMainState().settingsOpen) {
        settings = printMainState().settings;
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

QString GetPrintDate()
{
    const PrintState &shared = printState();
    if (shared.MstPrintFlg == -1 || shared.SanshouPrintFlg == -1) {
        return formatPrintDate(printMainState().masterDate);
    }
    return GetPrintDate(printMainState().settings);
}

} // namespace qmz3::print
