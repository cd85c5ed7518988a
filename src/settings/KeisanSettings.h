#pragma once

#include "settings/SettingsRows.h"

#include <array>

namespace qmz3::settings {

// The general calculation settings as the settings window shows them: every two-way choice as
// the index of its option button (0 the first), the two boxes as their texts.
struct KeisanSettings
{
    // 分解フラグ (first option = 1) and 溶接フラグ of 分解ＢＨ, 分解ＢＴ, 分解ＴＨ, 分解ＢＢ, 分解ＢＸ,
    // 分解ＢＹ.
    std::array<int, 6> bunkai{};
    std::array<bool, 6> welds{};
    // ＢＨフラグ .. ＰＬフラグ, ＡＢフラグ, ＡＬフラグ, ＡＲフラグ of 自動単重設定 (first option = 0).
    std::array<int, 10> tanjyu{};
    // 画面オプション.
    int studLayout = 0;   // スタッド配置
    int studFraction = 0; // スタッド端数
    QString studPitch = QStringLiteral("0");
    int ultrasonic = 1; // 超音波小数: first option "切り捨て(最低１箇所を見る)" = 1
    int scrap = 0;      // スクラップ数量
    QString scrapRate = QStringLiteral("0");
    int boltRounding = 0; // ボルト所要数量
};

// The decomposition tables in the order of the settings window's frames ① to ⑥.
const std::array<QString, 6> &bunkaiTables();
// The unit-weight source flags of 自動単重設定 in the order of Option11 .. Option20.
const std::array<QString, 10> &tanjyuFlagFields();

// LoadBunkaiFlags, LoadTanjyuFlags and LoadGamenOption. False on a read error.
[[nodiscard]] bool LoadKeisanSettings(db::Connection &cn, KeisanSettings &s, QString *error);
// SaveBunkaiFlags, SaveTanjyuFlags and SaveGamenOption, all or nothing.
[[nodiscard]] bool SaveKeisanSettings(db::Connection &cn, const KeisanSettings &s, QString *error);

// The check of the scrap percentage before the window closes, only when "出力する" is chosen: a
// blank box becomes "0"; the answer is the message to show, empty when the value passes.
QString ScrapRateMessage(Store store, int scrapOption, QString &rateText);

} // namespace qmz3::settings
