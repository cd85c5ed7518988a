#pragma once

namespace qmz3::print {
class ReportRegistry;
}

namespace qmz3::reports {

// Adds the summary and comparison reports built so far to the print run's registry; the program
// and the bench call it once at start.
void registerSummaryReports(print::ReportRegistry &registry);

} // namespace qmz3::reports
