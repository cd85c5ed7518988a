#include "print/ReportState.h"

#include "common/Dialogs.h"
#include "common/IniFile.h"
#include "common/Progress.h"
#include "print/PageDocument.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace qmz3::print {

common::Progress &printProgressDisplay(const PrintState &state)
{
    if (state.masterList == MasterList::Members && state.masterProgress) {
        return *state.masterProgress;
    }
    return common::progress();
}

int PreviewZoom::value()
{
    if (m_zoom <= 0) {
        m_zoom = common::ReadIni(u"画面"_s, u"ズーム"_s).toInt();
        if (m_zoom <= 0) {
            m_zoom = 85;
        }
    }
    return m_zoom;
}

bool PreviewZoom::store(int zoom)
{
    m_zoom = zoom;
    if (common::WriteIni(u"画面"_s, u"ズーム"_s, QString::number(zoom)) == 0) {
        common::dialogs().message(u"ＩＮＩファイルへの書込みに失敗しました．"_s, u"確認"_s,
                                  common::Dialogs::Icon::Critical, common::Dialogs::Buttons::Ok,
                                  common::Dialogs::Answer::Ok);
        return false;
    }
    return true;
}

bool PrintProgress(PrintState &state, int page, int pageCount)
{
    if (state.output() != OutputDevice::Printer) {
        return true;
    }
    if (common::progress().CancelFlag == 1) {
        state.cancelled = true;
        return false;
    }
    common::Progress &display = printProgressDisplay(state);
    const double max = display.gaugeMaximum();
    const double value = max * 0.1 * (double(page) / double(std::max(1, pageCount))) + max * 0.9;
    display.M_Dsp(QString(), std::int32_t(std::lround(value)));
    display.processEvents();
    return true;
}

PreviewResult RecordingPresenter::showModal(PageDocument &pages, PrintState &run)
{
    shown.push_back({pages.title(), pages.pageCount(), true});
    if (answer == PreviewResult::Cancel) {
        run.cancelled = true;
    }
    return answer;
}

void RecordingPresenter::showModeless(std::unique_ptr<PageDocument> pages, const PrintState &)
{
    shown.push_back({pages->title(), pages->pageCount(), false});
    lastModeless = std::move(pages);
}

bool RecordingPresenter::print(const PageDocument &pages, int first, int last, PrintState &run)
{
    printed.push_back({pages.title(), first, last});
    for (int i = first; i <= last; ++i) {
        if (!PrintProgress(run, i - first + 1, last - first + 1)) {
            return false;
        }
    }
    return true;
}

} // namespace qmz3::print
