/*
 * Builds and drives a project's print settings window: a row of controls for each report, an
 * output device panel and a header date panel, all mirrored from one PrintForm. Each control's
 * signal writes its own field of m_form. Where other controls depend on that field, the signal
 * calls refresh, which pushes the whole form back onto the controls and their enabled states.
 * While refresh runs, m_refreshing is set so the toggled handlers ignore the echoes. Form_Load
 * must run after construction to fill the pick lists and load the stored settings. PRT_OK_Click
 * fills range defaults, validates, saves, and hands the run to the PrintSettingsSteps in use.
 */
#include "print/ui/Frm_印刷設定.h"

#include "common/Dialogs.h"
#include "common/ui/MdiFrame.h"
#include "print/PrintMain.h"
#include "print/PrintMainState.h"
#include "print/ReportState.h"
#include "print/ui/Frm_PrintNo.h"
#include "print/ui/Frm_印刷設定Sub.h"
#include "print/ui/Frm_印刷設定_塗装重量Sub.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qmz3::print::ui {

using namespace Qt::StringLiterals;
using common::Dialogs;

namespace {

using R = ReportCode;

// Array index of a report. It is used for every per-report array and in the object names.
constexpr int c(ReportCode code)
{
    return codeIndex(code);
}

// Builds object names from a base and an index: txtPage and 5 give txtPage(5). Validation finds
// controls by these names.
QString indexed(const char16_t *base, int index)
{
    return QString::fromUtf16(base) + u'(' + QString::number(index) + u')';
}

// The number boxes take the digits and Backspace only; every other typed key is dropped.
class DigitKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    // Swallows any key press whose text is not a single digit or backspace, by returning true.
    // Keys with empty text, such as arrows, Delete and modifiers, pass on, and so do Tab, Backtab,
    // Return, Enter and Escape, so focus moves and dialog keys still work. So 'a' is dropped and
    // '7' passes. QChar::isDigit accepts any Unicode decimal digit, so a full-width ７ passes too.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString text = key->text();
            if (!text.isEmpty() && !(text.size() == 1 && (text[0].isDigit() || text[0] == u'\b')) &&
                key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab && key->key() != Qt::Key_Return &&
                key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape) {
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The default steps forward to the real sub-dialogs and to PrintMain. A derived set can override
// any of them.
void PrintSettingsSteps::unitDialog(int code, int &steel, int &bolt, QWidget *parent)
{
    Frm_印刷設定Sub::Display(code, steel, bolt, parent);
}

void PrintSettingsSteps::paintDialog(int &flag, QWidget *parent)
{
    Frm_印刷設定_塗装重量Sub::Display(flag, parent);
}

int PrintSettingsSteps::printOrderDialog(const std::array<bool, ReportCount> &checked, PrintChoices &choices,
                                         QWidget *parent)
{
    return Frm_PrintNo::Display(checked, choices, parent);
}

int PrintSettingsSteps::printRun(int outDev, const PrintChoices &choices, db::Connection &project,
                                 PrintService &service)
{
    return PrintMain(outDev, project, service, choices);
}

// m_frame is null unless the parent is an MdiFrame, and every use checks it. m_ownSteps stands in
// when no steps are given.
Frm_印刷設定::Frm_印刷設定(db::Connection &project, PrintService &service, QWidget *parent, PrintSettingsSteps *steps)
    : QDialog(parent), m_project(project), m_service(service), m_frame(qobject_cast<common::MdiFrame *>(parent)),
      m_steps(steps ? steps : &m_ownSteps)
{
    setObjectName(common::windowName(common::WindowId::Frm_印刷設定));
    setWindowTitle(u"印刷設定"_s);
    setModal(false);
    if (m_frame) {
        m_frame->givesMenusBack(this, common::WindowId::Frm_印刷設定);
    }
    // build creates every control. The combos stay empty until Form_Load fills them.
    build();
    // Wide enough that every report's options show without scrolling sideways.
    resize(1000, 680);
}

void Frm_印刷設定::build()
{
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    // Each button is added to the top row as it is created, so the order of these calls is the
    // order on screen.
    const auto button = [this, buttons](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *ok = button(u"PRT_OK(0)"_s, u"Ｏ Ｋ"_s);
    QPushButton *quit = button(u"CANCEL"_s, u"終了"_s);
    QPushButton *combined = button(u"PRT_OK(1)"_s, u"一式印刷"_s);
    QPushButton *all = button(u"Command4"_s, u"ｵｰﾙ選択"_s);
    QPushButton *none = button(u"Command5"_s, u"ｵｰﾙ解除"_s);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Both print buttons share PRT_OK_Click. The index picks per-report printing (0) or combined
    // printing (1).
    connect(ok, &QPushButton::clicked, this, [this] { PRT_OK_Click(0); });
    connect(combined, &QPushButton::clicked, this, [this] { PRT_OK_Click(1); });
    connect(quit, &QPushButton::clicked, this, &QDialog::close);
    // ｵｰﾙ選択 and ｵｰﾙ解除 change only m_form. refresh then carries the change onto the check boxes.
    connect(all, &QPushButton::clicked, this, [this] {
        selectAllReports(m_form);
        refresh();
    });
    connect(none, &QPushButton::clicked, this, [this] {
        clearAllReports(m_form);
        refresh();
    });

    auto *body = new QHBoxLayout;
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    // The report rows scroll and take the spare width (stretch 1). The device and date panels stay
    // fixed at the side.
    scroll->setWidget(buildReports());
    body->addWidget(scroll, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(buildDevice());
    side->addWidget(buildDate());
    side->addStretch();
    body->addLayout(side);
    layout->addLayout(body, 1);
}

QWidget *Frm_印刷設定::buildReports()
{
    // The frame has no parent here. QScrollArea::setWidget reparents it and takes ownership.
    auto *frame = new QGroupBox(u"印刷項目"_s);
    frame->setObjectName(u"Frame1(0)"_s);
    auto *rows = new QVBoxLayout(frame);
    // One filter object serves every number box in the report rows.
    auto *digits = new DigitKeys(this);

    // Every widget made through label, numberBox and combo is also listed under its owning report
    // in m_rangeWidgets. refresh then enables or disables them together from rangeOn.
    const auto label = [this](QWidget *parent, const QString &text, R owner) {
        auto *l = new QLabel(text, parent);
        m_rangeWidgets[c(owner)] << l;
        return l;
    };
    const auto numberBox = [this, digits](const QString &name, int width, R owner) {
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        box->setMaxLength(width);
        // The width grows with the digit limit: 4 digits give 56 pixels, 5 give 66.
        box->setMaximumWidth(16 + 10 * width);
        box->installEventFilter(digits);
        m_rangeWidgets[c(owner)] << box;
        return box;
    };
    const auto combo = [this](const QString &name, R owner) {
        auto *box = new QComboBox(this);
        box->setObjectName(name);
        box->setMinimumContentsLength(6);
        m_rangeWidgets[c(owner)] << box;
        return box;
    };
    // The page text reaches m_form on textEdited. That signal fires for typing but not for
    // setText, so refresh's writes are not echoed back.
    const auto pageBox = [&](R code, QHBoxLayout *row) {
        row->addWidget(label(this, u"頁初期値"_s, code));
        txtPage[c(code)] = numberBox(indexed(u"txtPage", c(code)), 4, code);
        row->addWidget(txtPage[c(code)]);
        connect(txtPage[c(code)], &QLineEdit::textEdited, this,
                [this, code](const QString &t) { m_form.txtPage[c(code)] = t; });
    };
    const auto unitButton = [&](R code, QHBoxLayout *row) {
        cmdTani[c(code)] = new QPushButton(u"単位"_s, this);
        cmdTani[c(code)]->setObjectName(indexed(u"cmdTani", c(code)));
        row->addWidget(cmdTani[c(code)]);
        connect(cmdTani[c(code)], &QPushButton::clicked, this, [this, code] { cmdTani_Click(c(code)); });
    };
    // activated fires only on a user pick, not on setCurrentIndex. So refresh setting indices
    // never loops back through store.
    const auto onCombo = [this](QComboBox *box, std::function<void(int)> store) {
        connect(box, &QComboBox::activated, this, [this, store](int index) {
            store(index);
            refresh();
        });
    };

    // Rows appear in individualOrder, but controls are stored by code index k, the same index that
    // refresh and m_form use. refresh dereferences chkM[k] for every k without a check, so this
    // order must cover every report.
    for (ReportCode code : individualOrder()) {
        const int k = c(code);
        auto *row = new QHBoxLayout;
        chkM[k] = new QCheckBox(reportInfo(code).caption.toString(), this);
        chkM[k]->setObjectName(indexed(u"chkM", k));
        chkM[k]->setMinimumWidth(170);
        row->addWidget(chkM[k]);
        // refresh's own setChecked calls do fire toggled, and m_refreshing makes this handler skip
        // them. A user click stores the flag and refreshes, because other controls' enabled states
        // depend on it.
        connect(chkM[k], &QCheckBox::toggled, this, [this, k](bool on) {
            if (!m_refreshing) {
                m_form.chkM[k] = on;
                refresh();
            }
        });
        // Only reports with a range box get chkS. The caption is 範囲(材種) for the three kind lists,
        // 範囲 for the two SEQ lists, and 選択 for the rest.
        if (hasRangeBox(code)) {
            const bool kinds = code == R::KozaiList || code == R::BoltList || code == R::YosetuList;
            const bool seq = code == R::ProofList || code == R::SanshouList;
            chkS[k] = new QCheckBox(kinds ? u"範囲(材種)"_s : seq ? u"範囲"_s : u"選択"_s, this);
            chkS[k]->setObjectName(indexed(u"chkS", k));
            row->addWidget(chkS[k]);
            connect(chkS[k], &QCheckBox::toggled, this, [this, k](bool on) {
                if (!m_refreshing) {
                    m_form.chkS[k] = on;
                    refresh();
                }
            });
        }
        switch (code) {
        case R::ProofList:
        case R::SanshouList: {
            if (code == R::ProofList) {
                cmbP1 = combo(u"cmbP1"_s, code);
                row->addWidget(cmbP1);
                onCombo(cmbP1, [this](int i) { m_form.cmbP1 = i; });
            }
            row->addWidget(label(this, u"SEQ"_s, code));
            // txtS and txtE have three slots, and refresh writes back only indices 1 and 2. So the
            // two SEQ reports' code indices must be 1 and 2.
            txtS[k] = numberBox(indexed(u"txtS", k), 5, code);
            row->addWidget(txtS[k]);
            row->addWidget(label(this, u"-"_s, code));
            txtE[k] = numberBox(indexed(u"txtE", k), 5, code);
            row->addWidget(txtE[k]);
            connect(txtS[k], &QLineEdit::textEdited, this,
                    [this, k](const QString &t) { m_form.txtS[k] = t; });
            connect(txtE[k], &QLineEdit::textEdited, this,
                    [this, k](const QString &t) { m_form.txtE[k] = t; });
            break;
        }
        // The kind lists get from and to combos. Form_Load fills them with kinds by fixed index.
        case R::KozaiList:
        case R::BoltList:
        case R::YosetuList:
            cmbS[k] = combo(indexed(u"cmbS", k), code);
            row->addWidget(cmbS[k]);
            row->addWidget(label(this, u"-"_s, code));
            cmbE[k] = combo(indexed(u"cmbE", k), code);
            row->addWidget(cmbE[k]);
            onCombo(cmbS[k], [this, k](int i) { m_form.cmbS[k] = i; });
            onCombo(cmbE[k], [this, k](int i) { m_form.cmbE[k] = i; });
            pageBox(code, row);
            break;
        // Each summary picks a material in one combo. Sum alone gets the 塗装重量 button; the other
        // three get a unit button and a ﾛｽ込 box.
        case R::Sum:
        case R::BuiSum:
        case R::KakouSum:
        case R::SSum:
            cmbS[k] = combo(indexed(u"cmbS", k), code);
            row->addWidget(cmbS[k]);
            onCombo(cmbS[k], [this, k](int i) { m_form.cmbS[k] = i; });
            pageBox(code, row);
            if (code == R::Sum) {
                cmdToso = new QPushButton(u"塗装重量"_s, this);
                cmdToso->setObjectName(u"cmdToso"_s);
                row->addWidget(cmdToso);
                connect(cmdToso, &QPushButton::clicked, this, &Frm_印刷設定::cmdToso_Click);
            } else {
                unitButton(code, row);
                chkL[k] = new QCheckBox(u"ﾛｽ込"_s, this);
                chkL[k]->setObjectName(indexed(u"chkL", k));
                row->addWidget(chkL[k]);
                // ﾛｽ込 changes no other control, so it stores its flag without a refresh.
                connect(chkL[k], &QCheckBox::toggled, this, [this, k](bool on) {
                    if (!m_refreshing) {
                        m_form.chkL[k] = on;
                    }
                });
            }
            break;
        // Both reports get two part lines in a sub-group. Only Calc adds 節･階 from and to combos,
        // held as single pointers because only one report has them.
        case R::KigSum:
        case R::Calc: {
            if (code == R::KigSum) {
                unitButton(code, row);
            }
            auto *sub = new QGroupBox(this);
            auto *parts = new QVBoxLayout(sub);
            for (int p = 1; p <= 2; ++p) {
                auto *line = new QHBoxLayout;
                line->addWidget(label(sub, u"部位"_s, code));
                QComboBox *part = combo(indexed(p == 1 ? u"cmbS1" : u"cmbS2", k), code);
                (p == 1 ? cmbS1 : cmbS2)[k] = part;
                line->addWidget(part);
                if (code == R::Calc) {
                    // A Calc part goes through chooseCalcPart with the pick lists instead of being
                    // stored directly. The refresh that follows rebuilds the 節･階 lists from the 区分
                    // values in m_form.
                    onCombo(part, [this, p](int i) { chooseCalcPart(m_form, p, i, m_lists); });
                    line->addWidget(label(sub, u"節･階"_s, code));
                    QComboBox *from = combo(indexed(p == 1 ? u"cmbS1S" : u"cmbS2S", k), code);
                    QComboBox *to = combo(indexed(p == 1 ? u"cmbS1E" : u"cmbS2E", k), code);
                    (p == 1 ? cmbS1S : cmbS2S) = from;
                    (p == 1 ? cmbS1E : cmbS2E) = to;
                    onCombo(from, [this, p](int i) { (p == 1 ? m_form.cmbS1S : m_form.cmbS2S) = i; });
                    onCombo(to, [this, p](int i) { (p == 1 ? m_form.cmbS1E : m_form.cmbS2E) = i; });
                    line->addWidget(from);
                    line->addWidget(label(sub, u"-"_s, code));
                    line->addWidget(to);
                } else {
                    // KigSum stores the part index as it is, in the slot for line p.
                    onCombo(part, [this, p, k](int i) { (p == 1 ? m_form.cmbS1 : m_form.cmbS2)[k] = i; });
                }
                line->addStretch();
                parts->addLayout(line);
            }
            auto *page = new QHBoxLayout;
            pageBox(code, page);
            page->addStretch();
            parts->addLayout(page);
            row->addWidget(sub);
            break;
        }
        // KCompara has only a unit button.
        case R::KCompara:
            unitButton(code, row);
            break;
        default:
            break;
        }
        row->addStretch();
        rows->addLayout(row);
    }
    return frame;
}

QWidget *Frm_印刷設定::buildDevice()
{
    auto *frame = new QGroupBox(u"出力先"_s, this);
    frame->setObjectName(u"Frame4"_s);
    auto *layout = new QVBoxLayout(frame);
    // A radio click sets the device through setOutputDevice and refreshes, because the PDF box
    // depends on the device.
    const auto option = [&](const QString &name, const QString &text, OutputDevice device) {
        auto *b = new QRadioButton(text, frame);
        b->setObjectName(name);
        layout->addWidget(b);
        connect(b, &QRadioButton::clicked, this, [this, device] {
            setOutputDevice(m_form, device);
            refresh();
        });
        return b;
    };
    B_I2 = option(u"B_I2"_s, u"画面"_s, OutputDevice::Screen);
    B_I1 = option(u"B_I1"_s, u"プリンタ"_s, OutputDevice::Printer);
    // A desktop without a printer still has files: the printer output can go to a PDF file.
    B_I4 = new QCheckBox(u"PDFファイルに出力"_s, frame);
    B_I4->setObjectName(u"B_I4"_s);
    // Puts the PDF box directly under プリンタ. Excel is added after it and so ends up last.
    layout->insertWidget(layout->indexOf(B_I1) + 1, B_I4);
    // The PDF flag changes no other control, so it is stored without a refresh.
    connect(B_I4, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_form.pdfFile = on;
        }
    });
    B_I3 = option(u"B_I3"_s, u"Excel"_s, OutputDevice::Excel);
    return frame;
}

QWidget *Frm_印刷設定::buildDate()
{
    auto *frame = new QGroupBox(u"日 付"_s, this);
    frame->setObjectName(u"Frame7"_s);
    auto *layout = new QVBoxLayout(frame);
    auto *digits = new DigitKeys(this);
    B_H1 = new QCheckBox(u"日付印刷"_s, frame);
    B_H1->setObjectName(u"B_H1"_s);
    layout->addWidget(B_H1);
    connect(B_H1, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_form.B_H1 = on;
            refresh();
        }
    });
    auto *typeRow = new QHBoxLayout;
    auto *typeLabel = new QLabel(u"日付タイプ"_s, frame);
    B_H2 = new QComboBox(frame);
    B_H2->setObjectName(u"B_H2"_s);
    // Index 0 is a blank entry. Indices 1 to 3 are the three date layouts, shown as patterns.
    B_H2->addItems({QString(), u"9999.99.99"_s, u"9999/99/99"_s, u"9999年99月99日"_s});
    connect(B_H2, &QComboBox::activated, this, [this](int i) { m_form.B_H2 = i; });
    typeRow->addWidget(typeLabel);
    typeRow->addWidget(B_H2);
    layout->addLayout(typeRow);
    // The type and date controls are collected here so refresh can enable them together with 日付印刷.
    m_dateWidgets << typeLabel << B_H2;
    auto *dateRow = new QHBoxLayout;
    // field points to the PrintForm member the box writes, so one lambda serves year, month and
    // day.
    const auto box = [&](const QString &name, int width, const QString &unit, QString PrintForm::*field) {
        auto *b = new QLineEdit(frame);
        b->setObjectName(name);
        b->setMaxLength(width);
        b->setMaximumWidth(16 + 10 * width);
        b->installEventFilter(digits);
        auto *l = new QLabel(unit, frame);
        dateRow->addWidget(b);
        dateRow->addWidget(l);
        m_dateWidgets << b << l;
        connect(b, &QLineEdit::textEdited, this, [this, field](const QString &t) { m_form.*field = t; });
        return b;
    };
    B_H3 = box(u"B_H3"_s, 4, u"年"_s, &PrintForm::B_H3);
    B_H4 = box(u"B_H4"_s, 2, u"月"_s, &PrintForm::B_H4);
    B_H5 = box(u"B_H5"_s, 2, u"日"_s, &PrintForm::B_H5);
    layout->addLayout(dateRow);
    return frame;
}

