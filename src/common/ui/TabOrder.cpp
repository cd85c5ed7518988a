#include "common/ui/TabOrder.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <optional>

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

// A scroll area that carries a panel shows the panel's fields and is no field itself; a widget of
// no size is not seen.
bool isStop(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && !qobject_cast<const QScrollArea *>(w) &&
           !w->size().isEmpty();
}

// The parts of a grid or a tab bar (cell editors, scroll buttons) are its own business.
bool keepsItsParts(const QWidget *w)
{
    return qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTabBar *>(w);
}

// A grid moves through its cells with Tab, a text box may type it.
bool keepsTab(const QWidget *w)
{
    if (const auto *view = qobject_cast<const QAbstractItemView *>(w)) {
        return view->tabKeyNavigation();
    }
    if (const auto *text = qobject_cast<const QTextEdit *>(w)) {
        return !text->tabChangesFocus() && !text->isReadOnly();
    }
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(w)) {
        return !text->tabChangesFocus() && !text->isReadOnly();
    }
    return false;
}

struct Span
{
    int lo = 0;
    int hi = 0;
};

Span spanOf(const QWidget *w, Qt::Orientation o)
{
    const QRect g = w->geometry();
    return o == Qt::Vertical ? Span{g.top(), g.bottom() + 1} : Span{g.left(), g.right() + 1};
}

// The widgets in rows (Qt::Vertical) or columns (Qt::Horizontal): a widget that lies at least half
// beside the row so far (half its own height, or half the row's) belongs to it.
QList<QList<QWidget *>> bands(QList<QWidget *> items, Qt::Orientation o)
{
    const Qt::Orientation across = o == Qt::Vertical ? Qt::Horizontal : Qt::Vertical;
    std::stable_sort(items.begin(), items.end(), [&](const QWidget *a, const QWidget *b) {
        return std::pair(spanOf(a, o).lo, spanOf(a, across).lo) < std::pair(spanOf(b, o).lo, spanOf(b, across).lo);
    });
    QList<QList<QWidget *>> out;
    Span band;
    for (QWidget *w : items) {
        const Span s = spanOf(w, o);
        const int overlap = std::min(band.hi, s.hi) - s.lo;
        if (!out.isEmpty() && 2 * overlap > std::min(s.hi - s.lo, band.hi - band.lo)) {
            out.last().append(w);
            band.hi = std::max(band.hi, s.hi);
        } else {
            out.append({w});
            band = s;
        }
    }
    return out;
}

// Whether the widgets read plainly on their own: one, rows of them that do not reach into one
// another, or one row of single widgets.
bool readsPlainly(const QList<QWidget *> &items)
{
    if (items.size() < 2) {
        return true;
    }
    const QList<QList<QWidget *>> rows = bands(items, Qt::Vertical);
    if (rows.size() > 1) {
        std::optional<int> bottom;
        for (const QList<QWidget *> &row : rows) {
            int top = std::numeric_limits<int>::max();
            for (const QWidget *w : row) {
                top = std::min(top, spanOf(w, Qt::Vertical).lo);
            }
            // Columns of boxes of their own heights are no rows, if they stand side by side.
            if (bottom && top < *bottom - 2) {
                return false;
            }
            for (const QWidget *w : row) {
                bottom = std::max(bottom.value_or(top), spanOf(w, Qt::Vertical).hi);
            }
        }
        return true;
    }
    const QList<QList<QWidget *>> columns = bands(items, Qt::Horizontal);
    return std::all_of(columns.begin(), columns.end(), [](const QList<QWidget *> &c) { return c.size() == 1; });
}

