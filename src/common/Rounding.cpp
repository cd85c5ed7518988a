#include "common/Rounding.h"

#include <cmath>

namespace qmz3::common {

namespace {

// The four-decimal step: the value as Currency (ties to even), then its whole part. It absorbs
// the floating-point noise of products such as 0.29 * 100 = 28.999999999999996.
double H(double x)
{
    return double(Currency::fromDouble(x).truncated());
}

double pow10(int n)
{
    double p = 1;
    for (int i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

// Rounds up the non-negative a at digits n, plainly.
double roundUpPlain(double a, int n, double p)
{
    if (n >= 0) {
        return H(a * p) / p == a ? a : H(a * p + 1) / p;
    }
    return H(a / p) * p == a ? a : H(a / p + 1) * p;
}

Currency roundImpl(double value, int digits, int mode, bool cutFirst)
{
    if (mode < 0 || mode > 2 || !std::isfinite(value)) {
        return {};
    }
    const bool negative = value < 0;
    const double a = std::fabs(value);
    const double p = pow10(std::abs(digits));
    double r = 0;
    switch (mode) {
    case 0:
        r = digits >= 0 ? H(a * p + 0.5) / p : H(a / p + 0.5) * p;
        break;
    case 1:
        if (cutFirst) {
            double c;
            if (digits >= 0) {
                const double q = 10 * p;
                c = H(a * q) / q;
            } else {
                const double q = p / 10;
                c = H(a / q) * q;
            }
            r = roundUpPlain(c, digits, p);
        } else {
            r = roundUpPlain(a, digits, p);
        }
        break;
    case 2:
        r = digits >= 0 ? H(a * p) / p : H(a / p) * p;
        break;
    }
    const Currency c = Currency::fromDouble(r);
    return negative ? -c : c;
}

} // namespace

Currency RoundByMode(double value, int digits, int mode)
{
    return roundImpl(value, digits, mode, true);
}

Currency RoundByModePlain(double value, int digits, int mode)
{
    return roundImpl(value, digits, mode, false);
}

} // namespace qmz3::common
