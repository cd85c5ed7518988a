/*
 * Turns one member row of a take-off or reference sheet into the finding codes its master data and
 * cached settings call for. ChkMaster builds a MasterRuleRun for the row, and its constructor
 * fixes the four size texts, taken either from the 省略記号 sizes or from the row's own fields. run()
 * then applies the class and unit rules, exactly one kind-specific group, the decomposition-weld
 * rules and the closing rules, in that order. Each group asks MasterLookup and CheckCache and
 * appends kbn plus four digits to one list, which is returned to the caller. ChkBoltLength is
 * shared with boltRules and judges a grip against the cached bolt length tables.
 */
#include "checks/ChkNumText.h"
#include "checks/CodeText.h"
#include "checks/MemberRowChecks.h"
#include "checks/MemberRowLookups.h"

#include "common/Rounding.h"

#include <cmath>

namespace qmz3::checks {

using common::Currency;
using F = MemberField;
using namespace Qt::StringLiterals;

namespace {

// Numeric size values are divided by this before they are compared as whole numbers, so the text
// "00200" reads as 200 and compares as 20.
const Currency Ten = Currency::fromInt(10);

// A kind counts as built up only when CheckCache gives it a shape index; the decomposition-weld
// rules and several closing rules depend on this.
bool isBuiltUpShape(const QString &kind)
{
    return CheckCache::shapeIndex(kind) >= 0;
}

// The rule context of one row: the row, its flags, the sizes every lookup uses, and the writer.
class MasterRuleRun
{
public:
    // m_kind is the code key of the row's 材種コード, which is used by every kind comparison below.
    // m_takeOff marks a take-off kbn and enables the rules that apply only to take-off sheets.
    MasterRuleRun(const QString &kbn, const MemberRow &row, const RowFlags &flags, const SizeTexts &ryakuSize,
                  const CheckCache &cache, MasterLookup &lookup)
        : m_kbn(kbn), m_row(row), m_flags(flags), m_ryakuSize(ryakuSize), m_cache(cache), m_lookup(lookup),
          m_kind(codeKey(row[F::ZaisyuCode])), m_takeOff(isTakeOffKbn(kbn))
    {
        // A filled 省略記号 replaces all four sizes with the texts the caller resolved for it, and the
        // row's own size fields are ignored.
        if (flags[F::Ryakukigou]) {
            m_sizes = ryakuSize;
        } else {
            // A Null size reads like the blanks the sheets store: all zeros of its width.
            for (int i = 0; i < 4; ++i) {
                // For example, a Null SizeA becomes "00000" and a Null SizeC becomes "0000". A
                // filled text is passed through ChkSpaceToZero.
                const QString &text = row[MemberField(int(F::SizeA) + i)];
                m_sizes[i] = text.isEmpty() ? QString(i < 2 ? 5 : 4, u'0') : ChkSpaceToZero(text);
            }
        }
    }

