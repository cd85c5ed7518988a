#pragma once

#include <QObject>

class QApplication;

namespace qmz3::common {

// The mouse wheel turned over a combo box or number box that does not have the focus scrolls the
// window it lies in instead of changing the box's value: an estimator scrolling a long form must
// never change a stored name or code without noticing.
class WheelGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;
};

// Installs one guard on the application.
void installWheelGuard(QApplication &app);

} // namespace qmz3::common
