#pragma once

#include <QDialog>

namespace qmz3::shell {

// The version box of the launcher.
class Dlg_About : public QDialog
{
    Q_OBJECT

public:
    explicit Dlg_About(QWidget *parent = nullptr);
};

} // namespace qmz3::shell