    // classRules and unitRules run for every kind. The chain below picks exactly one kind group,
    // and decompositionWeldRules and closingRules run for every kind, so codes appear in this
    // order.
    QStringList run()
    {
        classRules();
        unitRules();
        if (m_kind == u"BH" || m_kind == u"BT" || m_kind == u"BB") {
            bhBtBbRules();
        } else if (m_kind == u"TH") {
            thRules();
        } else if (m_kind == u"BX" || m_kind == u"BY") {
            bxByRules();
        } else if (m_kind == u"PL") {
            plRules();
        } else if (m_kind == u"TS" || m_kind == u"HT" || m_kind == u"BN") {
            boltRules();
        } else if (m_kind == u"AB" || m_kind == u"AL" || m_kind == u"AR") {
            anchorRules();
        } else if (m_kind == u"WP" || m_kind == u"WQ") {
            weldMemberRules();
        } else {
            otherKindRules();
        }
        decompositionWeldRules();
        closingRules();
        return m_codes;
    }

private:
    // The code is the sheet kind followed by the digits, so kbn "C9" and "5010" give "C95010".
    void write(const char *digits) { m_codes.append(m_kbn + QLatin1String(digits)); }
    // Reads the caller's RowFlags, not the text, so a field counts as filled only as the caller
    // decided.
    bool filled(F f) const { return m_flags[f]; }
    const QString &A() const { return m_sizes[0]; }
    const QString &B() const { return m_sizes[1]; }
    const QString &C() const { return m_sizes[2]; }
    const QString &D() const { return m_sizes[3]; }
    // Uses the row's own size flags even when m_sizes came from 省略記号; sizesCompleteForShape is the
    // variant that looks at the 省略記号 sizes.
    bool sizesComplete() const
    {
        return filled(F::SizeA) && filled(F::SizeB) && filled(F::SizeC) && filled(F::SizeD);
    }
    bool anyOfBCDFilled() const { return filled(F::SizeB) || filled(F::SizeC) || filled(F::SizeD); }
    // Asks 物件材料マスター for the given kind with the current four size texts.
    bool member(const QString &kind) { return ExistsZairyo(m_lookup, kind, A(), B(), C(), D()); }
    // A plate is looked up as kind PL with the thickness as its first size and "0" for the other
    // three.
    bool plate(const QString &thickness)
    {
        return ExistsZairyo(m_lookup, u"PL"_s, thickness, u"0"_s, u"0"_s, u"0"_s);
    }
    // The joint text of a weld lookup: "0" for a blank 材質継手コード.
    QString joint() const { return filled(F::ZaisituTugite) ? m_row[F::ZaisituTugite] : u"0"_s; }
    // -1 means no 隅肉 size was found and gives "00000". Any other leg is scaled by ten and zero
    // padded to five, so a leg of 6 gives "00060".
    static QString legText(Currency f)
    {
        return f == Currency::fromInt(-1) ? u"00000"_s : formatZeroPadded(f * 10, 5);
    }

    // Branches on 分類コード from 物件材種マスター; a kind with no row reads 0 and falls to default with no
    // finding.
    void classRules()
    {
        switch (GetBunruiCode(m_lookup, m_kind)) {
        case 1:
            if (filled(F::ZaisituTugite) && m_cache.FindZaisitu(m_row[F::ZaisituTugite]) == 0)
                write("5010");
            // When the kind's decomposition weld applies to this row's mark, the 開先, 隅肉 and 超音波
            // instruction checks of class 1 are skipped.
            if (m_cache.IsBunkaiYosetu(m_kind, m_row[F::BunkaiYousetsu]))
                break;
            if (filled(F::KougenShiji))
                write("5020");
            if (filled(F::SumiShiji))
                write("5030");
            if (filled(F::Chouonpa))
                write("5040");
            break;
        case 2:
            if (filled(F::ZaisituTugite) && m_cache.FindZaisitu(m_row[F::ZaisituTugite]) == 0)
                write("5050");
            if (filled(F::SumiShiji))
                write("5060");
            if (filled(F::TosouShiji))
                write("5070");
            if (filled(F::TosouCode))
                write("5080");
            // Codes guarded by m_takeOff are written only for take-off sheets.
            if (m_takeOff && filled(F::TosouKeijou))
                write("5091");
            if (filled(F::TosouNagasa))
                write("5090");
            if (filled(F::Chouonpa))
                write("5160");
            if (filled(F::BunkaiYousetsu))
                write("5170");
            break;
        case 3: {
            // For class 3 only the literal texts "1", "2" and "3" are accepted as 材質継手コード; the
            // text is not trimmed or parsed.
            const QString &tugite = m_row[F::ZaisituTugite];
            if (filled(F::ZaisituTugite) && tugite != u"1" && tugite != u"2" && tugite != u"3")
                write("5180");
            if (filled(F::TosouShiji))
                write("5190");
            if (filled(F::TosouCode))
                write("5200");
            if (m_takeOff && filled(F::TosouKeijou))
                write("5211");
            if (filled(F::TosouNagasa))
                write("5210");
            if (filled(F::TaikaCode))
                write("5220");
            if (filled(F::TaikaAtsu))
                write("5230");
            if (filled(F::TaikaKeijou))
                write("5240");
            if (filled(F::TaikaItojaku))
                write("5250");
            if (filled(F::TaikaSunpou))
                write("5260");
            if (m_takeOff && filled(F::TaikaKai))
                write("5270");
            if (m_takeOff && filled(F::SrcKai))
                write("5280");
            if (filled(F::BunkaiYousetsu))
                write("5290");
            break;
        }
        default:
            break;
        }
    }

