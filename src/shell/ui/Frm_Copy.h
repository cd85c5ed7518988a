#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qmz3::shell {

// Copy (and, in rename mode, rename) of a project file under a new name in its folder.
class Frm_Copy : public QDialog
{
    Q_OBJECT

public:
    // sourcePath: the chosen project file; rename: the dialog's rename mode.
    Frm_Copy(const QString &sourcePath, bool rename, QWidget *parent = nullptr);

    [[nodiscard]] bool isRenameMode() const;

protected:
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Close_Click();

    QLineEdit *m_text1;
    QLineEdit *m_text2;
    QLabel *m_label5Folder;
    QLabel *m_label5Path;
    QPushButton *m_close;
};

} // namespace qmz3::shell
