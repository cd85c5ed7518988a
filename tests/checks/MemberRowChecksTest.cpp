#include "FakeLookup.h"

#include "checks/MemberRowChecks.h"

#include <gtest/gtest.h>

using namespace qmz3::checks;
using namespace qmz3::checks::test;
using qmz3::common::Currency;
using F = MemberField;

namespace {

Currency mm(int tenths)
{
    return Currency::fromRaw(std::int64_t(tenths) * 1000);
}

// A small project: kinds of each class (unit code 9, so that the unit rules stay quiet unless a
// case asks for them), grades A and X in use, process 1, painting and fireproofing 1, floors 1..3.
struct Project
{
    CheckCache cache;
    FakeLookup lookup;

    Project()
    {
        for (const char *kind : {"H ", "BH", "BT", "TH", "BB", "BX", "BY", "PL", "GP", "LM", "LL", "C "}) {
            lookup.kinds.insert(QString::fromLatin1(kind), {1, 9, false});
        }
        lookup.kinds.insert(QStringLiteral("UT"), {1, 9, true});
        for (const char *kind : {"TS", "HT", "BN", "AB", "AL", "AR"}) {
            lookup.kinds.insert(QString::fromLatin1(kind), {2, 9, false});
        }
        for (const char *kind : {"WP", "WQ", "W1"}) {
            lookup.kinds.insert(QString::fromLatin1(kind), {3, 9, false});
        }
        lookup.d1Keys.insert(QStringLiteral("G1"), 7);
        lookup.ryaku.insert(QStringLiteral("H |H1"), {mm(2000), mm(1000), mm(55), mm(80)});
        lookup.ryaku.insert(QStringLiteral("H |H0"), {mm(2000), mm(1000), mm(0), mm(80)});
        lookup.c1Parts.insert(1, QStringLiteral("3"));
        lookup.c1Parts.insert(2, QStringLiteral("1"));
        cache.bui = {{1, 1}, {3, 3}};
        for (const char *floor : {" 1", " 2", " 3"}) {
            cache.addFloorRow(QString::fromLatin1(floor), QStringLiteral(" 1"), QStringLiteral("1"));
        }
        cache.kakou = {1};
        cache.tosou = {1};
        cache.taika = {1};
        cache.zaisitu = {QStringLiteral("A"), QStringLiteral("X")};
        cache.taika1Used = true;
        cache.tosou1Used = true;
    }
};

QStringList only(const QStringList &codes, const char *watch)
{
    const QStringList watched = QString::fromLatin1(watch).split(u' ', Qt::SkipEmptyParts);
    QStringList out;
    for (const QString &code : codes) {
        if (watched.contains(code.mid(2))) {
            out << code.mid(2);
        }
    }
    return out;
}

QStringList masterCodes(Project &p, const MemberRow &row, const QString &kbn = QStringLiteral("C9"))
{
    SizeTexts ryaku{QStringLiteral("00000"), QStringLiteral("00000"), QStringLiteral("0000"),
                    QStringLiteral("0000")};
    RowFlags flags;
    ChkFieldFormat(kbn, row, p.cache, p.lookup, flags, ryaku);
    return ChkMaster(kbn, row, flags, ryaku, p.cache, p.lookup);
}

} // namespace

