#include "shell/ui/Frm_filejyouhou.h"

#include "project/ProjectDb.h"
#include "shell/CalcStatus.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace qmz3::shell {

Frm_filejyouhou::Frm_filejyouhou(project::ProjectDb &project, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_filejyouhou"));
    setWindowTitle(QStringLiteral("ファイル情報"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(353, 209); // 5295 × 3135 twips
    move(300, 233);         // 4500, 3500 twips

    const FileInfo info = ReadFileInfo(project.connection());
    const struct
    {
        const char *captionName;
        const char16_t *caption;
        const char *valueName;
        QString value;
    } rows[] = {
        {"Label1", u"計算処理の状態", "Label5", info.status},
        {"Label2", u"計算処理の終了時刻", "Label6", info.endTime},
        {"Label3", u"新規作成時の製品バージョン", "Label7", info.created},
        {"Label4", u"計算実行時の製品バージョン", "Label8", info.calculated},
    };
    auto *grid = new QGridLayout(this);
    int row = 0;
    for (const auto &r : rows) {
        auto *caption = new QLabel(QString::fromUtf16(r.caption), this);
        caption->setObjectName(QLatin1String(r.captionName));
        auto *value = new QLabel(r.value, this);
        value->setObjectName(QLatin1String(r.valueName));
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    }
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setDefault(true);
    grid->addWidget(ok, row, 1, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace qmz3::shell