    // 単位コード 0 wants W and L blank, 1 wants W blank and L filled, and 2 wants both filled. A kind
    // with no master row reads 0.
    void unitRules()
    {
        switch (GetTaniCode(m_lookup, m_kind)) {
        case 0:
            if (filled(F::SunpouW))
                write("5300");
            if (filled(F::SunpouL))
                write("5310");
            break;
        case 1:
            if (filled(F::SunpouW))
                write("5320");
            if (!filled(F::SunpouL))
                write("5321");
            break;
        case 2:
            if (!filled(F::SunpouW))
                write("5340");
            if (!filled(F::SunpouL))
                write("5350");
            break;
        default:
            break;
        }
    }

    void bhBtBbRules()
    {
        // BH, BT and BB follow the same rules and differ only in their codes, which are selected
        // here.
        struct Codes
        {
            const char *incomplete, *plateC, *plateD, *missing;
        };
        const Codes codes = m_kind == u"BH"   ? Codes{"5360", "5361", "5362", "5370"}
                            : m_kind == u"BT" ? Codes{"5380", "5381", "5382", "5390"}
                                              : Codes{"5420", "5421", "5422", "5430"};
        // A decomposition flag of 1 checks the plates; 0 checks the member itself (auto flag 1) or
        // the complete sizes (auto flag 0). Any other flag value writes nothing.
        const auto bunkai = m_cache.GetBunkaiFlag(m_kind);
        if (bunkai == 1) {
            if (!sizesComplete())
                write(codes.incomplete);
            // Plates C and D are looked up only when the PL auto flag is 1.
            if (m_cache.GetAutoFlag(u"PL"_s) == 1) {
                if (!plate(C()))
                    write(codes.plateC);
                if (!plate(D()))
                    write(codes.plateD);
            }
        } else if (bunkai == 0) {
            const auto autoFlag = m_cache.GetAutoFlag(m_kind);
            if (autoFlag == 1 && !member(m_kind))
                write(codes.missing);
            else if (autoFlag == 0 && !sizesComplete())
                write(codes.incomplete);
        }
    }

    void thRules()
    {
        const auto bunkai = m_cache.GetBunkaiFlag(m_kind);
        // The T part is looked up as kind "T" with sizes B and D in its first two places and zeros
        // after them.
        const auto tMember = [this] { return ExistsZairyo(m_lookup, u"T"_s, B(), D(), u"0"_s, u"0"_s); };
        if (bunkai == 1) {
            if (!sizesComplete())
                write("5400");
            if (m_cache.GetAutoFlag(u"PL"_s) == 1 && !plate(C()))
                write("5401");
            if (!tMember())
                write("5402");
        } else if (bunkai == 0) {
            const auto autoFlag = m_cache.GetAutoFlag(m_kind);
            if (autoFlag == 1 && !member(m_kind))
                write("5410");
            else if (autoFlag == 0 && !tMember())
                write("5403");
        }
    }

