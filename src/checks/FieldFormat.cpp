#include "checks/ChkNumText.h"
#include "checks/CodeText.h"
#include "checks/MemberRowChecks.h"
#include "checks/MemberRowLookups.h"
#include "common/NumberText.h"

namespace qmz3::checks {

using F = MemberField;
using namespace Qt::StringLiterals;

RowFlags presenceFlags(const QString &kbn, const MemberRow &row)
{
    RowFlags flags;
    const bool takeOff = isTakeOffKbn(kbn);
    for (int i = 0; i < MemberFieldCount; ++i) {
        const auto field = MemberField(i);
        flags[field] = (takeOff || !isTakeOffOnly(field)) && !isBlank(row[field]);
    }
    return flags;
}

QStringList ChkFieldFormat(const QString &kbn, const MemberRow &row, const CheckCache &cache,
                           MasterLookup &lookup, RowFlags &flags, SizeTexts &ryakuSize)
{
    flags = presenceFlags(kbn, row);
    QStringList codes;
    auto fail = [&](const char *digits) { codes.append(kbn + QLatin1String(digits)); };
    auto oneOf = [](const QString &text, QStringView letters) {
        return text.size() == 1 && letters.contains(text[0]);
    };
    // A format test, then (for a text that passed) the test of a zero value.
    auto number = [](const QString &text, int width, int decimals) {
        return ChkNumText(text, width, decimals, 0);
    };
    auto size = [](const QString &text, int width) {
        return ChkNumText(text, width, 1, 1) && !common::CnvSizeVal(text).isZero();
    };
    auto nonZero = [](const QString &text) {
        const auto value = numericValue(text);
        return value && !value->isZero();
    };
    auto nonZeroWhole = [](const QString &text) {
        const auto value = numericValue(text);
        return value && common::wholeTiesEven(*value) != 0;
    };
    auto is12 = [](const QString &text) { return text == u"1" || text == u"2"; };

    if (flags[F::ZaisyuCode] && GetZaisyuBunrui(lookup, row[F::ZaisyuCode]) == 0)
        fail("0020");
    if (flags[F::SizeA] && !size(row[F::SizeA], 5))
        fail("0030");
    if (flags[F::SizeB] && !size(row[F::SizeB], 5))
        fail("0040");
    if (flags[F::SizeC] && !size(row[F::SizeC], 4))
        fail("0050");
    if (flags[F::SizeD] && !size(row[F::SizeD], 4))
        fail("0060");
    if (flags[F::Fugou] && row[F::Fugou] != u"-")
        fail("0070");
    if (flags[F::SunpouW] && !(number(row[F::SunpouW], 6, 0) && nonZero(row[F::SunpouW])))
        fail("0080");
    if (flags[F::SunpouL] && !(number(row[F::SunpouL], 6, 0) && nonZero(row[F::SunpouL])))
        fail("0090");
    if (flags[F::Kasho] && !(number(row[F::Kasho], 3, 0) && nonZeroWhole(row[F::Kasho])))
        fail("0100");
    if (flags[F::Baisu] && !(number(row[F::Baisu], 3, 0) && nonZeroWhole(row[F::Baisu])))
        fail("0110");
    if (flags[F::SanshouKigou] && lookup.d1Key(row[F::SanshouKigou]) == 0)
        fail("0120");
    if (flags[F::KakouCode] && cache.FindKakou(row[F::KakouCode]) == 0)
        fail("0130");
    if (flags[F::TosouShiji] && !is12(row[F::TosouShiji]))
        fail("0140");
    if (flags[F::TosouCode] && cache.FindTosou(row[F::TosouCode]) == 0)
        fail("0150");
    if (flags[F::TosouNagasa] && !number(row[F::TosouNagasa], 6, 0))
        fail("0160");
    if (flags[F::TaikaCode] && cache.FindTaika(row[F::TaikaCode]) == 0)
        fail("0170");
    if (flags[F::TaikaAtsu] && !number(row[F::TaikaAtsu], 3, 0))
        fail("0180");
    if (flags[F::TaikaKeijou] && !oneOf(row[F::TaikaKeijou], u"ABCDEFGH"))
        fail("0190");
    if (flags[F::TaikaItojaku] && !number(row[F::TaikaItojaku], 4, 0))
        fail("0200");
    if (flags[F::TaikaSunpou] && !number(row[F::TaikaSunpou], 6, 0))
        fail("0210");
    if (flags[F::TaikaKai] && cache.FindKai(row[F::TaikaKai]) == 0)
        fail("0220");
    if (flags[F::KougenShiji] && !is12(row[F::KougenShiji]))
        fail("0230");
    if (flags[F::SrcKai] && codeKey(row[F::SrcKai]) != u"0" && cache.FindKai(row[F::SrcKai]) == 0)
        fail("0240");
    if (flags[F::Chouonpa] && !number(row[F::Chouonpa], 3, 0))
        fail("0250");
    if (flags[F::SumiShiji] && !is12(row[F::SumiShiji]))
        fail("0260");
    if (flags[F::BunkaiYousetsu] && !is12(row[F::BunkaiYousetsu]))
        fail("0270");
    if (flags[F::Ryakukigou] && !GetRyakuSize(lookup, row[F::ZaisyuCode], row[F::Ryakukigou], ryakuSize))
        fail("0280");
    if (flags[F::TosouKeijou] && !oneOf(row[F::TosouKeijou], u"ABCDE"))
        fail("0151");
    return codes;
}

Findings checkMemberRow(const QString &kbn, const MemberRow &row, const CheckCache &cache,
                        MasterLookup &lookup, SizeTexts &ryakuSize)
{
    RowFlags flags;
    QStringList codes = ChkFieldFormat(kbn, row, cache, lookup, flags, ryakuSize);
    codes += ChkCombination(kbn, flags);
    codes += ChkMaster(kbn, row, flags, ryakuSize, cache, lookup);
    Findings findings;
    findings.reserve(codes.size());
    for (const QString &code : std::as_const(codes)) {
        findings.append({kbn, row[MemberField::Seq], code});
    }
    return findings;
}

} // namespace qmz3::checks
