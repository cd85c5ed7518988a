#include "CalcFixture.h"

#include "calc/Decomposition.h"
#include "calc/RowCalculator.h"

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::calc;
using qmz3::test::cur;
using qmz3::test::sizeText;
using qmz3::test::str;

namespace {

struct Calc
{
    CalcCache cache = test::standardCache();
    RowCalculator rc{cache};
    QStringList messages;

    Calc()
    {
        rc.overflowMessage = [this](const QString &m) { messages << m; };
    }
    void member(const char *kind, int a, int b, int c, int d, const char *length)
    {
        rc.row.zaisyu = QString::fromLatin1(kind).leftJustified(2);
        rc.row.sizeA = sizeText(a, 5);
        rc.row.sizeB = sizeText(b, 5);
        rc.row.sizeC = sizeText(c, 4);
        rc.row.sizeD = sizeText(d, 4);
        rc.row.sunpouL = QString::fromLatin1(length).rightJustified(6);
        rc.row.seq = QStringLiteral("   12");
    }
    KeisanRow run(int kind = RowCalculator::TakeOff, int shape = 0, int part = 0, bool silent = false)
    {
        rc.setHeadCodes(3);
        rc.setPassCodes(0);
        rc.ClearKeisanRow();
        rc.CalcRow(kind, shape, part, silent);
        return rc.keisan;
    }
};

} // namespace

TEST(CalcRow, countsOfTakeOffAndListRows)
{
    struct Case
    {
        const char *name;
        int kind;
        const char *c9Kasho, *c9Baisu, *d9Kasho, *c1Baisu;
        int kasho, baisu;
    } cases[] = {
        {"blank counts take the sheet multiplier", 2, "   ", "   ", "   ", "  3", 1, 3},
        {"row multiplier replaces the sheet's", 2, "   ", "  2", "   ", "  3", 1, 2},
        {"list row: places multiply", 5, "  5", "   ", "  4", "  3", 20, 3},
        {"list row: take-off multiplier wins", 5, "  5", "  2", "  4", "  3", 20, 2},
        {"list row: blank list places", 5, "   ", "   ", "   ", "   ", 1, 1},
    };
    for (const Case &c : cases) {
        Calc t;
        t.member("H", 400, 200, 8, 13, "6000");
        t.rc.row.c9Kasho = QString::fromLatin1(c.c9Kasho);
        t.rc.row.c9Baisu = QString::fromLatin1(c.c9Baisu);
        t.rc.row.d9Kasho = QString::fromLatin1(c.d9Kasho);
        t.rc.head.baisu = QString::fromLatin1(c.c1Baisu);
        const KeisanRow k = t.run(c.kind);
        EXPECT_EQ(k.kasho, c.kasho) << c.name;
        EXPECT_EQ(k.baisu, c.baisu) << c.name;
        EXPECT_EQ(k.kashoBaisu, c.kasho * c.baisu) << c.name;
        EXPECT_TRUE(t.messages.isEmpty()) << c.name;
    }
}

TEST(CalcRow, countCapsReportOnceEachUnlessSilent)
{
    Calc t;
    t.member("H", 400, 200, 8, 13, "1000");
    t.rc.row.c9Kasho = QStringLiteral("200");
    t.rc.row.d9Kasho = QStringLiteral("200");
    KeisanRow k = t.run(RowCalculator::ReferenceList);
    EXPECT_EQ(k.kasho, 32767);
    EXPECT_EQ(k.kashoBaisu, 32767);
    EXPECT_EQ(t.messages, QStringList{QStringLiteral("D9 SEQNO:   12 で個所数がｵｰﾊﾞｰﾌﾛｰしました。")});

    t.messages.clear();
    k = t.run(RowCalculator::ReferenceList, 0, 0, true);
    EXPECT_EQ(k.kasho, 32767);
    EXPECT_TRUE(t.messages.isEmpty());

    // 個所 × 倍数 of a take-off row.
    t.rc.row.c9Baisu = QStringLiteral("200");
    k = t.run(RowCalculator::TakeOff);
    EXPECT_EQ(k.kashoBaisu, 32767);
    EXPECT_EQ(t.messages, QStringList{QStringLiteral("C9 SEQNO:   12 で個所倍数がｵｰﾊﾞｰﾌﾛｰしました。")});
}

