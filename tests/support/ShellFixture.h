#pragma once

#include "common/Dialogs.h"
#include "common/Progress.h"
#include "support/QtPrint.h"
#include "support/ScriptedDialogs.h"

#include <QList>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <gtest/gtest.h>

namespace qmz3::test {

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
    ShellTree() = default;
    // The tree in a folder of its own below base (a file system in memory, for a sweep that writes
    // the same files many hundred times).
    explicit ShellTree(const QString &base) : m_dir(base + QStringLiteral("/qmz3-XXXXXX")) {}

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

    // Scripts the answers of the next boxes.
    void answer(const QList<common::Dialogs::Answer> &answers);

    ScriptedDialogs dialogs;
    common::SilentProgress progress;

private:
    QTemporaryDir m_dir;
};

} // namespace qmz3::test
