#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QMenu;
class QTableWidget;

namespace qmz3::sheets {

// 鉄骨拾い (viewer): one take-off sheet of the viewed project, header and grid locked. Rows are
// copied from it (ｺﾋﾟｰ, the C key) and pasted into the open project's sheets as usual.
class Frm_C1B_2 : public QWidget
{
public:
    // Shows the viewer (loaded on first use) with the viewer's current sheet and brings it to the front.
    static Frm_C1B_2 *Display(QWidget *parent = nullptr);

    // Shows the viewer's document again (after another sheet was selected).
    void refresh();
    // Copies the selected cells as clip text to the clipboard (SS_Copy).
    void copySelection();
    void cmdClose_Click();
    void cmdEdit_Click();

    QTableWidget *grid() const { return m_grid; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    explicit Frm_C1B_2(QWidget *parent);

    QTableWidget *m_grid = nullptr;
    QLineEdit *m_header[8] = {};
    QMenu *m_editMenu = nullptr;
};

} // namespace qmz3::sheets
