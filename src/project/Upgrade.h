#pragma once

#include "db/Connection.h"

#include <QString>

namespace qmz3::project {

// Files made by earlier releases lack a few columns and rows. There is no schema version: the
// fixed list of additions runs at every opening and each addition that is already there is left
// alone, so running it again changes nothing.

// The project statements, on the open project connection (work copy).
void UpgradeBukkenFile(db::Connection &project);
// The last additions of the project list (the bolt-requirement option and the standard-grade
// priority), which new-project creation runs on the fresh template copy.
void UpgradeNewProjectFile(db::Connection &project);
// The master statements, each master opened on a connection of its own; missing or read-only
// files are passed over without a message.
void UpgradeMasterFiles(const QString &mstFolder);

} // namespace qmz3::project