// A typed count is 16-bit like a product of counts: one of 32768 or more (or as far below zero) is
// stored as 32767 and told with the row's ＳＥＱ and the message of its count, and the row goes on;
// the single-sheet calculation takes the same values without a message.
TEST(CalcRow, aTypedCountPastItsRangeIsCappedAndTold)
{
    struct Case
    {
        const char *name;
        int kind;
        const char *member, *c9Kasho, *c9Baisu, *d9Kasho, *ultra;
        int kasho, baisu, ultraCount;
        const char *message; // after "C9 SEQNO:   12" or "D9 SEQNO:   12"; none when empty
    } const cases[] = {
        {"places at the end of the range", 2, "H", "32767", "  1", "   ", "   ", 32767, 1, 0, ""},
        {"negative places at the end of the range", 2, "H", "-32767", "  1", "   ", "   ", -32767, 1, 0, ""},
        {"places past the range", 2, "H", "32768", "  1", "   ", "   ", 32767, 1, 0, " で個所数がｵｰﾊﾞｰﾌﾛｰしました。"},
        {"places of a damaged file", 2, "H", "123456", "  1", "   ", "   ", 32767, 1, 0,
         " で個所数がｵｰﾊﾞｰﾌﾛｰしました。"},
        {"places of thirty digits", 2, "H", "123456789012345678901234567890", "  1", "   ", "   ", 32767, 1, 0,
         " で個所数がｵｰﾊﾞｰﾌﾛｰしました。"},
        {"negative places past the range", 2, "H", "-40000", "  1", "   ", "   ", -32767, 1, 0,
         " で個所数がｵｰﾊﾞｰﾌﾛｰしました。"},
        {"multiplier past the range", 2, "H", "  1", "99999", "   ", "   ", 1, 32767, 0,
         " で倍数がｵｰﾊﾞｰﾌﾛｰしました。"},
        {"list places past the range", 5, "H", "  1", "   ", "50000", "   ", 32767, 1, 0,
         " で個所数がｵｰﾊﾞｰﾌﾛｰしました。"},
        {"ultrasonic places past the range", 2, "WK", "  1", "  1", "   ", "40000", 1, 1, 32767,
         " で超音波数量がｵｰﾊﾞｰﾌﾛｰしました。"},
        {"an exponent is no number: 0 as any text", 2, "H", "9e9", "  1", "   ", "   ", 0, 1, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool silent : {false, true}) {
            SCOPED_TRACE(silent ? "silent" : "told");
            Calc t;
            t.member(c.member, 400, 200, 8, 13, "1000");
            t.rc.row.c9Kasho = QString::fromLatin1(c.c9Kasho);
            t.rc.row.c9Baisu = QString::fromLatin1(c.c9Baisu);
            t.rc.row.d9Kasho = QString::fromLatin1(c.d9Kasho);
            t.rc.row.ultraKasho = QString::fromLatin1(c.ultra);
            t.rc.head.baisu = QStringLiteral("  1");
            const common::RangeWatch watch;
            const KeisanRow k = t.run(c.kind, 0, 0, silent);
            EXPECT_FALSE(watch.tripped()) << "the row goes on";
            EXPECT_EQ(k.kasho, c.kasho);
            EXPECT_EQ(k.baisu, c.baisu);
            EXPECT_EQ(k.kashoBaisu, c.kasho * c.baisu);
            EXPECT_EQ(k.ultraCount, c.ultraCount);
            const QString prefix = c.kind == RowCalculator::ReferenceList ? QStringLiteral("D9 SEQNO:   12")
                                                                          : QStringLiteral("C9 SEQNO:   12");
            const QString message = QString::fromUtf8(c.message);
            EXPECT_EQ(t.messages, silent || message.isEmpty() ? QStringList() : QStringList{prefix + message});
        }
    }

    // The sheet's multiplier is read once per sheet; each row that takes it tells the overflow, and
    // every row carries it capped.
    Calc t;
    t.member("H", 400, 200, 8, 13, "1000");
    t.rc.head.baisu = QStringLiteral("50000");
    t.rc.setHeadCodes(3);
    t.rc.setPassCodes(0);
    for (int row = 0; row < 2; ++row) {
        t.rc.ClearKeisanRow();
        t.rc.CalcRow(RowCalculator::TakeOff, 0, 0, false);
        EXPECT_EQ(t.rc.keisan.baisu, 32767) << "row " << row;
        EXPECT_EQ(t.rc.keisan.c1Baisu, 32767) << "row " << row;
    }
    EXPECT_EQ(t.messages, QStringList(2, QStringLiteral("C9 SEQNO:   12 で倍数がｵｰﾊﾞｰﾌﾛｰしました。")));
    t.messages.clear();
    t.rc.row.c9Baisu = QStringLiteral("  3");
    t.rc.ClearKeisanRow();
    t.rc.CalcRow(RowCalculator::TakeOff, 0, 0, false);
    EXPECT_EQ(t.rc.keisan.baisu, 3) << "a row's own multiplier replaces the sheet's";
    EXPECT_TRUE(t.messages.isEmpty());
    t.rc.row.c9Baisu = QString();
    t.rc.head.baisu = QStringLiteral("  2");
    t.rc.setHeadCodes(3);
    t.rc.ClearKeisanRow();
    t.rc.CalcRow(RowCalculator::TakeOff, 0, 0, false);
    EXPECT_EQ(t.rc.keisan.baisu, 2) << "the next sheet";
    EXPECT_EQ(t.rc.keisan.c1Baisu, 2);
    EXPECT_TRUE(t.messages.isEmpty());
}

