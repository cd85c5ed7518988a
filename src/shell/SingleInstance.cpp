#include "shell/SingleInstance.h"

#include <QDir>

namespace qmz3::shell {

std::unique_ptr<QLockFile> lockSingleInstance(const QString &tempDir)
{
    QDir().mkpath(tempDir);
    auto lock = std::make_unique<QLockFile>(tempDir + QStringLiteral("/.qmz3st.lock"));
    // Never stale by age: a long session must keep its lock. A dead owner is detected by its
    // process id.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        return nullptr;
    }
    return lock;
}

} // namespace qmz3::shell
