#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace qmz3::test {

// The screen of a small notebook (1366×768), on which every window must be usable. A test program
// that includes this runs on it: the variable is set before main, where the screen is chosen.
inline const bool onSmallScreen = [] {
    qputenv("QMZ3_TEST_SCREEN", QByteArrayLiteral("1366x768"));
    return true;
}();

} // namespace qmz3::test
