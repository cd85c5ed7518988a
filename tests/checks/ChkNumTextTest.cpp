#include "checks/ChkNumText.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace qmz3::checks;

TEST(ChkNumText, FixedWidthFields)
{
    struct Case
    {
        const char *name;
        const char *text;
        int width, decimals, kind;
        bool valid;
    } cases[] = {
        {"size right-aligned", "  125", 5, 1, 1, true},
        {"size with blank tenth", "   5 ", 5, 1, 1, true},
        {"size with leading zero", "0125 ", 5, 1, 1, false},
        {"size too short", " 125", 5, 1, 1, false},
        {"size blank integer part", "    5", 5, 1, 1, true},
        {"size letter in tenth", "  12x", 5, 1, 1, false},
        {"count single zero", "  0", 3, 0, 0, true},
        {"count leading zeros", "007", 3, 0, 0, false},
        {"count leading zero after a blank", " 05", 3, 0, 0, false},
        {"count with an exponent", "9e9", 3, 0, 0, false},
        {"count with the old double exponent", "1d3", 3, 0, 0, false},
        {"length with an exponent", "   1e5", 6, 0, 0, false},
        {"count left-aligned", "1  ", 3, 0, 0, false},
        {"count letter", " 1a", 3, 0, 0, false},
        {"length blank decimals", " 12   ", 6, 3, 0, false},
        {"length blank decimals kind 1", " 12   ", 6, 3, 1, true},
        {"length decimals left-aligned", " 1225 ", 6, 3, 0, false},
        {"length full", "  1250", 6, 3, 0, true},
        {"integer part inner blank", "1 2500", 6, 3, 0, false},
        {"blank text", "      ", 6, 3, 0, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ChkNumText(QString::fromLatin1(c.text), c.width, c.decimals, std::uint8_t(c.kind)), c.valid)
            << c.name;
    }
}
