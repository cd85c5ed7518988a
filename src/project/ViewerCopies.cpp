#include "project/ViewerCopies.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace qmz3::project {

QString freeViewerCopyPath(const QString &tempDir, const QString &chosenPath)
{
    const QFileInfo info(chosenPath);
    QString candidate;
    for (int n = 1; candidate.isEmpty() || QFileInfo::exists(candidate); ++n) {
        candidate = tempDir + u'/' + info.completeBaseName() + QStringLiteral("~ref") + QString::number(n) +
                    u'.' + info.suffix();
    }
    return candidate;
}

bool isViewerCopyName(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^.*~ref[0-9]+(\\.[^.]*)?$"));
    return pattern.match(fileName).hasMatch();
}

} // namespace qmz3::project
