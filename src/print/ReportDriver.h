#pragma once

#include "print/ReportState.h"

#include <QString>

#include <optional>

namespace qmz3::db {
class Connection;
}

namespace qmz3::print {

class ReportEngine;
class ReportLayout;

// The report-class contract: every report is a layout plus a driver that reads the project's
// tables and fills the layout's controls. The engine calls these operations as it formats:
//   Initialize (once, when the engine takes the driver), ReportStart, then per page HeadFormat,
//   per group GroupHeader, one DetailFormat per detail line, FootFormat for the group footer and
//   for the page footer, and ReportEnd exactly once at the end (also after a cancel).
// In ReportStart the driver asks for its first detail line with engine().requestLine() when it has
// data; in DetailFormat it asks again when another line follows, and decides through the Detail
// section's new-page setting (NewPage::After) whether the page ends after this line.
class ReportDriver
{
public:
    ReportDriver() = default;
    // The driver may point at its own state: a copy would point at the original's.
    ReportDriver(const ReportDriver &) = delete;
    ReportDriver &operator=(const ReportDriver &) = delete;
    virtual ~ReportDriver() = default;

    virtual void Initialize() {}
    virtual void ReportStart() = 0;
    virtual void HeadFormat() {}
    virtual void GroupHeader() {}
    virtual void DetailFormat() = 0;
    // Page footer and group footer: engine().currentSection() tells which.
    virtual void FootFormat() {}
    virtual void ReportEnd() {}
    // The cross-tab summaries are started through Display (data type 0 by part, 1 by process, where
    // the report has one; the output device) rather than run by the print run; other drivers
    // never get it.
    virtual void Display(int dataType, OutputDevice device) {}
    // The report header and footer, for the layouts that have them.
    virtual void reportHeaderFormat() {}
    virtual void reportFooterFormat() {}

    // Calls ReportEnd unless it already ran in this run: a driver that cancels itself calls it
    // first, then the engine's end would call it again.
    void endReportOnce();

    // The print-run step that every DetailFormat makes in printer, combined and Excel output: with
    // the shared cancel flag set it marks the run cancelled, ends the report and cancels the engine,
    // and answers false (the line is not formatted); otherwise it counts the line, moves the
    // progress display to count × 0.9 and lets pending events run. In screen preview it does
    // nothing and answers true.
    [[nodiscard]] bool lineStep();
    int linesCounted() const { return m_lineCount; }

    // The report cannot be completed: its engine stops and carries the cause to the print run
    // (ReportEngine::fail). readFailed words the connection's last error for the user.
    void fail(const QString &cause);
    void readFailed(const db::Connection &connection);
    bool hasFailed() const;
    // 工事名称 of the project overview (its first row), which the page headers print; nothing when
    // it cannot be read, and the report has failed with the cause: pages without the name would
    // pass for a complete report.
    [[nodiscard]] std::optional<QString> readProjectName(db::Connection &project);

    ReportEngine &engine() const { return *m_engine; }
    ReportLayout &layout() const;
    // The state of the run the report is part of, handed over by the run that makes the driver; a
    // driver run without one (a test's, a benchmark's) has a state of its own.
    PrintState &runState() const { return *m_runState; }
    void setRunState(PrintState &state) { m_runState = &state; }

private:
    friend class ReportEngine;
    PrintState m_ownState;
    PrintState *m_runState = &m_ownState;
    ReportEngine *m_engine = nullptr;
    bool m_reportEndDone = false;
    int m_lineCount = 0;
};

} // namespace qmz3::print
