#pragma once

#include <QString>

namespace qmz3::overview {

// The outcome of an overview screen's close: whether it may close, and the object name of the
// field to focus when it may not.
struct CloseResult
{
    bool closed = false;
    QString focus;
};

} // namespace qmz3::overview
