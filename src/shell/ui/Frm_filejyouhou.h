#pragma once

#include <QDialog>

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::shell {

// The state of the project's last calculation and the program versions that made and last
// calculated it.
class Frm_filejyouhou : public QDialog
{
    Q_OBJECT

public:
    explicit Frm_filejyouhou(project::ProjectDb &project, QWidget *parent = nullptr);
};

} // namespace qmz3::shell
