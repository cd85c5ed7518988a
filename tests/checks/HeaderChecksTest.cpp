/*
 * Exercises the header checks for take-off sheets (C1) and reference lists (D1), the grouping of
 * duplicate list symbols, the shape-kind master and the grades used in decomposition. Each
 * take-off case starts from one sound floor-range header, applies a single edit through a plain
 * function pointer, and compares the joined codes against one shared project cache. This shows
 * which codes a single change produces and in what order. The remaining tests call each check
 * directly with hand-built rows or a hand-filled CheckCache.
 */
#include "checks/HeaderChecks.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace qmz3::checks;

namespace {

// 部位 1 (by section), 2 (by floor range), 3 (neither), 4 (kubun 0, a bad setting); floors
// B1, 1, 2, 3 with sections 1 and 2; process 1 in use.
CheckCache projectCache()
{
    CheckCache cache;
    // Each pair is {part, kubun}. A header whose bui names a part missing from this list, such as
    // "9", gets C10010.
    cache.bui = {{1, 1}, {2, 2}, {3, 3}, {4, 0}};
    cache.addFloorRow(QStringLiteral("B1"), QStringLiteral(" 1"), QStringLiteral("    1"));
    cache.addFloorRow(QStringLiteral(" 1"), QStringLiteral("  "), QStringLiteral("    2"));
    cache.addFloorRow(QStringLiteral(" 2"), QStringLiteral(" 2"), QStringLiteral("    3"));
    cache.addFloorRow(QStringLiteral(" 3"), QStringLiteral("  "), QStringLiteral("    4"));
    // Only process 1 is listed, so a header asking for " 2" gets C10090.
    cache.kakou = {1};
    return cache;
}

// A sound header of a part taken off by floor range.
C1Header floorSheet()
{
    C1Header h;
    h.seq = QStringLiteral("    1");
    // Part 2 is the floor-range part, so the sound header fills kai1 and kai2 and leaves setsu
    // blank.
    h.bui = QStringLiteral("2");
    h.kai1 = QStringLiteral(" 1");
    h.kai2 = QStringLiteral(" 3");
    h.kigou = QStringLiteral("C1");
    // Clearing hasMembers is what the "no member rows" case uses to get C15030.
    h.hasMembers = true;
    return h;
}

} // namespace

TEST(HeaderChecks, TakeOffHeaders)
{
    struct Case
    {
        const char *name;
        // A lambda that captures nothing converts to this plain function pointer, which lets the
        // case table be a simple aggregate.
        void (*edit)(C1Header &);
        const char *codes;
    } cases[] = {
        {"sound sheet", [](C1Header &) {}, ""},
        {"blank part", [](C1Header &h) { h.bui.clear(); }, "C10010 C10011"},
        {"part not in use", [](C1Header &h) { h.bui = QStringLiteral("9"); }, "C10010"},
        {"part with bad kubun", [](C1Header &h) { h.bui = QStringLiteral("4"); }, "C10011"},
        {"unknown section on a section sheet",
         [](C1Header &h) {
             // This moves the header to the section part. The floors are cleared so that only the
             // section can fail; " 3" is not among the cache's sections " 1" and " 2".
             h.bui = QStringLiteral("1");
             h.kai1.clear();
             h.kai2.clear();
             h.setsu = QStringLiteral(" 3");
         },
         "C10020"},
        {"unknown floors",
         [](C1Header &h) {
             // Neither "9" (not padded) nor "R " is in the cache's floors B1, 1, 2, 3, so each end
             // of the range gets its own code.
             h.kai1 = QStringLiteral("9");
             h.kai2 = QStringLiteral("R ");
         },
         "C10030 C10040"},
        {"last floor before first",
         [](C1Header &h) {
             // " 2" comes after "B1" in floor order, so the range runs backwards and gets C15010.
             h.kai1 = QStringLiteral(" 2");
             h.kai2 = QStringLiteral("B1");
         },
         "C15010"},
        {"missing first floor does not compare", [](C1Header &h) { h.kai1 = QStringLiteral("Z "); },
         "C10030"},
        {"blank symbol", [](C1Header &h) { h.kigou = QStringLiteral("   "); }, "C10041"},
        {"source length and area",
         [](C1Header &h) {
             // Each source field that is filled gives its own code, listed in field order.
             h.shiryouNagasa = QStringLiteral("12");
             h.shiryouMenseki = QStringLiteral(" 12 5");
         },
         "C10050 C10060"},
        {"multiplier zero", [](C1Header &h) { h.baisu = QStringLiteral("  0"); }, "C10070"},
        {"painting 2 on a header", [](C1Header &h) { h.tosouShiji = QStringLiteral("2"); }, "C10080"},
        {"process not in use", [](C1Header &h) { h.kakouShiji = QStringLiteral(" 2"); }, "C10090"},
        {"SRC floor 0 not looked up", [](C1Header &h) { h.srcKai = QStringLiteral("0 "); }, ""},
        {"SRC floor unknown", [](C1Header &h) { h.srcKai = QStringLiteral("5 "); }, "C16010"},
        {"no member rows", [](C1Header &h) { h.hasMembers = false; }, "C15030"},
        {"floor sheet with section and only last floor",
         [](C1Header &h) {
             // A floor sheet given a section and missing its first floor gets three codes, as
             // listed in the case.
             h.setsu = QStringLiteral(" 1");
             h.kai1.clear();
         },
         "C13040 C13050 C13060"},
        {"section sheet with floors", [](C1Header &h) { h.bui = QStringLiteral("1"); },
         "C13010 C13020 C13030"},
        {"neither sheet with everything",
         [](C1Header &h) {
             // Part 3 takes neither a section nor floors. Filling both on top of the sound floors
             // gives three codes.
             h.bui = QStringLiteral("3");
             h.setsu = QStringLiteral(" 2");
         },
         "C13070 C13080 C13090"},
    };
    // The cache is built once and kept const, so every case checks against the same project.
    const CheckCache cache = projectCache();
    for (const Case &c : cases) {
        // Each case starts from a fresh copy, so edits never carry over from one case to the next.
        C1Header h = floorSheet();
        c.edit(h);
        EXPECT_EQ(checkC1Header(h, cache).join(u' '), QString::fromUtf8(c.codes)) << c.name;
    }
}