// Direct children in reading order: row after row, a row left to right. Where a widget is taller
// than the row (a list at the left), it is read before what stands beside it, and that is read in
// rows again.
QList<QWidget *> readingOrder(const QList<QWidget *> &items)
{
    if (items.size() < 2) {
        return items;
    }
    QList<QWidget *> out;
    const QList<QList<QWidget *>> rows = bands(items, Qt::Vertical);
    if (rows.size() > 1) {
        for (const QList<QWidget *> &row : rows) {
            out += readingOrder(row);
        }
        return out;
    }
    const QList<QList<QWidget *>> columns = bands(items, Qt::Horizontal);
    if (columns.size() < 2) {
        // Widgets over one another: by their top left corners.
        out = items;
        std::stable_sort(out.begin(), out.end(), [](const QWidget *a, const QWidget *b) {
            return std::pair(a->geometry().top(), a->geometry().left()) <
                   std::pair(b->geometry().top(), b->geometry().left());
        });
        return out;
    }
    // The first cut from the left that leaves two plain parts, else column after column.
    for (qsizetype cut = 1; cut < columns.size(); ++cut) {
        QList<QWidget *> left;
        QList<QWidget *> right;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            (c < cut ? left : right) += columns[c];
        }
        if (readsPlainly(left) && readsPlainly(right)) {
            return readingOrder(left) + readingOrder(right);
        }
    }
    for (const QList<QWidget *> &column : columns) {
        out += readingOrder(column);
    }
    return out;
}

// Every shown widget of `container` in reading order (`seen`), and the stops among them.
void collect(QWidget *container, QList<QWidget *> &seen, QList<QWidget *> &stops, QList<const TabRing *> &rings)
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
        seen.append(w);
        if (isStop(w)) {
            stops.append(w);
        }
        if (!keepsItsParts(w)) {
            collect(w, seen, stops, rings);
        }
    }
}

struct Order
{
    QList<QWidget *> seen;
    QList<QWidget *> stops;
    QList<const TabRing *> rings;
};

Order orderOf(QWidget *scope)
{
    Order order;
    if (!scope) {
        return order;
    }
    collect(scope, order.seen, order.stops, order.rings);
    QList<QWidget *> &stops = order.stops;
    for (const TabRing *ring : order.rings) {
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
    return order;
}

bool takesFocus(const QWidget *w)
{
    return w->isVisible() && w->isEnabled();
}

// The stop at or around `w` that holds the focus: `w` itself, or the grid whose cell it edits.
QWidget *stopHolding(QWidget *w, const QList<QWidget *> &stops)
{
    for (; w && !startsScope(w); w = w->parentWidget()) {
        if (stops.contains(w)) {
            return w;
        }
    }
    return nullptr;
}

// The next stop that takes the focus after (or before) `from`, round the window.
QWidget *stopAfter(const Order &order, QWidget *from, bool forward)
{
    const QList<QWidget *> &stops = order.stops;
    if (stops.isEmpty()) {
        return nullptr;
    }
    qsizetype at = stops.indexOf(from);
    if (at < 0) {
        // A widget that is no stop: the stops that come after it in reading order.
        const qsizetype seenAt = order.seen.indexOf(from);
        at = forward ? -1 : stops.size();
        for (qsizetype i = 0; seenAt >= 0 && i < stops.size(); ++i) {
            if (order.seen.indexOf(stops[i]) < seenAt) {
                at = forward ? i : i + 1;
            }
        }
    }
    const qsizetype n = stops.size();
    for (qsizetype step = 1; step <= n; ++step) {
        QWidget *w = stops[((at + (forward ? step : -step)) % n + n) % n];
        if (takesFocus(w)) {
            return w;
        }
    }
    return nullptr;
}

// A box that only shows its text (the name of the file a dialog works on): the user cannot type
// into it, so a window does not open on it.
bool showsOnly(const QWidget *w)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
        return edit->isReadOnly();
    }
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w)) {
        return spin->isReadOnly();
    }
    if (const auto *text = qobject_cast<const QTextEdit *>(w)) {
        return text->isReadOnly();
    }
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(w)) {
        return text->isReadOnly();
    }
    return false;
}

