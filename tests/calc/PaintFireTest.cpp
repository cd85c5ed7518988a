#include "CalcFixture.h"

#include "calc/FireProofing.h"
#include "calc/Painting.h"

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::calc;
using qmz3::test::cur;
using qmz3::test::ex;
using qmz3::test::str;

namespace {

KeisanRow member(const char *kind, std::array<const char *, 4> size, int unit, const char *length, int count)
{
    KeisanRow k;
    k.daiBunrui = QString::fromLatin1(kind) == u"TS" ? 2 : 1;
    k.unitCode = unit;
    k.zaisyu = QString::fromLatin1(kind);
    k.size = {cur(size[0]), cur(size[1]), cur(size[2]), cur(size[3])};
    k.length = ex(length);
    k.kashoBaisu = count;
    return k;
}

} // namespace

TEST(Painting, areasPerUnitAndPainted)
{
    const CalcCache cache = test::standardCache();
    struct Case
    {
        const char *name;
        KeisanRow k;
        const char *shape, *paintLength, *rowShiji, *rowCode;
        int sheetShiji;
        int code;
        const char *unitArea, *area;
    } cases[] = {
        {"BH formula", member("BH", {"400", "200", "8", "13"}, 1, "6", 2), " ", "      ", " ", " ", 1, 1,
         "1.584", "19.01"},
        {"shape code C overrides, unrounded", member("BH", {"400", "200", "8", "13"}, 1, "6", 2), "C",
         "      ", " ", " ", 1, 1, "0.792", "9.5"},
        {"painted length typed", member("BH", {"400", "200", "8", "13"}, 1, "6", 2), " ", "  3000", "1", "3",
         0, 3, "1.584", "9.5"},
        {"master area of a rolled section", member("H", {"400", "200", "8", "13"}, 1, "6", 1), " ", "      ",
         " ", " ", 1, 1, "1.57", "9.42"},
        {"pipe shape A", member("P", {"165.2", "0", "0", "0"}, 1, "1", 1), "A", "      ", " ", " ", 1, 1,
         "0.518728", "0.52"},
        {"painted length 0: not painted", member("BH", {"400", "200", "8", "13"}, 1, "6", 2), " ", "     0",
         "1", " ", 1, 0, "0", "0"},
        {"row says do not paint", member("BH", {"400", "200", "8", "13"}, 1, "6", 2), " ", "      ", "2", " ",
         1, 0, "0", "0"},
        {"sheet does not paint", member("BH", {"400", "200", "8", "13"}, 1, "6", 2), " ", "      ", " ", " ",
         0, 0, "0", "0"},
        {"bolts are never painted", member("TS", {"20", "80", "0", "0"}, 0, "0", 4), " ", "      ", "1", " ",
         1, 0, "0", "0"},
        {"size missing from the master", member("H", {"300", "150", "6.5", "9"}, 1, "6", 1), " ", "      ",
         " ", " ", 1, 1, "0", "0"},
    };
    for (const Case &c : cases) {
        HiroiRow row;
        row.tosouKeijou = QString::fromLatin1(c.shape);
        row.tosouNagasa = QString::fromLatin1(c.paintLength);
        row.tosouShiji = QString::fromLatin1(c.rowShiji);
        row.tosouCode = QString::fromLatin1(c.rowCode);
        const PaintResult r = calcPainting(cache, c.k, row, c.sheetShiji);
        EXPECT_EQ(r.tosouCode, c.code) << c.name;
        EXPECT_EQ(str(r.unitArea), QString::fromLatin1(c.unitArea)) << c.name;
        EXPECT_EQ(str(r.paintArea), QString::fromLatin1(c.area)) << c.name;
    }
}

TEST(Painting, platesBothFacesAndDeductionsNegative)
{
    const CalcCache cache = test::standardCache();
    HiroiRow row;
    row.tosouShiji = QStringLiteral("1");
    KeisanRow plate = member("PL", {"12", "0", "0", "0"}, 2, "2", 4);
    plate.width = ex("0.3");
    PaintResult r = calcPainting(cache, plate, row, 0);
    EXPECT_EQ(str(r.unitArea), QStringLiteral("2"));
    EXPECT_EQ(str(r.paintArea), QStringLiteral("4.8"));
    plate.fugou = QStringLiteral("-");
    r = calcPainting(cache, plate, row, 0);
    EXPECT_EQ(str(r.unitArea), QStringLiteral("2"));
    EXPECT_EQ(str(r.paintArea), QStringLiteral("-4.8"));
}

