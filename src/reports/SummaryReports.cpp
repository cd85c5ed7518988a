#include "reports/SummaryReports.h"

#include "print/PrintMainOutput.h"

namespace qmz3::reports {

void registerSummaryReports(print::ReportRegistry &registry)
{
    (void)registry;
}

} // namespace qmz3::reports
