#include "print/ui/Frm_印刷設定_塗装重量Sub.h"

#include "common/ui/ModalDialog.h"
#include "common/ui/PlatformUi.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qmz3::print::ui {

using namespace Qt::StringLiterals;

Frm_印刷設定_塗装重量Sub::Frm_印刷設定_塗装重量Sub(int flag, QWidget *parent) : QDialog(parent), m_flag(flag)
{
    setObjectName(u"Frm_印刷設定_塗装重量Sub"_s);
    setWindowTitle(u"塗装重量設定　大集計表"_s);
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
    auto *box = new QGroupBox(this);
    box->setObjectName(u"picToso"_s);
    auto *options = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    const char16_t *captions[] = {u"塗装重量　出力する。", u"塗装重量　出力しない。"};
    for (int i = 0; i < 2; ++i) {
        optOutputFlg[i] = new QRadioButton(QString::fromUtf16(captions[i]), box);
        // The options are named optOutputFlg(0) and optOutputFlg(1) after their index in the
        // group.
        optOutputFlg[i]->setObjectName(u"optOutputFlg(%1)"_s.arg(i));
        group->addButton(optOutputFlg[i], i);
        options->addWidget(optOutputFlg[i]);
    }
    layout->addWidget(box);
    // Option 0 prints the painted weights (flag 1), option 1 does not (flag 0).
    if (flag == 1) {
        optOutputFlg[0]->setChecked(true);
    } else if (flag == 0) {
        optOutputFlg[1]->setChecked(true);
    }
    // The title names the report the settings are for.
    common::fitTitle(this);
    connect(ok, &QPushButton::clicked, this, &Frm_印刷設定_塗装重量Sub::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &Frm_印刷設定_塗装重量Sub::cmdCancel_Click);
}

void Frm_印刷設定_塗装重量Sub::Display(int &flag, QWidget *parent)
{
    common::ModalDialog<Frm_印刷設定_塗装重量Sub> dialog(flag, parent);
    dialog.exec();
    if (dialog) {
        // Only cmdOK_Click writes m_flag, so after Cancel this copies back the value that was
        // passed in.
        flag = dialog->flag();
    }
}

void Frm_印刷設定_塗装重量Sub::cmdOK_Click()
{
    // With neither option checked, m_flag keeps its value. For example, an incoming 5 goes back as
    // 5.
    if (optOutputFlg[0]->isChecked()) {
        m_flag = 1;
    } else if (optOutputFlg[1]->isChecked()) {
        m_flag = 0;
    }
    accept();
}

void Frm_印刷設定_塗装重量Sub::cmdCancel_Click()
{
    reject();
}

} // namespace qmz3::print::ui
