#include "settings/ui/SettingsPictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qmz3::settings::ui {

namespace {

constexpr int Width = 151;
constexpr int Height = 173;
const QColor steel(160, 160, 160);
const QColor section(130, 150, 180);
const QColor weld(255, 220, 0);

struct Piece
{
    QRectF rect;
    bool isSection = false;
};

void begin(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    // Drawings are made in a 100 x 100 box, centred with room for the letters.
    p.translate(25, 30);
}

void drawPieces(QPainter &p, const QList<Piece> &pieces)
{
    p.setPen(QPen(Qt::black, 1));
    for (const Piece &piece : pieces) {
        p.setBrush(piece.isSection ? section : steel);
        p.drawRect(piece.rect);
    }
}

// A fillet weld as a small yellow triangle in the corner at c, pointing into the quadrant (dx, dy).
void fillet(QPainter &p, QPointF c, int dx, int dy)
{
    const double s = 5;
    p.setPen(QPen(Qt::black, 0.5));
    p.setBrush(weld);
    p.drawPolygon(QPolygonF({c, c + QPointF(dx * s, 0), c + QPointF(0, dy * s)}));
}

// A butt weld along a seam.
void seam(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(Qt::black, 0.5));
    p.setBrush(weld);
    p.drawRect(r);
}

// A dimension line with arrows and its letter beside the middle.
void dimension(QPainter &p, QPointF a, QPointF b, const QString &letter, QPointF labelOffset)
{
    p.setPen(QPen(Qt::darkRed, 1));
    p.setBrush(Qt::NoBrush);
    p.drawLine(a, b);
    const QPointF d = b - a;
    const double len = std::hypot(d.x(), d.y());
    if (len > 0) {
        const QPointF u = d / len;
        const QPointF n(-u.y(), u.x());
        const double s = 3;
        p.drawLine(a, a + u * s + n * s);
        p.drawLine(a, a + u * s - n * s);
        p.drawLine(b, b - u * s + n * s);
        p.drawLine(b, b - u * s - n * s);
    }
    QFont f = p.font();
    f.setPointSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    const QPointF m = (a + b) / 2 + labelOffset;
    p.drawText(QRectF(m.x() - 8, m.y() - 8, 16, 16), Qt::AlignCenter, letter);
}

void letter(QPainter &p, QPointF at, const QString &text)
{
    QFont f = p.font();
    f.setPointSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRectF(at.x() - 8, at.y() - 8, 16, 16), Qt::AlignCenter, text);
}

// An H in the box: flanges B wide and D thick at top and bottom, web C thick.
QList<Piece> hPieces(double top, double bottom, double left, double right, double t, bool asSection)
{
    const double mid = (left + right) / 2;
    if (asSection) {
        return {{QRectF(left, top, right - left, t), true},
                {QRectF(mid - t / 2, top + t, t, bottom - top - 2 * t), true},
                {QRectF(left, bottom - t, right - left, t), true}};
    }
    return {{QRectF(left, top, right - left, t)},
            {QRectF(mid - t / 2, top + t, t, bottom - top - 2 * t)},
            {QRectF(left, bottom - t, right - left, t)}};
}

void hWelds(QPainter &p, double top, double bottom, double left, double right, double t)
{
    const double mid = (left + right) / 2;
    fillet(p, QPointF(mid - t / 2, top + t), -1, 1);
    fillet(p, QPointF(mid + t / 2, top + t), 1, 1);
    fillet(p, QPointF(mid - t / 2, bottom - t), -1, -1);
    fillet(p, QPointF(mid + t / 2, bottom - t), 1, -1);
}

void hDimensions(QPainter &p, double top, double bottom, double left, double right, double t)
{
    dimension(p, QPointF(left - 10, top), QPointF(left - 10, bottom), QStringLiteral("A"), QPointF(-8, 0));
    dimension(p, QPointF(left, top - 8), QPointF(right, top - 8), QStringLiteral("B"), QPointF(0, -8));
    letter(p, QPointF((left + right) / 2 + t + 6, (top + bottom) / 2), QStringLiteral("C"));
    letter(p, QPointF(right + 8, top + t / 2), QStringLiteral("D"));
}

} // namespace

