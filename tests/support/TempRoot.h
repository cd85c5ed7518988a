#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace qmz3::test {

// A fresh program tree (<root>/QMZ3/...) in a temporary folder, removed afterwards, as the build
// stages it: the shipped masters and the program's empty folders. Every test that touches files
// works in one, so tests never see each other's files, nor what a run of the program left behind.
class TempRoot
{
public:
    TempRoot();
    // The same in a folder of its own below base (a file system in memory, for a test that
    // writes the same files many hundred times).
    explicit TempRoot(const QString &base);
    bool isValid() const { return m_valid; }
    // The folder that stands for the program's drive.
    QString root() const { return m_dir.path(); }
    // A path below the root, given with '/' separators: path("QMZ3/MST/鉄骨部材マスター.SD3").
    QString path(const QString &relative) const;

private:
    void populate();

    QTemporaryDir m_dir;
    bool m_valid = false;
};

// Copies a folder tree, leaving out the files named in skip (absolute paths); false when anything
// failed.
bool copyTree(const QString &from, const QString &to, const QStringList &skip = {});

// The staged tree the build makes for running the program (<root>/QMZ3/ST/qmz3st).
QString stagedTree();

// The masters the build generates, which every TempRoot starts from.
QString shippedMasters();

// Path of a checked-in fixture below tests/fixtures.
QString fixturePath(const QString &relative);

// The settings folder of the user who runs the tests, as it was before the test program gave
// itself a temporary one (XDG_CONFIG_HOME) for its whole run.
QString userConfigHome();

} // namespace qmz3::test
