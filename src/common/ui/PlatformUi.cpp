#include "common/ui/PlatformUi.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace qmz3::common {

QPoint pointerTarget(int x, int y, const QRect &screen)
{
    if (x != 0 || y != 0) {
        return {x, y};
    }
    return {screen.x() + int(std::lround(screen.width() / 2.0)),
            screen.y() + int(std::lround(screen.height() / 2.0))};
}

void SetMousePos(int x, int y)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    QCursor::setPos(pointerTarget(x, y, screen ? screen->geometry() : QRect()));
}

int SetTopMost(QWidget *window, int left, int top, int flag)
{
    if ((flag != 0 && flag != 1) || !window) {
        return 0;
    }
    const bool onTop = flag == 1;
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
        // Changing the flags re-creates the native window; keep it where it was.
        const QPoint pos = window->pos();
        const bool placed = window->testAttribute(Qt::WA_Moved);
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (placed) {
            window->move(pos);
        }
    }
    window->show();
    return 1;
}

void standAboveOnTopOpener(QWidget *modal)
{
    const auto staysOnTop = [](const QWidget *w) {
        return w && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    };
    QWidget *opener = QApplication::activeWindow();
    if (!modal || !staysOnTop(opener) || opener == modal || modal->isAncestorOf(opener)) {
        return;
    }
    // A window owned by one on top already (a question over the progress window) stands above it as
    // it is; one modal over its owner alone blocks that owner's windows, and so keeps it.
    const QWidget *owner = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
    if (staysOnTop(owner) || modal->windowModality() == Qt::WindowModal) {
        return;
    }
    if (!staysOnTop(modal)) {
        modal->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    // Made now, so that the owner set here is the one it shows with; every window manager keeps an
    // owned window above its owner.
    modal->winId();
    modal->windowHandle()->setTransientParent(opener->windowHandle());
}

void showMaximizedOnScreen(QWidget *window)
{
    if (QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen()) {
        window->setGeometry(screen->availableGeometry());
    }
    window->showMaximized();
}

void centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        window->move(screen->availableGeometry().center() - QPoint(window->width() / 2, window->height() / 2));
    }
}

int titleBarWidth(const QWidget *window)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const int button = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + 4 * button + 16;
}

void fitTitle(QWidget *window)
{
    window->setMinimumWidth(std::max(window->minimumWidth(), titleBarWidth(window)));
}

} // namespace qmz3::common
