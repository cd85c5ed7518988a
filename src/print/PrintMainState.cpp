#include "print/PrintMainState.h"

namespace qmz3::print {

PrintRunState &printRun()
{
    static PrintRunState state;
    return state;
}

void resetPrintRun()
{
    printRun() = PrintRunState();
}

QString GetPrintDate(const PrintSettings &settings)
{
    return formatPrintDate(printDateFromStored(settings.dateFlag, settings.dateType, settings.year,
                                               settings.month, settings.day));
}

QString GetPrintDate()
{
    const PrintRunState &state = printRun();
    if (state.MstPrintFlg == -1 || state.SanshouPrintFlg == -1) {
        return formatPrintDate(state.masterDate);
    }
    return GetPrintDate(state.settings);
}

} // namespace qmz3::print
