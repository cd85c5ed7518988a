#include "overview/ui/ShapePickerWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace qmz3::overview::ui {

namespace {

// The cross-section of a kind group, in a 100 x 100 box.
QPainterPath sectionPath(int group)
{
    QPainterPath p;
    switch (group) {
    case 1: // box sections and columns
        p.addRect(20, 20, 60, 60);
        p.addRect(28, 28, 44, 44);
        break;
    case 2: // pipes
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
    default: // H sections
        p.addPolygon(
            QPolygonF({QPointF(15, 15), QPointF(85, 15), QPointF(85, 23), QPointF(54, 23), QPointF(54, 77),
                       QPointF(85, 77), QPointF(85, 85), QPointF(15, 85), QPointF(15, 77), QPointF(46, 77),
                       QPointF(46, 23), QPointF(15, 23), QPointF(15, 15)}));
        break;
    }
    return p;
}

// The measured line of a type: around the section's bounding box or along its outline, on all
// sides or leaving some out (faces covered by a slab or a wall).
void drawGirth(QPainter &p, int group, int type)
{
    const QRectF b = sectionPath(group).boundingRect().adjusted(-5, -5, 5, 5);
    const QPointF tl = b.topLeft(), tr = b.topRight(), bl = b.bottomLeft(), br = b.bottomRight();
    p.setPen(QPen(Qt::red, 2, Qt::DashLine));
    switch (type) {
    case 0:
        p.drawRect(b);
        break;
    case 1:
        p.drawPolyline(QPolygonF({tl, bl, br, tr}));
        break;
    case 2: {
        QTransform t;
        t.translate(50, 50).scale(1.12, 1.12).translate(-50, -50);
        p.drawPath(t.map(sectionPath(group)).simplified());
        break;
    }
    case 3: {
        QTransform t;
        t.translate(50, 50).scale(1.12, 1.12).translate(-50, -50);
        p.save();
        p.setClipRect(QRectF(0, b.top() + 10, 100, 100));
        p.drawPath(t.map(sectionPath(group)).simplified());
        p.restore();
        break;
    }
    case 4:
        p.drawLine(tl, bl);
        p.drawLine(tr, br);
        break;
    case 5:
        p.drawPolyline(QPolygonF({tl, bl, br}));
        break;
    case 6:
        p.drawLine(tl, tr);
        p.drawLine(bl, br);
        break;
    default:
        p.drawPolyline(QPolygonF({bl, tl, tr, br}));
        break;
    }
}

QIcon outlineIcon(int group, int type)
{
    QPixmap pm(100, 100);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(160, 160, 160));
    p.drawPath(sectionPath(group));
    p.setBrush(Qt::NoBrush);
    drawGirth(p, group, type);
    p.setPen(Qt::black);
    p.setFont(QFont(p.font().family(), 12, QFont::Bold));
    p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QString(QChar(u'A' + type)));
    return QIcon(pm);
}

} // namespace

ShapePickerWindow::ShapePickerWindow(const ShapePickerLayout &picker, const QString &current, QWidget *parent)
    : QDialog(parent), m_picker(picker)
{
    setObjectName(picker.formName);
    setWindowTitle(picker.caption);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    const char16_t *captions[] = {u"Ａタイプ", u"Ｂタイプ", u"Ｃタイプ", u"Ｄタイプ",
                                  u"Ｅタイプ", u"Ｆタイプ", u"Ｇタイプ", u"Ｈタイプ"};
    const int marked = shapePickerMarked(picker, current);
    for (int i = 0; i < picker.letters; ++i) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("SSCommand1(%1)").arg(i));
        button->setIcon(outlineIcon(picker.group, i));
        button->setIconSize(QSize(96, 96));
        if (i == marked) {
            button->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 0);"));
        }
        connect(button, &QToolButton::clicked, this, [this, i] { SSCommand1_Click(i); });
        auto *label = new QLabel(QString::fromUtf16(captions[i]), this);
        label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        label->setAlignment(Qt::AlignCenter);
        const int row = i < 4 ? 0 : 2;
        grid->addWidget(button, row, i % 4);
        grid->addWidget(label, row + 1, i % 4);
    }
    auto *note = new QLabel(picker.note, this);
    note->setObjectName(QStringLiteral("Label5"));
    layout->addWidget(note);
}

QString ShapePickerWindow::Display(int column, const QString &kindCode, const QString &current)
{
    ShapePickerWindow w(shapePickerFor(column, kindCode.trimmed()), current);
    w.exec();
    return w.result();
}

void ShapePickerWindow::SSCommand1_Click(int index)
{
    if (index < 0 || index >= m_picker.letters) {
        return;
    }
    m_result = QString(QChar(u'A' + index));
    accept();
}

} // namespace qmz3::overview::ui
