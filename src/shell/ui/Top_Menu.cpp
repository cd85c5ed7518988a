#include "shell/ui/Top_Menu.h"

#include "shell/ShellState.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace qmz3::shell {

Top_Menu::Top_Menu(QWidget *parent, int lifetimeMs) : QWidget(parent), m_lifetime(lifetimeMs)
{
    setObjectName(QStringLiteral("Top_Menu"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(474, 223); // 7110 × 3345 twips
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setInterval(1);
    connect(&m_timer1, &QTimer::timeout, this, &Top_Menu::Timer1_Timer);
}

void Top_Menu::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    m_since.start();
    m_timer1.start();
}

void Top_Menu::Timer1_Timer()
{
    if (m_done || m_since.elapsed() <= m_lifetime) {
        return;
    }
    m_done = true;
    m_timer1.stop();
    // The launcher comes up before the splash goes, so that the program never has no window.
    Q_EMIT unloaded();
    close();
}

void Top_Menu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 255, 128));
    p.setPen(QPen(Qt::darkGreen, 2));
    p.drawRect(rect().adjusted(4, 4, -5, -5));
    p.drawRect(rect().adjusted(9, 9, -10, -10));

    // The logo: a steel H section drawn in outline.
    const QRect logo(40, 60, 90, 100);
    p.setBrush(QColor(70, 90, 110));
    p.setPen(Qt::NoPen);
    p.drawRect(logo.x(), logo.y(), logo.width(), 14);
    p.drawRect(logo.x(), logo.bottom() - 13, logo.width(), 14);
    p.drawRect(logo.center().x() - 6, logo.y(), 12, logo.height());

    QFont title(QStringLiteral("Noto Sans CJK JP"));
    title.setPointSizeF(15.75);
    title.setBold(true);
    title.setItalic(true);
    p.setFont(title);
    p.setPen(Qt::black);
    p.drawText(QRect(150, 60, 300, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("建築積算システム"));
    QFont version(QStringLiteral("Noto Sans Mono CJK JP"));
    version.setPointSizeF(18);
    p.setFont(version);
    p.drawText(QRect(150, 120, 300, 40), Qt::AlignLeft | Qt::AlignVCenter, captionVersion());
}

} // namespace qmz3::shell