// The field a window opens with: its Enter ring's start, or the first field that takes a value,
// or none where there are only buttons (and boxes that only show a text).
QWidget *firstField(const Order &order)
{
    for (const TabRing *ring : order.rings) {
        for (const QPointer<QWidget> &w : ring->fields) {
            if (w && order.stops.contains(w.data()) && takesFocus(w)) {
                return w;
            }
        }
    }
    for (QWidget *w : order.stops) {
        if (takesFocus(w) && !qobject_cast<QPushButton *>(w) && !qobject_cast<QToolButton *>(w) &&
            !qobject_cast<QTabBar *>(w) && !showsOnly(w)) {
            return w;
        }
    }
    return nullptr;
}

// A scroll area that carries a panel takes no focus, by Tab or by a click: its panel's fields do.
void settle(QWidget *scope)
{
    for (QScrollArea *area : scope->findChildren<QScrollArea *>()) {
        area->setFocusPolicy(Qt::NoFocus);
    }
}

// Qt's own dialogs place their focus and order their fields themselves.
bool ordersItself(const QWidget *scope)
{
    return !scope || qobject_cast<const QMessageBox *>(scope) || qobject_cast<const QFileDialog *>(scope);
}

const char *const choseFocus = "qmz3_chose_focus";

const QString keptName = QStringLiteral("qmz3_kept_field");

// The field a sub-window held when it was hidden; lives as a child of the sub-window.
class KeptField : public QObject
{
public:
    using QObject::QObject;
    QPointer<QWidget> field;
};

KeptField *keptOf(const QWidget *scope)
{
    // Only a KeptField carries the name.
    return static_cast<KeptField *>(scope->findChild<QObject *>(keptName, Qt::FindDirectChildrenOnly));
}

// The MDI area hides the maximised window it leaves for another, and Qt moves the focus of a hidden
// window on to its next field: the window keeps the field the user left (`left`), given back when
// the window comes to the front again.
void keepField(QWidget *scope, QWidget *left)
{
    if (!left || scopeOf(left) != scope) {
        return;
    }
    KeptField *kept = keptOf(scope);
    if (!kept) {
        kept = new KeptField(scope);
        kept->setObjectName(keptName);
    }
    // The first move of one hiding counts: Qt may move on again from the field it moved to.
    if (!kept->field) {
        kept->field = left;
    }
}

// The kept field of the window around `widget`, as it comes to the front; whether it was given.
bool giveKeptField(QWidget *scope, QWidget *widget, Qt::FocusReason reason)
{
    KeptField *kept = keptOf(scope);
    if (!kept || !kept->field) {
        return false;
    }
    QPointer<QWidget> field = kept->field;
    kept->field = nullptr;
    // The user's own pick of a field (by the mouse or the keys) stands.
    if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason || field == widget || !takesFocus(field)) {
        return false;
    }
    field->setFocus(Qt::OtherFocusReason);
    return true;
}

// Before a window is first shown: whether it gave one of its fields the focus itself.
void polished(QWidget *scope)
{
    if (scope->property(choseFocus).isValid()) {
        return;
    }
    QWidget *chosen = scope->focusWidget();
    if (const auto *sub = qobject_cast<const QMdiSubWindow *>(scope); sub && !chosen && sub->widget()) {
        chosen = sub->widget()->focusWidget();
    }
    scope->setProperty(choseFocus, chosen != nullptr);
}

// A window that has just opened has the focus in its first field, unless it chose one itself; a
// window shown again keeps its field.
void opened(QWidget *scope)
{
    settle(scope);
    const Order order = orderOf(scope);
    QWidget *current = scope->focusWidget();
    const bool keep = scope->property(choseFocus).toBool() && current && current != scope &&
                      takesFocus(current) && stopHolding(current, order.stops);
    // From now on the field the window holds is its own.
    scope->setProperty(choseFocus, true);
    if (keep) {
        return;
    }
    if (QWidget *first = firstField(order)) {
        first->setFocus(Qt::OtherFocusReason);
    }
}

