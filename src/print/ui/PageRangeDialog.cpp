/*
 * Runs the page-range dialog over a shared PrintState. The constructor reads FromPage and ToPage
 * as the offered bounds and starts in すべて mode with both spin boxes disabled. It also marks the
 * range as cancelled up front. Choosing 範囲指定, or typing in either box, enables the boxes through
 * selectRange. accept checks that both boxes hold acceptable input, writes back an ordered range,
 * and clears rangeCancelled. m_setting marks value changes the dialog makes itself, so that they
 * do not switch it to range mode.
 */
#include "print/ui/PageRangeDialog.h"

#include "common/Dialogs.h"
#include "print/ReportState.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qmz3::print {

Frm_PageSelect::Frm_PageSelect(PrintState &run, QWidget *parent) : QDialog(parent), m_run(run)
{
    setObjectName(u"Frm_PageSelect"_s);
    setWindowTitle(u"印刷"_s);
    // Stays above every other window, as it did from its first showing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setModal(true);

    PrintState &state = m_run;
    // This is set before anything else, so any way of closing other than accept leaves the run
    // marked as cancelled.
    state.rangeCancelled = true;
    m_from = state.FromPage;
    m_to = state.ToPage;

    auto *frame = new QGroupBox(u"印刷範囲"_s, this);
    frame->setObjectName(u"Frame1"_s);
    m_all = new QRadioButton(u"すべて"_s, frame);
    m_all->setObjectName(u"Option1_0"_s);
    m_range = new QRadioButton(u"範囲指定"_s, frame);
    m_range->setObjectName(u"Option1_1"_s);
    auto *group = new QButtonGroup(this);
    group->addButton(m_all, 0);
    group->addButton(m_range, 1);
    m_start = new QSpinBox(frame);
    m_start->setObjectName(u"Pstart"_s);
    m_end = new QSpinBox(frame);
    m_end->setObjectName(u"Pend"_s);
    for (QSpinBox *box : {m_start, m_end}) {
        box->setAlignment(Qt::AlignRight);
        box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    }
    // m_setting stays raised while the boxes are filled, so the valueChanged handlers below ignore
    // these values.
    m_setting = true;
    // std::max keeps the range valid when ToPage is below FromPage. For example, from 1 and to 12
    // gives 1..12, while from 5 and to 3 gives 5..5.
    m_start->setRange(m_from, std::max(m_from, m_to));
    m_start->setValue(m_from);
    // The end box offers up to the last page of the document, the combined one included.
    const int upper = std::max(m_from, m_to);
    m_end->setRange(m_from, upper);
    m_end->setValue(upper);
    m_setting = false;
    auto *label1 = new QLabel(u"ページ目から"_s, frame);
    label1->setObjectName(u"Label1"_s);
    auto *label2 = new QLabel(u"ページ目まで"_s, frame);
    label2->setObjectName(u"Label2"_s);

    auto *grid = new QGridLayout(frame);
    grid->addWidget(m_all, 0, 0, 1, 3);
    grid->addWidget(m_range, 1, 0, 1, 3);
    grid->addWidget(m_start, 2, 0);
    grid->addWidget(label1, 2, 1);
    grid->addWidget(m_end, 3, 0);
    grid->addWidget(label2, 3, 1);

    auto *ok = new QPushButton(u"ＯＫ"_s, this);
    ok->setObjectName(u"OKButton"_s);
    ok->setDefault(true);
    auto *cancel = new QPushButton(u"ｷｬﾝｾﾙ"_s, this);
    cancel->setObjectName(u"CancelButton"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    connect(m_all, &QRadioButton::clicked, this, &Frm_PageSelect::selectAll);
    connect(m_range, &QRadioButton::clicked, this, &Frm_PageSelect::selectRange);
    // Typing in either box means a range (values set by the dialog itself do not count).
    for (QSpinBox *box : {m_start, m_end}) {
        // A change made while すべて is checked switches to range mode, unless the dialog itself is
        // setting the value.
        connect(box, &QSpinBox::valueChanged, this, [this] {
            if (!m_setting && !m_range->isChecked()) {
                selectRange();
            }
        });
    }
    connect(ok, &QPushButton::clicked, this, &Frm_PageSelect::accept);
    connect(cancel, &QPushButton::clicked, this, &Frm_PageSelect::reject);
    m_all->setChecked(true);
    m_start->setEnabled(false);
    m_end->setEnabled(false);
    resize(294, 179); // 4410 × 2685 twips
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // The dialog is centred on the primary screen's available area when a screen exists.
        move(screen->availableGeometry().center() - rect().center());
    }
}

// Puts both boxes back to the full offered range under m_setting, so these changes do not reselect
// range mode.
void Frm_PageSelect::selectAll()
{
    m_setting = true;
    m_all->setChecked(true);
    m_start->setValue(m_from);
    m_end->setValue(m_to);
    m_start->setEnabled(false);
    m_end->setEnabled(false);
    m_setting = false;
}

// This needs no m_setting guard, because it changes no box values.
void Frm_PageSelect::selectRange()
{
    m_range->setChecked(true);
    m_start->setEnabled(true);
    m_end->setEnabled(true);
}

// In すべて mode FromPage and ToPage keep the bounds the dialog was given, which is the whole offered
// range.
void Frm_PageSelect::accept()
{
    PrintState &state = m_run;
    if (m_range->isChecked()) {
        // A box holding a number outside the document (typed, not yet corrected) prints nothing
        // until it is put right: printing the whole document instead would go unnoticed.
        for (QSpinBox *box : {m_start, m_end}) {
            // A spin box reports unacceptable input while its text is outside its range or is not
            // a complete number.
            if (!box->hasAcceptableInput()) {
                const QString text = u"ページは %1 から %2 の範囲で指定してください。"_s;
                common::dialogs().message(text.arg(m_from).arg(std::max(m_from, m_to)), windowTitle(),
                                          common::Dialogs::Icon::Warning, common::Dialogs::Buttons::Ok,
                                          common::Dialogs::Answer::Ok);
                box->setFocus();
                box->selectAll();
                return;
            }
        }
        // The two values are ordered here, so start 7 and end 3 store FromPage 3 and ToPage 7.
        state.FromPage = std::min(m_start->value(), m_end->value());
        state.ToPage = std::max(m_start->value(), m_end->value());
    }
    state.rangeCancelled = false;
    QDialog::accept();
}

} // namespace qmz3::print
