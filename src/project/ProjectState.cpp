#include "project/ProjectState.h"

#include "common/Paths.h"

namespace qmz3::project {

ProjectState &projectState()
{
    static ProjectState state;
    return state;
}

void resetProjectState()
{
    ProjectState &s = projectState();
    s = ProjectState();
    s.BukkenDir = common::dataDir();
}

} // namespace qmz3::project
