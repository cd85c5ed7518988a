/*
 * Provides two modal print dialogs for masters. 部材ﾏｽﾀｰ印刷 chooses among four lists, three of which
 * have a class range and a start page. 出力指示 chooses an optional symbol range for the
 * reference-list master. Both share the output-device frame and the DateFrame. OK gathers the
 * widgets into a form struct and passes it to a prepare function, which may refuse with a message
 * and the name of a widget to focus. Otherwise the dialog is disabled while the print runs.
 * Frm_Mst_Buzai_Print passes itself to runMemberPrint, and its M_Start, M_Dsp and M_End drive the
 * label and gauge.
 */
#include "lists/ui/MasterPrintDialogs.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/ui/ModalDialog.h"
#include "db/Connection.h"

#include "print/PrintService.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <functional>

using namespace Qt::StringLiterals;

namespace qmz3::lists::ui {

namespace {

// Digits only (and backspace), at most `length` characters, right-aligned.
QLineEdit *digitBox(QWidget *parent, int length, const QString &text)
{
    // The validator accepts spaces as well as digits. The width allows 16 pixels per character
    // plus 16.
    auto *box = new QLineEdit(text, parent);
    box->setMaxLength(length);
    box->setAlignment(Qt::AlignRight);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9 ]*"_s), box));
    box->setFixedWidth(16 * length + 16);
    return box;
}

// Shows the refusal as a critical message, then moves focus to the given widget, if any.
void refuse(const PrintRefusal &r, QWidget *focus)
{
    common::dialogs().message(r.message, u"印刷設定"_s, common::Dialogs::Icon::Critical, common::Dialogs::Buttons::Ok,
                              common::Dialogs::Answer::Ok);
    if (focus) {
        focus->setFocus();
    }
}

// Screen output is checked by default. Callers pass B_I2 as the screen button and B_I1 as the
// printer button.
QWidget *outputFrame(QWidget *parent, QRadioButton *&screen, QRadioButton *&printer)
{
    auto *frame = new QGroupBox(u"出力先"_s, parent);
    auto *l = new QHBoxLayout(frame);
    screen = new QRadioButton(u"画面"_s, frame);
    printer = new QRadioButton(u"プリンタ"_s, frame);
    screen->setChecked(true);
    l->addWidget(screen);
    l->addWidget(printer);
    return frame;
}

// The foot of a print dialog: Ｏ Ｋ runs `ok`, the other button closes the dialog.
void addOkCancel(QDialog *dialog, QBoxLayout *top, const QString &cancelCaption, const std::function<void()> &ok)
{
    auto *buttons = new QHBoxLayout;
    auto *okButton = new QPushButton(u"Ｏ Ｋ"_s, dialog);
    auto *cancel = new QPushButton(cancelCaption, dialog);
    // ok is copied into the slot, so the caller's function need not outlive the dialog.
    QObject::connect(okButton, &QPushButton::clicked, dialog, [ok] { ok(); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
}

} // namespace

QWidget *DateFrame::build(QWidget *parent, const DateBoxes &initial)
{
    auto *frame = new QGroupBox(u"日 付"_s, parent);
    auto *g = new QGridLayout(frame);
    B_H1 = new QCheckBox(u"日付印刷"_s, frame);
    B_H2 = new QComboBox(frame);
    B_H2->addItems({QString(), u"9999.99.99"_s, u"9999/99/99"_s, u"9999年99月99日"_s});
    // Index 0 is a blank format; index 1 is the default.
    B_H2->setCurrentIndex(1);
    B_H3 = digitBox(frame, 4, initial.year);
    B_H4 = digitBox(frame, 2, initial.month);
    B_H5 = digitBox(frame, 2, initial.day);
    const char16_t *labels[] = {u"日付タイプ", u"年", u"月", u"日"};
    for (int i = 0; i < 4; ++i) {
        L_H[i] = new QLabel(QString::fromUtf16(labels[i]), frame);
    }
    g->addWidget(B_H1, 0, 0, 1, 2);
    g->addWidget(L_H[0], 1, 0);
    g->addWidget(B_H2, 1, 1, 1, 5);
    g->addWidget(B_H3, 2, 0);
    g->addWidget(L_H[1], 2, 1);
    g->addWidget(B_H4, 2, 2);
    g->addWidget(L_H[2], 2, 3);
    g->addWidget(B_H5, 2, 4);
    g->addWidget(L_H[3], 2, 5);
    QObject::connect(B_H1, &QCheckBox::toggled, frame, [this] { B_H1_Click(); });
    // Runs once after connecting, so the boxes start disabled to match the unchecked checkbox.
    B_H1_Click();
    return frame;
}

void DateFrame::B_H1_Click()
{
    // The format, year, month and day boxes and their labels are usable only while date printing
    // is checked.
    const bool on = B_H1->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(B_H2), static_cast<QWidget *>(B_H3), static_cast<QWidget *>(B_H4),
                       static_cast<QWidget *>(B_H5)}) {
        w->setEnabled(on);
    }
    for (QLabel *l : L_H) {
        l->setEnabled(on);
    }
}

