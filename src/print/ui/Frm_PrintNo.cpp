/*
 * Lets the user set the order in which the checked reports print into one document, and the first
 * page number, in a fixed-size modal dialog. The constructor builds the rows from the checked
 * flags. ↑ and ↓ move the current row and redraw the grid. Ｏ Ｋ copies the spin box value and the
 * row order into the caller's PrintChoices and then accepts. m_result starts at 1 and only Ｏ Ｋ
 * sets it to 0, so キャンセル and the close box both leave choices untouched and return 1.
 */
#include "print/ui/Frm_PrintNo.h"

#include "common/ui/ModalDialog.h"
#include "print/ReportState.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qmz3::print::ui {

using namespace Qt::StringLiterals;

// choices is held by reference, so it must outlive the dialog. m_rows is built once here from
// checked and is the only order state; the grid only shows it.
Frm_PrintNo::Frm_PrintNo(const std::array<bool, ReportCount> &checked, PrintChoices &choices, QWidget *parent)
    : QDialog(parent), m_rows(initialPrintOrder(checked)), m_choices(choices)
{
    setObjectName(u"Frm_PrintNo"_s);
    setWindowTitle(u"印刷順設定"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    const auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        return b;
    };
    auto *top = new QHBoxLayout;
    QPushButton *ok = button(u"PRT_OK"_s, u"Ｏ Ｋ"_s);
    QPushButton *cancel = button(u"CANCEL"_s, u"キャンセル"_s);
    top->addWidget(ok);
    top->addWidget(cancel);
    layout->addLayout(top);
    auto *moves = new QHBoxLayout;
    QPushButton *up = button(u"cmdDspChg(0)"_s, u"↑"_s);
    QPushButton *down = button(u"cmdDspChg(1)"_s, u"↓"_s);
    moves->addWidget(up);
    moves->addWidget(down);
    layout->addLayout(moves);
    auto *page = new QHBoxLayout;
    auto *label = new QLabel(u"頁初期値"_s, this);
    label->setObjectName(u"L_P12(6)"_s);
    imNumber1 = new QSpinBox(this);
    imNumber1->setObjectName(u"imNumber1"_s);
    imNumber1->setRange(FirstPageMin, FirstPageMax);
    imNumber1->setValue(1);
    page->addWidget(label);
    page->addWidget(imNumber1);
    layout->addLayout(page);
    // Column 0 shows each row's caption. Column 1 holds the report's code index and stays hidden.
    SS = new QTableWidget(this);
    SS->setObjectName(u"SS"_s);
    SS->setColumnCount(2);
    SS->setHorizontalHeaderLabels({u"印刷項目順序"_s, QString()});
    SS->setColumnHidden(1, true);
    SS->horizontalHeader()->setStretchLastSection(true);
    SS->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    SS->verticalHeader()->hide();
    SS->setSelectionBehavior(QAbstractItemView::SelectRows);
    SS->setSelectionMode(QAbstractItemView::SingleSelection);
    SS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(SS);
    // Row 0 starts selected, so ↑ and ↓ have a row to move before the user picks one.
    fillGrid(0);
    resize(260, 420);

    connect(ok, &QPushButton::clicked, this, &Frm_PrintNo::PRT_OK_Click);
    connect(cancel, &QPushButton::clicked, this, &Frm_PrintNo::CANCEL_Click);
    connect(up, &QPushButton::clicked, this, [this] { moveActiveRow(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveActiveRow(+1); });
}

// Rewrites every row from m_rows, so the grid always matches the list. An activeRow outside the
// rows is not applied.
void Frm_PrintNo::fillGrid(int activeRow)
{
    SS->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        SS->setItem(r, 0, new QTableWidgetItem(m_rows[r].caption));
        SS->setItem(r, 1, new QTableWidgetItem(QString::number(codeIndex(m_rows[r].code))));
    }
    if (activeRow >= 0 && activeRow < m_rows.size()) {
        SS->setCurrentCell(activeRow, 0);
    }
}

int Frm_PrintNo::Display(const std::array<bool, ReportCount> &checked, PrintChoices &choices, QWidget *parent)
{
    common::ModalDialog<Frm_PrintNo> dialog(checked, choices, parent);
    dialog.exec();
    // Gone with its owner: as a cancel.
    return dialog ? dialog->result_() : 1;
}

void Frm_PrintNo::moveActiveRow(int direction)
{
    // currentRow is -1 when nothing is selected. The value movePrintOrderRow returns is the row
    // fillGrid selects, which keeps the moved row highlighted.
    const int row = SS->currentRow();
    fillGrid(movePrintOrderRow(m_rows, row, direction));
}

void Frm_PrintNo::PRT_OK_Click()
{
    // Set before accept, so Display returns 0 only on this path.
    m_result = 0;
    m_choices.firstPage = imNumber1->value();
    // The order is cleared first, so it holds exactly the grid's codes in grid order, each
    // narrowed to uint8_t.
    m_choices.order.clear();
    for (ReportCode code : printOrderCodes(m_rows)) {
        m_choices.order.push_back(std::uint8_t(codeIndex(code)));
    }
    accept();
}

void Frm_PrintNo::CANCEL_Click()
{
    m_result = 1;
    reject();
}

} // namespace qmz3::print::ui
