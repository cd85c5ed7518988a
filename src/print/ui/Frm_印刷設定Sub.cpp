#include "print/ui/Frm_印刷設定Sub.h"

#include "common/ui/ModalDialog.h"
#include "common/ui/PlatformUi.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qmz3::print::ui {

using namespace Qt::StringLiterals;

namespace {

// Maps the report code to the window title. Any code not listed, such as 0 or 12, gets the bare
// caption without a report name.
QString unitCaption(int reportCode)
{
    switch (reportCode) {
    case 9:
        return u"単位設定 部位別集計表"_s;
    case 10:
        return u"単位設定 加工別集計表"_s;
    case 14:
        return u"単位設定 記号別集計表"_s;
    case 15:
        return u"単位設定 記号別比較表"_s;
    case 24:
        return u"単位設定 節別集計表"_s;
    default:
        return u"単位設定"_s;
    }
}

// A box of three unit options; a held value outside 0..2 selects none.
QGroupBox *unitBox(QWidget *parent, const QString &name, const QString &optionName, QLabel *&label,
                   const QString &labelName, const QString &caption, std::array<QRadioButton *, 3> &options,
                   int held)
{
    auto *box = new QGroupBox(parent);
    box->setObjectName(name);
    auto *layout = new QVBoxLayout(box);
    label = new QLabel(caption, box);
    label->setObjectName(labelName);
    layout->addWidget(label);
    // Exclusive by hand, so that no option may be selected at all.
    auto *group = new QButtonGroup(box);
    const char16_t *captions[] = {u"重量ｔ", u"重量kg", u"数量"};
    for (int i = 0; i < 3; ++i) {
        options[i] = new QRadioButton(QString::fromUtf16(captions[i]), box);
        // Names come out as, for example, optKozai(0) to optKozai(2), so each option can be found
        // by its index.
        options[i]->setObjectName(optionName + u'(' + QString::number(i) + u')');
        group->addButton(options[i], i);
        layout->addWidget(options[i]);
    }
    // This bounds check keeps the array index valid. A held value of -1 or 3 leaves every option
    // unchecked.
    if (held >= 0 && held <= 2) {
        options[held]->setChecked(true);
    }
    return box;
}

// Returns the index of the first option that is both checked and not explicitly hidden. If there
// is none, it returns the held value. For example, in report 15 with a held steel unit of 2, the
// checked option 2 is hidden, so 2 comes back unless the user picks 0 or 1.
int selected(const std::array<QRadioButton *, 3> &options, int held)
{
    for (int i = 0; i < 3; ++i) {
        if (options[i]->isChecked() && !options[i]->isHidden()) {
            return i;
        }
    }
    return held;
}

} // namespace

Frm_印刷設定Sub::Frm_印刷設定Sub(int reportCode, int steelUnit, int boltUnit, QWidget *parent)
    : QDialog(parent), m_steel(steelUnit), m_bolt(boltUnit)
{
    setObjectName(u"Frm_印刷設定Sub"_s);
    setWindowTitle(unitCaption(reportCode));
    auto *layout = new QVBoxLayout(this);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(u"O　K"_s, this);
    ok->setObjectName(u"cmdOK"_s);
    auto *cancel = new QPushButton(u"ｷｬﾝｾﾙ"_s, this);
    cancel->setObjectName(u"cmdCancel"_s);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);

    auto *boxes = new QHBoxLayout;
    // The bolt label stays local: only the steel label is kept as a member, because report 15
    // clears it.
    QLabel *boltLabel = nullptr;
    boxes->addWidget(
        unitBox(this, u"picKozai"_s, u"optKozai"_s, lblKozai, u"lblKozai"_s, u"鋼材"_s, optKozai, steelUnit));
    picBolt =
        unitBox(this, u"picBolt"_s, u"optBolt"_s, boltLabel, u"lblBolt"_s, u"ボルト"_s, optBolt, boltUnit);
    boxes->addWidget(picBolt);
    layout->addLayout(boxes);
    // The symbol comparison prints weights of steel only.
    if (reportCode == 15) {
        picBolt->hide();
        lblKozai->clear();
        optKozai[2]->hide();
    }
    // The title names the report the settings are for.
    common::fitTitle(this);
    connect(ok, &QPushButton::clicked, this, &Frm_印刷設定Sub::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &Frm_印刷設定Sub::cmdCancel_Click);
}

void Frm_印刷設定Sub::Display(int reportCode, int &steelUnit, int &boltUnit, QWidget *parent)
{
    common::ModalDialog<Frm_印刷設定Sub> dialog(reportCode, steelUnit, boltUnit, parent);
    dialog.exec();
    // After Cancel the members still hold the values passed in, so copying them back leaves the
    // caller's units as they were.
    if (dialog) {
        steelUnit = dialog->steelUnit();
        boltUnit = dialog->boltUnit();
    }
}

void Frm_印刷設定Sub::cmdOK_Click()
{
    // Each call falls back to the previously held unit when no visible option is checked.
    m_steel = selected(optKozai, m_steel);
    m_bolt = selected(optBolt, m_bolt);
    accept();
}

void Frm_印刷設定Sub::cmdCancel_Click()
{
    reject();
}

} // namespace qmz3::print::ui
