#include "print/PrintText.h"

#include "common/ByteText.h"
#include "common/NumericText.h"

namespace qmz3::print {

using namespace Qt::StringLiterals;

QString LeftByte(const QString &text, int n)
{
    if (common::LenByte(text) <= n) {
        return text;
    }
    return common::CutByteWidth(n, text);
}

bool SplitByteWidth(const QString &source, int n, int total, QString &line1, QString &line2)
{
    QString text = source;
    if (common::LenByte(text) <= n) {
        line1 = text;
        line2.clear();
        return false;
    }
    // Whole characters up to byte n - 1 are the prefix; when the next character then does not end
    // exactly at byte n, it straddles the edge.
    const QString head = common::CutByteWidth(n, text);
    const bool straddles = common::LenByte(head) < n;
    if (straddles) {
        if (common::LenByte(text) > total - 1) {
            const QString cut = common::CutByteWidth(total - 1, text);
            text = common::LenByte(cut) < total - 1 ? cut + u' ' : cut;
        }
        const QString before = common::CutByteWidth(n - 1, text);
        text = before + u' ' + text.mid(before.size());
    }
    line1 = common::MidByte(text, 1, n);
    line2 = common::MidByte(text, n + 1, total - n);
    return straddles;
}

void SplitTwoLines(const QString &text, QString &line1, QString &line2, int n)
{
    // Both widths are byte-sized, as the callers pass them.
    SplitByteWidth(text, n & 0xff, (2 * n) & 0xff, line1, line2);
}

QString PadSpace(QString &text, int width, int leftFlag)
{
    if (text.size() < width) {
        const QString blanks(width - text.size(), u' ');
        text = leftFlag != 0 ? blanks + text : text + blanks;
    }
    return text;
}

QString PadSpace(const QString &text, int width, int leftFlag)
{
    QString copy = text;
    return PadSpace(copy, width, leftFlag);
}

namespace {

QString storedPart(const QString &value)
{
    return value == u"0" ? QString() : value;
}

bool boxEmpty(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return true;
    }
    const auto v = common::numericValue(t);
    return v && v->isZero();
}

} // namespace

PrintDateParts printDateFromStored(int printFlag, int type, const QString &year, const QString &month,
                                   const QString &day)
{
    return {printFlag == 1, type, storedPart(year), storedPart(month), storedPart(day)};
}

PrintDateParts printDateFromBoxes(bool checked, int typeIndex, const QString &year, const QString &month,
                                  const QString &day)
{
    return {checked, typeIndex, boxEmpty(year) ? QString() : year,
            boxEmpty(month) ? QString() : month.trimmed(), boxEmpty(day) ? QString() : day.trimmed()};
}

QString formatPrintDate(const PrintDateParts &date)
{
    if (!date.print) {
        return {};
    }
    struct Marks
    {
        QString year, month, day;
    };
    Marks marks;
    switch (date.type) {
    case 1:
        marks = {u"."_s, u"."_s, QString()};
        break;
    case 2:
        marks = {u"/"_s, u"/"_s, QString()};
        break;
    case 3:
        marks = {u"年"_s, u"月"_s, u"日"_s};
        break;
    default:
        return {};
    }
    const QString year = (date.year.isEmpty() ? u"    "_s : date.year) + marks.year;
    const QString month = (date.month.isEmpty() ? u"  "_s : date.month) + marks.month;
    // The day of types 1 and 2 has no mark, so an empty day prints nothing at all.
    const QString day =
        date.day.isEmpty() ? (marks.day.isEmpty() ? QString() : u"  "_s + marks.day) : date.day + marks.day;
    return year + month + day;
}

} // namespace qmz3::print
