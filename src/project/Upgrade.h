#pragma once

#include "db/Connection.h"

#include <QString>

namespace qmz3::project {

// Files made by earlier releases lack a few columns and rows. There is no schema version: the
// fixed list of additions runs at every opening and each addition that is already there is left
// alone, so running it again changes nothing.

// A project upgrade that fails at any step, a look-up of what the file holds or a write, stops and
// returns false (lastError() of the connection says why): a look-up that failed is never taken
// for a column or row that is missing, and a project is not opened without what it lacks.

// The project statements, on the open project connection (work copy).
[[nodiscard]] bool UpgradeBukkenFile(db::Connection &project);
// The last additions of the project list (the bolt-requirement option and the standard-grade
// priority), which new-project creation runs on the fresh template copy.
[[nodiscard]] bool UpgradeNewProjectFile(db::Connection &project);
// The master statements, each master opened on a connection of its own; missing or read-only
// files are passed over without a message, and a failed step is logged (a master is read as it
// stands; what it lacks is an error where it is read).
void UpgradeMasterFiles(const QString &mstFolder);

} // namespace qmz3::project