TEST(HeaderChecks, ReferenceListHeaders)
{
    // A symbol of only blanks gets D10010 when the second argument is true.
    EXPECT_EQ(checkD1Header(QStringLiteral("    "), true), QStringList{QStringLiteral("D10010")});
    // The same symbol with false as the second argument gets D15010, and with true it gets
    // nothing.
    EXPECT_EQ(checkD1Header(QStringLiteral("G1"), false), QStringList{QStringLiteral("D15010")});
    EXPECT_TRUE(checkD1Header(QStringLiteral("G1"), true).isEmpty());
}

TEST(HeaderChecks, DuplicateSymbolsGroupEveryHeaderOfTheSymbol)
{
    // Sixteen blanks, the width a list symbol is stored at, stands for "no symbol".
    const QString blank16(16, u' ');
    // In index order: three X, one Y, two without symbol (stored as 16 blanks) sort first.
    const QList<CodeWithSeq> rows = {
        {blank16, QStringLiteral("   11")},
        {blank16, QStringLiteral("   12")},
        {QStringLiteral("X"), QStringLiteral("    1")},
        {QStringLiteral("X"), QStringLiteral("    5")},
        {QStringLiteral("X"), QStringLiteral("    9")},
        {QStringLiteral("Y"), QStringLiteral("    3")},
    };
    QStringList seqs;
    // Every finding is expected to carry kbn "D1" and code D19999; only the ＳＥＱ differs.
    for (const Finding &f : ChkD1DuplicateGroups(rows)) {
        EXPECT_EQ(f.kbn, QStringLiteral("D1"));
        EXPECT_EQ(f.code, QStringLiteral("D19999"));
        seqs << f.seq.trimmed();
    }
    // Y has a single row and is not reported. Both blank rows and all three X rows are, in input
    // order.
    EXPECT_EQ(seqs.join(u' '), QStringLiteral("11 12 1 5 9"));
}

TEST(HeaderChecks, ShapeKindsAndDecompositionGrades)
{
    // PL filed under class 2 does not count as the plate kind.
    const auto missing =
        ChkZaisyuMaster([](int bunrui, const QString &kind) { return !(kind == u"PL" && bunrui == 1); });
    ASSERT_EQ(missing.size(), 1);
    // The finding carries five blanks as its ＳＥＱ, since it belongs to the master and not to a
    // sheet row.
    EXPECT_EQ(missing[0], (Finding{QStringLiteral("A7"), QStringLiteral("     "), QStringLiteral("A75070")}));

    CheckCache cache;
    // Only grades A and X are known to the project, so B and C are unknown to it.
    cache.zaisitu = {QStringLiteral("A"), QStringLiteral("X")};
    // BH pairs a known grade with an unknown one. BT pairs a blank with an unknown one. The grades
    // are set through the cache's BH and BT slots.
    cache.bunkai[CheckCache::BH].zaisitu1 = QStringLiteral("A");
    cache.bunkai[CheckCache::BH].zaisitu2 = QStringLiteral("B");
    cache.bunkai[CheckCache::BT].zaisitu1 = QStringLiteral(" ");
    cache.bunkai[CheckCache::BT].zaisitu2 = QStringLiteral("C");
    QStringList codes;
    for (const Finding &f : ChkBunkaiZaisitu(cache)) {
        codes << f.kbn + u':' + f.code;
    }
    // Only two findings come out of these four grades, compared as kbn:code pairs in the order
    // returned.
    EXPECT_EQ(codes.join(u' '), QStringLiteral("K1:K10020 K1:K10040"));
}
