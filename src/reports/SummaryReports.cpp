#include "reports/SummaryReports.h"

#include "print/PrintMainOutput.h"
#include "reports/BComparaReport.h"
#include "reports/GrandSummaryReport.h"
#include "reports/KComparaReport.h"
#include "reports/KigSumReport.h"
#include "reports/MaterialCrossTab.h"
#include "reports/PaintSumReport.h"
#include "reports/PlReports.h"
#include "reports/SrcSumReport.h"
#include "reports/SteelSizeReport.h"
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
    registry.add(print::ReportCode::BuiSum, partSummaryReport(0));
    registry.add(print::ReportCode::KakouSum, partSummaryReport(1));
    registry.add(print::ReportCode::SSum, nodeSummaryReport());
    registry.add(print::ReportCode::BuiKouSum, steelSizeReport(0));
    registry.add(print::ReportCode::KakouKouSum, steelSizeReport(1));
    registry.add(print::ReportCode::BuiTosouSum, paintSumReport(0));
    registry.add(print::ReportCode::KakouTosouSum, paintSumReport(1));
    registry.add(print::ReportCode::KigSum, kigSumReport());
    registry.add(print::ReportCode::PLS, plsReport());
    registry.add(print::ReportCode::PLM, plmReport());
}

} // namespace qmz3::reports
