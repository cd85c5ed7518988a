#pragma once

#include "common/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

namespace qmz3::test {

// A stand-in for the message boxes and file dialogs: records every box and file dialog and returns
// the scripted answers in order. When the script runs out, a box gets its default answer and a
// file dialog is cancelled (empty path). Installs itself on construction and puts the previous
// implementation back on destruction.
class ScriptedDialogs : public common::Dialogs
{
public:
    struct Message
    {
        QString text;
        QString title; // as passed: empty means the application's title
        Icon icon;
        Buttons buttons;
        Answer defaultAnswer;
        Answer answer; // what the box returned
    };
    enum class FileKind { Open, Save, Folder };
    struct FileDialog
    {
        FileKind kind;
        FileDialogRequest request;
        QString answer;
    };

    ScriptedDialogs();
    explicit ScriptedDialogs(std::initializer_list<Answer> answers);
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // Appends answers for the next boxes.
    void script(std::initializer_list<Answer> answers);
    // Appends answers (paths, or "" for cancel) for the next file dialogs of any kind.
    void scriptFiles(const QStringList &paths);
    // Runs when a box is shown, before it answers: lets a test act while a box is "open".
    void onMessage(std::function<void(const Message &)> hook) { m_hook = std::move(hook); }

    const QList<Message> &messages() const { return m_messages; }
    QStringList texts() const;
    const QList<FileDialog> &fileDialogs() const { return m_files; }
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear();

    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                   Answer defaultAnswer) override;
    QString openFile(const FileDialogRequest &request) override;
    QString saveFile(const FileDialogRequest &request) override;
    QString chooseFolder(const FileDialogRequest &request) override;

private:
    QString fileAnswer(FileKind kind, const FileDialogRequest &request);

    common::Dialogs *m_previous;
    QList<Answer> m_answers;
    QStringList m_fileAnswers;
    QList<Message> m_messages;
    QList<FileDialog> m_files;
    std::function<void(const Message &)> m_hook;
};

} // namespace qmz3::test