TEST(MemberRowChecks, FieldFormats)
{
    struct Case
    {
        const char *name;
        const char *kbn;
        MemberRow row;
        const char *codes;
    } cases[] = {
        {"sound row", "C9",
         makeRow({{F::ZaisyuCode, "H "},
                  {F::SizeA, " 2000"},
                  {F::SizeB, " 1000"},
                  {F::SizeC, "  55"},
                  {F::SizeD, "  80"},
                  {F::SunpouL, "  6000"},
                  {F::Kasho, "  2"},
                  {F::Baisu, "  1"},
                  {F::KakouCode, " 1"},
                  {F::TosouShiji, "1"},
                  {F::TaikaKai, " 2"},
                  {F::SrcKai, "0"}}),
         ""},
        {"kind missing from the master", "C9", makeRow({{F::ZaisyuCode, "ZZ"}}), "C90020"},
        {"shape kinds need no master row", "C9", makeRow({{F::ZaisyuCode, "AR"}}), ""},
        {"zero and short sizes", "C9", makeRow({{F::SizeA, "    0"}, {F::SizeC, " 55"}}), "C90030 C90050"},
        {"sign other than minus", "C9", makeRow({{F::Fugou, "+"}}), "C90070"},
        {"zero width and count", "C9", makeRow({{F::SunpouW, "     0"}, {F::Kasho, "  0"}}), "C90080 C90100"},
        {"multiplier left-aligned", "C9", makeRow({{F::Baisu, "2  "}}), "C90110"},
        {"unknown reference list", "C9", makeRow({{F::SanshouKigou, "G9"}}), "C90120"},
        {"process not numeric", "C9", makeRow({{F::KakouCode, " A"}}), "C90130"},
        {"instructions outside 1 and 2", "C9",
         makeRow(
             {{F::TosouShiji, "3"}, {F::KougenShiji, "0"}, {F::SumiShiji, "3"}, {F::BunkaiYousetsu, "9"}}),
         "C90140 C90230 C90260 C90270"},
        {"painting and fireproofing kinds not in use", "C9",
         makeRow({{F::TosouCode, "2"}, {F::TaikaCode, "2"}}), "C90150 C90170"},
        {"fireproofing shape I and painting shape F", "C9",
         makeRow({{F::TaikaKeijou, "I"}, {F::TosouKeijou, "F"}}), "C90190 C90151"},
        {"floors not in the criteria", "C9", makeRow({{F::TaikaKai, " 9"}, {F::SrcKai, " 9"}}),
         "C90220 C90240"},
        {"unknown abbreviation", "C9", makeRow({{F::ZaisyuCode, "H "}, {F::Ryakukigou, "H9"}}), "C90280"},
        {"take-off fields ignored on reference lists", "D9",
         makeRow({{F::Baisu, "abc"},
                  {F::SanshouKigou, "G9"},
                  {F::KakouCode, "Z"},
                  {F::TaikaKai, "Q"},
                  {F::SrcKai, "zz"}}),
         ""},
        {"reference-list rows keep their own fields", "D9", makeRow({{F::Kasho, "007"}}), "D90100"},
    };
    for (const Case &c : cases) {
        Project p;
        RowFlags flags;
        SizeTexts ryaku;
        const QString kbn = QString::fromLatin1(c.kbn);
        EXPECT_EQ(ChkFieldFormat(kbn, c.row, p.cache, p.lookup, flags, ryaku).join(u' '),
                  QString::fromLatin1(c.codes))
            << c.name;
    }
}

TEST(MemberRowChecks, AbbreviationSizesFeedTheLaterChecks)
{
    Project p;
    RowFlags flags;
    SizeTexts ryaku;
    ChkFieldFormat(QStringLiteral("C9"), makeRow({{F::ZaisyuCode, "H "}, {F::Ryakukigou, "H1"}}), p.cache,
                   p.lookup, flags, ryaku);
    EXPECT_EQ(ryaku, (SizeTexts{QStringLiteral("02000"), QStringLiteral("01000"), QStringLiteral("0055"),
                                QStringLiteral("0080")}));
    EXPECT_TRUE(flags[F::Ryakukigou]);
    EXPECT_FALSE(flags[F::SizeA]);
}

TEST(MemberRowChecks, Combinations)
{
    struct Case
    {
        const char *name;
        const char *kbn;
        MemberRow row;
        const char *codes;
    } cases[] = {
        {"kind beside a reference list", "C9", makeRow({{F::ZaisyuCode, "H "}, {F::SanshouKigou, "G1"}}),
         "C93010 C93030"},
        {"grade beside a reference list", "C9", makeRow({{F::SanshouKigou, "G1"}, {F::ZaisituTugite, "A"}}),
         "C93020"},
        {"counts beside a reference list", "C9",
         makeRow({{F::SanshouKigou, "G1"}, {F::Kasho, "  2"}, {F::Baisu, "  3"}, {F::KakouCode, " 1"}}), ""},
        {"member data beside a reference list", "C9",
         makeRow({{F::SanshouKigou, "G1"}, {F::SizeD, " 8 "}, {F::Chouonpa, "  1"}, {F::Ryakukigou, "H1"}}),
         "C93070 C93230 C93260 C93350"},
        {"fireproofing shape and girth without thickness", "C9",
         makeRow({{F::TaikaKeijou, "A"}, {F::TaikaItojaku, " 100"}}), "C93410 C93420 C93430 C93440"},
        {"fireproofing thickness alone", "C9", makeRow({{F::TaikaAtsu, " 25"}}), "C93470 C93411"},
        {"fireproofing floor without thickness", "C9", makeRow({{F::TaikaKai, " 1"}}), "C93460"},
        {"painting shape with length and no member length", "D9",
         makeRow({{F::TosouKeijou, "A"}, {F::TosouNagasa, "   100"}}), "D93490 D93480"},
        {"count without a member", "D9", makeRow({{F::Kasho, "  2"}}), "D95600"},
        {"count with a member", "D9", makeRow({{F::Kasho, "  2"}, {F::ZaisyuCode, "H "}}), ""},
        {"multiplier without a member", "C9", makeRow({{F::Baisu, "  2"}}), "C95600"},
        {"reference-list rows skip the take-off rules", "D9",
         makeRow({{F::ZaisyuCode, "H "}, {F::SanshouKigou, "G1"}, {F::TaikaKai, " 1"}}), ""},
    };
    for (const Case &c : cases) {
        const QString kbn = QString::fromLatin1(c.kbn);
        EXPECT_EQ(ChkCombination(kbn, presenceFlags(kbn, c.row)).join(u' '), QString::fromLatin1(c.codes))
            << c.name;
    }
}

