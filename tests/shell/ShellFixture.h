#pragma once

#include "common/Dialogs.h"
#include "common/Progress.h"

#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace qmz3::test {

// Records every box and file dialog and answers from a script, in order; when the script runs
// out a box gets its default answer and a file dialog is cancelled.
class ScriptDialogs : public common::Dialogs
{
public:
    struct Shown
    {
        QString text;
        QString title;
        Icon icon;
        Buttons buttons;
    };
    ScriptDialogs() { common::setDialogs(this); }
    ~ScriptDialogs() override { common::setDialogs(nullptr); }

    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons,
                   Answer defaultAnswer) override
    {
        shown.append({text, title, icon, buttons});
        return answers.isEmpty() ? defaultAnswer : answers.takeFirst();
    }
    QString openFile(const FileDialogRequest &r) override { return nextFile(r); }
    QString saveFile(const FileDialogRequest &r) override { return nextFile(r); }
    QString chooseFolder(const FileDialogRequest &r) override { return nextFile(r); }

    QStringList texts() const
    {
        QStringList t;
        for (const Shown &s : shown) {
            t << s.text;
        }
        return t;
    }

    QList<Answer> answers;
    QStringList files;
    QList<FileDialogRequest> requests;
    QList<Shown> shown;

private:
    QString nextFile(const FileDialogRequest &r)
    {
        requests << r;
        return files.isEmpty() ? QString() : files.takeFirst();
    }
};

struct ShellTreeColumns
{
    static QStringList print();
};

// A small program tree in a temporary folder: QMZ3/MST with a template and masters that carry the
// tables and columns the shell relies on, QMZ3/ST/{DATA,TEMP,SYSTEM}. The shell's state points at
// it, progress goes to a silent window and the recent list to a scratch settings file.
class ShellTree : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString root() const { return m_dir.path(); }
    QString mst(const QString &name) const { return root() + QStringLiteral("/QMZ3/MST/") + name; }
    QString data(const QString &name) const { return root() + QStringLiteral("/QMZ3/ST/DATA/") + name; }
    QString temp(const QString &name) const { return root() + QStringLiteral("/QMZ3/ST/TEMP/") + name; }

    // Fills the masters with a few rows each (they start empty).
    void fillMasters();
    // A project file in the DATA folder made from the template (no creation steps), with its
    // バージョン row.
    QString makeProjectFile(const QString &path, int marker = 0);
    // The marker written by makeProjectFile, -1 when the file has none.
    static int markerOf(const QString &file);
    static qint64 rowCount(const QString &file, const QString &table);
    static QVariant scalar(const QString &file, const QString &sql, const QVariantList &params = {});
    static bool exec(const QString &file, const QString &sql, const QVariantList &params = {});

    // The print-settings columns a new project writes, in order.
    static QStringList printColumns();

    ScriptDialogs dialogs;
    common::SilentProgress progress;

private:
    QTemporaryDir m_dir;
};

} // namespace qmz3::test