QPixmap sectionPicture(Section s, bool welds)
{
    QPixmap pm(Width, Height);
    pm.fill(Qt::white);
    QPainter p(&pm);
    begin(p);
    const double t = 8;
    switch (s) {
    case Section::BH:
        drawPieces(p, hPieces(10, 100, 15, 85, t, false));
        if (welds) {
            hWelds(p, 10, 100, 15, 85, t);
        }
        hDimensions(p, 10, 100, 15, 85, t);
        break;
    case Section::BT:
        drawPieces(p, {{QRectF(15, 10, 70, t)}, {QRectF(46, 10 + t, t, 80 - t)}});
        if (welds) {
            fillet(p, QPointF(46, 10 + t), -1, 1);
            fillet(p, QPointF(54, 10 + t), 1, 1);
        }
        dimension(p, QPointF(5, 10), QPointF(5, 90), QStringLiteral("A"), QPointF(-8, 0));
        dimension(p, QPointF(15, 2), QPointF(85, 2), QStringLiteral("B"), QPointF(0, -8));
        letter(p, QPointF(64, 55), QStringLiteral("C"));
        letter(p, QPointF(93, 10 + t / 2), QStringLiteral("D"));
        break;
    case Section::TH: {
        // Two rolled tees, stems towards each other, joined by the web plate.
        drawPieces(p, {{QRectF(15, 10, 70, t), true},
                       {QRectF(46, 10 + t, t, 18), true},
                       {QRectF(15, 100 - t, 70, t), true},
                       {QRectF(46, 100 - t - 18, t, 18), true},
                       {QRectF(46, 36 + 2, t, 100 - 2 * 36 - 4)}});
        if (welds) {
            seam(p, QRectF(45, 36, t + 2, 2));
            seam(p, QRectF(45, 100 - 36 - 2, t + 2, 2));
        }
        hDimensions(p, 10, 100, 15, 85, t);
        break;
    }
    case Section::BB:
        // Side plates over the full height, top and bottom plates between them.
        drawPieces(p, {{QRectF(10, 10, t, 90)},
                       {QRectF(92 - t, 10, t, 90)},
                       {QRectF(10 + t, 10, 82 - 2 * t, t)},
                       {QRectF(10 + t, 100 - t, 82 - 2 * t, t)}});
        if (welds) {
            fillet(p, QPointF(10 + t, 10 + t), 1, 1);
            fillet(p, QPointF(92 - t, 10 + t), -1, 1);
            fillet(p, QPointF(10 + t, 100 - t), 1, -1);
            fillet(p, QPointF(92 - t, 100 - t), -1, -1);
        }
        dimension(p, QPointF(2, 10), QPointF(2, 100), QStringLiteral("A"), QPointF(-8, 0));
        dimension(p, QPointF(10, 2), QPointF(92, 2), QStringLiteral("B"), QPointF(0, -8));
        letter(p, QPointF(10 + t / 2, 55), QStringLiteral("C"));
        letter(p, QPointF(51, 10 + t + 7), QStringLiteral("D"));
        break;
    case Section::BX:
    case Section::BY:
        p.end();
        return patternPicture(s, -1, welds);
    case Section::PL:
        drawPieces(p, {{QRectF(5, 45, 90, 12)}});
        dimension(p, QPointF(100, 45), QPointF(100, 57), QStringLiteral("A"), QPointF(8, 0));
        letter(p, QPointF(50, 75), QStringLiteral("W"));
        break;
    }
    return pm;
}

