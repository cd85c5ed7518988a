#include "reports/SummaryReports.h"

#include "print/PrintMainOutput.h"
#include "reports/BComparaReport.h"
#include "reports/GrandSummaryReport.h"
#include "reports/KComparaReport.h"
#include "reports/SrcSumReport.h"
#include "reports/SuperSumReport.h"
#include "reports/TaikaSumReport.h"

namespace qmz3::reports {

void registerSummaryReports(print::ReportRegistry &registry)
{
    registry.add(print::ReportCode::BCompara, bComparaReport());
    registry.add(print::ReportCode::KCompara, kComparaReport());
    registry.add(print::ReportCode::TaikaSum, taikaSumReport());
    registry.add(print::ReportCode::SuperSum, superSumReport());
    registry.add(print::ReportCode::SRCSum, srcSumReport());
    registry.add(print::ReportCode::Sum, grandSummaryReport());
}

} // namespace qmz3::reports
