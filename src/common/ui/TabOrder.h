#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QApplication;

namespace qmz3::common {

// Tab moves through a window's fields in the order a reader sees them: top to bottom, and left to
// right along a row; the rows beside a tall widget (a list at the left) are read along, after it.
// A panel, group or tab page takes one place in its parent's order, and its own fields come one
// after another. A window whose Enter key walks a ring of fields keeps that ring for Tab too: the
// ring's fields take the places the reading order gives them, in ring order. The order is worked
// out from the window as it stands each time Tab is pressed, so fields that a window builds, moves
// or shows later are in their place as well. Tab and Shift+Tab go round these fields only: a
// scroll area that carries a panel, and a widget with no size, are never a stop.
// A window opens with the focus in its first field (its Enter ring's start where it has one),
// unless it chose a field of its own. A window of the project window keeps the field the user left
// while another one is in front.
class TabOrder : public QObject
{
public:
    using QObject::QObject;

protected:
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The field that lost the focus last.
    QPointer<QWidget> m_left;
    // The grid that Ctrl+Tab has just left, and the field it went to.
    QPointer<QWidget> m_leftGrid;
    QPointer<QWidget> m_reached;
};

// Installs one on the application.
void installTabOrder(QApplication &app);

// The Enter ring of `owner` (a window or a form inside a sub-window), in ring order.
void setTabRing(QWidget *owner, const QList<QWidget *> &ring);

// The Enter ring of `owner`, in ring order; empty where it has none.
QList<QWidget *> tabRing(const QWidget *owner);

// The fields of the window or sub-window around `widget` in Tab order as it should be.
QList<QWidget *> tabStops(QWidget *widget);

// Sets the focus chain of the window or sub-window around `widget` to tabStops().
void orderTabChain(QWidget *widget);

} // namespace qmz3::common
