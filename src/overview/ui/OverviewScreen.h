#pragma once

#include "overview/GuidedEntry.h"
#include "project/ui/Session.h"

#include <QStringList>
#include <QWidget>

class QScrollArea;

namespace qmz3::overview::ui {

// What the overview and node/floor screens share: an MDI child of the session's frame (or a plain
// window when the session has none) that validates and writes on close, tells the frame and the
// guided entry about its activation and close, and moves the focus along a ring of fields with
// Enter.
class OverviewScreen : public QWidget
{
    Q_OBJECT

public:
    OverviewScreen(GuidedEntry::Screen screen, const QString &caption, const project::ui::Session &session,
                   QWidget *parent = nullptr);

    GuidedEntry::Screen screen() const { return m_screen; }
    const project::ui::Session &session() const { return m_session; }
    // Called when the screen becomes the active window; reports once until deactivated().
    void activated();
    // Called when another window has become the active one.
    void deactivated();
    // Closes the MDI sub-window around the screen, or the screen itself.
    void closeScreen();
    // Moves the focus from the named field to the next (or previous) one of the ring.
    void FocusMove(const QString &from, bool backwards);

protected:
    // Validates and writes; false keeps the screen open (the field to focus is set by the screen).
    [[nodiscard]] virtual bool queryUnload() = 0;
    // The screen's data could not be read whole: tells why and shows the screen read-only. Its
    // close then checks and writes nothing (queryUnload asks isUnreadable()), so that no blank or
    // partly read field is stored over the data; the estimator opens it again when the file reads.
    void showUnreadable(const QString &error);
    [[nodiscard]] bool isUnreadable() const { return m_unreadable; }
    void setRing(const QStringList &objectNames);
    // The inner panel, inside a scroll area that shows bars when the window is smaller.
    QWidget *panel() const { return m_panel; }
    void focusField(const QString &objectName);

    void closeEvent(QCloseEvent *event) override;
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    GuidedEntry::Screen m_screen;
    project::ui::Session m_session;
    QStringList m_ring;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_panel = nullptr;
    bool m_unreadable = false;
    bool m_active = false;
};

} // namespace qmz3::overview::ui
