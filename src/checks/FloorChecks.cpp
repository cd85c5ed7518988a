#include "checks/FloorChecks.h"

#include "checks/ChkNumText.h"

namespace qmz3::checks {

using namespace Qt::StringLiterals;

namespace {

bool inRange(const QString &text, const char *low, const char *high)
{
    return text >= QLatin1String(low) && text <= QLatin1String(high);
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The number after the letter of a basement or penthouse floor ("B3" -> 3), -1 when it has none.
int floorNumber(const QString &code, QChar letter)
{
    if (code.size() < 2 || code[0] != letter || !isDigit(code.back())) {
        return -1;
    }
    const auto value = numericValue(code.mid(1));
    return value ? int(value->truncated()) : -1;
}

} // namespace

QStringList ChkSetsuKaiRow(const QString &kai, const QString &setsu)
{
    QStringList codes;
    static const char *const floorRanges[][2] = {{"B1", "B9"}, {" 1", " 9"}, {"10", "19"}, {"20", "29"},
                                                 {"30", "39"}, {"40", "49"}, {"50", "59"}, {"60", "69"},
                                                 {"70", "79"}, {"P1", "P5"}, {"M1", "M9"}};
    bool floorOk = kai == u"F " || kai == u"R " || kai == u"PR" || kai == u"80";
    for (const auto &range : floorRanges) {
        floorOk = floorOk || inRange(kai, range[0], range[1]);
    }
    if (!floorOk) {
        codes << u"A50010"_s;
    }
    static const char *const sectionRanges[][2] = {{" 1", " 9"}, {"10", "19"}, {"20", "29"}, {"30", "39"},
                                                   {"40", "49"}, {"50", "59"}, {"60", "69"}, {"70", "79"},
                                                   {"80", "89"}, {"90", "99"}};
    // A Null section is blank like two spaces: it only means the row starts no section.
    bool sectionOk = isBlank(setsu);
    for (const auto &range : sectionRanges) {
        sectionOk = sectionOk || inRange(setsu, range[0], range[1]);
    }
    if (!sectionOk) {
        codes << u"A50020"_s;
    }
    return codes;
}

QStringList expectedFloorOrder(const QList<CodeWithSeq> &floors)
{
    int basement = 0, penthouse = 0, general = 0;
    for (const CodeWithSeq &floor : floors) {
        const QString &code = floor.code;
        basement = std::max(basement, floorNumber(code, u'B'));
        penthouse = std::max(penthouse, floorNumber(code, u'P'));
        if (!code.startsWith(u'B') && !code.startsWith(u'P') && !code.startsWith(u'F') &&
            !code.startsWith(u'M')) {
            if (const auto value = numericValue(code)) {
                general = std::max(general, int(value->truncated()));
            }
        }
    }
    QStringList expected;
    for (int i = basement; i >= 1; --i) {
        expected << u"B"_s + QString::number(i);
    }
    for (int i = 1; i <= general; ++i) {
        expected << QString::number(i).rightJustified(2, u' ');
    }
    for (int i = 1; i <= penthouse; ++i) {
        expected << u"P"_s + QString::number(i);
    }
    return expected;
}

Findings ChkSetsuKaiOrder(const CheckCache &cache, const QList<CodeWithSeq> &byFloorCode, bool &abort)
{
    const QString kbn = u"A5"_s;
    Findings findings;
    if (cache.kai.isEmpty()) {
        abort = true;
        findings.append({kbn, wholeTableSeq(), u"A55010"_s});
        return findings;
    }

    QString kept;
    for (const CodeWithSeq &row : byFloorCode) {
        if (isBlank(row.code)) {
            continue;
        }
        if (row.code == kept) {
            findings.append({kbn, row.seq, u"A55020"_s});
        }
        kept = row.code;
    }

    const QStringList expected = expectedFloorOrder(cache.kai);
    if (!expected.isEmpty()) {
        qsizetype position = 0;
        for (const CodeWithSeq &floor : cache.kai) {
            if (floor.code == u"F " || floor.code == u"R " || floor.code == u"PR") {
                continue;
            }
            if (position >= expected.size()) {
                position = expected.size() - 1;
            }
            if (floor.code == expected[position]) {
                ++position;
                continue;
            }
            const qsizetype found = expected.indexOf(floor.code);
            if (found >= 0) {
                position = found + 1;
                findings.append({kbn, floor.seq, u"A55030"_s});
            }
        }
    }

    QString lastM;
    for (const CodeWithSeq &floor : cache.kai) {
        if (!floor.code.startsWith(u'M')) {
            continue;
        }
        if (!(floor.code > lastM)) {
            findings.append({kbn, floor.seq, u"A55040"_s});
        }
        lastM = floor.code;
    }

    if (!cache.setsu.isEmpty() && isBlank(cache.setsu.first().code)) {
        for (const PartInUse &part : cache.bui) {
            if (part.kubun == 1) {
                findings.append({kbn, cache.setsu.first().seq, u"A55050"_s});
                break;
            }
        }
    }

    for (qsizetype i = 1; i < cache.setsu.size(); ++i) {
        if (!(cache.setsu[i].code > cache.setsu[i - 1].code)) {
            findings.append({kbn, cache.setsu[i].seq, u"A55070"_s});
        }
    }
    return findings;
}

} // namespace qmz3::checks
