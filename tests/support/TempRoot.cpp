#include "support/TempRoot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace qmz3::test {

bool copyTree(const QString &from, const QString &to, const QStringList &skip)
{
    QDir src(from);
    if (!src.exists() || !QDir().mkpath(to)) {
        return false;
    }
    bool ok = true;
    const QFileInfoList entries = src.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &e : entries) {
        const QString target = to + u'/' + e.fileName();
        if (skip.contains(e.absoluteFilePath())) {
            continue;
        }
        if (e.isDir()) {
            ok = copyTree(e.absoluteFilePath(), target, skip) && ok;
        } else {
            ok = QFile::copy(e.absoluteFilePath(), target) && ok;
        }
    }
    return ok;
}

TempRoot::TempRoot()
{
    populate();
}

TempRoot::TempRoot(const QString &base) : m_dir(base + QStringLiteral("/qmz3-XXXXXX"))
{
    populate();
}

void TempRoot::populate()
{
    if (!m_dir.isValid()) {
        return;
    }
    // The tree as the build stages it: the generated masters and the program's empty folders.
    // The staged tree itself is not copied: a run of the program from it leaves its lock, work
    // copies, projects and changed masters there, and no test may start from those.
    const QString mst = path(QStringLiteral("QMZ3/MST"));
    m_valid = QDir().mkpath(mst);
    for (const char *folder : {"QMZ3/ST/DATA", "QMZ3/ST/TEMP", "QMZ3/ST/SYSTEM"}) {
        m_valid = QDir().mkpath(path(QString::fromLatin1(folder))) && m_valid;
    }
    const QDir shipped(QStringLiteral(QMZ3_SHIPPED_MST));
    const QStringList masters = shipped.entryList({QStringLiteral("*.SD3")}, QDir::Files);
    m_valid = !masters.isEmpty() && m_valid;
    for (const QString &name : masters) {
        m_valid = QFile::copy(shipped.filePath(name), mst + u'/' + name) && m_valid;
    }
}

QString shippedMasters()
{
    return QStringLiteral(QMZ3_SHIPPED_MST);
}

QString stagedTree()
{
    return QStringLiteral(QMZ3_STAGED_ROOT);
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
