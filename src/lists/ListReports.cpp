#include "lists/ListReports.h"

#include "lists/BGaiyouReport.h"
#include "lists/ErrorListReport.h"
#include "lists/MasterListReports.h"
#include "lists/ProofListReport.h"
#include "print/PrintMainOutput.h"

namespace qmz3::lists {

void registerListReports(print::ReportRegistry &registry)
{
    using print::ReportCode;
    registry.add(ReportCode::BGaiyou, bGaiyouReport());
    registry.add(ReportCode::ProofList, proofListReport(1));
    registry.add(ReportCode::SanshouList, proofListReport(2));
    registry.add(ReportCode::ErrorList, errorListReport());
    registry.add(ReportCode::ZaisyuList, zaisyuListReport());
    registry.add(ReportCode::KozaiList, zairyoListReport(1));
    registry.add(ReportCode::BoltList, zairyoListReport(2));
    registry.add(ReportCode::YosetuList, yosetuListReport());
}

} // namespace qmz3::lists
