#pragma once

#include "common/ui/CloseGuard.h"
#include "common/ui/EarlyClickGuard.h"
#include "common/ui/PlatformUi.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <utility>

class QAction;

namespace qmz3::common {

// A modal dialog made on the heap and held through a guarded pointer. A dialog belongs to its
// parent window: when that window is closed and deleted while the dialog runs (a sheet closed under
// its list), Qt deletes the dialog with it, and a dialog on the stack would then be freed a second
// time when its frame ends. (A top-level window asked to go while the dialog runs waits for it:
// see ModalLoop; deleted outright, it takes the dialog along.) The holder finds the dialog gone:
// exec() answers QDialog::Rejected and the holder tests false. A caller that finds its dialog gone
// touches nothing of the window the dialog belonged to, which is gone as well. A popup menu is held
// the same way and run by exec(pos), which takes a quick pick of one of its items at once. A dialog
// run by exec() takes no click in its first double-click interval (refuseEarlyClicks): it opens
// where the pointer is, often just centred by the program.
template <class T> class ModalDialog
{
public:
    // Makes the dialog with the arguments of its constructor.
    template <class... Args>
    explicit ModalDialog(Args &&...args) : m_dialog(new T(std::forward<Args>(args)...))
    {}
    // Takes a dialog made elsewhere.
    explicit ModalDialog(std::unique_ptr<T> made) : m_dialog(made.release()) {}
    ~ModalDialog() { delete m_dialog.data(); }
    ModalDialog(const ModalDialog &) = delete;
    ModalDialog &operator=(const ModalDialog &) = delete;

    // Runs the dialog modally: its result, or QDialog::Rejected when it went with its owner. The
    // owner's window is not deleted while the dialog runs (ModalLoop). Opened from a window that
    // stays on top, the dialog stands above that window.
    int exec()
    {
        if (!m_dialog) {
            return QDialog::Rejected;
        }
        standAboveOnTopOpener(m_dialog.data());
        refuseEarlyClicks(m_dialog.data());
        const ModalLoop loop(m_dialog->parentWidget());
        return m_dialog->exec();
    }

    // Runs a popup menu at pos (global): the action picked, or nullptr when none was or the menu
    // went with its owner. The owner's window is not deleted while the menu runs.
    QAction *exec(const QPoint &pos)
    {
        if (!m_dialog) {
            return nullptr;
        }
        const ModalLoop loop(m_dialog->parentWidget());
        return m_dialog->exec(pos);
    }

    // Lets go of the dialog without deleting it, for a dialog that stays loaded, hidden, after its
    // run (to be shown again, and unloaded by its own or with its owner): the dialog, or nullptr
    // when it has gone already.
    T *release()
    {
        T *dialog = m_dialog.data();
        m_dialog.clear();
        return dialog;
    }

    // False once the dialog has gone with its owner.
    explicit operator bool() const { return !m_dialog.isNull(); }
    T *get() const { return m_dialog.data(); }
    T *operator->() const
    {
        Q_ASSERT(m_dialog);
        return m_dialog.data();
    }
    T &operator*() const
    {
        Q_ASSERT(m_dialog);
        return *m_dialog;
    }

private:
    QPointer<T> m_dialog;
};

// Makes the dialog, runs it modally and lets it go: its result, or QDialog::Rejected when it went
// with its owner. For a dialog nothing is read from afterwards.
template <class T, class... Args> int execModal(Args &&...args)
{
    ModalDialog<T> dialog(std::forward<Args>(args)...);
    return dialog.exec();
}

} // namespace qmz3::common
