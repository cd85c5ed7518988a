#pragma once

#include "common/Dialogs.h"

#include <memory>

class QCoreApplication;
class QFileDialog;
class QWidget;

namespace qmz3::common {

// The program's message boxes and file dialogs: QMessageBox with Japanese button texts (はい,
// いいえ, キャンセル, OK, ...) and the icon and default button asked for, QFileDialog for files and
// folders. The pointer is centred first, as before every question of the program; like every dialog
// run by ModalDialog, a box takes no click for the double-click interval after it appears
// (refuseEarlyClicks). The boxes open over the active window, and above every tool window that
// stays on top; while the progress window shows they belong to it, so a question asked during a
// long run is never hidden behind it.
class QtDialogs : public Dialogs
{
public:
    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                   Answer defaultAnswer) override;
    QString openFile(const FileDialogRequest &request) override;
    QString saveFile(const FileDialogRequest &request) override;
    QString chooseFolder(const FileDialogRequest &request) override;

    // True when a visible window other than box stays on top: the box must then stay on top too.
    [[nodiscard]] static bool mustStayOnTop(const QWidget *box);
    static void raiseAboveToolWindows(QWidget *box);
    // The window a box or file dialog belongs to: the progress window (a Progress that stays on
    // top) while it shows, else the active window (none when no window of the program is active).
    static QWidget *ownerWindow();

    // The caption of a button as the boxes show it.
    static QString buttonText(Answer answer);

    // The file dialog the three calls show. A save dialog leaves the overwrite question to the
    // program, which asks its own; the columns of the detail view fit their contents.
    enum class FileDialogKind { Open, Save, Folder };
    static std::unique_ptr<QFileDialog> fileDialog(FileDialogKind kind, const FileDialogRequest &request,
                                                   QWidget *parent = nullptr);
};

// Loads Qt's own Japanese texts (the file dialogs' 場所, ファイル名, 開く, ...) into the application.
// False when they are not installed; Qt's English texts stay then.
[[nodiscard]] bool installQtJapanese(QCoreApplication &app);

} // namespace qmz3::common
