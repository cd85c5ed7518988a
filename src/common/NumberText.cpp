#include "common/NumberText.h"

#include "common/ByteText.h"
#include "common/NumericText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace qmz3::common {

namespace {

// A decimal number as significant digits: value = 0.d1 d2 d3 ... x 10^point. No leading zeros;
// an empty digit string is zero.
struct Decimal
{
    bool negative = false;
    std::string digits;
    int point = 0;

    bool isZero() const { return digits.empty(); }
    void normalise()
    {
        const size_t first = digits.find_first_not_of('0');
        if (first == std::string::npos) {
            digits.clear();
            point = 0;
            return;
        }
        digits.erase(0, first);
        point -= int(first);
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
        }
    }
};

// The value taken to 15 significant digits before formatting: digits beyond them are the noise of
// double arithmetic, and the stored texts never show them.
Decimal decimalOf(double value)
{
    Decimal d;
    d.negative = std::signbit(value);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    // "d.dddddddddddddde+XX"
    const char *e = std::strchr(buf, 'e');
    d.digits.assign(1, buf[0]);
    d.digits.append(buf + 2, size_t(e - (buf + 2)));
    d.point = std::atoi(e + 1) + 1;
    d.normalise();
    return d;
}

Decimal decimalOf(Currency value)
{
    Decimal d;
    const std::int64_t raw = value.raw();
    d.negative = raw < 0;
    const unsigned long long a =
        raw < 0 ? 0ULL - static_cast<unsigned long long>(raw) : static_cast<unsigned long long>(raw);
    d.digits = std::to_string(a);
    d.point = int(d.digits.size()) - 4;
    d.normalise();
    return d;
}

// A numeric text (common/NumericText.h) exactly, without a detour through double.
bool parseDecimal(const QString &text, Decimal *out)
{
    const auto number = NumericText::parse(text);
    if (!number) {
        return false;
    }
    out->negative = number->isNegative();
    out->digits = number->digits();
    out->point = number->point();
    out->normalise();
    return true;
}

// Rounds half away from zero at the given number of decimals.
void roundAt(Decimal &d, int decimals)
{
    const int keep = d.point + decimals;
    if (keep >= int(d.digits.size())) {
        return;
    }
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
            --i;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[size_t(i)];
        }
    }
    d.normalise();
}

bool isPlaceholder(QChar c)
{
    return c == u'0' || c == u'#';
}

QString formatDecimal(Decimal d, const QString &pattern)
{
    auto inSection = [](QChar c) { return isPlaceholder(c) || c == u'.' || c == u','; };
    qsizetype first = 0;
    while (first < pattern.size() && !inSection(pattern[first])) {
        ++first;
    }
    qsizetype last = pattern.size();
    while (last > first && !inSection(pattern[last - 1])) {
        --last;
    }
    const QString prefix = pattern.left(first);
    const QString suffix = pattern.mid(last);
    const QString body = pattern.mid(first, last - first);

    const qsizetype pointAt = body.indexOf(u'.');
    const QString intPat = pointAt < 0 ? body : body.left(pointAt);
    const QString decPat = pointAt < 0 ? QString() : body.mid(pointAt + 1);

    int minInt = 0;
    bool grouping = false;
    bool seenZero = false;
    for (qsizetype k = 0; k < intPat.size(); ++k) {
        if (intPat[k] == u'0') {
            seenZero = true;
        }
        if (seenZero && isPlaceholder(intPat[k])) {
            ++minInt;
        }
        if (intPat[k] == u',') {
            for (qsizetype j = k + 1; j < intPat.size(); ++j) {
                grouping = grouping || isPlaceholder(intPat[j]);
            }
        }
    }
    int decimals = 0;
    int required = 0;
    for (const QChar c : decPat) {
        if (isPlaceholder(c)) {
            ++decimals;
            if (c == u'0') {
                required = decimals;
            }
        }
    }

    roundAt(d, decimals);

    std::string whole;
    if (d.point > 0) {
        whole = d.digits.substr(0, size_t(qMin<int>(d.point, int(d.digits.size()))));
        whole.resize(size_t(d.point), '0');
    }
    if (int(whole.size()) < minInt) {
        whole.insert(0, size_t(minInt) - whole.size(), '0');
    }
    if (grouping) {
        for (int k = int(whole.size()) - 3; k > 0; k -= 3) {
            whole.insert(size_t(k), 1, ',');
        }
    }
    std::string frac;
    for (int j = 0; j < decimals; ++j) {
        const int at = d.point + j;
        frac.push_back(at >= 0 && at < int(d.digits.size()) ? d.digits[size_t(at)] : '0');
    }
    while (int(frac.size()) > required && frac.back() == '0') {
        frac.pop_back();
    }

    QString out;
    if (d.negative && !d.isZero()) {
        out += u'-';
    }
    out += prefix + QString::fromLatin1(whole);
    if (pointAt >= 0) {
        out += u'.' + QString::fromLatin1(frac);
    }
    return out + suffix;
}