    void bxByRules()
    {
        const bool bx = m_kind == u"BX";
        // Picks the BX or the BY variant of each code.
        auto code = [bx](const char *forBX, const char *forBY) { return bx ? forBX : forBY; };
        const auto bunkai = m_cache.GetBunkaiFlag(m_kind);
        if (bunkai == 1) {
            if (!sizesComplete())
                write(code("5440", "5460"));
            // Decomposition pattern 1 checks the first decomposition kind with the full sizes and
            // then a derived width. Pattern 2 checks the third decomposition kind and both plates.
            // Pattern 0 checks the plates only when the PL auto flag is 1.
            const BunkaiSetting &setting = m_cache.bunkai[bx ? CheckCache::BX : CheckCache::BY];
            switch (m_cache.GetBunkaiPattern(m_kind)) {
            case 1: {
                if (!member(setting.bunkaiZaisyu[0]))
                    write(code("5443", "5463"));
                const auto a = numericValue(A()), c = numericValue(C());
                // An A or C that is not numeric writes the width code once and skips the width
                // lookup.
                if (!a || !c) {
                    write(code("5444", "5464"));
                    break;
                }
                const Currency av = *a / Ten, cv = *c / Ten;
                const Currency two = Currency::fromInt(2);
                // BX takes (A − C) / 2 and BY takes A − C / 2. For example, A "03000" and C "0120"
                // give 300 and 12, so BX gets 144 and BY gets 294.
                const Currency width = bx ? (av - cv) / two : av - cv / two;
                const Currency rounded = common::RoundByMode(width, 0, 1);
                // The rounded width is right-justified to four characters and suffixed with "0",
                // so 144 becomes " 1440", which is the size text form used by the lookup.
                const QString widthText = QString::number(rounded.truncated()).rightJustified(4, u' ') + u'0';
                if (!ExistsZairyo(m_lookup, setting.bunkaiZaisyu[1], widthText, B(), C(), D()))
                    write(code("5444", "5464"));
                break;
            }
            case 2:
                if (!member(setting.bunkaiZaisyu[2]))
                    write(code("5445", "5465"));
                if (!plate(C()))
                    write(code("5446", "5466"));
                if (!plate(D()))
                    write(code("5447", "5467"));
                break;
            case 0:
                if (m_cache.GetAutoFlag(u"PL"_s) == 1) {
                    if (!plate(C()))
                        write(code("5441", "5461"));
                    if (!plate(D()))
                        write(code("5442", "5462"));
                }
                break;
            default:
                break;
            }
        } else if (bunkai == 0) {
            const auto autoFlag = m_cache.GetAutoFlag(m_kind);
            if (autoFlag == 1 && !member(m_kind))
                write(code("5450", "5470"));
            else if (autoFlag == 0 && !sizesComplete())
                write(code("5440", "5460"));
        }
    }

    void plRules()
    {
        const auto autoFlag = m_cache.GetAutoFlag(u"PL"_s);
        // Any nonzero auto flag skips the manual checks, and only a flag of 1 requires the member
        // to exist.
        if (autoFlag != 0) {
            if (autoFlag == 1 && !member(u"PL"_s))
                write("5500");
            return;
        }
        // A manual plate needs its thickness in A and must leave B, C and D blank.
        if (!filled(F::SizeA))
            write("5480");
        if (anyOfBCDFilled())
            write("5490");
    }

    void boltRules()
    {
        if (!filled(F::SizeA) || !filled(F::SizeB))
            write("5510");
        // A filled C or D is reported and also suppresses the length check at the end.
        const bool lengthSkipped = filled(F::SizeC) || filled(F::SizeD);
        if (lengthSkipped)
            write("5511");
        static const int diameters[] = {12, 13, 16, 19, 20, 22, 24, 25, 27, 30};
        const auto a = numericValue(A());
        bool standard = false;
        // A is standard only if A / 10 equals a listed diameter. For example, "00200" gives 20 and
        // passes, "00210" gives 21 and fails, and a non-numeric A always fails.
        if (a) {
            for (int d : diameters) {
                standard = standard || *a / Ten == Currency::fromInt(d);
            }
        }
        if (!standard)
            write("5520");
        if (!lengthSkipped && !ChkBoltLength(m_cache, m_kind, A(), B()))
            write("5530");
    }

    void anchorRules()
    {
        const auto autoFlag = m_cache.GetAutoFlag(m_kind);
        // Same pattern as plRules: with a nonzero auto flag only existence is checked. A manual
        // anchor needs A and B, must leave C and D blank, and its diameter A must be in the
        // automatic unit-weight table of its shape.
        if (autoFlag != 0) {
            if (autoFlag == 1 && !member(m_kind))
                write("5560");
            return;
        }
        if (!filled(F::SizeA) || !filled(F::SizeB))
            write("5540");
        if (filled(F::SizeC) || filled(F::SizeD))
            write("5541");
        if (!ExistsAnchor(m_lookup, m_kind, A()))
            write("5550");
    }