DateBoxes DateFrame::boxes() const
{
    return {B_H1->isChecked(), B_H2->currentIndex(), B_H3->text(), B_H4->text(), B_H5->text()};
}

void DateFrame::focus(const QString &name)
{
    // Maps a refusal's focus name to a box; any other name leaves focus where it is.
    QWidget *w = name == u"B_H2"_s ? static_cast<QWidget *>(B_H2)
                 : name == u"B_H3"_s ? B_H3
                 : name == u"B_H4"_s ? B_H4
                 : name == u"B_H5"_s ? B_H5
                                      : nullptr;
    if (w) {
        w->setFocus();
    }
}

// ---------------------------------------------------------------------------- 部材ﾏｽﾀｰ印刷

Frm_Mst_Buzai_Print::Frm_Mst_Buzai_Print(db::Connection &master, print::PrintService &service,
                                         QWidget *parent)
    : QDialog(parent), m_master(master), m_service(service)
{
    setWindowTitle(u"部材ﾏｽﾀｰ印刷"_s);
    setModal(true);
    auto *top = new QVBoxLayout(this);
    auto *items = new QGroupBox(u"印刷項目"_s, this);
    auto *g = new QGridLayout(items);
    const char16_t *captions[] = {u"材種リスト", u"鋼材リスト", u"ﾎﾞﾙﾄリスト", u"溶接リスト"};
    // Indexes 4 to 7 match the form's arrays. Index 4 has only its list checkbox, so every range
    // widget exists for 5 to 7 alone.
    for (int i = 4; i <= 7; ++i) {
        const int row = i - 4;
        chkM[i] = new QCheckBox(QString::fromUtf16(captions[row]), items);
        g->addWidget(chkM[i], row, 0);
        connect(chkM[i], &QCheckBox::toggled, this, [this, i] { chkM_Click(i); });
        if (i == 4) {
            continue;
        }
        chkS[i] = new QCheckBox(u"範囲(材種)"_s, items);
        cmbS[i] = new QComboBox(items);
        lblSE[i] = new QLabel(u"-"_s, items);
        cmbE[i] = new QComboBox(items);
        lblPage[i] = new QLabel(u"頁初期値"_s, items);
        txtPage[i] = digitBox(items, 4, u"1"_s);
        g->addWidget(chkS[i], row, 1);
        g->addWidget(cmbS[i], row, 2);
        g->addWidget(lblSE[i], row, 3);
        g->addWidget(cmbE[i], row, 4);
        g->addWidget(lblPage[i], row, 5);
        g->addWidget(txtPage[i], row, 6);
        connect(chkS[i], &QCheckBox::toggled, this, [this, i] { chkS_Set(i); });
    }
    top->addWidget(items);
    auto *all = new QHBoxLayout;
    auto *allOn = new QPushButton(u"ｵｰﾙ選択"_s, this);
    auto *allOff = new QPushButton(u"ｵｰﾙ解除"_s, this);
    connect(allOn, &QPushButton::clicked, this, [this] { CmdALLSelect_Click(1); });
    connect(allOff, &QPushButton::clicked, this, [this] { CmdALLSelect_Click(0); });
    all->addWidget(allOn);
    all->addWidget(allOff);
    all->addStretch();
    top->addLayout(all);
    auto *lower = new QHBoxLayout;
    lower->addWidget(outputFrame(this, B_I2, B_I1));
    lower->addWidget(date.build(this, todayBoxes()));
    top->addLayout(lower);
    lblPrint = new QLabel(this);
    Gauge1 = new QProgressBar(this);
    lblPrint->hide();
    Gauge1->hide();
    top->addWidget(lblPrint);
    top->addWidget(Gauge1);
    addOkCancel(this, top, u"ｷｬﾝｾﾙ"_s, [this] { PRT_OK_Click(); });
    CMB_SET();
    // Each range checkbox starts disabled until its list is checked, and its range widgets follow
    // it.
    for (int i = 5; i <= 7; ++i) {
        chkS[i]->setEnabled(false);
        chkS_Set(i);
    }
}

