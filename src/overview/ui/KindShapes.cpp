/*
 * Draws a small picture for a member kind code. A lookup table maps each code either to an outline
 * or, for rolled sections, to a section group that groupSectionPath draws. outlinePath builds the
 * shape in a 100 × 100 box. kindShapePicture scales it to the pixmap size, fills it grey and
 * writes the code in the corner. Codes outside shapePictureCodes get a blank white pixmap.
 */
#include "overview/ui/KindShapes.h"

#include <QHash>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace qmz3::overview::ui {

// The cross-section of a kind group, in a 100 x 100 box.
QPainterPath groupSectionPath(int group)
{
    // The default fill rule of QPainterPath is odd-even, so the inner rectangle or circle added
    // after the outer one is left hollow.
    QPainterPath p;
    switch (group) {
    case 1: // box sections and columns
        p.addRect(20, 20, 60, 60);
        p.addRect(28, 28, 44, 44);
        break;
    case 2: // pipes
        // Outer radius 32 and inner radius 26 give a wall 6 units thick.
        p.addEllipse(QPointF(50, 50), 32, 32);
        p.addEllipse(QPointF(50, 50), 26, 26);
        break;
    case 3: // channels
        p.addPolygon(
            QPolygonF({QPointF(30, 15), QPointF(75, 15), QPointF(75, 23), QPointF(38, 23), QPointF(38, 77),
                       QPointF(75, 77), QPointF(75, 85), QPointF(30, 85), QPointF(30, 15)}));
        break;
    case 4: // tees
        p.addPolygon(
            QPolygonF({QPointF(15, 20), QPointF(85, 20), QPointF(85, 28), QPointF(54, 28), QPointF(54, 82),
                       QPointF(46, 82), QPointF(46, 28), QPointF(15, 28), QPointF(15, 20)}));
        break;
    case 5: // angles
        p.addPolygon(QPolygonF({QPointF(25, 15), QPointF(33, 15), QPointF(33, 77), QPointF(80, 77),
                                QPointF(80, 85), QPointF(25, 85), QPointF(25, 15)}));
        break;
    case 6: // lipped channels
        p.addPolygon(
            QPolygonF({QPointF(72, 28), QPointF(72, 15), QPointF(30, 15), QPointF(30, 85), QPointF(72, 85),
                       QPointF(72, 72), QPointF(66, 72), QPointF(66, 79), QPointF(36, 79), QPointF(36, 21),
                       QPointF(66, 21), QPointF(66, 28), QPointF(72, 28)}));
        break;
    // Group 0, and any number outside 1 to 6, draws the H section.
    default: // H sections
        p.addPolygon(
            QPolygonF({QPointF(15, 15), QPointF(85, 15), QPointF(85, 23), QPointF(54, 23), QPointF(54, 77),
                       QPointF(85, 77), QPointF(85, 85), QPointF(15, 85), QPointF(15, 77), QPointF(46, 77),
                       QPointF(46, 23), QPointF(15, 23), QPointF(15, 15)}));
        break;
    }
    return p;
}

