#pragma once

#include <QList>
#include <QObject>

class QApplication;
class QWidget;

namespace qmz3::common {

// Tab moves through a window's fields in the order a reader sees them: top to bottom, and left to
// right along a row. A panel, group or tab page takes one place in its parent's order, and its
// own fields come one after another. A window whose Enter key walks a ring of fields keeps that
// ring for Tab too: the ring's fields take the places the reading order gives them, in ring order.
// The order is worked out from the window as it stands each time Tab is pressed, so fields that a
// window builds, moves or shows later are in their place as well.
class TabOrder : public QObject
{
public:
    using QObject::QObject;

protected:
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;
};

// Installs one on the application.
void installTabOrder(QApplication &app);

// The Enter ring of `owner` (a window or a form inside a sub-window), in ring order.
void setTabRing(QWidget *owner, const QList<QWidget *> &ring);

// The fields of the window or sub-window around `widget` in Tab order as it should be.
QList<QWidget *> tabStops(QWidget *widget);

// Sets the focus chain of the window or sub-window around `widget` to tabStops().
void orderTabChain(QWidget *widget);

} // namespace qmz3::common
