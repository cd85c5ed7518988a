#include "shell/ui/Frm_Repair_Msg.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qmz3::shell {

Frm_Repair_Msg::Frm_Repair_Msg(const QString &fileName, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Repair_Msg"));
    setWindowTitle(QStringLiteral("修復･最適化"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(259, 75); // 3885 × 1125 twips
    setStyleSheet(QStringLiteral("background: #c0c0c0"));
    auto *label2 = new QLabel(fileName, this);
    label2->setObjectName(QStringLiteral("Label2"));
    auto *label1 = new QLabel(QStringLiteral("修復･最適化 実行中"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    QFont f = label2->font();
    f.setPointSizeF(14.25);
    label2->setFont(f);
    f.setBold(true);
    label1->setFont(f);
    label1->setAlignment(Qt::AlignCenter);
    label2->setAlignment(Qt::AlignCenter);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label2);
    layout->addWidget(label1);
}

} // namespace qmz3::shell