bool allBlank(const QString &s)
{
    for (const QChar c : s) {
        if (c != u' ') {
            return false;
        }
    }
    return true;
}

// The text form FormatNumField walks: texts as they stand, numbers as numberText writes them.
QString textForm(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        return value.value<Currency>().toString();
    }
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    default:
        return value.toString();
    }
}

} // namespace

QString FormatNum(double value, const QString &pattern)
{
    if (!std::isfinite(value)) {
        return {};
    }
    return formatDecimal(decimalOf(value), pattern);
}

QString FormatNum(Currency value, const QString &pattern)
{
    return formatDecimal(decimalOf(value), pattern);
}

QString FormatNum(const QVariant &value, const QString &pattern)
{
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        return FormatNum(value.value<Currency>(), pattern);
    }
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FormatNum(value.toDouble(), pattern);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Char: {
        Decimal d;
        const bool ok = parseDecimal(value.toString(), &d);
        return ok ? formatDecimal(d, pattern) : value.toString();
    }
    default:
        break;
    }
    const QString text = value.toString();
    Decimal d;
    return parseDecimal(text, &d) ? formatDecimal(d, pattern) : text;
}

QString numberText(double value)
{
    if (!std::isfinite(value)) {
        return {};
    }
    const Decimal d = decimalOf(value);
    if (d.isZero()) {
        return QStringLiteral("0");
    }
    std::string out = d.negative ? "-" : "";
    const int exponent = d.point - 1;
    if (exponent >= 15 || exponent < -4) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += '.' + d.digits.substr(1);
        }
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += e;
    } else if (d.point <= 0) {
        out += "0." + std::string(size_t(-d.point), '0') + d.digits;
    } else if (d.point >= int(d.digits.size())) {
        out += d.digits + std::string(size_t(d.point) - d.digits.size(), '0');
    } else {
        out += d.digits.substr(0, size_t(d.point)) + '.' + d.digits.substr(size_t(d.point));
    }
    return QString::fromLatin1(out);
}

QVariant FormatNumField(const QVariant &value, int i, int d)
{
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    const QString text = textForm(value);
    QString s;
    bool aligned = false;
    for (const QChar c : text) {
        if (c == u'.') {
            s = fitBytesRight(s, i);
            aligned = true;
        } else {
            s += c == u'0' ? QChar(u' ') : c;
        }
    }
    if (!aligned) {
        s = fitBytesRight(s, i);
    }
    return fitBytesLeft(s, i + d);
}

QString FormatNumPic(const QString &text, int i, int d)
{
    const int places = qMax(0, i + d);
    QString s = text.size() >= places ? text.right(places) : QString(places - text.size(), u' ') + text;
    if (d > 0) {
        s.insert(s.size() - qMin<qsizetype>(d, s.size()), u'.');
    }
    s.replace(u' ', u'0');
    Decimal dec;
    if (!parseDecimal(s, &dec)) {
        return s;
    }
    QString pattern = QString(qMax(0, i - 1), u'#') + u'0';
    if (d > 0) {
        pattern += u'.' + QString(d, u'0');
    }
    return formatDecimal(dec, pattern);
}

QString FormatNumDsp(const QString &text, int i, int d)
{
    const int places = qMax(0, i) + qMax(0, d);
    const QString s = text.size() >= places ? text.right(places) : QString(places - text.size(), u' ') + text;
    QString decimals;
    if (d > 0) {
        decimals = s.right(d);
        if (allBlank(decimals)) {
            decimals = QString(d, u'0');
        }
        decimals.prepend(u'.');
    }
    QString whole = s.left(qMax(0, i));
    if (allBlank(whole)) {
        whole = QString(qMax(0, i - 1), u' ') + u'0';
    }
    return whole + decimals;
}

Currency CnvSizeVal(const QString &text)
{
    if (allBlank(text)) {
        return {};
    }
    QString s = text;
    s.replace(u' ', u'0');
    return numericValue(s).value_or(Currency()) / Currency::fromInt(10);
}

} // namespace qmz3::common
