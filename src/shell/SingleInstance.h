#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace qmz3::shell {

// The lock that marks a running program: a lock file in TEMP. nullptr when another running
// program holds it; a lock left by a program that died is taken over.
std::unique_ptr<QLockFile> lockSingleInstance(const QString &tempDir);

} // namespace qmz3::shell