namespace {

// None draws nothing; Section hands the drawing to groupSectionPath with Shape::group.
enum class Outline {
    None,
    Section,
    I,
    Cross,
    TColumn,
    Plate,
    Flat,
    Round,
    Deformed,
    Checkered,
    Deck,
    Bolt,
    Anchor,
    LAnchor,
    Stud,
    Rail,
    Weld
};

struct Shape
{
    Outline outline = Outline::None;
    int group = 0; // Outline::Section
};

Shape shapeOf(const QString &code)
{
    // Built once, on the first call. The group numbers given to section() match the cases of
    // groupSectionPath, with 0 reaching its H default.
    static const QHash<QString, Shape> shapes = [] {
        QHash<QString, Shape> h;
        const auto section = [&](std::initializer_list<const char16_t *> codes, int group) {
            for (const char16_t *c : codes) {
                h.insert(QString::fromUtf16(c), {Outline::Section, group});
            }
        };
        const auto outline = [&](std::initializer_list<const char16_t *> codes, Outline o) {
            for (const char16_t *c : codes) {
                h.insert(QString::fromUtf16(c), {o, 0});
            }
        };
        section({u"H", u"BH", u"BM", u"HI", u"HY"}, 0);
        section({u"BB", u"CL", u"RP", u"SP"}, 1);
        section({u"P", u"GP"}, 2);
        section({u"C", u"LC"}, 3);
        section({u"T", u"CT", u"BT", u"TH", u"HC"}, 4);
        section({u"L", u"LA", u"LH", u"LL", u"KA"}, 5);
        section({u"LM", u"LZ"}, 6);
        outline({u"I"}, Outline::I);
        outline({u"BX"}, Outline::Cross);
        outline({u"BY"}, Outline::TColumn);
        outline({u"PL", u"CP"}, Outline::Plate);
        outline({u"FB"}, Outline::Flat);
        outline({u"RB", u"TB"}, Outline::Round);
        outline({u"DB"}, Outline::Deformed);
        outline({u"KP"}, Outline::Checkered);
        outline({u"DP"}, Outline::Deck);
        outline({u"TS", u"HT", u"BN"}, Outline::Bolt);
        outline({u"AB", u"AR"}, Outline::Anchor);
        outline({u"AL"}, Outline::LAnchor);
        outline({u"ST"}, Outline::Stud);
        outline({u"RL", u"EX"}, Outline::Rail);
        outline({u"WA", u"WB", u"WC", u"WD", u"WE", u"WF", u"WG", u"WI", u"WJ", u"WK", u"WL", u"WM", u"WN",
                 u"WP", u"WQ", u"WR", u"WS", u"WV", u"WW"},
                Outline::Weld);
        return h;
    }();
    // An unknown code gets the default Shape {None, 0}, which draws an empty path.
    return shapes.value(code);
}

QPainterPath outlinePath(const Shape &shape)
{
    QPainterPath p;
    switch (shape.outline) {
    case Outline::None:
        break;
    case Outline::Section:
        return groupSectionPath(shape.group);
    case Outline::I:
        p.addPolygon(
            QPolygonF({QPointF(30, 15), QPointF(70, 15), QPointF(70, 22), QPointF(54, 26), QPointF(54, 74),
                       QPointF(70, 78), QPointF(70, 85), QPointF(30, 85), QPointF(30, 78), QPointF(46, 74),
                       QPointF(46, 26), QPointF(30, 22), QPointF(30, 15)}));
        break;
    case Outline::Cross:
        p.addRect(15, 46, 70, 8);
        p.addRect(46, 15, 8, 31);
        p.addRect(46, 54, 8, 31);
        p.addRect(15, 30, 8, 40);
        p.addRect(77, 30, 8, 40);
        p.addRect(30, 15, 40, 8);
        p.addRect(30, 77, 40, 8);
        // simplified() merges the overlapping rectangles into one outline. Without it, odd-even
        // filling would leave the overlaps, such as the bar crossing the side plates, hollow.
        return p.simplified();
    case Outline::TColumn:
        p.addRect(15, 46, 70, 8);
        p.addRect(46, 54, 8, 31);
        p.addRect(15, 30, 8, 40);
        p.addRect(77, 30, 8, 40);
        p.addRect(30, 77, 40, 8);
        return p.simplified();
    case Outline::Plate:
        p.addRect(10, 44, 80, 12);
        break;
    case Outline::Flat:
        p.addRect(25, 42, 50, 16);
        break;
    case Outline::Round:
        p.addEllipse(QPointF(50, 50), 22, 22);
        break;
    case Outline::Deformed:
        p.addEllipse(QPointF(50, 50), 22, 22);
        p.addRect(26, 47, 48, 6);
        return p.simplified();
    case Outline::Checkered:
        p.addRect(10, 48, 80, 8);
        // Seven raised studs, at x 14, 26 and so on up to 86, sit on top of the plate.
        for (int x = 14; x < 90; x += 12) {
            p.addRect(x, 44, 6, 4);
        }
        return p.simplified();
    case Outline::Deck:
        // The top edge runs at y 60 with three ribs rising to 40. The return edge comes back 4
        // units lower, at y 64 and 44. Closing the two edges gives a thin corrugated band.
        p.moveTo(5, 60);
        for (int x = 5; x < 95; x += 30) {
            p.lineTo(x + 8, 60);
            p.lineTo(x + 14, 40);
            p.lineTo(x + 24, 40);
            p.lineTo(x + 30, 60);
        }
        p.lineTo(95, 64);
        for (int x = 95; x > 5; x -= 30) {
            p.lineTo(x - 3, 64);
            p.lineTo(x - 9, 44);
            p.lineTo(x - 17, 44);
            p.lineTo(x - 23, 64);
        }
        p.closeSubpath();
        break;
    case Outline::Bolt:
        p.addRect(20, 38, 14, 24);
        p.addRect(34, 44, 46, 12);
        p.addRect(64, 40, 8, 20);
        return p.simplified();
    case Outline::Anchor:
        p.addRect(45, 10, 10, 80);
        p.addRect(38, 20, 24, 6);
        return p.simplified();
    case Outline::LAnchor:
        p.addRect(40, 10, 10, 70);
        p.addRect(40, 80, 40, 10);
        return p.simplified();
    case Outline::Stud:
        p.addRect(44, 30, 12, 55);
        p.addRect(36, 22, 28, 8);
        return p.simplified();
    case Outline::Rail:
        p.addPolygon(
            QPolygonF({QPointF(38, 15), QPointF(62, 15), QPointF(62, 30), QPointF(54, 34), QPointF(54, 72),
                       QPointF(80, 80), QPointF(80, 85), QPointF(20, 85), QPointF(20, 80), QPointF(46, 72),
                       QPointF(46, 34), QPointF(38, 30), QPointF(38, 15)}));
        break;
    case Outline::Weld:
        // Two plates joined by a fillet.
        p.addRect(10, 70, 80, 10);
        p.addRect(45, 20, 10, 50);
        // One fillet triangle on each side of the web where it meets the base plate.
        p.addPolygon(QPolygonF({QPointF(55, 70), QPointF(55, 55), QPointF(70, 70), QPointF(55, 70)}));
        p.addPolygon(QPolygonF({QPointF(45, 70), QPointF(45, 55), QPointF(30, 70), QPointF(45, 70)}));
        return p.simplified();
    }
    return p;
}

} // namespace

