#include "support/TempRoot.h"

#include "db/Connection.h"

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
    if (!m_dir.isValid()) {
        return;
    }
    // The program itself is left behind: no test runs it from a copy, and under the sanitizers it
    // is hundreds of megabytes that every test would write again.
    const QString staged = QStringLiteral(QMZ3_STAGED_ROOT);
    m_valid = copyTree(staged, m_dir.path(), {QFileInfo(staged + QStringLiteral("/QMZ3/ST/qmz3st")).absoluteFilePath()});
    // Running the program from the staged tree records its project folder in the basic-information
    // master; a test starts from the shipped state, as on a fresh machine.
    const QString basic = path(QStringLiteral("QMZ3/MST/鉄骨基本情報.SD3"));
    if (m_valid && QFileInfo::exists(basic)) {
        db::Connection c;
        if (c.open(basic)) {
            m_valid = c.exec(QStringLiteral("UPDATE \"物件\" SET \"物件場所\" = ''"));
        }
    }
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
