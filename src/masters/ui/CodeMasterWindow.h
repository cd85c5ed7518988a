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

    // False when the names could not be read whole (the reason was shown): the window is not
    // shown, and closing it writes nothing, so that blanks never replace the names.
    [[nodiscard]] bool isUsable() const { return !m_unreadable; }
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
    QStringList m_loaded; // the names as read, to tell whether any changed
    bool m_decided = false;
    bool m_unreadable = false;
};

// Shows the window of the master on its file in MST, modally; not when its names cannot be read.
void showCodeMaster(CodeMaster master, QWidget *parent);

} // namespace qmz3::masters::ui
