#include "reports/SummaryReports.h"

#include "print/PrintMainOutput.h"
#include "reports/BComparaReport.h"
#include "reports/KComparaReport.h"

namespace qmz3::reports {

void registerSummaryReports(print::ReportRegistry &registry)
{
    registry.add(print::ReportCode::BCompara, bComparaReport());
    registry.add(print::ReportCode::KCompara, kComparaReport());
}

} // namespace qmz3::reports