    void weldMemberRules()
    {
        // With the 隅肉 function on (sumiKinou 1), A is a plate thickness that gives a leg size.
        // With it off (0), A is looked up directly as the weld size. Any other value writes
        // nothing.
        if (m_cache.sumiKinou == 1) {
            const auto a = numericValue(A());
            // A thickness of zero ends the checks, including the check that B to D are blank.
            if (a && a->isZero())
                return;
            if (a) {
                // -1 means no 隅肉 row was found and 0 means a zero size. The weld lookup below
                // still runs with legText of the result.
                const Currency f = GetSumiSize(m_lookup, A(), m_row[F::SumiShiji]);
                if (f == Currency::fromInt(-1))
                    write("5700");
                else if (f.isZero())
                    write("5710");
                if (!ExistsYosetu(m_lookup, joint(), m_kind, legText(f)))
                    write("5720");
            } else {
                // A non-numeric A cannot give a leg, so both the size code and the weld code are
                // written.
                write("5700");
                write("5720");
            }
            if (anyOfBCDFilled())
                write("5721");
        } else if (m_cache.sumiKinou == 0) {
            if (anyOfBCDFilled())
                write("5730");
            if (!ExistsYosetu(m_lookup, joint(), m_kind, A()))
                write("5740");
            if (filled(F::SumiShiji))
                write("5750");
        }
    }

    void otherKindRules()
    {
        // Kinds without their own group are checked by class: classes 1 and 2 must exist as
        // members, and class 3 is treated as a weld whose size is A.
        switch (GetBunruiCode(m_lookup, m_kind)) {
        case 1:
        case 2:
            if (!member(m_kind))
                write("5565");
            if (filled(F::SumiShiji))
                write("5760");
            break;
        case 3:
            if (anyOfBCDFilled())
                write("5770");
            if (!ExistsYosetu(m_lookup, joint(), m_kind, A()))
                write("5780");
            if (m_cache.sumiKinou == 0 && filled(F::SumiShiji))
                write("5790");
            break;
        default:
            break;
        }
    }

    void decompositionWeldRules()
    {
        const int shape = CheckCache::shapeIndex(m_kind);
        if (shape < 0) {
            return;
        }
        const QString mark = m_row[F::BunkaiYousetsu].trimmed();
        // Applies only to built-up shapes whose mark is "1", or whose mark is blank while the
        // kind's weld flag is 1; any other mark skips these rules.
        if (!(mark == u"1" || (m_cache.GetYosetuFlag(m_kind) == 1 && mark.isEmpty()))) {
            return;
        }
        struct Codes
        {
            const char *direct, *notFound, *zero, *leg;
        };
        // One row of codes per shape index, in the order of CheckCache's shape numbering.
        static const Codes codes[CheckCache::ShapeCount] = {
            {"5830", "5800", "5810", "5820"}, {"5870", "5840", "5850", "5860"},
            {"5910", "5880", "5890", "5900"}, {"5950", "5920", "5930", "5940"},
            {"5990", "5960", "5970", "5980"}, {"6040", "6010", "6020", "6030"},
        };
        const Codes &c = codes[shape];
        const QString wm = m_cache.GetYosetuZaisyu(m_kind);
        const QString jointText = QString::number(m_cache.GetYosetuTugite(m_kind));
        // The thickness that is welded is D for BB and C for every other shape.
        const QString &t = shape == CheckCache::BB ? D() : C();
        // Unless the 隅肉 function is on and the weld material is WQ or WP, the thickness is looked
        // up directly as the weld size. Otherwise it goes through the leg size as in
        // weldMemberRules.
        if (m_cache.sumiKinou != 1 || (wm != u"WQ" && wm != u"WP")) {
            if (!ExistsYosetu(m_lookup, jointText, wm, t))
                write(c.direct);
            return;
        }
        const Currency f = GetSumiSize(m_lookup, t, m_row[F::SumiShiji]);
        if (f == Currency::fromInt(-1))
            write(c.notFound);
        else if (f.isZero())
            write(c.zero);
        if (!ExistsYosetu(m_lookup, jointText, wm, legText(f)))
            write(c.leg);
    }

