#pragma once

#include <QString>

#include <functional>

namespace qmz3::common {
class MdiFrame;
}

namespace qmz3::checks {

// Connects the MDI menu items ｴﾗｰﾘｽﾄ表示 (and the ｴﾗｰ button) and 単重ｴﾗｰ表示 to the error
// windows on the open project, and their activation and closing to the menu rules. gamenId
// answers the id of the screen last shown; the error list opens on its group.
void installErrorWindows(common::MdiFrame &mdi, std::function<QString()> gamenId = {});

} // namespace qmz3::checks