QPixmap patternPicture(Section s, int pattern, bool welds)
{
    QPixmap pm(Width, Height);
    pm.fill(Qt::white);
    QPainter p(&pm);
    begin(p);
    const double t = 8;
    const bool by = s == Section::BY;
    const double top = 10, bottom = 100, left = 10, right = 100;
    const double midX = (left + right) / 2, midY = (top + bottom) / 2;
    // The main H stands upright (flanges top and bottom); the crossing halves lie to the sides.
    const bool mainIsSection = pattern == 1 || pattern == 2;
    const bool halvesAreSections = pattern == 1;
    QList<Piece> pieces = hPieces(top, bottom, midX - 25, midX + 25, t, mainIsSection);
    // Right half: its web along the axis, its flange at the right edge.
    pieces.append({QRectF(midX + t / 2, midY - t / 2, right - t - midX - t / 2, t), halvesAreSections});
    pieces.append({QRectF(right - t, midY - 25, t, 50), halvesAreSections});
    if (!by) {
        pieces.append({QRectF(left + t, midY - t / 2, midX - t / 2 - left - t, t), halvesAreSections});
        pieces.append({QRectF(left, midY - 25, t, 50), halvesAreSections});
    }
    drawPieces(p, pieces);
    if (welds) {
        if (!mainIsSection) {
            hWelds(p, top, bottom, midX - 25, midX + 25, t);
        }
        // The halves meet the main web.
        fillet(p, QPointF(midX + t / 2, midY - t / 2), 1, -1);
        fillet(p, QPointF(midX + t / 2, midY + t / 2), 1, 1);
        if (!by) {
            fillet(p, QPointF(midX - t / 2, midY - t / 2), -1, -1);
            fillet(p, QPointF(midX - t / 2, midY + t / 2), -1, 1);
        }
        if (!halvesAreSections) {
            fillet(p, QPointF(right - t, midY - t / 2), -1, -1);
            fillet(p, QPointF(right - t, midY + t / 2), -1, 1);
            if (!by) {
                fillet(p, QPointF(left + t, midY - t / 2), 1, -1);
                fillet(p, QPointF(left + t, midY + t / 2), 1, 1);
            }
        }
    }
    dimension(p, QPointF(left - 6, top), QPointF(left - 6, bottom), QStringLiteral("A"), QPointF(-8, 0));
    dimension(p, QPointF(midX - 25, top - 8), QPointF(midX + 25, top - 8), QStringLiteral("B"),
              QPointF(0, -8));
    letter(p, QPointF(midX + t + 5, top + 25), QStringLiteral("C"));
    letter(p, QPointF(midX + 33, top + t / 2), QStringLiteral("D"));
    return pm;
}

QPixmap studPicture(bool doubleRow)
{
    QPixmap pm(Width, Height);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The beam's top flange seen from above, the studs along it.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(steel);
    p.drawRect(QRectF(10, 60, 131, 50));
    p.setBrush(Qt::darkGray);
    const double pitch = 22;
    for (int i = 0; i < 6; ++i) {
        const double x = 20 + i * pitch;
        if (doubleRow) {
            p.drawEllipse(QPointF(x, 75), 5, 5);
            p.drawEllipse(QPointF(x, 95), 5, 5);
        } else {
            p.drawEllipse(QPointF(x, 85), 5, 5);
        }
    }
    dimension(p, QPointF(10, 130), QPointF(141, 130), QStringLiteral("L"), QPointF(0, 12));
    dimension(p, QPointF(20, 45), QPointF(20 + pitch, 45), QStringLiteral("p"), QPointF(0, -10));
    return pm;
}

