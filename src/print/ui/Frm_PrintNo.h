#pragma once

#include "print/PrintMainState.h"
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
    // Ｏ Ｋ sets the order and first page of choices; キャンセル and the close box keep them.
    Frm_PrintNo(const std::array<bool, ReportCount> &checked, PrintChoices &choices, QWidget *parent = nullptr);

    // Shows the dialog modal: 0 after Ｏ Ｋ (order and first page of the run's choices set), 1 after
    // キャンセル or the close box (both kept).
    static int Display(const std::array<bool, ReportCount> &checked, PrintChoices &choices,
                       QWidget *parent = nullptr);

    void moveActiveRow(int direction); // ↑ -1, ↓ +1
    void PRT_OK_Click();
    void CANCEL_Click();
    int result_() const { return m_result; }

private:
    void fillGrid(int activeRow);

    QList<PrintOrderRow> m_rows;
    PrintChoices &m_choices;
    int m_result = 1;
    QTableWidget *SS = nullptr;
    QSpinBox *imNumber1 = nullptr;
};

} // namespace qmz3::print::ui