bool Frm_印刷設定::Form_Load()
{
    QString error;
    // The pick lists must load first. The combos are filled from them, and loadPrintForm is given
    // them.
    if (!loadPickLists(m_project, m_lists, error)) {
        common::dialogs().message(error, u"印刷設定"_s, Dialogs::Icon::Critical, Dialogs::Buttons::Ok,
                                  Dialogs::Answer::Ok);
        return false;
    }
    // Each kind list starts with a blank entry, so real kinds begin at index 1.
    QStringList kinds[3] = {{QString()}, {QString()}, {QString()}};
    kinds[0] << m_lists.steelKinds;
    kinds[1] << m_lists.boltKinds;
    kinds[2] << m_lists.weldKinds;
    for (int i = 0; i < 3; ++i) {
        // cmbS and cmbE at indices 5, 6 and 7 get the steel, bolt and weld kinds, in that order.
        // This ties the three kind reports to those code indices.
        fillCombo(cmbS[5 + i], kinds[i]);
        fillCombo(cmbE[5 + i], kinds[i]);
    }
    for (R code : {R::Sum, R::BuiSum, R::KakouSum, R::SSum}) {
        fillCombo(cmbS[c(code)], {QString(), u"鋼材"_s, u"ﾎﾞﾙﾄ"_s, u"溶接"_s});
    }
    fillCombo(cmbP1, {u"節・階基準"_s, u"拾い"_s});
    QStringList parts{QString()};
    for (const PrintPickLists::Part &p : m_lists.parts) {
        parts << p.name;
    }
    for (R code : {R::KigSum, R::Calc}) {
        fillCombo(cmbS1[c(code)], parts);
        fillCombo(cmbS2[c(code)], parts);
    }

    // The form starts from defaults with today's date. A missing 印刷情報 row keeps those defaults. A
    // read failure tells the user and fails the load.
    m_form = initialPrintForm(QDate::currentDate());
    PrintSettings stored;
    switch (readPrintInfo(m_project, stored, error)) {
    case PrintInfoRead::Loaded:
        loadPrintForm(m_form, stored, m_lists);
        break;
    case PrintInfoRead::NoRow:
        break;
    case PrintInfoRead::Failed:
        common::dialogs().message(u"印刷情報を読めません。\r"_s + error, u"印刷設定"_s,
                                  Dialogs::Icon::Critical, Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
        return false;
    }
    refresh();
    return true;
}

// Blocked signals mean clearing and refilling call no handler. The index is left at -1 until
// refresh sets it from m_form.
void Frm_印刷設定::fillCombo(QComboBox *combo, const QStringList &entries)
{
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
}

void Frm_印刷設定::refresh()
{
    m_refreshing = true;
    // Null boxes are skipped, because reports without a control keep null in that array. An index
    // past the end shows no selection: index 4 on a four-entry combo shows blank.
    const auto setIndex = [](QComboBox *box, int index) {
        if (box) {
            const QSignalBlocker block(box);
            box->setCurrentIndex(index < box->count() ? index : -1);
        }
    };
    // Text is set only when it differs. setText moves the cursor to the end, which would disturb a
    // box being typed in.
    const auto setText = [](QLineEdit *box, const QString &text) {
        if (box && box->text() != text) {
            box->setText(text);
        }
    };
    for (int k = 0; k < ReportCount; ++k) {
        const R code = R(k);
        chkM[k]->setChecked(m_form.chkM[k]);
        chkM[k]->setEnabled(reportEnabled(m_form, code));
        if (chkS[k]) {
            chkS[k]->setChecked(m_form.chkS[k]);
            chkS[k]->setEnabled(rangeEnabled(m_form, code));
        }
        if (chkL[k]) {
            chkL[k]->setChecked(m_form.chkL[k]);
            chkL[k]->setEnabled(m_form.chkM[k]);
        }
        if (cmdTani[k]) {
            cmdTani[k]->setEnabled(m_form.chkM[k]);
        }
        const bool on = rangeOn(m_form, code);
        for (QWidget *w : m_rangeWidgets[k]) {
            w->setEnabled(on);
        }
        setIndex(cmbS[k], m_form.cmbS[k]);
        setIndex(cmbE[k], m_form.cmbE[k]);
        setText(txtPage[k], m_form.txtPage[k]);
        setIndex(cmbS1[k], m_form.cmbS1[k]);
        setIndex(cmbS2[k], m_form.cmbS2[k]);
    }
    cmdToso->setEnabled(m_form.chkM[c(R::Sum)]);
    setIndex(cmbP1, m_form.cmbP1);
    for (int i = 1; i <= 2; ++i) {
        setText(txtS[i], m_form.txtS[i]);
        setText(txtE[i], m_form.txtE[i]);
    }
    // The 節・階 lists follow the 区分 held for each part of the calculation sheet.
    const auto setsuKai = [&](QComboBox *from, QComboBox *to, int kbn, int fromIndex, int toIndex) {
        const QStringList entries = setsuKaiEntries(kbn, m_lists);
        for (QComboBox *box : {from, to}) {
            QStringList now;
            for (int i = 0; i < box->count(); ++i) {
                now << box->itemText(i);
            }
            if (now != entries) {
                fillCombo(box, entries);
            }
        }
        setIndex(from, fromIndex);
        setIndex(to, toIndex);
    };
    setsuKai(cmbS1S, cmbS1E, m_form.lblS1SKKbn, m_form.cmbS1S, m_form.cmbS1E);
    setsuKai(cmbS2S, cmbS2E, m_form.lblS2SKKbn, m_form.cmbS2S, m_form.cmbS2E);

    B_I2->setChecked(m_form.device == OutputDevice::Screen);
    B_I1->setChecked(m_form.device == OutputDevice::Printer);
    B_I3->setChecked(m_form.device == OutputDevice::Excel);
    // A file only for the printer's output: shown unticked beside 画面 and Excel, while the choice
    // made for the printer is kept for when it is chosen again.
    B_I4->setChecked(m_form.device == OutputDevice::Printer && m_form.pdfFile);
    B_I4->setEnabled(m_form.device == OutputDevice::Printer);
    B_H1->setChecked(m_form.B_H1);
    setIndex(B_H2, m_form.B_H2);
    setText(B_H3, m_form.B_H3);
    setText(B_H4, m_form.B_H4);
    setText(B_H5, m_form.B_H5);
    // The date type and fields are usable only while 日付印刷 is ticked.
    for (QWidget *w : m_dateWidgets) {
        w->setEnabled(m_form.B_H1);
    }
    m_refreshing = false;
}

// Works on copies of the two unit codes, so the form changes only if the window is still alive
// when the modal sub-dialog returns.
void Frm_印刷設定::cmdTani_Click(int code)
{
    int steel = m_form.lblTaniCD_Kozai[code];
    int bolt = m_form.lblTaniCD_Bolt[code];
    const QPointer<Frm_印刷設定> alive = this;
    m_steps->unitDialog(code, steel, bolt, this);
    if (!alive) {
        return; // closed and deleted under the dialog
    }
    m_form.lblTaniCD_Kozai[code] = steel;
    m_form.lblTaniCD_Bolt[code] = bolt;
}

void Frm_印刷設定::cmdToso_Click()
{
    // The 塗装重量 flag uses the same copy-then-store pattern as the unit codes.
    int flag = m_form.lblOutput;
    const QPointer<Frm_印刷設定> alive = this;
    m_steps->paintDialog(flag, this);
    if (!alive) {
        return; // closed and deleted under the dialog
    }
    m_form.lblOutput = flag;
}

void Frm_印刷設定::PRT_OK_Click(int index)
{
    // Blank ranges are filled with defaults and shown before validation, so the user sees the
    // values that were checked.
    fillAllRangeDefaults(m_form, m_lists);
    refresh();
    // On an invalid form the message is shown and focus goes to the control found by the object
    // name in the result. This is why build gives every control its name.
    if (const auto invalid = validatePrintForm(m_form)) {
        common::dialogs().message(invalid->message, u"印刷設定"_s, Dialogs::Icon::Critical,
                                  Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
        if (auto *target = findChild<QWidget *>(invalid->focus)) {
            target->setFocus();
        }
        return;
    }
    QString error;
    // The settings are saved before either kind of run. That includes a 一式印刷 that Excel then
    // refuses or that is cancelled in the order dialog.
    if (!writePrintInfo(m_project, savedSettings(m_form, m_lists), error)) {
        common::dialogs().message(u"印刷情報を保存できません。\r"_s + error, u"印刷設定"_s,
                                  Dialogs::Icon::Critical, Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
        return;
    }
    PrintChoices choices;
    // 一式印刷 cannot go to Excel. A 1 from the order dialog means cancel and stops here. Otherwise
    // the dialog has set the order and first page in choices.
    if (index == 1) {
        if (m_form.device == OutputDevice::Excel) {
            common::dialogs().message(u"Excel選択時は一式印刷できません。"_s, QString(), Dialogs::Icon::None,
                                      Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
            return;
        }
        choices.combined = true;
        if (m_steps->printOrderDialog(m_form.chkM, choices, this) == 1) {
            return;
        }
    }
    // printToFile is true only for the printer with the PDF box ticked. The flag kept for other
    // devices is ignored here.
    choices.printToFile = m_form.device == OutputDevice::Printer && m_form.pdfFile;
    // The run reads the settings from this window: it must not change them while it runs.
    setEnabled(false);
    m_steps->printRun(int(m_form.device), choices, m_project, m_service);
    setEnabled(true);
}

bool Frm_印刷設定::event(QEvent *event)
{
    // Each activation is reported to a frame parent under this window's id. The event then goes on
    // to QDialog unchanged.
    if (event->type() == QEvent::WindowActivate && m_frame) {
        m_frame->SetMdiMenuState(common::WindowId::Frm_印刷設定, common::WindowEvent::Activated);
    }
    return QDialog::event(event);
}

} // namespace qmz3::print::ui