    // Allowed shape codes by trimmed kind; nullptr for "every other kind".
    static const char *taikaShapes(const QString &kind)
    {
        // Unused slots in kinds are null, which is why the loop tests k. An empty allowed string,
        // as for BX and BY, rejects every code.
        static const struct
        {
            const char *kinds[4];
            const char *allowed;
        } table[] = {
            {{"BB", "CL", "RP", "SP"}, "ABCD"},
            {{"GP", "P"}, "A"},
            {{"C", "LC"}, "ABC"},
            {{"BT", "CT", "HC"}, "AB"},
            {{"L", "LL"}, "ABC"},
            {{"LM"}, "ABCDE"},
            {{"BX", "BY"}, ""},
        };
        for (const auto &line : table) {
            for (const char *k : line.kinds) {
                if (k && kind == QLatin1String(k))
                    return line.allowed;
            }
        }
        // nullptr tells closingRules to allow any of A to H, provided the sizes are complete.
        return nullptr;
    }
    // Unlike taikaShapes, a kind that is not listed gets "", which closingRules reports as 塗装形状
    // not allowed for the kind at all.
    static const char *tosouShapes(const QString &kind)
    {
        static const struct
        {
            const char *kinds[5];
            const char *allowed;
        } table[] = {
            {{"BH", "H", "HY", "LH", "TH"}, "ABCD"}, {{"BB", "CL", "RP", "SP"}, "ABCD"}, {{"GP", "P"}, "A"},
            {{"C", "LC", "L", "LL"}, "ABC"},         {{"BT", "CT", "HC"}, "AB"},         {{"LM"}, "ABCDE"},
        };
        for (const auto &line : table) {
            for (const char *k : line.kinds) {
                if (k && kind == QLatin1String(k))
                    return line.allowed;
            }
        }
        return "";
    }
    static bool allowedCode(const QString &code, const char *allowed)
    {
        // Exactly one character, which must be in allowed. Multi-letter text such as "AB" and any
        // code against an empty list both fail.
        return code.size() == 1 && QLatin1String(allowed).contains(code[0]);
    }

    bool sizesCompleteForShape() const
    {
        // With 省略記号, completeness means every resolved size is numeric and nonzero; otherwise the
        // row's size flags decide.
        if (filled(F::Ryakukigou)) {
            for (const QString &s : m_ryakuSize) {
                const auto v = numericValue(s);
                if (!v || v->isZero())
                    return false;
            }
            return true;
        }
        return sizesComplete();
    }

    void closingRules()
    {
        const QString &kind = m_kind;
        // On take-off sheets, a 耐火厚 without 耐火階 is reported unless the 部位 of the row's C1 header
        // has 部位区分 1 or 2.
        if (m_takeOff && filled(F::TaikaAtsu) && !filled(F::TaikaKai)) {
            const int kubun = m_cache.GetBuiKubun(m_lookup.c1Bui(m_row.linkKey));
            if (kubun != 1 && kubun != 2)
                write("5570");
        }
        if (filled(F::TaikaAtsu) && !filled(F::TaikaCode) && !m_cache.taika1Used)
            write("5571");
        if (filled(F::TaikaKeijou)) {
            const QString shape = m_row[F::TaikaKeijou].trimmed();
            const char *allowed = taikaShapes(kind);
            if (allowed == nullptr) {
                if (!allowedCode(shape, "ABCDEFGH"))
                    write("5573");
                else if (!sizesCompleteForShape())
                    write("5572");
            } else if (!allowedCode(shape, allowed)) {
                // BX and BY, which allow no shape at all, get the same code as an unknown letter;
                // other kinds get their own code.
                write(kind == u"BX" || kind == u"BY" ? "5573" : "5574");
            }
        }
        if (filled(F::Chouonpa) && !isBuiltUpShape(m_kind) && !IsChouonpa(m_lookup, m_kind))
            write("5580");
        // Compares the 塗装指示 text with exactly "1", untrimmed.
        if (m_row[F::TosouShiji] == u"1" && !filled(F::TosouCode) && !m_cache.tosou1Used)
            write("5590");
        if (m_kind != u"WP" && m_kind != u"WQ" && filled(F::SumiShiji) &&
            GetBunruiCode(m_lookup, m_kind) == 3)
            write("5795");
        if (isBuiltUpShape(m_kind) && m_cache.sumiKinou == 0 && filled(F::SumiShiji))
            write("5790");
        if (filled(F::BunkaiYousetsu) && !isBuiltUpShape(m_kind))
            write("5610");
        if (filled(F::TosouKeijou)) {
            const char *allowed = tosouShapes(kind);
            if (*allowed == '\0')
                write("7150");
            else if (!allowedCode(m_row[F::TosouKeijou].trimmed(), allowed))
                write("7140");
        }
    }

