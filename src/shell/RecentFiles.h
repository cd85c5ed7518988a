#pragma once

#include <QList>
#include <QSettings>
#include <QString>

#include <memory>

namespace qmz3::shell {

// The four recent projects of the launcher's File menu, newest first, in the user's settings
// (organisation "QMZ3", application "ST", section "Recent Files"). Only the full path identifies
// an entry; an entry keeps its place when it is opened again.
class RecentFiles
{
public:
    static constexpr int Slots = 4;
    struct Entry
    {
        QString fullPath;
        QString fileName;
    };

    // The user's own settings.
    RecentFiles();
    // Another store (tests use a temporary file).
    explicit RecentFiles(std::unique_ptr<QSettings> settings);

    // Slot n (1..4); an empty path when the slot is empty.
    Entry entry(int n) const;
    // Enters a project: nothing when its path is listed already (exact text), otherwise it goes
    // into slot 1 and the older entries move down, the fourth dropping out.
    void AppSaveRecent(const QString &FullPath, const QString &FN);
    // Drops the entry of that path (exact text); the entries below move up.
    void remove(const QString &FullPath);

private:
    void write(int n, const Entry &e);
    std::unique_ptr<QSettings> m_settings;
};

// The store the program uses; tests replace it.
RecentFiles &recentFiles();
void setRecentFiles(std::unique_ptr<RecentFiles> recent);

} // namespace qmz3::shell
