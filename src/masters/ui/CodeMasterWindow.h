#pragma once

#include "masters/CodeNameMaster.h"

#include <QDialog>

class QTableWidget;

namespace qmz3::masters::ui {

// The maintenance window of one code-name master (Frm_Mst_MEMO, Frm_Mst_TOSOU, ...): the whole
// table in a one-name-per-row grid, rewritten whole when the window closes with saving.
class CodeMasterWindow : public QDialog
{
    Q_OBJECT

public:
    CodeMasterWindow(CodeMaster master, const QString &path, QWidget *parent = nullptr);

    QTableWidget *grid() const { return m_grid; }
    QStringList names() const;
    const CodeMasterInfo &info() const { return m_info; }
    // Escape closes as the close box does, through the close question.
    void reject() override { close(); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int nameColumn() const;

    const CodeMasterInfo &m_info;
    QString m_path;
    QTableWidget *m_grid = nullptr;
    bool m_decided = false;
};

// Shows the window of the master on its file in MST, modally.
void showCodeMaster(CodeMaster master, QWidget *parent);

} // namespace qmz3::masters::ui
