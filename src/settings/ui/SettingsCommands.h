#pragma once

#include <functional>

namespace qmz3::common {
class MdiFrame;
}

namespace qmz3::db {
class Connection;
}

namespace qmz3::settings::ui {

// The launcher's 計算ﾏｽﾀｰ (after the launcher has copied the master into TEMP) and 隅肉ﾏｽﾀｰ.
void showCompanyKeisan();
void showCompanyFillet();
// The project window's 計算条件設定(&E)... and 隅肉ｻｲｽﾞ設定(&S)... on the open project's connection,
// reporting to the project window's frame.
void showProjectKeisan(db::Connection &cn, common::MdiFrame &frame);
void showProjectFillet(db::Connection &cn, common::MdiFrame &frame);

} // namespace qmz3::settings::ui