TEST(MemberRowChecks, MasterRules)
{
    struct Case
    {
        const char *name;
        const char *kbn;
        void (*setup)(Project &);
        MemberRow row;
        const char *watch;
        const char *codes;
    } cases[] = {
        {"kind missing from the master takes unit 0", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "ZZ"}, {F::SunpouW, "   100"}, {F::SunpouL, "  1000"}}),
         "5300 5310 5565 5760", "5300 5310"},
        {"metre kind needs a length and no width", "C9",
         [](Project &p) { p.lookup.kinds[QStringLiteral("H ")].taniCode = 1; },
         makeRow({{F::ZaisyuCode, "H "}, {F::SunpouW, "   100"}}), "5320 5321", "5320 5321"},
        {"square-metre kind needs both", "C9",
         [](Project &p) { p.lookup.kinds[QStringLiteral("H ")].taniCode = 2; },
         makeRow({{F::ZaisyuCode, "H "}}), "5340 5350", "5340 5350"},
        {"decomposition weld mark lifts the steel weld rules", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "BH"}, {F::BunkaiYousetsu, "1"}, {F::SumiShiji, "1"}}), "5020 5030 5040",
         ""},
        {"steel without decomposition weld keeps them", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "BH"}, {F::BunkaiYousetsu, "2"}, {F::SumiShiji, "1"}}), "5020 5030 5040",
         "5030"},
        {"bolt grade not in use", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "TS"}, {F::ZaisituTugite, "Q"}}), "5050", "5050"},
        {"weld joint outside 1 to 3", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "W1"}, {F::ZaisituTugite, "4"}}), "5180", "5180"},
        {"weld fields of the take-off sheet", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "W1"}, {F::TosouKeijou, "A"}, {F::TaikaKai, " 1"}, {F::SrcKai, " 1"}}),
         "5211 5270 5280", "5211 5270 5280"},
        {"take-off weld fields never fire on reference lists", "D9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "W1"}, {F::TosouKeijou, "A"}, {F::TaikaKai, " 1"}, {F::SrcKai, " 1"}}),
         "5211 5270 5280", ""},
        {"decomposed BH by abbreviation has no sizes of its own", "C9",
         [](Project &p) { p.cache.bunkai[CheckCache::BH].bunkaiFlag = 1; },
         makeRow({{F::ZaisyuCode, "BH"}, {F::Ryakukigou, "B1"}}), "5360", "5360"},
        {"decomposed BH with plate C but not plate D", "C9",
         [](Project &p) {
             p.cache.bunkai[CheckCache::BH].bunkaiFlag = 1;
             p.cache.tanjyuFlags[CheckCache::AutoPL] = 1;
             p.lookup.members.insert(QStringLiteral("PL 12 0 0 0"));
         },
         makeRow({{F::ZaisyuCode, "BH"},
                  {F::SizeA, " 4000"},
                  {F::SizeB, " 2000"},
                  {F::SizeC, " 120"},
                  {F::SizeD, " 190"}}),
         "5360 5361 5362 5370", "5362"},
        {"decomposed BH with PL automatic weight off", "C9",
         [](Project &p) { p.cache.bunkai[CheckCache::BH].bunkaiFlag = 1; },
         makeRow({{F::ZaisyuCode, "BH"},
                  {F::SizeA, " 4000"},
                  {F::SizeB, " 2000"},
                  {F::SizeC, " 120"},
                  {F::SizeD, " 190"}}),
         "5360 5361 5362 5370", ""},
        {"decomposed TH always needs its T member", "C9",
         [](Project &p) { p.cache.bunkai[CheckCache::TH].bunkaiFlag = 1; },
         makeRow({{F::ZaisyuCode, "TH"},
                  {F::SizeA, " 4000"},
                  {F::SizeB, " 2000"},
                  {F::SizeC, " 120"},
                  {F::SizeD, " 190"}}),
         "5400 5401 5402", "5402"},
        {"whole BH with automatic weight needs its member", "C9",
         [](Project &p) { p.cache.tanjyuFlags[CheckCache::AutoBH] = 1; },
         makeRow({{F::ZaisyuCode, "BH"}, {F::SizeA, " 4000"}}), "5360 5370", "5370"},
        {"plate without automatic weight, thickness only", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "PL"}, {F::SizeA, "  120"}}), "5480 5490 5500", ""},
        {"plate without automatic weight, with a width", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "PL"}, {F::SizeA, "  120"}, {F::SizeB, " 1000"}}), "5480 5490 5500",
         "5490"},
        {"plate with automatic weight missing from the master", "C9",
         [](Project &p) { p.cache.tanjyuFlags[CheckCache::AutoPL] = 1; },
         makeRow({{F::ZaisyuCode, "PL"}, {F::SizeA, "  120"}}), "5480 5490 5500", "5500"},
        {"bolt of a standard diameter", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "TS"}, {F::SizeA, "  200"}, {F::SizeB, "  500"}}), "5510 5511 5520", ""},
        {"bolt of diameter 21", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "TS"}, {F::SizeA, "  210"}, {F::SizeB, "  500"}}), "5520 5530",
         "5520 5530"},
        {"bolt with size C gets no length test", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "HT"}, {F::SizeA, "  200"}, {F::SizeB, "  500"}, {F::SizeC, "  1"}}),
         "5510 5511 5520 5530", "5511"},
        {"bolt without grip", "C9", [](Project &) {}, makeRow({{F::ZaisyuCode, "BN"}, {F::SizeA, "  200"}}),
         "5510", "5510"},
        {"anchor bolt without table row", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "AB"}, {F::SizeA, "  240"}, {F::SizeB, " 6000"}, {F::SizeD, " 1"}}),
         "5540 5541 5550 5560", "5541 5550"},
        {"anchor bolt in its table", "C9",
         [](Project &p) { p.lookup.anchors.insert(QStringLiteral("AB 24")); },
         makeRow({{F::ZaisyuCode, "AB"}, {F::SizeA, "  240"}, {F::SizeB, " 6000"}}), "5540 5541 5550 5560",
         ""},
        {"fillet weld member without size while sizes are derived", "C9",
         [](Project &p) { p.cache.sumiKinou = 1; }, makeRow({{F::ZaisyuCode, "WP"}, {F::SumiShiji, "1"}}),
         "5700 5710 5720 5721", ""},
        {"fillet weld member with instruction 3", "C9",
         [](Project &p) {
             p.cache.sumiKinou = 1;
             p.lookup.sumi.insert(QStringLiteral("12"), {mm(60), mm(70), mm(80)});
         },
         makeRow({{F::ZaisyuCode, "WP"}, {F::SizeA, "  120"}, {F::SumiShiji, "3"}}), "5700 5710 5720 5721",
         "5700 5720"},
        {"fillet weld member found through the thickness", "C9",
         [](Project &p) {
             p.cache.sumiKinou = 1;
             p.lookup.sumi.insert(QStringLiteral("12"), {mm(60), mm(70), mm(80)});
             p.lookup.welds.insert(QStringLiteral("0 WP 7"));
         },
         makeRow({{F::ZaisyuCode, "WP"}, {F::SizeA, "  120"}, {F::SumiShiji, "1"}}), "5700 5710 5720 5721",
         ""},
        {"weld member by size", "C9", [](Project &p) { p.lookup.welds.insert(QStringLiteral("2 WQ 6")); },
         makeRow({{F::ZaisyuCode, "WQ"}, {F::SizeA, "   60"}, {F::ZaisituTugite, "2"}, {F::SumiShiji, "1"}}),
         "5730 5740 5750", "5750"},
        {"other steel missing from the member master", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "H "}, {F::SizeA, " 2000"}}), "5565", "5565"},
        {"other weld kind", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "W1"}, {F::SizeA, "   60"}, {F::SizeB, "   10"}, {F::SumiShiji, "1"}}),
         "5770 5780 5790 5795", "5770 5780 5790 5795"},
        {"BB decomposition weld uses thickness D", "C9",
         [](Project &p) {
             auto &bb = p.cache.bunkai[CheckCache::BB];
             bb.yosetuFlag = 1;
             bb.yosetuTugite = 1;
             bb.yosetuZaisyu = QStringLiteral("WP");
             p.lookup.welds.insert(QStringLiteral("1 WP 9"));
         },
         makeRow({{F::ZaisyuCode, "BB"}, {F::SizeC, " 120"}, {F::SizeD, "  90"}}), "5950", ""},
        {"BH decomposition weld without its fillet row", "C9",
         [](Project &p) {
             auto &bh = p.cache.bunkai[CheckCache::BH];
             bh.yosetuFlag = 1;
             bh.yosetuZaisyu = QStringLiteral("WP");
             p.cache.sumiKinou = 1;
         },
         makeRow({{F::ZaisyuCode, "BH"}, {F::SizeC, " 120"}}), "5800 5810 5820 5830", "5800 5820"},
        {"decomposition weld by the row's own mark", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "BH"}, {F::SizeC, " 120"}, {F::BunkaiYousetsu, "1"}}), "5830", "5830"},
        {"fireproofing floor needed on sheets of neither kind", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "H "}, {F::TaikaAtsu, " 25"}}), "5570", "5570"},
        {"fireproofing floor not needed on section sheets", "C9", [](Project &) {},
         [] {
             MemberRow row = makeRow({{F::ZaisyuCode, "H "}, {F::TaikaAtsu, " 25"}});
             row.linkKey = 2;
             return row;
         }(),
         "5570", ""},
        {"default fireproofing and painting codes not in use", "C9",
         [](Project &p) {
             p.cache.taika1Used = false;
             p.cache.tosou1Used = false;
         },
         makeRow({{F::ZaisyuCode, "H "}, {F::TaikaAtsu, " 25"}, {F::TosouShiji, "1"}}), "5571 5590",
         "5571 5590"},
        {"ultrasonic on kinds", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "H "}, {F::Chouonpa, "  2"}}), "5580", "5580"},
        {"ultrasonic on a counted kind", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "UT"}, {F::Chouonpa, "  2"}}), "5580", ""},
        {"ultrasonic on built-up shapes is not looked up", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "BH"}, {F::Chouonpa, "  2"}}), "5580", ""},
        {"decomposition weld mark on a plate", "C9", [](Project &) {},
         makeRow({{F::ZaisyuCode, "PL"}, {F::BunkaiYousetsu, "1"}}), "5610", "5610"},
    };
    for (const Case &c : cases) {
        Project p;
        c.setup(p);
        EXPECT_EQ(only(masterCodes(p, c.row, QString::fromLatin1(c.kbn)), c.watch).join(u' '),
                  QString::fromLatin1(c.codes))
            << c.name;
    }
}

