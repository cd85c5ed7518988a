#include "common/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace qmz3::common {

namespace {

QString trimSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/')) {
        path.chop(1);
    }
    return path;
}

// A path below root given without leading "/"; a root of "/" does not double the separator.
QString below(const QString &root, const QString &relative)
{
    return root.endsWith(u'/') ? root + relative : root + u'/' + relative;
}

} // namespace

QString Paths::root() const
{
    if (m_root.isEmpty()) {
        return rootOfProgram(QCoreApplication::applicationDirPath());
    }
    return m_root;
}

void Paths::setRoot(const QString &root)
{
    m_root = trimSlash(QDir::cleanPath(root));
}

QString Paths::rootOfProgram(const QString &programDir)
{
    return QDir::cleanPath(programDir + QStringLiteral("/../.."));
}

void Paths::reset()
{
    m_root.clear();
}

QString Paths::mstDir() const
{
    return below(root(), QStringLiteral("QMZ3/MST"));
}

QString Paths::dataDir() const
{
    return below(root(), QStringLiteral("QMZ3/ST/DATA"));
}

QString Paths::tempDir() const
{
    return below(root(), QStringLiteral("QMZ3/ST/TEMP"));
}

QString Paths::systemDir() const
{
    return below(root(), QStringLiteral("QMZ3/ST/SYSTEM"));
}

QString Paths::resolve(const QString &oldStylePath) const
{
    const QString base = root();
    if (base != QStringLiteral("/") && oldStylePath.startsWith(base + u'/')) {
        return oldStylePath;
    }
    QString p = oldStylePath;
    p.replace(u'\\', u'/');
    if (p.size() >= 2 && p[1] == u':' && p[0].isLetter()) {
        p.remove(0, 2);
    }
    if (!p.startsWith(u'/')) {
        p.prepend(u'/');
    }
    return base == QStringLiteral("/") ? p : base + p;
}

Paths &paths()
{
    static Paths instance;
    return instance;
}

QString mstDir()
{
    return paths().mstDir();
}

QString dataDir()
{
    return paths().dataDir();
}

QString tempDir()
{
    return paths().tempDir();
}

QString systemDir()
{
    return paths().systemDir();
}

QString mstFile(const QString &name)
{
    return paths().mstDir() + u'/' + name;
}

QString tempFile(const QString &name)
{
    return paths().tempDir() + u'/' + name;
}

QString masterWorkFile(const QString &name)
{
    const QString folder = paths().tempDir() + QStringLiteral("/MST");
    // Made on first use; when it cannot be made, the copy into it fails and says so.
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

QString resolvePath(const QString &oldStylePath)
{
    return paths().resolve(oldStylePath);
}

namespace {

QString folderKey(const QString &key)
{
    return QStringLiteral("Folders/") + key;
}

} // namespace

QString lastFolder(const QString &key, const QString &fallback)
{
    // The program's user settings, beside the recent-file list.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QMZ3"),
                             QStringLiteral("ST"));
    const QString stored = settings.value(folderKey(key)).toString();
    return !stored.isEmpty() && QFileInfo(stored).isDir() ? stored : fallback;
}

void rememberFolder(const QString &key, const QString &folder)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QMZ3"),
                       QStringLiteral("ST"));
    settings.setValue(folderKey(key), folder);
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString outputFolder(const QString &key)
{
    return lastFolder(key, documentsFolder());
}

bool isDataFolder(const QString &folder)
{
    return trimSlash(folder).toUpper().endsWith(QStringLiteral("/QMZ3/ST/DATA"));
}

bool liesInDataFolder(const QString &filePath)
{
    const qsizetype cut = filePath.lastIndexOf(u'/');
    return cut > 0 && isDataFolder(filePath.left(cut));
}

} // namespace qmz3::common
