#pragma once

#include <cstdint>

namespace qmz3::common {

// Before a modal dialog (kind 1) the always-on-top tool windows (error list, unit-weight list,
// member reference) that are not minimised lose their on-top state, so the dialog can come to the
// front; afterwards (any other kind) all of them get it back.
void ToolFormTopMost(std::uint8_t kind);

} // namespace qmz3::common