TEST(MemberRowChecks, DerivedWidthsOfBoxShapes)
{
    struct Case
    {
        const char *kind;
        const char *sizeA;
        const char *question; // the lookup of kind ② with the derived width
        const char *codes;
    } cases[] = {
        {"BX", " 4000", "FB 188 200 25 25", "5443 5444"},
        {"BY", " 4000", "FB 388 200 25 25", "5463 5464"},
        {"BX", " 40a0", "", "5443 5444"},
    };
    for (const Case &c : cases) {
        Project p;
        for (int shape : {CheckCache::BX, CheckCache::BY}) {
            p.cache.bunkai[shape].bunkaiFlag = 1;
            p.cache.bunkai[shape].pattern = 1;
            p.cache.bunkai[shape].bunkaiZaisyu = {QStringLiteral("C "), QStringLiteral("FB"),
                                                  QStringLiteral("L ")};
        }
        const MemberRow row = makeRow({{F::ZaisyuCode, c.kind},
                                       {F::SizeA, c.sizeA},
                                       {F::SizeB, " 2000"},
                                       {F::SizeC, " 250"},
                                       {F::SizeD, " 250"}});
        const QStringList codes = only(masterCodes(p, row), "5440 5443 5444 5460 5463 5464");
        EXPECT_EQ(codes.join(u' '), QString::fromLatin1(c.codes)) << c.kind << c.sizeA;
        QStringList asked;
        for (const QString &q : std::as_const(p.lookup.memberQuestions)) {
            if (q.startsWith(u"FB")) {
                asked << q;
            }
        }
        EXPECT_EQ(asked.join(u'|'), QString::fromLatin1(c.question)) << c.kind << c.sizeA;
    }
}