void Frm_Mst_Buzai_Print::CMB_SET()
{
    // A read failure is reported, but the combos are still filled from whatever m_form holds.
    if (!fillKindLists(m_master, m_form)) {
        common::dialogs().error(db::failureText(u"部材マスターを読み込めませんでした。"_s, m_master));
    }
    for (int i = 5; i <= 7; ++i) {
        cmbS[i]->clear();
        cmbE[i]->clear();
        cmbS[i]->addItems(m_form.codes[i]);
        cmbE[i]->addItems(m_form.codes[i]);
    }
}

void Frm_Mst_Buzai_Print::chkS_Set(int index)
{
    // Index 4 has no range widgets, so it is ignored.
    if (index < 5 || index > 7) {
        return;
    }
    // Range widgets are usable only while the range checkbox is both enabled and checked, so
    // unchecking a list disables its range even if the range stays checked.
    const bool on = chkS[index]->isEnabled() && chkS[index]->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(lblSE[index]), static_cast<QWidget *>(lblPage[index]),
                       static_cast<QWidget *>(cmbS[index]), static_cast<QWidget *>(cmbE[index]),
                       static_cast<QWidget *>(txtPage[index])}) {
        w->setEnabled(on);
    }
}

void Frm_Mst_Buzai_Print::chkM_Click(int index)
{
    // All three ranges are recomputed, since enabling depends on each list's own checkbox.
    for (int i = 5; i <= 7; ++i) {
        chkS[i]->setEnabled(chkM[i]->isEnabled() && chkM[i]->isChecked());
        chkS_Set(i);
    }
    chkS_Set(index);
}

void Frm_Mst_Buzai_Print::CmdALLSelect_Click(int index)
{
    // setChecked emits toggled only on a real change, and each change runs chkM_Click.
    for (int i = 4; i <= 7; ++i) {
        chkM[i]->setChecked(index == 1);
    }
}

MemberPrintForm Frm_Mst_Buzai_Print::form() const
{
    // Starts from m_form so the loaded code lists carry over, then overlays the widget state.
    MemberPrintForm f = m_form;
    for (int i = 4; i <= 7; ++i) {
        f.chkM[i] = chkM[i]->isChecked();
        if (i >= 5) {
            f.chkS[i] = chkS[i]->isChecked();
            f.cmbS[i] = cmbS[i]->currentIndex();
            f.cmbE[i] = cmbE[i]->currentIndex();
            f.txtPage[i] = txtPage[i]->text();
        }
    }
    f.date = date.boxes();
    f.screen = B_I2->isChecked();
    return f;
}

void Frm_Mst_Buzai_Print::PRT_OK_Click()
{
    MemberPrintForm f = form();
    // prepareMemberPrint may adjust the combo indexes and start pages. They are written back to
    // the widgets even when the print is refused.
    const std::optional<PrintRefusal> refusal = prepareMemberPrint(f);
    for (int i = 5; i <= 7; ++i) {
        cmbS[i]->setCurrentIndex(f.cmbS[i]);
        cmbE[i]->setCurrentIndex(f.cmbE[i]);
        txtPage[i]->setText(f.txtPage[i]);
    }
    if (refusal) {
        QWidget *focus = nullptr;
        if (refusal->focus.startsWith(u"cmbS"_s)) {
            // A focus name such as "cmbS6" selects cmbS[6] from its trailing digits.
            focus = cmbS[refusal->focus.mid(4).toInt()];
        }
        refuse(*refusal, focus);
        // The same name is also offered to the date frame, which focuses only B_H2 to B_H5.
        date.focus(refusal->focus);
        return;
    }
    setEnabled(false);
    // Progress widgets are shown only for printer output. processEvents repaints before the
    // blocking run.
    if (!f.screen) {
        lblPrint->clear();
        Gauge1->setValue(0);
        lblPrint->show();
        Gauge1->show();
    }
    QApplication::processEvents();
    runMemberPrint(m_master, f, *this, m_service.presenter());
    lblPrint->hide();
    Gauge1->hide();
    setEnabled(true);
}

