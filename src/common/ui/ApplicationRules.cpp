#include "common/ui/ApplicationRules.h"

#include "common/ui/CloseGuard.h"
#include "common/ui/TabOrder.h"
#include "common/ui/WheelGuard.h"

namespace qmz3::common {

void installApplicationRules(QApplication &app)
{
    installCloseGuard(app);
    installWheelGuard(app);
    installTabOrder(app);
}

} // namespace qmz3::common
