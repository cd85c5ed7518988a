#pragma once

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QTreeView;

namespace qmz3::shell {

// The project-folder setting: a typed path, or one picked from a volume and its folders. The
// folder must exist and end in QMZ3/ST/DATA; on 閉じる it is stored and becomes BukkenDir.
class Frm_Kihon : public QDialog
{
    Q_OBJECT

public:
    explicit Frm_Kihon(QWidget *parent = nullptr);
    // True when a folder was accepted and stored.
    [[nodiscard]] bool accepted() const { return m_accepted; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Drive1_Change();
    void Dir1_Click();
    void Close_Click();

    QLineEdit *m_text1;
    QComboBox *m_drive1;
    QTreeView *m_dir1;
    QFileSystemModel *m_model;
    bool m_accepted = false;
};

} // namespace qmz3::shell
