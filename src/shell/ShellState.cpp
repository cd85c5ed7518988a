#include "shell/ShellState.h"

#include "common/Paths.h"
#include "project/ProjectState.h"

using namespace Qt::StringLiterals;

namespace qmz3::shell {

ShellState &shellState()
{
    static ShellState state;
    return state;
}

void resetShellState(const QString &root)
{
    shellState() = ShellState();
    if (!root.isEmpty()) {
        common::paths().setRoot(root);
    }
    project::resetProjectState();
}

QString versionText(int major, int minor, int revision)
{
    return QString::number(major) + u'.' + QString::number(minor) + u'.' +
           QStringLiteral("%1").arg(revision, 4, 10, QLatin1Char('0'));
}

QString captionVersion()
{
    return u"Ver."_s + QString::number(ProgramMajor) + u'.' + QString::number(ProgramMinor);
}

QString programTitle()
{
    return u"QMZ/ST for Windows "_s + captionVersion();
}

} // namespace qmz3::shell
