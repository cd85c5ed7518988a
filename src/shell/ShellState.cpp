#include "shell/ShellState.h"

#include "common/Paths.h"

#include <QDir>

namespace qmz3::shell {

QString ShellState::mstDir() const
{
    return DriveLetter + QStringLiteral("/QMZ3/MST");
}

QString ShellState::tempDir() const
{
    return DriveLetter + QStringLiteral("/QMZ3/ST/TEMP");
}

QString ShellState::systemDir() const
{
    return DriveLetter + QStringLiteral("/QMZ3/ST/SYSTEM");
}

QString ShellState::defaultDataDir() const
{
    return DriveLetter + QStringLiteral("/QMZ3/ST/DATA");
}

QString ShellState::mstFile(const QString &name) const
{
    return mstDir() + u'/' + name;
}

QString ShellState::tempFile(const QString &name) const
{
    return tempDir() + u'/' + name;
}

ShellState &shellState()
{
    static ShellState state;
    return state;
}

void resetShellState(const QString &root)
{
    ShellState &s = shellState();
    s = ShellState();
    s.DriveLetter = root;
    // The shared folder tree follows the same root.
    if (!root.isEmpty()) {
        common::paths().setRoot(root);
    }
    s.BukkenDir = s.defaultDataDir();
}

QString rootFromProgramFolder(const QString &programFolder)
{
    return QDir::cleanPath(programFolder + QStringLiteral("/../.."));
}

QString versionText(int major, int minor, int revision)
{
    return QString::number(major) + u'.' + QString::number(minor) + u'.' +
           QStringLiteral("%1").arg(revision, 4, 10, QLatin1Char('0'));
}

} // namespace qmz3::shell
