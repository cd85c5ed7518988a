#pragma once

#include "common/Dialogs.h"

class QWidget;

namespace qmz3::common {

// The program's message boxes and file dialogs: QMessageBox with Japanese button texts (はい,
// いいえ, キャンセル, OK, ...) and the icon and default button asked for, QFileDialog for files and
// folders. The pointer is centred first, as before every question of the program. The boxes open
// over the active window.
class QtDialogs : public Dialogs
{
public:
    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                   Answer defaultAnswer) override;
    QString openFile(const FileDialogRequest &request) override;
    QString saveFile(const FileDialogRequest &request) override;
    QString chooseFolder(const FileDialogRequest &request) override;

    // The caption of a button as the boxes show it.
    static QString buttonText(Answer answer);
};

} // namespace qmz3::common
