#pragma once

#include <QString>

namespace qmz3::exchange {

// The CREATE statements of a shipped master ("鉄骨部材マスター.SD3", ...), as the shipped file is
// built from them; empty for a name that is no master (the project template included).
QString shippedMasterSchema(const QString &masterName);

} // namespace qmz3::exchange
