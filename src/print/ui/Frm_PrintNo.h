#pragma once

#include "print/PrintOrder.h"

#include <QDialog>

class QSpinBox;
class QTableWidget;

namespace qmz3::print::ui {

// 印刷順設定: the order of the reports in combined printing and the document's first page number.
class Frm_PrintNo : public QDialog
{
    Q_OBJECT

public:
    Frm_PrintNo(const std::array<bool, ReportCount> &checked, QWidget *parent = nullptr);

    // Shows the dialog modal: 0 after Ｏ Ｋ (PrintOrder and PageNo of the print run set), 1 after
    // キャンセル or the close box (both kept).
    static int Display(const std::array<bool, ReportCount> &checked, QWidget *parent = nullptr);

    void moveActiveRow(int direction); // ↑ -1, ↓ +1
    void PRT_OK_Click();
    void CANCEL_Click();
    int result_() const { return m_result; }

private:
    void fillGrid(int activeRow);

    QList<PrintOrderRow> m_rows;
    int m_result = 1;
    QTableWidget *SS = nullptr;
    QSpinBox *imNumber1 = nullptr;
};

} // namespace qmz3::print::ui
