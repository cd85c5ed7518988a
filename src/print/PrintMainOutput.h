#pragma once

#include "print/PageDocument.h"
#include "print/PrintSettings.h"

#include <functional>
#include <map>
#include <memory>

namespace qmz3::db {
class Connection;
}

namespace qmz3::print {

class ReportDriver;
class ReportLayout;

// What a report sees of the run besides the shared print state: the open project.
struct ReportContext
{
    db::Connection &project;
};

// One kind of report, registered by its code. The run asks it for its pages; in a workbook run
// the report writes its worksheet into the shared state's workbook while it formats.
class ReportKind
{
public:
    virtual ~ReportKind() = default;
    // Formats the report, its first page numbered as the shared state says. Nothing when it found
    // no rows or was cancelled (then it has set PrtCancelFlg).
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

ReportRegistry &reportRegistry();

} // namespace qmz3::print
