#include "masters/BuzaiChecks.h"

#include "common/Currency.h"
#include "common/NumberText.h"
#include "common/NumericText.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qmz3::masters {

namespace {

CheckResult fail(const QString &message, int sheet, int row)
{
    return {false, message, sheet, row};
}

QString no(int row)
{
    return u" NO = "_s + QString::number(row);
}

QString sizeKey(const QString &text)
{
    return common::FormatNum(common::numericValue(text).value_or(common::Currency()), u"0000.0"_s);
}

} // namespace

CheckResult CheckZaisyuSheets(const std::array<const BuzaiSheet *, 3> &kindSheets)
{
    struct Item
    {
        QString key;
        int sheet;
        int row;
    };
    QVector<Item> items;
    static const char16_t *prefixes[] = {u"材種 鋼材：", u"材種 ﾎﾞﾙﾄ：", u"材種 溶接："};
    for (int s = 0; s < 3; ++s) {
        const BuzaiSheet &sheet = *kindSheets[s];
        const QString prefix = QString::fromUtf16(prefixes[s]);
        const int last = sheet.lastDataRow();
        for (int r = 1; r <= last; ++r) {
            if (IsBlankBuzaiRow(sheet, r)) {
                continue;
            }
            const QString code = sheet.cell(r, KindCol::Code);
            if (common::isBlank(code)) {
                return fail(prefix + u"材種ｺｰﾄﾞが未入力の明細があります。"_s + no(r), s, r);
            }
            if (s == 0 && isBoltSpecialKind(code)) {
                return fail(u"特殊材種｢"_s + code + u"｣はボルトに入力して下さい。"_s + no(r), s, r);
            }
            if (s != 0 && isSteelSpecialKind(code)) {
                return fail(u"特殊材種｢"_s + code + u"｣は鋼材に入力して下さい。"_s + no(r), s, r);
            }
            if (s == 2 && isBoltSpecialKind(code)) {
                return fail(u"特殊材種｢"_s + code + u"｣はボルトに入力して下さい。"_s + no(r), s, r);
            }
            items.append({code.toUpper(), s, r});
            if (s != 2 && common::isBlank(sheet.cell(r, KindCol::Unit))) {
                return fail(prefix + u"単位が未入力の明細があります。"_s + no(r), s, r);
            }
        }
    }
    // Sorted by code, equal codes in sheet and row order, so the earlier place comes first.
    std::stable_sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.key < b.key; });
    for (int i = 1; i < items.size(); ++i) {
        const Item &a = items[i - 1];
        const Item &b = items[i];
        if (a.key != b.key) {
            continue;
        }
        const QString message = u"材種 "_s + sheetCaption(a.sheet) + u"：NO = "_s + QString::number(a.row) +
                                u'\r' + u"材種 "_s + sheetCaption(b.sheet) + u"：NO = "_s +
                                QString::number(b.row) + u'\r' + u'\r' + u"の材種ｺｰﾄﾞが重複しています。"_s;
        return fail(message, b.sheet, b.row);
    }
    return {};
}

CheckResult CheckZairyoSheet(int sheet, const BuzaiSheet &materials)
{
    struct Entry
    {
        QString key;
        QString abbreviation;
        int row;
    };
    const bool welds = sheet == 2;
    QVector<Entry> entries;
    const int last = materials.lastDataRow();
    for (int r = 1; r <= last; ++r) {
        if (IsBlankBuzaiRow(materials, r)) {
            continue;
        }
        if (welds) {
            entries.append({sizeKey(materials.cell(r, SizeCol::WeldSize)), QString(), r});
        } else {
            QString key;
            for (int c = SizeCol::A; c < SizeCol::A + 4; ++c) {
                key += sizeKey(materials.cell(r, c));
            }
            entries.append({key, materials.cell(r, SizeCol::Abbreviation), r});
        }
    }
    // Rows are ordered as texts ("10" before "9"), so of two equal rows the one that sorts later as
    // text is named.
    const auto byKey = [](const Entry &a, const Entry &b) {
        return a.key != b.key ? a.key < b.key : QString::number(a.row) < QString::number(b.row);
    };
    std::sort(entries.begin(), entries.end(), byKey);
    for (int i = 1; i < entries.size(); ++i) {
        if (entries[i].key == entries[i - 1].key) {
            return fail(u"材種 "_s + sheetCaption(sheet) + u"：NO = "_s + QString::number(entries[i].row) +
                            u'\r' + u'\r' + u"のｺｰﾄﾞ･ｻｲｽﾞが重複しています。"_s,
                        sheet, entries[i].row);
        }
    }
    if (!welds) {
        // Abbreviations are upper case as typed; compared without case so that the store's
        // case-blind index never holds two of one.
        const auto byAbbreviation = [](const Entry &a, const Entry &b) {
            const QString x = a.abbreviation.toUpper();
            const QString y = b.abbreviation.toUpper();
            return x != y ? x < y : QString::number(a.row) < QString::number(b.row);
        };
        std::sort(entries.begin(), entries.end(), byAbbreviation);
        for (int i = 1; i < entries.size(); ++i) {
            if (!common::isBlank(entries[i].abbreviation) &&
                entries[i].abbreviation.toUpper() == entries[i - 1].abbreviation.toUpper()) {
                return fail(u"材種 "_s + sheetCaption(sheet) + u"：NO = "_s +
                                QString::number(entries[i].row) + u'\r' + u'\r' +
                                u"の省略記号が重複しています。"_s,
                            sheet, entries[i].row);
            }
        }
    }
    return {};
}

CheckResult CheckBuzaiSheet(const BuzaiSheet &welds)
{
    QSet<std::int64_t> seen;
    const int last = welds.lastDataRow();
    for (int r = 1; r <= last; ++r) {
        if (IsBlankBuzaiRow(welds, r)) {
            continue;
        }
        const std::int64_t size =
            common::numericValue(welds.cell(r, SizeCol::WeldSize)).value_or(common::Currency()).raw();
        if (seen.contains(size)) {
            return fail(u"材料 溶接：ｺｰﾄﾞ･ｻｲｽﾞが重複しています。"_s + no(r), 2, r);
        }
        seen.insert(size);
    }
    return {};
}

int ss_Find(const BuzaiSheet &sheet, const QString &text, int column, int from)
{
    for (int r = qMax(1, from); r <= sheet.rowCount(); ++r) {
        if (sheet.cell(r, column) == text) {
            return r;
        }
    }
    return -1;
}

} // namespace qmz3::masters
