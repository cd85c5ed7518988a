#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace qmz3::shell {

// The lock that marks a running program: a lock file in TEMP. nullptr when another running
// program holds it; a lock left by a program that died is taken over. nullptr too when TEMP cannot
// be used at all (it is a file, or cannot be made or written): problem then tells the user why,
// and stays empty when another program simply holds the lock.
std::unique_ptr<QLockFile> lockSingleInstance(const QString &tempDir, QString *problem = nullptr);

// The message of a TEMP folder the program cannot work in.
QString tempFolderMessage(const QString &tempDir);

} // namespace qmz3::shell