TEST(CalcRow, quantityWeightAndSign)
{
    Calc t;
    t.member("H", 400, 200, 8, 13, "6000");
    t.rc.head.baisu = QStringLiteral("  3");
    KeisanRow k = t.run();
    EXPECT_EQ(k.unitCode, 1);
    EXPECT_EQ(str(k.quantity), QStringLiteral("18"));
    EXPECT_EQ(str(k.unitWeight), QStringLiteral("66"));
    EXPECT_EQ(str(k.weight), QStringLiteral("1188"));
    t.rc.row.fugou = QStringLiteral("-");
    k = t.run();
    EXPECT_EQ(str(k.quantity), QStringLiteral("-18"));
    EXPECT_EQ(str(k.weight), QStringLiteral("-1188"));

    // A plate: width not rounded before the area, weight rounded half up at two decimals.
    t.member("PL", 12, 0, 0, 0, "1000");
    t.rc.row.fugou = QStringLiteral(" ");
    t.rc.row.sunpouW = QStringLiteral("  1234");
    t.rc.head.baisu = QStringLiteral("   ");
    k = t.run();
    EXPECT_EQ(k.unitCode, 2);
    EXPECT_EQ(str(k.width), QStringLiteral("1.234"));
    EXPECT_EQ(str(k.quantity), QStringLiteral("1.234"));
    EXPECT_EQ(str(k.weight), QStringLiteral("116.24")); // 1.234 × 94.2 = 116.2428
}

TEST(CalcRow, codesByClass)
{
    struct Case
    {
        const char *name, *kind, *grade, *kougen, *src;
        int daiBunrui;
        const char *expectedGrade;
        int kogenCode, srcKai;
    } cases[] = {
        {"steel takes the project's standard grade", "H", " ", " ", "  ", 1, "A", 0, 2},
        {"steel keeps its own grade", "H", "B", "1", "  ", 1, "B", 0, 2},
        {"bolt on site by default", "TS", " ", " ", "  ", 2, "F", 2, 2},
        {"weld typed: joint 0, factory", "WQ", " ", " ", "  ", 3, "0", 1, 0},
        {"SRC floor 0 means none", "H", " ", " ", " 0", 1, "A", 0, 0},
        {"SRC floor typed", "H", " ", " ", "B1", 1, "A", 0, 1},
        {"unknown kind", "ZZ", "B", "1", "  ", 0, " ", 0, 2},
    };
    for (const Case &c : cases) {
        Calc t;
        t.cache.setsuKaiTbl.append({1, QStringLiteral("B1"), 1});
        t.cache.setsuKaiTbl.append({2, QStringLiteral(" 1"), 1});
        t.member(c.kind, 20, 80, 0, 0, "1000");
        t.rc.row.zaisituTugite = QString::fromLatin1(c.grade);
        t.rc.row.kougenShiji = QString::fromLatin1(c.kougen);
        t.rc.row.srcKai = QString::fromLatin1(c.src);
        t.rc.setHeadCodes(2);
        t.rc.setPassCodes(2);
        t.rc.ClearKeisanRow();
        t.rc.CalcRow(RowCalculator::TakeOff, 0, 0, false);
        const KeisanRow &k = t.rc.keisan;
        EXPECT_EQ(k.daiBunrui, c.daiBunrui) << c.name;
        EXPECT_EQ(k.zaisituTugite, QString::fromLatin1(c.expectedGrade)) << c.name;
        EXPECT_EQ(k.kougen, c.kogenCode) << c.name;
        EXPECT_EQ(k.srcKai, c.srcKai) << c.name;
    }
}

