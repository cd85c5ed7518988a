#include "common/ui/ToolFormTopMost.h"

#include "common/ui/PlatformUi.h"

#include <QApplication>
#include <QWidget>

namespace qmz3::common {

void ToolFormTopMost(std::uint8_t kind)
{
    static const QStringList toolWindows = {QStringLiteral("FRM_ERRORLIST"), QStringLiteral("FRM_ERRORTAN"),
                                            QStringLiteral("FRM_部材参照")};
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (!toolWindows.contains(w->objectName().toUpper())) {
            continue;
        }
        if (kind == 1) {
            if (!w->isMinimized()) {
                SetTopMost(w, 0, 0, 0);
            }
        } else {
            SetTopMost(w, 0, 0, 1);
        }
    }
}

} // namespace qmz3::common
