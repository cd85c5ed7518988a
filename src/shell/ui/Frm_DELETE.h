#pragma once

#include <QDialog>

class QRadioButton;

namespace qmz3::shell {

// Deleting a project file: to the trash or for good.
class Frm_DELETE : public QDialog
{
    Q_OBJECT

public:
    explicit Frm_DELETE(const QString &path, QWidget *parent = nullptr);
    // True when the file was removed.
    [[nodiscard]] bool deleted() const { return m_deleted; }

private:
    void Command1_Click();

    QString m_path;
    QRadioButton *m_option1;
    bool m_deleted = false;
};

} // namespace qmz3::shell