TEST(CalcRow, boltLengthReplacesSizeB)
{
    Calc t;
    t.member("TS", 20, 48, 0, 0, "     ");
    t.rc.row.c9Kasho = QStringLiteral(" 10");
    const KeisanRow k = t.run();
    EXPECT_EQ(k.size[1].toString(), QStringLiteral("80"));
    EXPECT_EQ(str(k.quantity), QStringLiteral("10"));
    EXPECT_EQ(str(k.unitWeight), QStringLiteral("0.37"));
    EXPECT_EQ(str(k.weight), QStringLiteral("3.7"));
}

TEST(Decomposition, builtUpHOfPlatesAndWeld)
{
    Calc t;
    BunkaiRule &rule = t.cache.bunkaiRule[1];
    rule.bunkaiFlag = 1;
    rule.weldFlag = 1;
    rule.weldKind = QStringLiteral("WQ");
    rule.weldJoint = 1;
    rule.memoFlag = 1;
    rule.weldKasho = 2;
    t.member("BH", 600, 200, 12, 22, "5000");
    t.rc.row.memo = QStringLiteral("G1").leftJustified(16);
    ASSERT_TRUE(t.rc.IsAutoWeld(1));
    const QVector<int> parts = decompositionParts(1, rule, true);
    ASSERT_EQ(parts, (QVector<int>{1, 2, 3}));
    struct Expected
    {
        const char *kind, *a, *width;
        int kasho, unit;
        const char *memo, *quantity;
    } expected[] = {
        {"PL", "22", "0.2", 2, 2, "FLG", "2"},
        {"PL", "12", "0.556", 1, 2, "WEB", "2.78"},
        {"WQ", "12", "0", 2, 1, "WEL", "10"},
    };
    for (int i = 0; i < 3; ++i) {
        const KeisanRow k = t.run(RowCalculator::TakeOff, 1, parts[i]);
        EXPECT_EQ(k.zaisyu, QString::fromLatin1(expected[i].kind)) << i;
        EXPECT_EQ(k.size[0].toString(), QString::fromLatin1(expected[i].a)) << i;
        EXPECT_EQ(str(k.width), QString::fromLatin1(expected[i].width)) << i;
        EXPECT_EQ(k.kasho, expected[i].kasho) << i;
        EXPECT_EQ(k.unitCode, expected[i].unit) << i;
        EXPECT_EQ(k.memo, QString::fromLatin1(expected[i].memo)) << i;
        EXPECT_EQ(str(k.quantity), QString::fromLatin1(expected[i].quantity)) << i;
        EXPECT_EQ(k.bunkaiMae, QStringLiteral("BH")) << i;
    }
    // The weld part: joint of the rule, rate of joint 1, WQ, 12.
    const KeisanRow weld = t.run(RowCalculator::TakeOff, 1, 3);
    EXPECT_EQ(weld.zaisituTugite, QStringLiteral("1"));
    EXPECT_EQ(str(weld.unitWeight), QStringLiteral("0.5"));
    EXPECT_EQ(str(weld.weight), QStringLiteral("5"));
    // Plates weighed by the plate formula on their own thickness: 22 × 7.85 = 172.7 kg/㎡.
    EXPECT_EQ(str(t.run(RowCalculator::TakeOff, 1, 1).unitWeight), QStringLiteral("172.7"));

    t.rc.row.bunkaiYousetsu = QStringLiteral("2");
    EXPECT_FALSE(t.rc.IsAutoWeld(1));
    EXPECT_EQ(decompositionParts(1, rule, t.rc.IsAutoWeld(1)), (QVector<int>{1, 2}));

    // Memo flag 0: the row's memo on the first part only.
    rule.memoFlag = 0;
    EXPECT_EQ(t.run(RowCalculator::TakeOff, 1, 1).memo, t.rc.row.memo);
    EXPECT_EQ(t.run(RowCalculator::TakeOff, 1, 2).memo, QString(16, u' '));
}

