#pragma once

#include "print/PageDocument.h"
#include "print/PrintMainState.h"
#include "print/PrintSettings.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace qmz3::db {
class Connection;
}

namespace qmz3::print {

class ReportDriver;
class ReportLayout;

// What a report sees of the run besides the shared print state: the open project, the state of
// the run and its print settings; what it hands back besides its pages: why it failed.
struct ReportContext
{
    // A report printed on its own: a run of its own, without settings of a print run.
    explicit ReportContext(db::Connection &connection) : project(connection), m_run(m_own) {}
    ReportContext(db::Connection &connection, PrintMainState &run) : project(connection), m_run(run) {}
    ReportContext(const ReportContext &) = delete;
    ReportContext &operator=(const ReportContext &) = delete;

    db::Connection &project;
    // Set by a report that could not be completed: the cause, in the user's words. The run then
    // outputs nothing of it.
    QString failure;

    // The print settings of the run (runPrintSettings), read once; null when they cannot be read,
    // and failure then says why.
    const PrintSettings *settings();
    // The state of the run the report is part of.
    PrintMainState &run() const { return m_run; }

private:
    PrintMainState m_own;
    PrintMainState &m_run;
    std::optional<PrintSettings> m_settings;
};

// One kind of report, registered by its code. The run asks it for its pages; in a workbook run
// the report writes its worksheet into the shared state's workbook while it formats.
class ReportKind
{
public:
    virtual ~ReportKind() = default;
    // Formats the report, its first page numbered as the shared state says. Nothing when it found
    // no rows, was cancelled (then it has marked the run cancelled) or failed (then context.failure says
    // why).
    virtual std::unique_ptr<PageDocument> run(ReportContext &context) = 0;
};

// A report made of a layout and a driver, run through the report engine.
class DriverReport : public ReportKind
{
public:
    using BuildLayout = std::function<void(ReportLayout &)>;
    using MakeDriver = std::function<std::unique_ptr<ReportDriver>(ReportContext &)>;
    DriverReport(BuildLayout build, MakeDriver make) : m_build(std::move(build)), m_make(std::move(make)) {}
    std::unique_ptr<PageDocument> run(ReportContext &context) override;

private:
    BuildLayout m_build;
    MakeDriver m_make;
};

// A report whose driver is made from the project and the run's print settings, followed by the
// arguments given here; when the settings cannot be read no driver is made and the context's
// failure says why.
template <typename Driver, typename... Args>
std::shared_ptr<ReportKind> settingsReport(DriverReport::BuildLayout build, Args... args)
{
    return std::make_shared<DriverReport>(
        std::move(build), [args...](ReportContext &context) -> std::unique_ptr<ReportDriver> {
            const PrintSettings *settings = context.settings();
            if (!settings) {
                return nullptr;
            }
            return std::make_unique<Driver>(context.project, *settings, args...);
        });
}

// The report kinds the program has, by code. Reports register themselves as they are built.
class ReportRegistry
{
public:
    void add(ReportCode code, std::shared_ptr<ReportKind> kind);
    void remove(ReportCode code);
    ReportKind *find(ReportCode code) const;

private:
    std::map<int, std::shared_ptr<ReportKind>> m_kinds;
};

} // namespace qmz3::print
