#include "overview/GuidedEntry.h"

#include "overview/OverviewState.h"

namespace qmz3::overview {

void GuidedEntry::projectOpened(bool isNew)
{
    m_state.NewFileFlag = isNew ? 1 : 0;
}

GuidedEntry::Screen GuidedEntry::firstScreen() const
{
    return m_state.NewFileFlag == 1 ? Screen::G1 : Screen::None;
}

void GuidedEntry::activated(Screen screen)
{
    const QString id = gamenId(screen);
    if (!id.isEmpty()) {
        m_state.GamenId = id;
    }
    if (screen == Screen::G3) {
        m_state.NewFileFlag = 0;
    }
}

GuidedEntry::Screen GuidedEntry::closed(Screen screen) const
{
    if (m_state.NewFileFlag != 1) {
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

QString GuidedEntry::gamenId(Screen screen)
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

} // namespace qmz3::overview