TEST(MemberRowChecks, BoltLengthRounding)
{
    struct Case
    {
        const char *grip; // tenths of a millimetre, the added length is 0
        int roundSwitch;
        int required;
    } cases[] = {
        {"  710", 1, 70}, {"  730", 1, 75}, {"  780", 1, 80}, {"  750", 1, 75}, {"  770", 1, 75},
        {"  710", 0, 75}, {"  760", 0, 80}, {"  700", 0, 70}, {"  795", 0, 80}, {"  795", 1, 80},
    };
    for (const Case &c : cases) {
        for (int max : {c.required, c.required - 1}) {
            CheckCache cache;
            cache.boltHT = {{16, 0, 0}, {20, max, 0}};
            cache.kubiRoundHT = std::uint8_t(c.roundSwitch);
            EXPECT_EQ(ChkBoltLength(cache, QStringLiteral("HT"), QStringLiteral("00200"),
                                    QString::fromLatin1(c.grip)),
                      max == c.required)
                << c.grip << " switch " << c.roundSwitch << " longest " << max;
        }
    }
    CheckCache cache;
    cache.boltTS = {{20, 60, 25}};
    EXPECT_TRUE(ChkBoltLength(cache, QStringLiteral("TS"), QStringLiteral("00200"), QStringLiteral("00350")));
    EXPECT_FALSE(
        ChkBoltLength(cache, QStringLiteral("TS"), QStringLiteral("00200"), QStringLiteral("00360")));
    EXPECT_FALSE(
        ChkBoltLength(cache, QStringLiteral("TS"), QStringLiteral("00220"), QStringLiteral("00100")));
    EXPECT_FALSE(
        ChkBoltLength(cache, QStringLiteral("AB"), QStringLiteral("00200"), QStringLiteral("00100")));
}

