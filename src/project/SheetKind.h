#pragma once

#include "project/Slot.h"

namespace qmz3::project {

// The two kinds of sheet: a header table of sheets and a detail table of their member rows.
enum class SheetKind : int {
    TakeOff,       // 拾い（Ｃ１） with 拾い（Ｃ９）
    ReferenceList, // 登録リスト（Ｄ１） with 登録リスト（Ｄ９）
};

constexpr Slot headerSlot(SheetKind kind)
{
    return kind == SheetKind::TakeOff ? Slot::C1 : Slot::D1;
}

constexpr Slot detailSlot(SheetKind kind)
{
    return kind == SheetKind::TakeOff ? Slot::C9 : Slot::D9;
}

} // namespace qmz3::project
