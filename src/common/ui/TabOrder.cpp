#include "common/ui/TabOrder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTabBar>

#include <algorithm>

namespace qmz3::common {

namespace {

const QString ringName = QStringLiteral("qmz3_tab_ring");

// Lives as a child of the ring's owner and goes with it.
class TabRing : public QObject
{
public:
    using QObject::QObject;
    QList<QPointer<QWidget>> fields;
};

TabRing *ringOf(const QObject *owner)
{
    // Only a TabRing carries the name.
    return static_cast<TabRing *>(owner->findChild<QObject *>(ringName, Qt::FindDirectChildrenOnly));
}

bool startsScope(const QWidget *w)
{
    return w->isWindow() || w->windowType() == Qt::SubWindow;
}

QWidget *scopeOf(QWidget *w)
{
    while (w && !startsScope(w) && w->parentWidget()) {
        w = w->parentWidget();
    }
    return w;
}

bool isStop(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

// The parts of a grid or a tab bar (cell editors, scroll buttons) are its own business.
bool keepsItsParts(const QWidget *w)
{
    return qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTabBar *>(w);
}

// Direct children in reading order: rows by the top edge, a widget whose middle lies beside the
// first of a row belongs to that row, and a row runs left to right.
QList<QWidget *> readingOrder(QList<QWidget *> children)
{
    std::stable_sort(children.begin(), children.end(), [](const QWidget *a, const QWidget *b) {
        return a->geometry().top() != b->geometry().top() ? a->geometry().top() < b->geometry().top()
                                                          : a->geometry().left() < b->geometry().left();
    });
    QList<QWidget *> out;
    for (qsizetype start = 0; start < children.size();) {
        const QRect first = children[start]->geometry();
        qsizetype end = start + 1;
        while (end < children.size() && children[end]->geometry().center().y() <= first.bottom()) {
            ++end;
        }
        QList<QWidget *> row = children.mid(start, end - start);
        std::stable_sort(row.begin(), row.end(), [](const QWidget *a, const QWidget *b) {
            return a->geometry().left() != b->geometry().left() ? a->geometry().left() < b->geometry().left()
                                                                : a->geometry().top() < b->geometry().top();
        });
        out += row;
        start = end;
    }
    return out;
}

void collect(QWidget *container, QList<QWidget *> &stops, QList<const TabRing *> &rings)
{
    if (const TabRing *ring = ringOf(container)) {
        rings.append(ring);
    }
    QList<QWidget *> children;
    for (QObject *o : container->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        // A hidden widget has no place on screen (and Tab passes it by); it is placed when shown.
        if (w && !startsScope(w) && !w->isHidden()) {
            children.append(w);
        }
    }
    for (QWidget *w : readingOrder(children)) {
        if (isStop(w)) {
            stops.append(w);
        }
        if (!keepsItsParts(w)) {
            collect(w, stops, rings);
        }
    }
}

} // namespace

bool TabOrder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only on the way in: a key goes on to the parents of a widget that leaves it.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && watched->isWidgetType() &&
            watched == QApplication::focusWidget()) {
            orderTabChain(static_cast<QWidget *>(watched));
        }
    }
    return false;
}

void installTabOrder(QApplication &app)
{
    app.installEventFilter(new TabOrder(&app));
}

void setTabRing(QWidget *owner, const QList<QWidget *> &ring)
{
    TabRing *held = ringOf(owner);
    if (!held) {
        held = new TabRing(owner);
        held->setObjectName(ringName);
    }
    held->fields.clear();
    for (QWidget *w : ring) {
        held->fields.append(w);
    }
}

QList<QWidget *> tabStops(QWidget *widget)
{
    QWidget *scope = scopeOf(widget);
    QList<QWidget *> stops;
    QList<const TabRing *> rings;
    if (!scope) {
        return stops;
    }
    collect(scope, stops, rings);
    for (const TabRing *ring : rings) {
        // The ring's fields, found at their reading places, are dealt out again in ring order.
        QList<QWidget *> fields;
        QList<qsizetype> places;
        for (const QPointer<QWidget> &w : ring->fields) {
            const qsizetype at = w ? stops.indexOf(w.data()) : -1;
            if (at >= 0 && !places.contains(at)) {
                fields.append(w.data());
                places.append(at);
            }
        }
        std::sort(places.begin(), places.end());
        for (qsizetype i = 0; i < places.size(); ++i) {
            stops[places[i]] = fields[i];
        }
    }
    return stops;
}

void orderTabChain(QWidget *widget)
{
    const QList<QWidget *> stops = tabStops(widget);
    for (qsizetype i = 1; i < stops.size(); ++i) {
        QWidget::setTabOrder(stops[i - 1], stops[i]);
    }
}

} // namespace qmz3::common