// Tab and Shift+Tab, and Ctrl with them: the way out of a widget that keeps Tab for itself (a grid's
// cells), to the next and the previous field.
bool isTab(const QKeyEvent *key, bool *forward, bool *leaving)
{
    if (key->modifiers() & Qt::AltModifier) {
        return false;
    }
    *leaving = key->modifiers() & Qt::ControlModifier;
    *forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

// Whether Ctrl+Tab from a field of `scope` that keeps no Tab goes on to another window of an MDI
// area.
bool switchesWindows(const QWidget *scope)
{
    const auto *sub = qobject_cast<const QMdiSubWindow *>(scope);
    const QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area) {
        return false;
    }
    const QList<QMdiSubWindow *> windows = area->subWindowList();
    return std::any_of(windows.begin(), windows.end(), [sub](const QMdiSubWindow *w) { return w != sub; });
}

// Ctrl+PgDn and Ctrl+PgUp: the next and the previous page of the tabs around the focus.
bool isPageTurn(const QKeyEvent *key, bool *forward)
{
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    if (held != Qt::KeyboardModifiers(Qt::ControlModifier)) {
        return false;
    }
    *forward = key->key() == Qt::Key_PageDown;
    return key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp;
}

// The tab bar whose page holds `w`: that of the nearest tab widget around it, else the one shown tab
// bar of the window that stands alone (its pages are the window's own business).
QTabBar *tabsAround(QWidget *w, QWidget *scope)
{
    for (QWidget *p = w; p && p != scope; p = p->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(p)) {
            return tabs->tabBar();
        }
    }
    QTabBar *alone = nullptr;
    for (QTabBar *bar : scope->findChildren<QTabBar *>()) {
        if (bar->isVisible() && !qobject_cast<QTabWidget *>(bar->parentWidget()) && bar->window() == scope->window()) {
            if (alone) {
                return nullptr;
            }
            alone = bar;
        }
    }
    return alone;
}

// A field that takes the focus is scrolled into view in every scroll area around it, however it
// came by the focus: Tab here sets it directly, past the scroll area's own Tab handling.
void showInScrollAreas(QWidget *w)
{
    for (QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(p);
        if (area && area->widget() && area->widget()->isAncestorOf(w)) {
            // The whole field, not only a text box's cursor (ensureWidgetVisible's aim).
            const QRect at(w->mapTo(area->widget(), QPoint(0, 0)), w->size());
            area->ensureVisible(at.center().x(), at.center().y(), at.width() / 2 + 1, at.height() / 2 + 1);
        }
    }
}

} // namespace