// A decomposed member keeps its fire-proofing: the first part carries what the member would carry
// whole, the others none, so that the areas add up to the member's.
TEST(Decomposition, firstPartCarriesTheMembersFireProofing)
{
    Calc t;
    BunkaiRule &rule = t.cache.bunkaiRule[1];
    rule.bunkaiFlag = 1;
    rule.weldFlag = 1;
    rule.weldKind = QStringLiteral("WQ");
    rule.weldJoint = 1;
    rule.weldKasho = 2;
    t.member("BH", 600, 200, 12, 22, "5000");
    t.rc.row.taikaAtsu = QStringLiteral(" 25");
    t.rc.row.taikaKeijou = QStringLiteral("A");
    const KeisanRow whole = t.run(RowCalculator::TakeOff);
    ASSERT_EQ(whole.taikaCode, 1);
    ASSERT_NE(str(whole.taikaArea), QStringLiteral("0"));
    const QVector<int> parts = decompositionParts(1, rule, t.rc.IsAutoWeld(1));
    ASSERT_EQ(parts.size(), 3);
    for (int i = 0; i < parts.size(); ++i) {
        const KeisanRow k = t.run(RowCalculator::TakeOff, 1, parts[i]);
        if (i == 0) {
            EXPECT_EQ(k.taikaCode, whole.taikaCode);
            EXPECT_EQ(k.taikaAtsu, whole.taikaAtsu);
            EXPECT_EQ(str(k.taikaGirth), str(whole.taikaGirth));
            EXPECT_EQ(str(k.taikaLength), str(whole.taikaLength));
            EXPECT_EQ(str(k.taikaArea), str(whole.taikaArea));
            EXPECT_EQ(k.taikaKai, whole.taikaKai);
        } else {
            EXPECT_EQ(k.taikaCode, 0) << "part " << i;
            EXPECT_EQ(str(k.taikaArea), QStringLiteral("0")) << "part " << i;
        }
    }
}

TEST(Decomposition, partsOfBoxesAndCrosses)
{
    BunkaiRule rule;
    rule.shapeKind = {QStringLiteral("H"), QStringLiteral("CT"), QStringLiteral("H")};
    struct Case
    {
        const char *name;
        int shape, part, a, c;
        const char *kind, *sizeA, *width;
        int factor;
    } cases[] = {
        {"cross, section split: half rounded up", 5, 6, 500, 16, "CT", "242", "0", 2},
        {"cross, odd web", 5, 6, 500, 15, "CT", "243", "0", 2},
        {"cross web between flanges", 5, 3, 500, 16, "PL", "16", "0.222", 2},
        {"tee cross section", 6, 6, 500, 15, "CT", "493", "0", 1},
        {"box side plate", 4, 2, 500, 16, "PL", "20", "0.268", 2},
    };
    for (const Case &c : cases) {
        const PartSpec p = partSpec(c.shape, c.part, rule,
                                    {cur("0") + common::Currency::fromInt(c.a), cur("300"),
                                     common::Currency::fromInt(c.c), cur("20")});
        ASSERT_TRUE(p.valid) << c.name;
        EXPECT_EQ(p.zaisyu, QString::fromLatin1(c.kind)) << c.name;
        EXPECT_EQ(p.size[0].toString(), QString::fromLatin1(c.sizeA)) << c.name;
        EXPECT_EQ(p.width.toString(), QString::fromLatin1(c.width)) << c.name;
        EXPECT_EQ(p.factor, c.factor) << c.name;
    }
    rule.pattern = 3;
    EXPECT_TRUE(decompositionParts(5, rule, true).isEmpty());
    EXPECT_FALSE(partSpec(1, 4, rule, {}).valid);
}

