#include "support/ScriptedDialogs.h"

namespace qmz3::test {

ScriptedDialogs::ScriptedDialogs() : m_previous(&common::dialogs())
{
    common::setDialogs(this);
}

ScriptedDialogs::ScriptedDialogs(std::initializer_list<Answer> answers) : ScriptedDialogs()
{
    script(answers);
}

ScriptedDialogs::~ScriptedDialogs()
{
    common::setDialogs(m_previous);
}

void ScriptedDialogs::script(std::initializer_list<Answer> answers)
{
    for (Answer a : answers) {
        m_answers.append(a);
    }
}

void ScriptedDialogs::scriptFiles(const QStringList &paths)
{
    m_fileAnswers += paths;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const Message &m : m_messages) {
        out.append(m.text);
    }
    return out;
}

void ScriptedDialogs::clear()
{
    m_answers.clear();
    m_fileAnswers.clear();
    m_messages.clear();
    m_files.clear();
}

ScriptedDialogs::Answer ScriptedDialogs::message(const QString &text, const QString &title, Icon icon,
                                                 Buttons buttons, Answer defaultAnswer)
{
    Message m{text, title, icon, buttons, defaultAnswer, defaultAnswer};
    if (!m_answers.isEmpty()) {
        m.answer = m_answers.takeFirst();
    }
    // Recorded before the hook runs, so a hook that opens another box sees this one first.
    m_messages.append(m);
    if (m_hook) {
        m_hook(m);
    }
    return m.answer;
}

QString ScriptedDialogs::fileAnswer(FileKind kind, const FileDialogRequest &request)
{
    const QString answer = m_fileAnswers.isEmpty() ? QString() : m_fileAnswers.takeFirst();
    m_files.append({kind, request, answer});
    return answer;
}

QString ScriptedDialogs::openFile(const FileDialogRequest &request)
{
    return fileAnswer(FileKind::Open, request);
}

QString ScriptedDialogs::saveFile(const FileDialogRequest &request)
{
    return fileAnswer(FileKind::Save, request);
}

QString ScriptedDialogs::chooseFolder(const FileDialogRequest &request)
{
    return fileAnswer(FileKind::Folder, request);
}

} // namespace qmz3::test
