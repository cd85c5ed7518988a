#include "checks/HeaderChecks.h"

#include "checks/ChkNumText.h"

namespace qmz3::checks {

using namespace Qt::StringLiterals;

QStringList checkC1Header(const C1Header &h, const CheckCache &cache)
{
    QStringList codes;
    auto write = [&codes](const char *code) { codes << QLatin1String(code); };

    // ChkC1Fields
    if (isBlank(h.bui)) {
        write("C10010");
        write("C10011");
    } else if (const int part = cache.FindBui(h.bui); part == 0) {
        write("C10010");
    } else if (const int kubun = cache.bui[part - 1].kubun; kubun < 1 || kubun > 3) {
        write("C10011");
    }
    if (!isBlank(h.setsu) && cache.FindSetsu(h.setsu) == 0)
        write("C10020");
    int kaiIndex1 = 0, kaiIndex2 = 0;
    if (!isBlank(h.kai1)) {
        kaiIndex1 = cache.FindKai(h.kai1);
        if (kaiIndex1 == 0)
            write("C10030");
    }
    if (!isBlank(h.kai2)) {
        kaiIndex2 = cache.FindKai(h.kai2);
        if (kaiIndex2 == 0)
            write("C10040");
    }
    if (isBlank(h.kigou))
        write("C10041");
    if (!isBlank(h.shiryouNagasa) && !ChkNumText(h.shiryouNagasa, 6, 3, 0))
        write("C10050");
    if (!isBlank(h.shiryouMenseki) && !ChkNumText(h.shiryouMenseki, 5, 1, 0))
        write("C10060");
    if (!isBlank(h.baisu)) {
        const auto value = numericValue(h.baisu);
        if (!ChkNumText(h.baisu, 3, 0, 0) || !value || common::wholeTiesEven(*value) == 0)
            write("C10070");
    }
    if (!isBlank(h.tosouShiji) && h.tosouShiji.trimmed() != u"1")
        write("C10080");
    if (!isBlank(h.kakouShiji) && cache.FindKakou(h.kakouShiji) == 0)
        write("C10090");
    if (!isBlank(h.srcKai) && h.srcKai.trimmed() != u"0" && cache.FindKai(h.srcKai) == 0)
        write("C16010");

    // ChkC1FloorUse
    const bool setsu = !isBlank(h.setsu), kai1 = !isBlank(h.kai1), kai2 = !isBlank(h.kai2);
    switch (cache.GetBuiKubun(h.bui)) {
    case 1:
        if (!setsu)
            write("C13010");
        if (kai1)
            write("C13020");
        if (kai2)
            write("C13030");
        break;
    case 2:
        if (setsu)
            write("C13040");
        if (!kai1)
            write("C13050");
        if (kai2 && !kai1)
            write("C13060");
        break;
    case 3:
        if (setsu)
            write("C13070");
        if (kai1)
            write("C13080");
        if (kai2)
            write("C13090");
        break;
    default:
        break;
    }

    // ChkC1Links
    if (kaiIndex2 != 0 && kaiIndex2 < kaiIndex1)
        write("C15010");
    if (!h.hasMembers)
        write("C15030");
    return codes;
}

QStringList checkD1Header(const QString &symbol, bool hasMembers)
{
    QStringList codes;
    if (isBlank(symbol))
        codes << u"D10010"_s;
    if (!hasMembers)
        codes << u"D15010"_s;
    return codes;
}

Findings ChkD1DuplicateGroups(const QList<CodeWithSeq> &rows)
{
    Findings findings;
    const QString kbn = u"D1"_s, code = u"D19999"_s;
    QString groupSymbol, groupFirstSeq;
    int count = 0;
    for (const CodeWithSeq &row : rows) {
        if (count == 0 || row.code != groupSymbol) {
            groupSymbol = row.code;
            groupFirstSeq = row.seq;
            count = 1;
            continue;
        }
        if (count == 1) {
            findings.append({kbn, groupFirstSeq, code});
        }
        findings.append({kbn, row.seq, code});
        ++count;
    }
    return findings;
}

Findings ChkZaisyuMaster(const std::function<bool(int, const QString &)> &exists)
{
    static const struct
    {
        const char *code;
        int bunrui;
        const char *zaisyu;
    } keys[] = {
        {"A75010", 1, "BH"}, {"A75020", 1, "BT"}, {"A75030", 1, "TH"}, {"A75040", 1, "BB"},
        {"A75050", 1, "BX"}, {"A75060", 1, "BY"}, {"A75070", 1, "PL"}, {"A75080", 2, "TS"},
        {"A75090", 2, "HT"}, {"A75100", 2, "BN"}, {"A75110", 2, "AB"}, {"A75120", 2, "AL"},
        {"A75130", 2, "AR"},
    };
    Findings findings;
    for (const auto &key : keys) {
        if (!exists(key.bunrui, QLatin1String(key.zaisyu))) {
            findings.append({u"A7"_s, wholeTableSeq(), QLatin1String(key.code)});
        }
    }
    return findings;
}

Findings ChkBunkaiZaisitu(const CheckCache &cache)
{
    const QString grades[] = {cache.bunkai[CheckCache::BH].zaisitu1, cache.bunkai[CheckCache::BH].zaisitu2,
                              cache.bunkai[CheckCache::BT].zaisitu1, cache.bunkai[CheckCache::BT].zaisitu2};
    static const char *const codes[] = {"K10010", "K10020", "K10030", "K10040"};
    Findings findings;
    for (int i = 0; i < 4; ++i) {
        if (!isBlank(grades[i]) && cache.FindZaisitu(grades[i]) == 0) {
            findings.append({u"K1"_s, wholeTableSeq(), QLatin1String(codes[i])});
        }
    }
    return findings;
}

} // namespace qmz3::checks
