#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace qmz3::common {

// Where SetMousePos puts the pointer: (0, 0) stands for the middle of the screen, where message
// boxes appear; any other pair is taken as it is.
QPoint pointerTarget(int x, int y, const QRect &screen);

// Moves the mouse pointer; SetMousePos(0, 0) centres it on the primary screen. Called before
// questions and modal windows.
void SetMousePos(int x, int y);

// Keeps a window above all normal windows (flag 1) or puts it back among them (flag 0), without
// moving or resizing it, and shows it. left and top are accepted for the callers' sake and not
// used. Returns 1, or 0 for any other flag or no window.
int SetTopMost(QWidget *window, int left, int top, int flag);

// Before a modal window shows: when the active window, the one it is opened from, stays on top,
// the modal window stays on top as well and is owned by it, so that it opens above it wherever its
// own parent lies (the other-project list reopened from the viewer belongs to the sheet window). A
// window owned by one on top already, or modal over its owner alone, keeps its owner.
void standAboveOnTopOpener(QWidget *modal);

// Centres a window on the primary screen's available area (no screen: left where it is).
void centreOnScreen(QWidget *window);

// Shows a main window maximised; without a window manager to honour the request it still fills
// the screen's available area.
void showMaximizedOnScreen(QWidget *window);

// The width a window's title bar needs to show its whole title: the title in bold beside the icon
// and the three buttons a window manager puts there.
int titleBarWidth(const QWidget *window);

// Widens a small window (a dialog of a few options) to at least titleBarWidth(), so that its title,
// which names what the window is about, is never cut.
void fitTitle(QWidget *window);

} // namespace qmz3::common
