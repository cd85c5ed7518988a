#pragma once

namespace qmz3::common {
class MdiFrame;
}

namespace qmz3::project {

class ProjectDb;

namespace ui {

// What a window or a run of the open project is given when it is built: the frame it reports to
// and opens its children in, and the open project. The composition root makes one when the
// project window opens; the windows keep a copy. Without a frame (a window shown on its own, as
// the tests do) the windows stand as plain windows and report to nobody.
class Session
{
public:
    Session(common::MdiFrame &frame, ProjectDb &project);
    explicit Session(ProjectDb &project);

    // The project window's frame, or nullptr.
    common::MdiFrame *frame() const { return m_frame; }
    ProjectDb &project() const { return *m_project; }

private:
    common::MdiFrame *m_frame = nullptr;
    ProjectDb *m_project;
};

} // namespace ui

} // namespace qmz3::project
