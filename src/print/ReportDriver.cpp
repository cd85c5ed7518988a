#include "print/ReportDriver.h"

#include "common/Progress.h"
#include "db/Connection.h"
#include "print/ReportEngine.h"
#include "print/ReportState.h"

#include <cmath>

namespace qmz3::print {

ReportLayout &ReportDriver::layout() const
{
    return m_engine->layout();
}

void ReportDriver::endReportOnce()
{
    if (m_reportEndDone) {
        return;
    }
    m_reportEndDone = true;
    ReportEnd();
}

void ReportDriver::fail(const QString &cause)
{
    if (m_engine) {
        m_engine->fail(cause);
    }
}

void ReportDriver::readFailed(const db::Connection &connection)
{
    fail(db::failureText(QStringLiteral("帳票のデータを読み込めませんでした。"), connection));
}

std::optional<QString> ReportDriver::readProjectName(db::Connection &project)
{
    const db::Lookup<QVariant> nameRead =
        project.scalar(QStringLiteral("SELECT \"工事名称\" FROM \"物件概要１\" ORDER BY \"キー\" LIMIT 1"));
    if (nameRead.failed()) {
        fail(db::failureText(QStringLiteral("物件概要１の工事名称を読み込めませんでした。"), project));
        return std::nullopt;
    }
    const QVariant name = nameRead.value();
    return name.toString();
}

bool ReportDriver::hasFailed() const
{
    return m_engine && m_engine->failed();
}

bool ReportDriver::lineStep()
{
    PrintState &state = runState();
    if (state.output() == OutputDevice::Screen && !state.combined()) {
        return true;
    }
    common::Progress &display = printProgressDisplay(state);
    if (common::progress().CancelFlag == 1) {
        state.cancelled = true;
        endReportOnce();
        if (m_engine) {
            m_engine->cancel();
        }
        return false;
    }
    ++m_lineCount;
    display.M_Dsp(QString(), std::int32_t(std::lround(m_lineCount * 0.9)));
    display.processEvents();
    return true;
}

} // namespace qmz3::print
