#include "common/ui/MdiFrame.h"

namespace qmz3::common {

MdiFrame::MdiFrame(QWidget *parent) : QMainWindow(parent) {}

MdiFrame::~MdiFrame() = default;

MdiFrame *MdiFrame::holding(const QWidget *widget)
{
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *frame = qobject_cast<MdiFrame *>(w)) {
            return frame;
        }
    }
    return nullptr;
}

} // namespace qmz3::common
