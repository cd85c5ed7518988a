#include "support/TempRoot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace qmz3::test {

bool copyTree(const QString &from, const QString &to)
{
    QDir src(from);
    if (!src.exists() || !QDir().mkpath(to)) {
        return false;
    }
    bool ok = true;
    const QFileInfoList entries = src.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &e : entries) {
        const QString target = to + u'/' + e.fileName();
        if (e.isDir()) {
            ok = copyTree(e.absoluteFilePath(), target) && ok;
        } else {
            ok = QFile::copy(e.absoluteFilePath(), target) && ok;
        }
    }
    return ok;
}

TempRoot::TempRoot()
{
    if (!m_dir.isValid()) {
        return;
    }
    m_valid = copyTree(QStringLiteral(QMZ3_STAGED_ROOT), m_dir.path());
}

QString TempRoot::path(const QString &relative) const
{
    return m_dir.path() + u'/' + relative;
}

QString fixturePath(const QString &relative)
{
    return QStringLiteral(QMZ3_FIXTURES_DIR) + u'/' + relative;
}

} // namespace qmz3::test