TEST(MemberRowChecks, FireproofingAndPaintingShapes)
{
    struct Case
    {
        const char *kind;
        const char *taika;
        const char *tosou;
        bool completeSizes;
        const char *codes;
    } cases[] = {
        {"BB", "D", "", true, ""},     {"BB", "E", "", true, "5574"}, {"GP", "B", "", true, "5574"},
        {"C ", "C", "", true, ""},     {"BT", "C", "", true, "5574"}, {"LM", "E", "", true, ""},
        {"BX", "A", "", true, "5573"}, {"H ", "H", "", true, ""},     {"H ", "H", "", false, "5572"},
        {"H ", "I", "", true, "5573"}, {"BT", "", "C", true, "7140"}, {"PL", "", "A", true, "7150"},
        {"H ", "", "D", true, ""},     {"LL", "", "C", true, ""},     {"LM", "", "F", true, "7140"},
        {"GP", "", "A", true, ""},
    };
    for (const Case &c : cases) {
        Project p;
        MemberRow row = makeRow({{F::ZaisyuCode, c.kind},
                                 {F::TaikaKeijou, c.taika},
                                 {F::TosouKeijou, c.tosou},
                                 {F::SizeA, " 2000"},
                                 {F::SizeB, " 1000"},
                                 {F::SizeC, "  55"}});
        if (c.completeSizes) {
            row[F::SizeD] = QStringLiteral("  80");
        }
        EXPECT_EQ(only(masterCodes(p, row), "5572 5573 5574 7140 7150").join(u' '),
                  QString::fromLatin1(c.codes))
            << c.kind << c.taika << c.tosou;
    }
    // Sizes named by an abbreviation must all be non-zero.
    Project p;
    EXPECT_EQ(
        only(masterCodes(p, makeRow({{F::ZaisyuCode, "H "}, {F::Ryakukigou, "H0"}, {F::TaikaKeijou, "A"}})),
             "5572")
            .join(u' '),
        QStringLiteral("5572"));
    EXPECT_TRUE(
        only(masterCodes(p, makeRow({{F::ZaisyuCode, "H "}, {F::Ryakukigou, "H1"}, {F::TaikaKeijou, "A"}})),
             "5572")
            .isEmpty());
}
