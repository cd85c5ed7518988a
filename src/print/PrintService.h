#pragma once

#include "print/PrintMainOutput.h"
#include "print/ReportState.h"

namespace qmz3::print {

// What every print run and print window is given: where previews and printer output go, and the
// report kinds by code. The program makes one at its start and passes it on; tests make their own
// around a RecordingPresenter.
class PrintService
{
public:
    // The registry starts with this folder's own report, the calculation sheet; the upper folders
    // add theirs.
    explicit PrintService(ReportPresenter &presenter);
    PrintService(const PrintService &) = delete;
    PrintService &operator=(const PrintService &) = delete;

    ReportPresenter &presenter() const { return m_presenter; }
    ReportRegistry &registry() { return m_registry; }
    const ReportRegistry &registry() const { return m_registry; }

private:
    ReportPresenter &m_presenter;
    ReportRegistry m_registry;
};

} // namespace qmz3::print