bool TabOrder::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Polish && type != QEvent::Show && type != QEvent::KeyPress &&
         type != QEvent::FocusIn && type != QEvent::FocusOut) ||
        !watched->isWidgetType()) {
        return false;
    }
    if (type == QEvent::FocusOut) {
        m_left = static_cast<QWidget *>(watched);
        return false;
    }
    bool forward = true;
    bool leaving = false;
    bool turn = false;
    if (type == QEvent::KeyPress && !isTab(static_cast<QKeyEvent *>(event), &forward, &leaving)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (watched == m_reached && key != Qt::Key_Control && key != Qt::Key_Shift) {
            m_reached = nullptr; // the user works in the field Ctrl+Tab went to
        }
        turn = isPageTurn(static_cast<QKeyEvent *>(event), &forward);
        if (!turn) {
            return false;
        }
    }
    auto *widget = static_cast<QWidget *>(watched);
    if (type == QEvent::Show && qobject_cast<QMdiArea *>(widget)) {
        // An MDI area takes Ctrl+Tab for its windows through a filter of the application that it
        // installs as it shows; this one goes before it again, so that Ctrl+Tab leaves a grid in a
        // child window first (elsewhere Ctrl+Tab still reaches the area).
        QTimer::singleShot(0, this, [this] {
            qApp->removeEventFilter(this);
            qApp->installEventFilter(this);
        });
    }
    QWidget *scope = scopeOf(widget);
    if (ordersItself(scope)) {
        return false;
    }
    switch (type) {
    case QEvent::Polish:
        if (startsScope(widget)) {
            polished(widget);
        }
        break;
    case QEvent::Show:
        if (startsScope(widget) && widget->windowType() != Qt::Popup && widget->windowType() != Qt::ToolTip) {
            opened(widget);
        }
        break;
    case QEvent::KeyPress: {
        // Only on the way in: a key goes on to the parents of a widget that leaves it.
        if (widget != QApplication::focusWidget()) {
            break;
        }
        if (turn) {
            QTabBar *tabs = tabsAround(widget, scope);
            if (!tabs || tabs->count() < 2) {
                break;
            }
            const int n = tabs->count();
            for (int step = 1; step < n; ++step) {
                const int page = ((tabs->currentIndex() + (forward ? step : -step)) % n + n) % n;
                if (tabs->isTabEnabled(page) && tabs->isTabVisible(page)) {
                    tabs->setCurrentIndex(page);
                    break;
                }
            }
            // The focus stays on the tabs, or goes to the first field of the page now shown.
            if (!widget->isVisible() || !widget->isEnabled()) {
                const Order order = orderOf(scope);
                if (QWidget *next = stopAfter(order, tabs, true)) {
                    next->setFocus(Qt::TabFocusReason);
                }
            }
            return true;
        }
        settle(scope);
        const Order order = orderOf(scope);
        QWidget *holder = stopHolding(widget, order.stops);
        // Ctrl+Tab leaves a grid or a text box that keeps Tab; elsewhere it is the widget's own (a
        // tab widget turns its pages with it, an MDI area goes to its next window).
        if (leaving) {
            if (!holder || !keepsTab(holder)) {
                // Ctrl+Tab pressed on from a grid, for another window: the window goes with the
                // grid's cell, where the user was, not with the field passed on the way.
                if (widget == m_reached && m_leftGrid && scopeOf(m_leftGrid) == scope &&
                    takesFocus(m_leftGrid) && switchesWindows(scope)) {
                    m_leftGrid->setFocus(Qt::OtherFocusReason);
                }
                break;
            }
            if (QWidget *next = stopAfter(order, holder, forward); next && next != holder) {
                next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                m_leftGrid = holder;
                m_reached = next;
            }
            return true;
        }
        // A grid's cells and a text box's own Tab; when the grid lets Tab go, Qt's chain takes it.
        if (holder && (holder != widget || keepsTab(widget))) {
            orderTabChain(widget);
            break;
        }
        if (QWidget *next = stopAfter(order, widget, forward); next && next != widget) {
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        }
        return true;
    }
    case QEvent::FocusIn: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (widget != m_reached) {
            m_reached = nullptr; // the user went on elsewhere
        }
        if (scope->windowType() == Qt::SubWindow) {
            if (!scope->isVisible()) {
                keepField(scope, m_left);
                break;
            }
            if (giveKeptField(scope, widget, reason)) {
                break;
            }
        }
        showInScrollAreas(widget);
        // Qt's chain, where a grid let Tab go, may hold a widget that is no stop: on to the next.
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) {
            break;
        }
        const Order order = orderOf(scope);
        if (!stopHolding(widget, order.stops)) {
            if (QWidget *next = stopAfter(order, widget, reason == Qt::TabFocusReason); next && next != widget) {
                next->setFocus(reason);
            }
        }
        break;
    }
    default:
        break;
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

QList<QWidget *> tabRing(const QWidget *owner)
{
    QList<QWidget *> fields;
    if (const TabRing *ring = ringOf(owner)) {
        for (const QPointer<QWidget> &w : ring->fields) {
            if (w) {
                fields.append(w.data());
            }
        }
    }
    return fields;
}

QList<QWidget *> tabStops(QWidget *widget)
{
    return orderOf(scopeOf(widget)).stops;
}

void orderTabChain(QWidget *widget)
{
    const QList<QWidget *> stops = tabStops(widget);
    for (qsizetype i = 1; i < stops.size(); ++i) {
        QWidget::setTabOrder(stops[i - 1], stops[i]);
    }
}

} // namespace qmz3::common
