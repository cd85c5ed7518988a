/*
 * Maps how the classification dialog closed to the class it returns; OK with option 0 keeps the
 * passed class.
 */
#include "overview/Bunrui.h"

namespace qmz3::overview {

int bunruiResult(int passed, int option, BunruiClose how)
{
    switch (how) {
    case BunruiClose::Ok:
        return option >= 1 && option <= 3 ? option : passed;
    case BunruiClose::Cancel:
        return 0;
    case BunruiClose::CloseBox:
        break;
    }
    return passed;
}

} // namespace qmz3::overview
