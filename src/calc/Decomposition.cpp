#include "calc/Decomposition.h"

#include "common/Rounding.h"

namespace qmz3::calc {

using common::Currency;

namespace {

// R(x): three decimals, half up, of a length in mm turned into metres.
Currency widthOf(Currency mm)
{
    return common::RoundByMode(mm / Currency::fromInt(1000), 3, 0);
}

} // namespace

PartSpec partSpec(int shape, int part, const BunkaiRule &rule, const std::array<Currency, 4> &m)
{
    const Currency A = m[0], B = m[1], C = m[2], D = m[3];
    PartSpec p;
    p.valid = true;
    p.first = part == 1 || part == 5 || part == 8;
    auto plate = [&](Currency thickness, Currency widthMm, int factor, const char16_t *label) {
        p.zaisyu = QStringLiteral("PL");
        p.size = {thickness, {}, {}, {}};
        p.width = widthOf(widthMm);
        p.factor = factor;
        p.label = QString::fromUtf16(label);
    };
    auto weld = [&](Currency thickness, int factor) {
        p.zaisyu = rule.weldKind;
        p.size = {thickness, {}, {}, {}};
        p.factor = factor;
        p.label = QStringLiteral("WEL");
        p.weld = true;
    };
    auto section = [&](const QString &kind, Currency a, int factor) {
        p.zaisyu = kind;
        p.size = {a, B, C, D};
        p.factor = factor;
        p.label = QStringLiteral("FLG");
    };
    const Currency two = Currency::fromInt(2);
    if (shape >= 1 && shape <= 4) {
        // BH, BT, TH, BB: two plate parts, then the weld along the web (BB: along its side plates).
        if (part == 3) {
            weld(shape == 4 ? D : C, rule.weldKasho);
            return p;
        }
        if (part != 1 && part != 2) {
            return PartSpec{};
        }
        const bool first = part == 1;
        switch (shape) {
        case 1: // BH
            first ? plate(D, B, 2, u"FLG") : plate(C, A - D * 2, 1, u"WEB");
            break;
        case 2: // BT
            first ? plate(D, B, 1, u"FLG") : plate(C, A - D, 1, u"WEB");
            break;
        case 3: // TH
            if (first) {
                p.zaisyu = QStringLiteral("T");
                p.size = {B, D, {}, {}};
                p.factor = 2;
                p.label = QStringLiteral("FLG");
            } else {
                plate(C, A - (D + Currency::fromInt(rule.thYochou)) * 2, 1, u"WEB");
            }
            break;
        default: // BB
            first ? plate(C, A, 2, u"FLG") : plate(D, B - C * 2, 2, u"FLG");
        }
        return p;
    }
    if (shape != 5 && shape != 6) {
        return PartSpec{};
    }
    // BX and BY: the welds of the three patterns and the outer sections are the same for both; the
    // plates and the middle section are each shape's own.
    const bool bx = shape == 5;
    switch (part) {
    case 1:
        plate(D, B, bx ? 4 : 3, u"FLG");
        break;
    case 2:
        plate(C, bx ? A - D * 2 : A - D - C / two, 1, u"WEB");
        break;
    case 3:
        bx ? plate(C, (A - C - D * 2) / two, 2, u"WEB") : plate(C, A - D * 2, 1, u"WEB");
        break;
    case 4:
        weld(C, rule.weldKashoPlate);
        break;
    case 5:
        section(rule.shapeKind[0], A, 1);
        break;
    case 6:
        bx ? section(rule.shapeKind[1], common::RoundByMode((A - C) / two, 0, 1), 2)
           : section(rule.shapeKind[1], common::RoundByMode(A - C / two, 0, 1), 1);
        break;
    case 7:
        weld(C, rule.weldKashoShape);
        break;
    case 8:
        section(rule.shapeKind[2], A, 1);
        break;
    case 9:
        plate(D, B, bx ? 2 : 1, u"FLG");
        break;
    case 10:
        bx ? plate(C, (A - C - D * 2) / two, 2, u"WEB") : plate(C, A - D - C / two, 1, u"WEB");
        break;
    case 11:
        weld(C, rule.weldKashoShapePlate);
        break;
    default:
        return PartSpec{};
    }
    return p;
}

QVector<int> decompositionParts(int shape, const BunkaiRule &rule, bool withWeld)
{
    QVector<int> parts;
    int weldPart = 0;
    if (shape >= 1 && shape <= 4) {
        parts = {1, 2};
        weldPart = 3;
    } else if (shape == 5 || shape == 6) {
        switch (rule.pattern) {
        case 0:
            parts = {1, 2, 3};
            weldPart = 4;
            break;
        case 1:
            parts = {5, 6};
            weldPart = 7;
            break;
        case 2:
            parts = {8, 9, 10};
            weldPart = 11;
            break;
        default:
            return {};
        }
    } else {
        return {};
    }
    if (withWeld) {
        parts.append(weldPart);
    }
    return parts;
}

} // namespace qmz3::calc