void Frm_Mst_Buzai_Print::M_Start(const QString &title1, const QString &, std::int32_t max, std::uint8_t)
{
    lblPrint->setText(title1);
    // A maximum of 0 would make QProgressBar show a busy indicator, so an empty run gets 1.
    Gauge1->setMaximum(max == 0 ? 1 : max);
    Gauge1->setValue(0);
    QApplication::processEvents();
}

void Frm_Mst_Buzai_Print::M_Dsp(const QString &, std::int32_t cnt)
{
    // Counts beyond the current maximum are ignored instead of overfilling the gauge.
    if (cnt <= Gauge1->maximum()) {
        Gauge1->setValue(cnt);
    }
}

void Frm_Mst_Buzai_Print::M_End()
{
    lblPrint->clear();
    Gauge1->setValue(0);
    QApplication::processEvents();
}

void Frm_Mst_Buzai_Print::setValue(std::int32_t value)
{
    Gauge1->setValue(value);
}

void Frm_Mst_Buzai_Print::processEvents()
{
    QApplication::processEvents();
}

std::int32_t Frm_Mst_Buzai_Print::gaugeMaximum() const
{
    return Gauge1->maximum();
}

// ---------------------------------------------------------------------------- 出力指示

Frm_Mst_Sanshou_Print::Frm_Mst_Sanshou_Print(print::PrintService &service, QWidget *parent)
    : QDialog(parent), m_service(service), m_path(common::masterWorkFile(u"鉄骨参照リストマスター.SD3"_s))
{
    setWindowTitle(u"出力指示"_s);
    setModal(true);
    // The saved form supplies the symbol lists and the initial date boxes.
    m_form = loadReferencePrint(m_path);
    auto *top = new QVBoxLayout(this);
    auto *range = new QHBoxLayout;
    chkM = new QCheckBox(u"範囲"_s, this);
    cmbS = new QComboBox(this);
    cmbE = new QComboBox(this);
    cmbS->addItems(m_form.symbols);
    cmbE->addItems(m_form.symbols);
    range->addWidget(chkM);
    range->addWidget(new QLabel(u"記号1"_s, this));
    range->addWidget(cmbS);
    range->addWidget(new QLabel(u"記号2"_s, this));
    range->addWidget(cmbE);
    top->addLayout(range);
    connect(chkM, &QCheckBox::toggled, this, [this] { chkM_Click(); });
    auto *lower = new QHBoxLayout;
    lower->addWidget(outputFrame(this, B_I2, B_I1));
    lower->addWidget(date.build(this, m_form.date));
    top->addLayout(lower);
    addOkCancel(this, top, u"終了"_s, [this] { PRT_OK_Click(); });
    // Runs once so both symbol combos start disabled, matching the unchecked range box.
    chkM_Click();
}

void Frm_Mst_Sanshou_Print::chkM_Click()
{
    cmbS->setEnabled(chkM->isChecked());
    cmbE->setEnabled(chkM->isChecked());
}

ReferencePrintForm Frm_Mst_Sanshou_Print::form() const
{
    ReferencePrintForm f = m_form;
    f.range = chkM->isChecked();
    f.cmbS = cmbS->currentText();
    f.cmbE = cmbE->currentText();
    f.date = date.boxes();
    f.screen = B_I2->isChecked();
    return f;
}

void Frm_Mst_Sanshou_Print::PRT_OK_Click()
{
    const ReferencePrintForm f = form();
    MasterRange range;
    // prepareReferencePrint fills range when it accepts the form. A refusal naming "cmbS" focuses
    // the start combo.
    if (const std::optional<PrintRefusal> refusal = prepareReferencePrint(f, range)) {
        refuse(*refusal, refusal->focus == u"cmbS"_s ? cmbS : nullptr);
        date.focus(refusal->focus);
        return;
    }
    setEnabled(false);
    QApplication::processEvents();
    runReferencePrint(m_path, f, range, m_service.presenter());
    setEnabled(true);
}

void showMemberMasterPrint(db::Connection &master, print::PrintService &service, QWidget *parent)
{
    // Shows the member-master dialog modally and returns when it closes.
    common::execModal<Frm_Mst_Buzai_Print>(master, service, parent);
}

void showReferenceMasterPrint(print::PrintService &service, QWidget *parent)
{
    common::execModal<Frm_Mst_Sanshou_Print>(service, parent);
}

} // namespace qmz3::lists::ui
