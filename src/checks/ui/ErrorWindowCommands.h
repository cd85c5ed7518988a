#pragma once

#include <QString>

#include <functional>

namespace qmz3::project::ui {
class Session;
}

namespace qmz3::checks {

// Connects the items ｴﾗｰﾘｽﾄ表示 (and the ｴﾗｰ button) and 単重ｴﾗｰ表示 of the session's frame to the
// error windows on the session's project, and their activation and closing to the menu rules.
// gamenId answers the id of the screen last shown; the error list opens on its group.
void installErrorWindows(const project::ui::Session &session, std::function<QString()> gamenId = {});

} // namespace qmz3::checks
