#include "shell/RecentFiles.h"

namespace qmz3::shell {

namespace {

QString pathKey(int n)
{
    return QStringLiteral("Recent Files/RecentFullPath") + QString::number(n);
}

QString nameKey(int n)
{
    return QStringLiteral("Recent Files/RecentFileName") + QString::number(n);
}

std::unique_ptr<RecentFiles> &instance()
{
    static std::unique_ptr<RecentFiles> r;
    return r;
}

} // namespace

RecentFiles::RecentFiles()
    : m_settings(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             QStringLiteral("QMZ3"), QStringLiteral("ST")))
{}

RecentFiles::RecentFiles(std::unique_ptr<QSettings> settings) : m_settings(std::move(settings)) {}

RecentFiles::Entry RecentFiles::entry(int n) const
{
    return {m_settings->value(pathKey(n)).toString(), m_settings->value(nameKey(n)).toString()};
}

void RecentFiles::write(int n, const Entry &e)
{
    m_settings->setValue(pathKey(n), e.fullPath);
    m_settings->setValue(nameKey(n), e.fileName);
}

void RecentFiles::AppSaveRecent(const QString &FullPath, const QString &FN)
{
    int firstEmpty = Slots + 1;
    for (int n = 1; n <= Slots; ++n) {
        const QString listed = entry(n).fullPath;
        if (listed.isEmpty()) {
            firstEmpty = n;
            break;
        }
        if (listed == FullPath) {
            return;
        }
    }
    // Entries above the first empty slot move down by one; with all four filled the last drops.
    const int last = std::min(firstEmpty, Slots);
    for (int n = last; n > 1; --n) {
        write(n, entry(n - 1));
    }
    write(1, {FullPath, FN});
    m_settings->sync();
}

void RecentFiles::remove(const QString &FullPath)
{
    int to = 1;
    for (int n = 1; n <= Slots; ++n) {
        const Entry e = entry(n);
        if (e.fullPath == FullPath) {
            continue;
        }
        if (to != n) {
            write(to, e);
        }
        ++to;
    }
    for (; to <= Slots; ++to) {
        m_settings->remove(pathKey(to));
        m_settings->remove(nameKey(to));
    }
    m_settings->sync();
}

RecentFiles &recentFiles()
{
    if (!instance()) {
        instance() = std::make_unique<RecentFiles>();
    }
    return *instance();
}

void setRecentFiles(std::unique_ptr<RecentFiles> recent)
{
    instance() = std::move(recent);
}

} // namespace qmz3::shell