TEST(AutoWeld, weldLineOfAnUndecomposedMember)
{
    Calc t;
    t.cache.filletFunction = true;
    BunkaiRule &rule = t.cache.bunkaiRule[1];
    rule.weldFlag = 1;
    rule.weldKind = QStringLiteral("WQ");
    rule.weldJoint = 0;
    rule.weldKasho = 2;
    t.member("BH", 400, 200, 12, 19, "5000");
    t.rc.row.c9Kasho = QStringLiteral("  3");
    t.rc.row.fugou = QStringLiteral("-");
    t.run();
    ASSERT_TRUE(t.rc.IsAutoWeld(1));
    t.rc.CalcAutoWeld(RowCalculator::TakeOff, 1, false);
    const KeisanRow &w = t.rc.keisan;
    EXPECT_EQ(w.daiBunrui, 3);
    EXPECT_EQ(w.zaisyu, QStringLiteral("WQ"));
    EXPECT_EQ(w.zaisituTugite, QStringLiteral("0"));
    EXPECT_EQ(w.kougen, 1);
    EXPECT_EQ(w.kasho, 6);
    EXPECT_EQ(w.kashoBaisu, 6);
    EXPECT_EQ(w.unitCode, 1);
    EXPECT_EQ(w.size[0].toString(), QStringLiteral("7")); // fillet leg for 12 mm
    EXPECT_EQ(str(w.quantity), QStringLiteral("-30"));
    EXPECT_EQ(str(w.unitWeight), QStringLiteral("0.25"));
    EXPECT_EQ(str(w.weight), QStringLiteral("-7.5"));
    EXPECT_EQ(w.bunkaiMae, QString(2, u' '));

    t.rc.row.bunkaiYousetsu = QStringLiteral("2");
    EXPECT_FALSE(t.rc.IsAutoWeld(1));
    rule.weldFlag = 0;
    t.rc.row.bunkaiYousetsu = QStringLiteral("1");
    EXPECT_TRUE(t.rc.IsAutoWeld(1));
    t.rc.row.bunkaiYousetsu = QStringLiteral(" ");
    EXPECT_FALSE(t.rc.IsAutoWeld(1));
}

// 超音波小数 decides how a test count is rounded; a Null value truncates the member lines but
// rounds the automatic weld lines up. 5.5 m over a 2,500 mm range is 2.2 tests.
TEST(AutoWeld, ultrasonicCountFollowsItsOwnRoundingRule)
{
    struct Case
    {
        const char *option; // 画面オプション.超音波小数
        bool truncate, truncateAutoWeld;
        int memberTests, weldTests;
    } cases[] = {
        {"0", false, false, 3, 3},
        {"Null", true, false, 2, 3},
        {"1", true, true, 2, 2},
    };
    for (const Case &c : cases) {
        Calc t;
        t.cache.ultraTruncate = c.truncate;
        t.cache.ultraTruncateAutoWeld = c.truncateAutoWeld;
        BunkaiRule &rule = t.cache.bunkaiRule[1];
        rule.weldFlag = 1;
        rule.weldKind = QStringLiteral("WK");
        rule.weldKasho = 1;
        t.member("WK", 12, 0, 0, 0, "5500");
        EXPECT_EQ(t.run().ultraCount, c.memberTests) << "member line, " << c.option;
        t.member("BH", 400, 200, 12, 19, "5500");
        t.run();
        ASSERT_TRUE(t.rc.IsAutoWeld(1));
        t.rc.CalcAutoWeld(RowCalculator::TakeOff, 1, false);
        EXPECT_EQ(t.rc.keisan.ultraCount, c.weldTests) << "weld line, " << c.option;
    }
}

TEST(AutoWeld, placesCapReportsItsOwnMessage)
{
    Calc t;
    BunkaiRule &rule = t.cache.bunkaiRule[1];
    rule.weldKind = QStringLiteral("WQ");
    rule.weldKasho = 200;
    t.member("BH", 400, 200, 12, 19, "5000");
    t.rc.row.c9Kasho = QStringLiteral("200");
    t.run();
    t.rc.CalcAutoWeld(RowCalculator::TakeOff, 1, false);
    EXPECT_EQ(t.rc.keisan.kasho, 32767);
    EXPECT_EQ(t.rc.keisan.kashoBaisu, 32767);
    EXPECT_EQ(t.messages, QStringList{QStringLiteral("C9 SEQNO:   12 で個所がｵｰﾊﾞｰﾌﾛｰしました。")});
}