TEST(Painting, boxFormulasBySetting)
{
    CalcCache cache = test::standardCache();
    HiroiRow row;
    row.tosouShiji = QStringLiteral("1");
    const KeisanRow box = member("BB", {"400", "300", "12", "16"}, 1, "1", 1);
    const char *expected[] = {"1.4", "2.704", "2.688", "0"};
    for (int formula = 0; formula < 4; ++formula) {
        cache.bbPaintFormula = formula;
        EXPECT_EQ(str(calcPainting(cache, box, row, 0).unitArea), QString::fromLatin1(expected[formula]))
            << formula;
    }
}

TEST(FireProofing, girthsLengthsAreasAndFloors)
{
    CalcCache cache = test::standardCache();
    cache.setsuKaiTbl.append({1, QStringLiteral("B1"), 1});
    cache.setsuKaiTbl.append({2, QStringLiteral(" 1"), 1});
    cache.setsuKaiTbl.append({3, QStringLiteral(" 2"), 2});
    struct Case
    {
        const char *name;
        const char *kind;
        const char *shape, *typedGirth, *typedLength, *fugou, *floor;
        int vh, shapeOfPart;
        const char *girth, *length, *area;
        int kai;
    } cases[] = {
        {"H code A", "H", "A", "    ", "      ", " ", "  ", 2, 0, "1.434", "6", "17.21", 2},
        {"H code G", "H", "G", "    ", "      ", " ", "  ", 2, 0, "0.625", "6", "7.5", 2},
        {"other code, typed girth", "H", "Z", "1500", "      ", " ", "  ", 2, 0, "1.5", "6", "18", 2},
        {"other code, nothing typed", "H", "Z", "    ", "      ", " ", "  ", 2, 0, "0", "6", "0", 2},
        {"BT family", "BT", "A", "    ", "      ", " ", "  ", 2, 0, "1.3", "6", "15.6", 2},
        {"plate of a BT takes the BT family", "PL", "A", "    ", "      ", " ", "  ", 2, 2, "1.3", "6",
         "15.6", 2},
        {"plate of a BH keeps the general code", "PL", "A", "    ", "      ", " ", "  ", 2, 1, "1.434", "6",
         "17.21", 2},
        {"typed length, deduction", "H", "A", "    ", "  3000", "-", "  ", 2, 0, "1.434", "-3", "-8.6", 2},
        {"typed floor", "H", "A", "    ", "      ", " ", " 2", 2, 0, "1.434", "6", "17.21", 3},
        {"section sheet: first floor of the section", "H", "A", "    ", "      ", " ", "  ", 1, 0, "1.434",
         "6", "17.21", 1},
        {"neither: floor 1", "H", "A", "    ", "      ", " ", "  ", 3, 0, "1.434", "6", "17.21", 1},
    };
    for (const Case &c : cases) {
        KeisanRow k = member(c.kind, {"400", "200", "8", "13"}, 1, "6", 2);
        k.fugou = QString::fromLatin1(c.fugou);
        k.vh = c.vh;
        k.setsu = 1;
        k.kai = 2;
        HiroiRow row;
        row.taikaAtsu = QStringLiteral(" 25");
        row.taikaKeijou = QString::fromLatin1(c.shape);
        row.taikaItojaku = QString::fromLatin1(c.typedGirth);
        row.taikaSunpou = QString::fromLatin1(c.typedLength);
        row.taikaKai = QString::fromLatin1(c.floor);
        const FireResult r = calcFireProofing(cache, k, row, k.size, 2, c.shapeOfPart);
        EXPECT_EQ(r.taikaCode, 1) << c.name;
        EXPECT_EQ(r.taikaAtsu, 25) << c.name;
        EXPECT_EQ(str(r.girth), QString::fromLatin1(c.girth)) << c.name;
        EXPECT_EQ(str(r.length), QString::fromLatin1(c.length)) << c.name;
        EXPECT_EQ(str(r.area), QString::fromLatin1(c.area)) << c.name;
        EXPECT_EQ(r.kai, c.kai) << c.name;
    }
}

TEST(FireProofing, weldsAndRowsWithoutThicknessCarryNone)
{
    const CalcCache cache = test::standardCache();
    KeisanRow weld = member("WQ", {"12", "0", "0", "0"}, 1, "6", 1);
    weld.daiBunrui = 3;
    HiroiRow row;
    row.taikaAtsu = QStringLiteral(" 25");
    row.taikaKeijou = QStringLiteral("A");
    EXPECT_EQ(calcFireProofing(cache, weld, row, weld.size, 1, 0).taikaCode, 0);
    const KeisanRow h = member("H", {"400", "200", "8", "13"}, 1, "6", 1);
    row.taikaAtsu = QStringLiteral("   ");
    EXPECT_EQ(calcFireProofing(cache, h, row, h.size, 1, 0).taikaCode, 0);
}
