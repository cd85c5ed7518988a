#pragma once

namespace qmz3::project {

// The twenty tables of a project that keep a shared recordset open, one slot each; every
// subsystem addresses them by slot.
enum class Slot : int {
    Version,        // バージョン (one row, no index)
    C1,             // 拾い（Ｃ１）
    C9,             // 拾い（Ｃ９）
    SetsuKaiKijun,  // 節階基準
    D1,             // 登録リスト（Ｄ１）
    D9,             // 登録リスト（Ｄ９）
    Gaiyou1,        // 物件概要１ (one row, no index)
    Kakou,          // 物件概要２加工
    Suminiku,       // 隅肉サイズ
    KeisanInfo,     // 計算情報
    Zaisitu,        // 物件概要２材質
    Bui,            // 物件概要２部位
    Zaisyu,         // 物件材種マスター
    Zairyou,        // 物件材料マスター
    Yousetsu,       // 物件溶接マスター
    Tosou,          // 物件概要３塗装
    Taika,          // 物件概要３耐火
    Memo,           // 物件メモマスター
    Tsugite,        // 継手コード名称
    SetsuKaiHenkan, // 節階変換
};

inline constexpr int SlotCount = 20;

} // namespace qmz3::project
