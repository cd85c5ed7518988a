#pragma once

#include <QString>

class QWidget;

namespace qmz3::common {

// True when a window whose object name equals the name exactly (case-sensitive) is loaded: a
// top-level window or an MDI child, shown or hidden, that has not been destroyed.
[[nodiscard]] bool Form_IsLoaded(const QString &name);
// The loaded window of that name, or nullptr.
QWidget *loadedForm(const QString &name);

} // namespace qmz3::common
