#include "overview/ui/BunruiDialog.h"

#include "common/ui/ModalDialog.h"
#include "overview/Bunrui.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qmz3::overview::ui {

BunruiDialog::BunruiDialog(int bunrui, QWidget *parent) : QDialog(parent), m_bunrui(bunrui)
{
    setObjectName(QStringLiteral("Frm_分類設定"));
    setWindowTitle(QStringLiteral("分類設定"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    const struct
    {
        const char *name;
        const char16_t *text;
    } labels[] = {{"Label1", u"分類を選択してください。"},
                  {"Label2", u"材種名称などは、部材編集"},
                  {"Label3", u"画面で再設定してください。"}};
    for (const auto &l : labels) {
        auto *label = new QLabel(QString::fromUtf16(l.text), this);
        label->setObjectName(QString::fromLatin1(l.name));
        layout->addWidget(label);
    }
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *options = new QHBoxLayout(frame);
    const char16_t *names[] = {u"鋼材", u"ボルト", u"溶接"};
    for (int i = 1; i <= 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf16(names[i - 1]), frame);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        options->addWidget(Option1[i]);
    }
    if (bunrui >= 1 && bunrui <= 3) {
        Option1[bunrui]->setChecked(true);
    }
    layout->addWidget(frame);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(QStringLiteral("O　K"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto *cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &BunruiDialog::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &BunruiDialog::cmdCancel_Click);
}

void BunruiDialog::Display(int &bunrui)
{
    common::ModalDialog<BunruiDialog> w(bunrui);
    w.exec();
    bunrui = w->bunrui();
}

void BunruiDialog::cmdOK_Click()
{
    int option = 0;
    for (int i = 1; i <= 3 && option == 0; ++i) {
        if (Option1[i]->isChecked()) {
            option = i;
        }
    }
    m_bunrui = bunruiResult(m_bunrui, option, BunruiClose::Ok);
    accept();
}

void BunruiDialog::cmdCancel_Click()
{
    m_bunrui = bunruiResult(m_bunrui, 0, BunruiClose::Cancel);
    reject();
}

} // namespace qmz3::overview::ui
