#include "common/ui/DialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace qmz3::common {

QPushButton *dialogButton(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    return button;
}

QHBoxLayout *buttonRow(std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QWidget *button : buttons) {
        row->addWidget(button);
    }
    return row;
}

namespace {

// Sees the keys that the window's controls leave to the window.
class DialogKeys : public QObject
{
public:
    DialogKeys(QWidget *window, QPushButton *defaultButton, bool onlyReturn = false)
        : QObject(window), m_default(defaultButton), m_onlyReturn(onlyReturn)
    {
        if (defaultButton) {
            defaultButton->setDefault(true);
        }
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent() || event->type() != QEvent::KeyPress) {
            return QObject::eventFilter(watched, event);
        }
        auto *window = static_cast<QWidget *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers != Qt::NoModifier) {
            return false;
        }
        if (key->key() == Qt::Key_Escape && !m_onlyReturn && !qobject_cast<QDialog *>(window)) {
            window->close();
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The window's own field: the key came from it, whether or not the window system has
            // made the window active yet.
            auto *focused = qobject_cast<QPushButton *>(window->focusWidget());
            QPushButton *pressed = focused ? focused : m_default.data();
            if (!pressed && m_onlyReturn) {
                return false;
            }
            if (pressed && pressed->isVisible() && pressed->isEnabled()) {
                pressed->click();
            }
            return true;
        }
        return false;
    }

private:
    QPointer<QPushButton> m_default;
    bool m_onlyReturn;
};

} // namespace

void dialogKeys(QWidget *window, QPushButton *defaultButton)
{
    new DialogKeys(window, defaultButton);
}

void returnPressesFocusedButton(QWidget *window)
{
    new DialogKeys(window, nullptr, true);
}

} // namespace qmz3::common
