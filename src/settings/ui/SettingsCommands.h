#pragma once

#include <functional>

namespace qmz3::db {
class Connection;
}

namespace qmz3::settings::ui {

// The launcher's 計算ﾏｽﾀｰ (after the launcher has copied the master into TEMP) and 隅肉ﾏｽﾀｰ.
void showCompanyKeisan();
void showCompanyFillet();
// The project window's 計算条件設定(&E)... and 隅肉ｻｲｽﾞ設定(&S)... on the open project's connection.
void showProjectKeisan(db::Connection &cn);
void showProjectFillet(db::Connection &cn);

} // namespace qmz3::settings::ui