    // These are references, so a MasterRuleRun must not outlive the row, flags, sizes, cache or
    // lookup it was given; ChkMaster uses it only as a temporary.
    const QString m_kbn;
    const MemberRow &m_row;
    const RowFlags &m_flags;
    const SizeTexts &m_ryakuSize;
    const CheckCache &m_cache;
    MasterLookup &m_lookup;
    const QString m_kind;
    const bool m_takeOff;
    SizeTexts m_sizes;
    QStringList m_codes;
};

} // namespace

// A fresh run for each row; an empty list means the row has no finding.
QStringList ChkMaster(const QString &kbn, const MemberRow &row, const RowFlags &flags,
                      const SizeTexts &ryakuSize, const CheckCache &cache, MasterLookup &lookup)
{
    return MasterRuleRun(kbn, row, flags, ryakuSize, cache, lookup).run();
}

// True only when the TS, HT or BN table has an entry for the diameter and that entry's maximum
// length covers the required length. A non-numeric input, another shape, or no entry for the
// diameter gives false.
bool ChkBoltLength(const CheckCache &cache, const QString &shape, const QString &diameter,
                   const QString &grip)
{
    const auto dv = numericValue(diameter), gv = numericValue(grip);
    if (!dv || !gv) {
        return false;
    }
    // The diameter is A / 10 rounded to a whole number, with ties going to even.
    const std::int64_t d = common::wholeTiesEven(*dv / Ten);
    const Currency g = *gv / Ten;
    const QList<BoltLength> *table = nullptr;
    std::uint8_t roundSwitch = 0;
    const QString kind = codeKey(shape);
    if (kind == u"TS") {
        table = &cache.boltTS;
        roundSwitch = cache.kubiRoundTS;
    } else if (kind == u"HT") {
        table = &cache.boltHT;
        roundSwitch = cache.kubiRoundHT;
    } else if (kind == u"BN") {
        table = &cache.boltBN;
        roundSwitch = cache.kubiRoundBN;
    } else {
        return false;
    }
    // Only the first entry with a matching diameter decides.
    for (const BoltLength &entry : *table) {
        if (entry.diameter != d) {
            continue;
        }
        // The required length starts as grip / 10 plus the entry's added length, rounded to a
        // whole number n by RoundByMode mode 0.
        const Currency length = g + Currency::fromInt(entry.addLength);
        const std::int64_t n = common::RoundByMode(length, 0, 0).truncated();
        // Takes the last digit of n, kept non-negative even when n is negative.
        const std::int64_t r = ((n % 10) + 10) % 10;
        std::int64_t required = n;
        // A nonzero switch rounds to the nearest multiple of 5, so 82 becomes 80, 83 becomes 85,
        // 87 becomes 85 and 88 becomes 90. A zero switch rounds up to the next multiple of 5, so
        // 81 becomes 85 and 86 becomes 90.
        if (roundSwitch != 0) {
            if (r == 1 || r == 2)
                required = n - r;
            else if (r == 3 || r == 4 || r == 6 || r == 7)
                required = n + 5 - r;
            else if (r == 8 || r == 9)
                required = n + 10 - r;
        } else {
            if (r >= 1 && r <= 4)
                required = n + 5 - r;
            else if (r >= 6)
                required = n + 10 - r;
        }
        return entry.maxLength >= required;
    }
    return false;
}

} // namespace qmz3::checks
