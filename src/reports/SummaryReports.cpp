#include "reports/SummaryReports.h"

#include "print/PrintMainOutput.h"
#include "reports/GrandSummaryReport.h"

namespace qmz3::reports {

void registerSummaryReports(print::ReportRegistry &registry)
{
    registry.add(print::ReportCode::Sum, grandSummaryReport());
}

} // namespace qmz3::reports
