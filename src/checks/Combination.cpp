#include "checks/MemberRowChecks.h"

#include <initializer_list>

namespace qmz3::checks {

using F = MemberField;

namespace {

// One combination rule: it fires when every field of allFilled is filled, at least one field of
// anyFilled is filled (when given) and every field of allBlank is blank.
struct CombinationRule
{
    const char *digits;
    bool takeOffOnly;
    std::initializer_list<F> allFilled;
    std::initializer_list<F> allBlank;
    std::initializer_list<F> anyFilled;
};

// In the order the rules are reported.
const CombinationRule Rules[] = {
    {"3010", true, {F::ZaisyuCode, F::SanshouKigou}, {}, {}},
    {"3020", true, {F::SanshouKigou, F::ZaisituTugite}, {}, {}},
    {"3030", true, {F::SanshouKigou, F::ZaisyuCode}, {}, {}},
    {"3040", true, {F::SanshouKigou, F::SizeA}, {}, {}},
    {"3050", true, {F::SanshouKigou, F::SizeB}, {}, {}},
    {"3060", true, {F::SanshouKigou, F::SizeC}, {}, {}},
    {"3070", true, {F::SanshouKigou, F::SizeD}, {}, {}},
    {"3080", true, {F::SanshouKigou, F::Fugou}, {}, {}},
    {"3090", true, {F::SanshouKigou, F::SunpouW}, {}, {}},
    {"3100", true, {F::SanshouKigou, F::SunpouL}, {}, {}},
    {"3130", true, {F::SanshouKigou, F::TosouCode}, {}, {}},
    {"3131", true, {F::SanshouKigou, F::TosouKeijou}, {}, {}},
    {"3140", true, {F::SanshouKigou, F::TosouNagasa}, {}, {}},
    {"3150", true, {F::SanshouKigou, F::TaikaCode}, {}, {}},
    {"3160", true, {F::SanshouKigou, F::TaikaAtsu}, {}, {}},
    {"3170", true, {F::SanshouKigou, F::TaikaKeijou}, {}, {}},
    {"3180", true, {F::SanshouKigou, F::TaikaItojaku}, {}, {}},
    {"3190", true, {F::SanshouKigou, F::TaikaSunpou}, {}, {}},
    {"3210", true, {F::SanshouKigou, F::KougenShiji}, {}, {}},
    {"3230", true, {F::SanshouKigou, F::Chouonpa}, {}, {}},
    {"3240", true, {F::SanshouKigou, F::SumiShiji}, {}, {}},
    {"3250", true, {F::SanshouKigou, F::BunkaiYousetsu}, {}, {}},
    {"3260", true, {F::SanshouKigou, F::Ryakukigou}, {}, {}},
    {"3400", false, {F::TaikaCode}, {F::TaikaAtsu}, {}},
    {"3410", false, {F::TaikaKeijou}, {F::TaikaAtsu}, {}},
    {"3420", false, {F::TaikaKeijou, F::TaikaItojaku}, {}, {}},
    {"3430", false, {F::TaikaItojaku}, {F::TaikaAtsu}, {}},
    {"3440", false, {F::TaikaItojaku, F::TaikaKeijou}, {}, {}},
    {"3450", false, {F::TaikaSunpou}, {F::TaikaAtsu}, {}},
    {"3460", true, {F::TaikaKai}, {F::TaikaAtsu}, {}},
    {"3320", false, {F::Ryakukigou, F::SizeA}, {}, {}},
    {"3330", false, {F::Ryakukigou, F::SizeB}, {}, {}},
    {"3340", false, {F::Ryakukigou, F::SizeC}, {}, {}},
    {"3350", false, {F::Ryakukigou, F::SizeD}, {}, {}},
    {"3470", false, {F::TaikaAtsu}, {F::TaikaSunpou, F::SunpouL}, {}},
    {"3411", false, {F::TaikaAtsu}, {F::TaikaKeijou, F::TaikaItojaku}, {}},
    {"3490", false, {F::TosouKeijou, F::TosouNagasa}, {}, {}},
    {"3480", false, {F::TosouNagasa}, {F::SunpouL}, {}},
    {"5600", false, {}, {F::ZaisyuCode, F::SanshouKigou}, {F::Kasho, F::Baisu}},
};

} // namespace

QStringList ChkCombination(const QString &kbn, const RowFlags &flags)
{
    const bool takeOff = isTakeOffKbn(kbn);
    QStringList codes;
    for (const CombinationRule &rule : Rules) {
        if (rule.takeOffOnly && !takeOff) {
            continue;
        }
        bool fires = true;
        for (F f : rule.allFilled) {
            fires = fires && flags[f];
        }
        for (F f : rule.allBlank) {
            fires = fires && !flags[f];
        }
        if (rule.anyFilled.size() > 0) {
            bool any = false;
            for (F f : rule.anyFilled) {
                any = any || flags[f];
            }
            fires = fires && any;
        }
        if (fires) {
            codes.append(kbn + QLatin1String(rule.digits));
        }
    }
    return codes;
}

} // namespace qmz3::checks
