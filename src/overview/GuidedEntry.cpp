#include "overview/GuidedEntry.h"

#include "common/WindowId.h"
#include "overview/OverviewState.h"
#include "project/ProjectState.h"

namespace qmz3::overview::GuidedEntry {

bool isNewFile()
{
    return project::projectState().NewFileFlag == 1;
}

Screen firstScreen()
{
    return isNewFile() ? Screen::G1 : Screen::None;
}

void activated(Screen screen)
{
    const QString id = gamenId(screen);
    if (!id.isEmpty()) {
        overviewState().GamenId = id;
    }
    if (screen == Screen::G3) {
        project::projectState().NewFileFlag = 0;
    }
}

Screen closed(Screen screen)
{
    if (!isNewFile()) {
        return Screen::None;
    }
    switch (screen) {
    case Screen::G1:
        return Screen::G2;
    case Screen::G2:
        return Screen::G3;
    default:
        return Screen::None;
    }
}

QString gamenId(Screen screen)
{
    switch (screen) {
    case Screen::G1:
        return QStringLiteral("G1");
    case Screen::G2:
        return QStringLiteral("G2");
    case Screen::G3:
        return QStringLiteral("G3");
    case Screen::SetsuKai:
        return QStringLiteral("A5");
    default:
        return {};
    }
}

QString formName(Screen screen)
{
    switch (screen) {
    case Screen::G1:
        return common::windowName(common::WindowId::Frm_G1);
    case Screen::G2:
        return common::windowName(common::WindowId::Frm_G2);
    case Screen::G3:
        return common::windowName(common::WindowId::Frm_G3);
    case Screen::SetsuKai:
        return common::windowName(common::WindowId::Frm_節階基準);
    default:
        return {};
    }
}

} // namespace qmz3::overview::GuidedEntry
