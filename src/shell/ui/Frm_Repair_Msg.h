#pragma once

#include <QDialog>

namespace qmz3::shell {

// Shown while a file is repaired and compacted.
class Frm_Repair_Msg : public QDialog
{
    Q_OBJECT

public:
    explicit Frm_Repair_Msg(const QString &fileName, QWidget *parent = nullptr);
};

} // namespace qmz3::shell
