#pragma once

#include "masters/BuzaiStore.h"
#include "masters/ui/BuzaiEditor.h"

#include <QDialog>

#include <array>
#include <functional>

class QLineEdit;

namespace qmz3::db {
class Connection;
}

namespace qmz3::masters::ui {

// The joint-name editors: Frm_Mst_継手名称 (company, modal) and Frm_継手名称 (project, shown
// without waiting). Closing saves the three names and relabels the owner's options; when the save
// fails, the dialog stays open with the names unless the user confirms leaving without them. Names
// that could not be read are told, shown locked and never saved.
class TugiteNameDialog : public QDialog
{
    Q_OBJECT

public:
    TugiteNameDialog(BuzaiEditor::Variant variant, db::Connection &cn, const BuzaiTables &tables,
                     std::function<void()> relabel, QWidget *parent = nullptr);

    void LoadTugiteNames();
    [[nodiscard]] bool SaveTugiteNames();
    void reject() override { close(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Connection &m_cn;
    BuzaiTables m_tables;
    std::function<void()> m_relabel;
    std::array<QLineEdit *, 3> m_ImText1{};
    bool m_unread = false; // the names could not be read: nothing is saved
};

} // namespace qmz3::masters::ui
