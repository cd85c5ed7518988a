#include "reports/SummaryReports.h"

#include "print/PrintMainOutput.h"
#include "reports/BComparaReport.h"

namespace qmz3::reports {

void registerSummaryReports(print::ReportRegistry &registry)
{
    registry.add(print::ReportCode::BCompara, bComparaReport());
}

} // namespace qmz3::reports
