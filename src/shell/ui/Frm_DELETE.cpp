#include "shell/ui/Frm_DELETE.h"

#include "shell/FileRules.h"
#include "shell/ProjectManage.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qmz3::shell {

Frm_DELETE::Frm_DELETE(const QString &path, QWidget *parent) : QDialog(parent), m_path(path)
{
    setObjectName(QStringLiteral("Frm_DELETE"));
    setWindowTitle(QStringLiteral("削除"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(408, 178); // 6120 × 2665 twips

    auto *label1 = new QLabel(QStringLiteral("ﾌｧｲﾙ名"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto *text1 = new QLineEdit(fileNameOf(path).chopped(4), this);
    text1->setObjectName(QStringLiteral("Text1"));
    text1->setReadOnly(true);
    text1->setStyleSheet(QStringLiteral("background: #c0c0c0"));
    auto *label2 = new QLabel(QStringLiteral(".SD3"), this);
    label2->setObjectName(QStringLiteral("Label2"));

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_option1 = new QRadioButton(QStringLiteral("ごみ箱へ移動する"), frame);
    m_option1->setObjectName(QStringLiteral("Option1"));
    m_option1->setChecked(true);
    auto *option2 = new QRadioButton(QStringLiteral("削除する"), frame);
    option2->setObjectName(QStringLiteral("Option2"));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_option1);
    frameLayout->addWidget(option2);

    auto *ok = new QPushButton(QStringLiteral("ＯＫ"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    auto *cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("Command2"));

    auto *name = new QHBoxLayout;
    name->addWidget(label1);
    name->addWidget(text1);
    name->addWidget(label2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &Frm_DELETE::Command1_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Frm_DELETE::Command1_Click()
{
    hide();
    m_deleted = DeleteProjectFile(m_path, m_option1->isChecked());
    accept();
}

} // namespace qmz3::shell
