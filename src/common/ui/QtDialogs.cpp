#include "common/ui/QtDialogs.h"

#include "common/Progress.h"
#include "common/ui/ModalDialog.h"
#include "common/ui/PlatformUi.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QTreeView>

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
    case Dialogs::Buttons::CancelTryContinue:
        return {A::Cancel, A::Retry, A::Continue};
    case Dialogs::Buttons::OkStopShowing:
        return {A::Ok, A::StopShowing};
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
    case A::Continue:
        return QMessageBox::AcceptRole;
    case A::StopShowing:
        return QMessageBox::ActionRole;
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

// The start folder, or the nearest folder above it that exists: a dialog given a folder that is
// not there would show its last name ("DATA", "MST") as the file name.
QString existingFolder(const QString &folder)
{
    QString f = folder;
    while (!f.isEmpty() && !QFileInfo(f).isDir()) {
        const QString up = QFileInfo(f).path();
        if (up == f || up == QStringLiteral(".")) {
            return {};
        }
        f = up;
    }
    return f;
}

QString startPath(const Dialogs::FileDialogRequest &request)
{
    const QString folder = existingFolder(request.startFolder);
    if (request.fileName.isEmpty()) {
        return folder;
    }
    if (folder.isEmpty()) {
        return request.fileName;
    }
    return folder + u'/' + request.fileName;
}

} // namespace

bool QtDialogs::mustStayOnTop(const QWidget *box)
{
    // The box sits above its parent only; a tool window that stays on top (the hit list, the error
    // list) would hide it and the program would look frozen, so the box stays on top as well.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *w : windows) {
        if (w != box && w->isVisible() && !w->isMinimized() &&
            w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            return true;
        }
    }
    return false;
}

void QtDialogs::raiseAboveToolWindows(QWidget *box)
{
    if (mustStayOnTop(box)) {
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
}

QWidget *QtDialogs::ownerWindow()
{
    // The progress window stays on top of everything; a box owned by another window would open
    // behind it and the run would look hung. Owned by the progress window, the box is stacked above
    // it by every window manager.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (w->isVisible() && !w->isMinimized() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
            dynamic_cast<Progress *>(w) != nullptr) {
            return w;
        }
    }
    return QApplication::activeWindow();
}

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
    case Answer::Continue:
        return QStringLiteral("続行");
    case Answer::StopShowing:
        return QStringLiteral("以降を表示しない");
    }
    return {};
}

Dialogs::Answer QtDialogs::message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                                   Answer defaultAnswer)
{
    SetMousePos(0, 0);
    // Its owner may be closed and deleted while it is open, and the box with it. Run by
    // ModalDialog, the box takes no click before it could be seen.
    ModalDialog<QMessageBox> box(ownerWindow());
    box->setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    box->setText(text);
    box->setIcon(iconOf(icon));
    raiseAboveToolWindows(box.get());

    const QList<Answer> answers = answersOf(buttons);
    QHash<QAbstractButton *, Answer> answerOf;
    for (Answer a : answers) {
        QPushButton *b = box->addButton(buttonText(a), roleOf(a));
        answerOf.insert(b, a);
        if (a == defaultAnswer) {
            box->setDefaultButton(b);
        }
    }
    // Escape: QMessageBox picks Cancel, a lone OK, or No, as users expect; beside "以降を表示しない"
    // it only dismisses this one box.
    if (buttons == Buttons::OkStopShowing) {
        box->setEscapeButton(answerOf.key(Answer::Ok));
    }
    box.exec();
    // Closed by the window manager without a button, or gone with its owner: the most cautious
    // answer.
    const auto found = box ? answerOf.constFind(box->clickedButton()) : answerOf.cend();
    if (found != answerOf.cend()) {
        return found.value();
    }
    for (Answer cautious : {Answer::Cancel, Answer::No}) {
        if (answers.contains(cautious)) {
            return cautious;
        }
    }
    return answers.first();
}

std::unique_ptr<QFileDialog> QtDialogs::fileDialog(FileDialogKind kind, const FileDialogRequest &request,
                                                   QWidget *parent)
{
    auto dialog = std::make_unique<QFileDialog>(
        parent, request.title,
        kind == FileDialogKind::Folder ? existingFolder(request.startFolder) : startPath(request),
        kind == FileDialogKind::Folder ? QString() : request.filter);
    switch (kind) {
    case FileDialogKind::Open:
        dialog->setFileMode(QFileDialog::ExistingFile);
        break;
    case FileDialogKind::Save:
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        // The program asks its own question about an existing file, in its own words.
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        break;
    case FileDialogKind::Folder:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    // The detail view (Qt's own dialog only) gives the name the room that is left and the size,
    // type and date the room they need, so none is cut off.
    if (auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
        // Wide enough for a project name beside the other columns.
        dialog->resize(dialog->size().expandedTo(QSize(800, 480)));
        QHeaderView *header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column) {
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
    }
    return dialog;
}

namespace {

QString runFileDialog(QtDialogs::FileDialogKind kind, const Dialogs::FileDialogRequest &request)
{
    SetMousePos(0, 0);
    ModalDialog<QFileDialog> dialog(QtDialogs::fileDialog(kind, request, QtDialogs::ownerWindow()));
    QtDialogs::raiseAboveToolWindows(dialog.get());
    if (dialog.exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) {
        return {};
    }
    return dialog->selectedFiles().constFirst();
}

} // namespace

QString QtDialogs::openFile(const FileDialogRequest &request)
{
    return runFileDialog(FileDialogKind::Open, request);
}

QString QtDialogs::saveFile(const FileDialogRequest &request)
{
    return runFileDialog(FileDialogKind::Save, request);
}

QString QtDialogs::chooseFolder(const FileDialogRequest &request)
{
    return runFileDialog(FileDialogKind::Folder, request);
}

bool installQtJapanese(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace qmz3::common
