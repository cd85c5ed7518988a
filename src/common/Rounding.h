#pragma once

#include "common/Currency.h"

namespace qmz3::common {

// Rounding by mode to a number of decimals (negative: tens, hundreds, ...).
// Mode 0 rounds half away from zero, 1 rounds away from zero, 2 towards zero; any other mode gives 0.
// RoundByMode rounds up only after cutting the value one place beyond the rounding position, so
// 2.05 at 0 decimals in mode 1 gives 2; RoundByModePlain rounds up plainly and gives 3.
Currency RoundByMode(double value, int digits, int mode);
Currency RoundByModePlain(double value, int digits, int mode);
inline Currency RoundByMode(Currency value, int digits, int mode)
{
    return RoundByMode(value.toDouble(), digits, mode);
}
inline Currency RoundByModePlain(Currency value, int digits, int mode)
{
    return RoundByModePlain(value.toDouble(), digits, mode);
}

} // namespace qmz3::common
