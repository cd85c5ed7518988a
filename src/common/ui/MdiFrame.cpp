#include "common/ui/MdiFrame.h"

namespace qmz3::common {

namespace {

MdiFrame *g_instance = nullptr;

} // namespace

MdiFrame::MdiFrame(QWidget *parent) : QMainWindow(parent)
{
    g_instance = this;
}

MdiFrame::~MdiFrame()
{
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

MdiFrame *MdiFrame::instance()
{
    return g_instance;
}

} // namespace qmz3::common
