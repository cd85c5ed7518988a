#pragma once

#include <QString>
#include <QStringList>

namespace qmz3::common {

// Every message box and file dialog of the program goes through this interface, so that the core
// never opens a window and tests can script the answers and read every text that was shown.
class Dialogs
{
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    // OkStopShowing: a notice that may come many times in a row; its second button
    // ("以降を表示しない") answers StopShowing, after which the caller shows no more of its kind.
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, CancelTryContinue, OkStopShowing };
    enum class Answer { Ok, Cancel, Yes, No, Retry, Continue, StopShowing };

    struct FileDialogRequest
    {
        QString title;
        QString startFolder;
        QString fileName; // proposed name (save) or initial selection
        QString filter;   // Qt filter text, e.g. "物件ファイル (*.SD3)"
    };

    virtual ~Dialogs() = default;

    // title empty: the application's title. defaultAnswer: the button that has the focus.
    virtual Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                           Answer defaultAnswer) = 0;
    // Returns the chosen path, or an empty text when the user cancelled.
    virtual QString openFile(const FileDialogRequest &request) = 0;
    virtual QString saveFile(const FileDialogRequest &request) = 0;
    virtual QString chooseFolder(const FileDialogRequest &request) = 0;

    // Shorthands for the usual boxes.
    void info(const QString &text, const QString &title = {});
    void warning(const QString &text, const QString &title = {});
    void error(const QString &text, const QString &title = {});
    [[nodiscard]] bool yesNo(const QString &text, const QString &title = {}, Icon icon = Icon::Question,
               Answer defaultAnswer = Answer::Yes);
    Answer yesNoCancel(const QString &text, const QString &title = {}, Icon icon = Icon::Question,
                       Answer defaultAnswer = Answer::Yes);
    // The standard box of a routine that caught a run-time error.
    void runtimeError(const QString &source, int number, const QString &description);
};

// A box with the OK button alone: the message boxes of the commands that only inform.
void showMessage(const QString &text, Dialogs::Icon icon = Dialogs::Icon::None, const QString &title = {});

// The application's title, used for boxes that have none of their own.
QString applicationTitle();

// The installed implementation: the Qt one in the program, a scripted one in tests, a silent
// one (answers every question with its default) in headless runs.
Dialogs &dialogs();
void setDialogs(Dialogs *dialogs);

// Answers every box with its default answer and every file dialog with cancel; records nothing.
class SilentDialogs : public Dialogs
{
public:
    Answer message(const QString &, const QString &, Icon, Buttons, Answer defaultAnswer) override
    {
        return defaultAnswer;
    }
    QString openFile(const FileDialogRequest &) override { return {}; }
    QString saveFile(const FileDialogRequest &) override { return {}; }
    QString chooseFolder(const FileDialogRequest &) override { return {}; }
};

} // namespace qmz3::common
