#pragma once

#include "masters/BuzaiStore.h"

#include <QString>

namespace qmz3::masters {

// Ends the editing of a company master on its work copy in TEMP. With keep, the work copy replaces
// the master file atomically (a failed copy leaves the master whole and the work copy in place,
// and says so); then, or without keep, the work copy is deleted. The work copy's connection must
// be closed first.
StoreResult finishWorkCopy(const QString &workCopy, const QString &master, bool keep);

} // namespace qmz3::masters
