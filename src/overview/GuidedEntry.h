#pragma once

#include <QString>

namespace qmz3::overview {

struct OverviewState;

// The guided entry of a new project: 物件概要１, then (after the floor list is written by its
// close) 物件概要２, then 物件概要３, whose first activation ends it. The MDI frame asks this
// object which screen to show; the screens report their activation and close to it.
class GuidedEntry
{
public:
    enum class Screen { None, G1, G2, G3, SetsuKai };

    explicit GuidedEntry(OverviewState &state) : m_state(state) {}

    // A project has been created (NewFileFlag 1) or opened (0).
    void projectOpened(bool isNew);
    // The screen the MDI frame shows as soon as it loads: G1 for a new project, else None.
    Screen firstScreen() const;
    // A screen was activated: sets GamenId; 物件概要３ ends the guided entry.
    void activated(Screen screen);
    // A screen has closed after its checks passed: the screen to show next (None when the
    // guided entry does not continue).
    Screen closed(Screen screen) const;

    static QString gamenId(Screen screen);

private:
    OverviewState &m_state;
};

} // namespace qmz3::overview
