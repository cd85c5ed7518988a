#pragma once

namespace qmz3::project {

// The two kinds of sheet, numbered by the slot of their header table (SlotC1, SlotD1); the detail
// table has the next slot.
enum class SheetKind : int {
    TakeOff = 1,       // 拾い（Ｃ１） with 拾い（Ｃ９）
    ReferenceList = 4, // 登録リスト（Ｄ１） with 登録リスト（Ｄ９）
};

constexpr int headerSlot(SheetKind kind)
{
    return static_cast<int>(kind);
}

constexpr int detailSlot(SheetKind kind)
{
    return static_cast<int>(kind) + 1;
}

} // namespace qmz3::project
