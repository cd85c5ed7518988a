#pragma once

#include "common/WindowId.h"
#include "common/ui/MdiFrame.h"
#include "shell/ui/MDIFrm_STMENU.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>

namespace qmz3::test {

// The project window that the program opened, found among the top-level windows (a visible one
// before one that is closing), or nullptr.
inline shell::MDIFrm_STMENU *projectFrame()
{
    shell::MDIFrm_STMENU *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *frame = qobject_cast<shell::MDIFrm_STMENU *>(w)) {
            if (frame->isVisible()) {
                return frame;
            }
            found = frame;
        }
    }
    return found;
}

// A frame that records what the windows tell it, as "<window name><0 activated | 1 closed>", and
// the function-key hints they show; it holds its children in a plain MDI area.
class RecordingFrame : public common::MdiFrame
{
public:
    RecordingFrame() : m_area(new QMdiArea(this)) { setCentralWidget(m_area); }

    QMdiArea *mdiArea() const override { return m_area; }
    QMdiSubWindow *addChild(QWidget *child) override { return m_area->addSubWindow(child); }
    void trigger(menu::Id) override {}
    void setCommand(menu::Id, std::function<void()>) override {}
    void SetMdiMenuState(common::WindowId window, common::WindowEvent event) override
    {
        reports << common::windowName(window) + (event == common::WindowEvent::Activated ? u'0' : u'1');
    }
    void StatusBarDsp(common::KeyHints hints) override { this->hints << hints; }

    QStringList reports;
    QList<common::KeyHints> hints;

private:
    QMdiArea *m_area;
};

} // namespace qmz3::test
