#include "overview/ui/OverviewScreen.h"

#include "common/Dialogs.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/MdiFrame.h"
#include "common/ui/TabOrder.h"
#include "overview/ui/OverviewWindows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qmz3::overview::ui {

OverviewScreen::OverviewScreen(GuidedEntry::Screen screen, const QString &caption,
                               const project::ui::Session &session, QWidget *parent)
    : QWidget(parent), m_screen(screen), m_session(session)
{
    setObjectName(GuidedEntry::formName(screen));
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_panel = new QWidget;
    m_scroll->setWidget(m_panel);
    layout->addWidget(m_scroll);
    common::returnPressesFocusedButton(this);
    resize(1018, 627); // 15270 x 9400 twips
}

void OverviewScreen::activated()
{
    // One report for each time the screen comes up, however many ways it hears of it: a second one
    // would find the guided entry already ended by 物件概要３'s first.
    if (m_active) {
        return;
    }
    m_active = true;
    // The menus follow the guided entry as it stood when the screen came up: 物件概要３ still shows
    // the guided entry's menus at the activation that ends it.
    if (common::MdiFrame *frame = m_session.frame()) {
        frame->SetMdiMenuState(common::windowIdOf(objectName()), common::WindowEvent::Activated);
        frame->StatusBarDsp(common::KeyHints::None);
    }
    GuidedEntry::activated(m_screen);
}

void OverviewScreen::deactivated()
{
    m_active = false;
}

void OverviewScreen::closeScreen()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        sub->close();
    } else {
        close();
    }
}

void OverviewScreen::showUnreadable(const QString &error)
{
    m_unreadable = true;
    // Every field shows what it holds and takes no input; the close buttons stay.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QCheckBox *>(w) ||
            qobject_cast<QRadioButton *>(w) || qobject_cast<QAbstractItemView *>(w)) {
            w->setEnabled(false);
        }
    }
    common::dialogs().error(error);
}

void OverviewScreen::setRing(const QStringList &objectNames)
{
    m_ring = objectNames;
    QList<QWidget *> fields;
    for (const QString &name : objectNames) {
        if (QWidget *w = findChild<QWidget *>(name)) {
            fields.append(w);
            w->installEventFilter(this);
            // An editable combo box types into its own line edit.
            if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit()) {
                combo->lineEdit()->installEventFilter(this);
            }
        }
    }
    common::setTabRing(this, fields);
}

void OverviewScreen::focusField(const QString &objectName)
{
    if (QWidget *w = findChild<QWidget *>(objectName)) {
        w->setFocus(Qt::OtherFocusReason);
    }
}

void OverviewScreen::FocusMove(const QString &from, bool backwards)
{
    const int i = int(m_ring.indexOf(from));
    if (i < 0 || m_ring.isEmpty()) {
        return;
    }
    const int n = int(m_ring.size());
    focusField(m_ring[(i + (backwards ? n - 1 : 1)) % n]);
}

bool OverviewScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            QString name = watched->objectName();
            if (!m_ring.contains(name) && watched->parent()) {
                name = watched->parent()->objectName();
            }
            if (m_ring.contains(name)) {
                FocusMove(name, key->modifiers() & Qt::ShiftModifier);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OverviewScreen::closeEvent(QCloseEvent *event)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = queryUnload();
    QApplication::restoreOverrideCursor();
    if (!ok) {
        event->ignore();
        // The frame hears of a close before the screen refuses it; tell it again that the screen
        // is still here, after its own report.
        if (common::MdiFrame *frame = m_session.frame()) {
            const common::WindowId window = common::windowIdOf(objectName());
            QMetaObject::invokeMethod(
                frame, [frame, window] { frame->SetMdiMenuState(window, common::WindowEvent::Activated); },
                Qt::QueuedConnection);
        }
        return;
    }
    event->accept();
    if (common::MdiFrame *frame = m_session.frame()) {
        frame->StatusBarDsp(common::KeyHints::None);
        frame->SetMdiMenuState(common::windowIdOf(objectName()), common::WindowEvent::Closed);
    }
    const GuidedEntry::Screen next = GuidedEntry::closed(m_screen);
    if (next != GuidedEntry::Screen::None) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        displayScreen(next, m_session);
        QApplication::restoreOverrideCursor();
    }
}

void OverviewScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!qobject_cast<QMdiSubWindow *>(parentWidget())) {
        activated();
    }
}

void OverviewScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !qobject_cast<QMdiSubWindow *>(parentWidget())) {
        if (isActiveWindow()) {
            activated();
        } else {
            deactivated();
        }
    }
}

} // namespace qmz3::overview::ui