QPixmap boltPicture()
{
    QPixmap pm(Width, Height);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    // Two plates gripped, the head above, washer and nut below, the thread running on.
    p.setBrush(steel);
    p.drawRect(QRectF(20, 55, 70, 20));
    p.drawRect(QRectF(20, 77, 70, 20));
    p.setBrush(Qt::darkGray);
    p.drawRect(QRectF(40, 40, 30, 15));  // head
    p.drawRect(QRectF(48, 55, 14, 80));  // shank
    p.drawRect(QRectF(36, 97, 38, 5));   // washer
    p.drawRect(QRectF(40, 102, 30, 15)); // nut
    dimension(p, QPointF(100, 55), QPointF(100, 97), QStringLiteral("B"), QPointF(8, 0));
    dimension(p, QPointF(118, 55), QPointF(118, 135), QString(), QPointF());
    letter(p, QPointF(132, 95), QStringLiteral("首"));
    dimension(p, QPointF(100, 97), QPointF(100, 135), QString(), QPointF());
    p.setPen(Qt::black);
    QFont f = p.font();
    f.setPointSize(7);
    p.setFont(f);
    p.drawText(QRectF(60, 140, 90, 14), Qt::AlignLeft, QStringLiteral("加える長さ"));
    return pm;
}

QPixmap anchorPicture(AnchorKind kind)
{
    QPixmap pm(Width, Height);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    // Base plate, mortar and concrete; the bolt runs down from the nuts into the concrete.
    p.setBrush(QColor(220, 220, 220));
    p.drawRect(QRectF(5, 55, 141, 110)); // concrete
    p.setBrush(QColor(200, 190, 170));
    p.drawRect(QRectF(25, 45, 100, 10)); // mortar
    p.setBrush(steel);
    p.drawRect(QRectF(15, 35, 120, 10)); // base plate
    p.setBrush(Qt::darkGray);
    p.drawRect(QRectF(71, 8, 8, 130));  // shaft
    p.drawRect(QRectF(64, 29, 22, 6));  // washer
    p.drawRect(QRectF(66, 17, 18, 12)); // nut
    if (kind == AnchorKind::AB) {
        QPainterPath hook;
        hook.moveTo(75, 138);
        hook.arcTo(QRectF(55, 128, 20, 20), 0, -180);
        hook.lineTo(55, 120);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::darkGray, 8));
        p.drawPath(hook);
    } else if (kind == AnchorKind::AL) {
        p.drawRect(QRectF(71, 138, 45, 8));
    } else {
        // Threaded at both ends: a second nut and washer at the bottom.
        p.drawRect(QRectF(64, 138, 22, 6));
        p.drawRect(QRectF(66, 144, 18, 12));
    }
    p.setPen(QPen(Qt::black, 1));
    QFont f = p.font();
    f.setPointSize(7);
    p.setFont(f);
    p.drawText(QRectF(88, 8, 60, 12), Qt::AlignLeft, QStringLiteral("余長"));
    p.drawText(QRectF(88, 18, 60, 12), Qt::AlignLeft, QStringLiteral("ﾅｯﾄ"));
    p.drawText(QRectF(88, 28, 60, 10), Qt::AlignLeft, QStringLiteral("ﾜｯｼｬｰ"));
    p.drawText(QRectF(2, 35, 30, 10), Qt::AlignLeft, QStringLiteral("PL"));
    p.drawText(QRectF(2, 45, 40, 10), Qt::AlignLeft, QStringLiteral("ﾓﾙﾀﾙ"));
    p.drawText(QRectF(88, 80, 60, 12), Qt::AlignLeft, QStringLiteral("ｻｲｽﾞＢ"));
    if (kind == AnchorKind::AB) {
        p.drawText(QRectF(2, 130, 50, 12), Qt::AlignLeft, QStringLiteral("ﾌｯｸ"));
    } else if (kind == AnchorKind::AL) {
        p.drawText(QRectF(95, 148, 50, 12), Qt::AlignLeft, QStringLiteral("L部"));
    } else {
        p.drawText(QRectF(88, 138, 60, 10), Qt::AlignLeft, QStringLiteral("ﾜｯｼｬｰ"));
        p.drawText(QRectF(88, 146, 60, 12), Qt::AlignLeft, QStringLiteral("ﾅｯﾄ"));
        p.drawText(QRectF(88, 158, 60, 12), Qt::AlignLeft, QStringLiteral("余長"));
    }
    return pm;
}

} // namespace qmz3::settings::ui
