#pragma once

namespace qmz3::overview {

// The classification dialog's answer: how it was closed and which option was set.
enum class BunruiClose { Ok, Cancel, CloseBox };

// The class the dialog returns: OK gives the set option 1..3 (the class passed in when none is
// set), cancel 0, the close box the class passed in.
int bunruiResult(int passed, int option, BunruiClose how);

} // namespace qmz3::overview
