#include "print/PrintMainState.h"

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
