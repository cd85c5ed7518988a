#pragma once

#include <QDialog>

class QRadioButton;
class QSpinBox;

namespace qmz3::print {

struct PrintState;

// The page-range dialog of the preview's print tool ("印刷"). It offers the pages counted from the
// document's first: on entry the run's print state's FromPage and ToPage hold 1 and the page count;
// on OK they hold the chosen range (a start above the end is swapped) and rangeCancelled is false;
// ｷｬﾝｾﾙ leaves it true. A number typed outside the document is refused with a message.
class Frm_PageSelect : public QDialog
{
    Q_OBJECT
public:
    explicit Frm_PageSelect(PrintState &run, QWidget *parent = nullptr);

private:
    void selectAll();
    void selectRange();
    void accept() override;

    PrintState &m_run;
    QRadioButton *m_all = nullptr;
    QRadioButton *m_range = nullptr;
    QSpinBox *m_start = nullptr;
    QSpinBox *m_end = nullptr;
    int m_from = 1;
    int m_to = 1;
    bool m_setting = false;
};

} // namespace qmz3::print
