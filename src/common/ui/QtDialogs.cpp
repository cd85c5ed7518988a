#include "common/ui/QtDialogs.h"

#include "common/ui/PlatformUi.h"

#include <QApplication>
#include <QFileDialog>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>

namespace qmz3::common {

namespace {

QList<Dialogs::Answer> answersOf(Dialogs::Buttons buttons)
{
    using A = Dialogs::Answer;
    switch (buttons) {
    case Dialogs::Buttons::Ok:
        return {A::Ok};
    case Dialogs::Buttons::OkCancel:
        return {A::Ok, A::Cancel};
    case Dialogs::Buttons::YesNo:
        return {A::Yes, A::No};
    case Dialogs::Buttons::YesNoCancel:
        return {A::Yes, A::No, A::Cancel};
    case Dialogs::Buttons::RetryCancel:
        return {A::Retry, A::Cancel};
    case Dialogs::Buttons::AbortRetryIgnore:
        return {A::Abort, A::Retry, A::Ignore};
    }
    return {A::Ok};
}

QMessageBox::ButtonRole roleOf(Dialogs::Answer answer)
{
    using A = Dialogs::Answer;
    switch (answer) {
    case A::Ok:
        return QMessageBox::AcceptRole;
    case A::Cancel:
        return QMessageBox::RejectRole;
    case A::Yes:
        return QMessageBox::YesRole;
    case A::No:
        return QMessageBox::NoRole;
    case A::Retry:
        return QMessageBox::AcceptRole;
    case A::Abort:
        return QMessageBox::RejectRole;
    case A::Ignore:
        return QMessageBox::AcceptRole;
    }
    return QMessageBox::AcceptRole;
}

QMessageBox::Icon iconOf(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::None:
        return QMessageBox::NoIcon;
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Critical:
        return QMessageBox::Critical;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QString startPath(const Dialogs::FileDialogRequest &request)
{
    if (request.fileName.isEmpty()) {
        return request.startFolder;
    }
    if (request.startFolder.isEmpty()) {
        return request.fileName;
    }
    return request.startFolder + u'/' + request.fileName;
}

} // namespace

QString QtDialogs::buttonText(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QStringLiteral("OK");
    case Answer::Cancel:
        return QStringLiteral("キャンセル");
    case Answer::Yes:
        return QStringLiteral("はい");
    case Answer::No:
        return QStringLiteral("いいえ");
    case Answer::Retry:
        return QStringLiteral("再試行");
    case Answer::Abort:
        return QStringLiteral("中止");
    case Answer::Ignore:
        return QStringLiteral("無視");
    }
    return {};
}

Dialogs::Answer QtDialogs::message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                                   Answer defaultAnswer)
{
    SetMousePos(0, 0);
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    box.setText(text);
    box.setIcon(iconOf(icon));

    const QList<Answer> answers = answersOf(buttons);
    QHash<QAbstractButton *, Answer> answerOf;
    for (Answer a : answers) {
        QPushButton *b = box.addButton(buttonText(a), roleOf(a));
        answerOf.insert(b, a);
        if (a == defaultAnswer) {
            box.setDefaultButton(b);
        }
    }
    // Escape: QMessageBox picks Cancel, a lone OK, or No, as users expect.
    box.exec();
    // Closed by the window manager without a button: the most cautious answer.
    const auto found = answerOf.constFind(box.clickedButton());
    if (found != answerOf.cend()) {
        return found.value();
    }
    for (Answer cautious : {Answer::Cancel, Answer::No, Answer::Abort}) {
        if (answers.contains(cautious)) {
            return cautious;
        }
    }
    return answers.first();
}

QString QtDialogs::openFile(const FileDialogRequest &request)
{
    SetMousePos(0, 0);
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title, startPath(request),
                                        request.filter);
}

QString QtDialogs::saveFile(const FileDialogRequest &request)
{
    SetMousePos(0, 0);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title, startPath(request),
                                        request.filter);
}

QString QtDialogs::chooseFolder(const FileDialogRequest &request)
{
    SetMousePos(0, 0);
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), request.title,
                                             request.startFolder);
}

} // namespace qmz3::common
