#include "project/ui/Session.h"

namespace qmz3::project::ui {

Session::Session(common::MdiFrame &frame, ProjectDb &project) : m_frame(&frame), m_project(&project) {}

Session::Session(ProjectDb &project) : m_project(&project) {}

} // namespace qmz3::project::ui
