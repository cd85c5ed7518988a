#include "shell/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace qmz3::shell {

QString tempFolderMessage(const QString &tempDir)
{
    return QStringLiteral("TEMPﾌｫﾙﾀﾞに書き込めません。ﾌｫﾙﾀﾞを確認してください。\n") +
           QDir::toNativeSeparators(tempDir);
}

std::unique_ptr<QLockFile> lockSingleInstance(const QString &tempDir, QString *problem)
{
    if (problem) {
        problem->clear();
    }
    const auto unusable = [&] {
        if (problem) {
            *problem = tempFolderMessage(tempDir);
        }
        return nullptr;
    };
    if (!QDir().mkpath(tempDir) || !QFileInfo(tempDir).isDir()) {
        return unusable();
    }
    // Written to before the lock is looked at: a lock file left in a folder that has since become
    // read-only must not pass for another running program.
    {
        QTemporaryFile probe(tempDir + QStringLiteral("/.qmz3st.probe.XXXXXX"));
        if (!probe.open()) {
            return unusable();
        }
    }
    auto lock = std::make_unique<QLockFile>(tempDir + QStringLiteral("/.qmz3st.lock"));
    // Never stale by age: a long session must keep its lock. A dead owner is detected by its
    // process id.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        // Only a lock held by a living program means a second instance; any other failure is the
        // folder's, and every work copy would fail the same way.
        return lock->error() == QLockFile::LockFailedError ? nullptr : unusable();
    }
    return lock;
}

} // namespace qmz3::shell