// Lists the same 64 codes the shapeOf table maps, in alphabetical order; it is the gate
// kindShapePicture checks.
const QStringList &shapePictureCodes()
{
    static const QStringList codes = {
        u"AB"_s, u"AL"_s, u"AR"_s, u"BB"_s, u"BH"_s, u"BM"_s, u"BN"_s, u"BT"_s, u"BX"_s, u"BY"_s, u"C"_s,
        u"CL"_s, u"CP"_s, u"CT"_s, u"DB"_s, u"DP"_s, u"EX"_s, u"FB"_s, u"GP"_s, u"H"_s,  u"HC"_s, u"HI"_s,
        u"HT"_s, u"HY"_s, u"I"_s,  u"KA"_s, u"KP"_s, u"L"_s,  u"LA"_s, u"LC"_s, u"LH"_s, u"LL"_s, u"LM"_s,
        u"LZ"_s, u"P"_s,  u"PL"_s, u"RB"_s, u"RL"_s, u"RP"_s, u"SP"_s, u"ST"_s, u"T"_s,  u"TB"_s, u"TH"_s,
        u"TS"_s, u"WA"_s, u"WB"_s, u"WC"_s, u"WD"_s, u"WE"_s, u"WF"_s, u"WG"_s, u"WI"_s, u"WJ"_s, u"WK"_s,
        u"WL"_s, u"WM"_s, u"WN"_s, u"WP"_s, u"WQ"_s, u"WR"_s, u"WS"_s, u"WV"_s, u"WW"_s};
    return codes;
}

QPixmap kindShapePicture(const QString &code, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::white);
    // An exact, case-sensitive match; any other code returns the white square undrawn.
    if (!shapePictureCodes().contains(code)) {
        return pm;
    }
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 100-unit box onto the pixmap: at size 50 the factor is 0.5, so the H flanges at
    // 15..85 land on 7.5..42.5 pixels.
    p.scale(size / 100.0, size / 100.0);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(160, 160, 160));
    p.drawPath(outlinePath(shapeOf(code)));
    p.setPen(Qt::black);
    p.setFont(QFont(p.font().family(), 9, QFont::Bold));
    // Drawn inside the scaled space, so the label shrinks and grows with the picture.
    p.drawText(QRectF(2, 2, 30, 14), Qt::AlignLeft | Qt::AlignVCenter, code);
    return pm;
}

} // namespace qmz3::overview::ui
