#include "overview/ui/ShapePickerWindow.h"

#include "common/ui/ModalDialog.h"
#include "overview/ui/KindShapes.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace qmz3::overview::ui {

namespace {

QPainterPath sectionPath(int group)
{
    return groupSectionPath(group);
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
    common::ModalDialog<ShapePickerWindow> w(shapePickerFor(column, kindCode.trimmed()), current);
    w.exec();
    return w->result();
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
