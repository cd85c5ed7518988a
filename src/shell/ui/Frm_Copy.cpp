#include "shell/ui/Frm_Copy.h"

#include "shell/FileRules.h"
#include "shell/ProjectManage.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qmz3::shell {

namespace {

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

Frm_Copy::Frm_Copy(const QString &sourcePath, bool rename, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Copy"));
    setWindowTitle(rename ? QStringLiteral("名前の変更") : QStringLiteral("複写"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(376, 174); // 5640 × 2610 twips

    auto *title = label(this, "Label1", QStringLiteral("新ファイル名を入力して下さい！"));
    QFont big = title->font();
    big.setPointSizeF(12);
    title->setFont(big);

    m_text2 = new QLineEdit(fileNameOf(sourcePath).chopped(4), this);
    m_text2->setObjectName(QStringLiteral("Text2"));
    m_text2->setReadOnly(true);
    m_text2->setMaxLength(100);
    m_text2->setStyleSheet(QStringLiteral("background: #c0c0c0"));
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setMaxLength(100);
    m_text1->installEventFilter(this);

    m_label5Folder = label(this, "Label5_0", folderOf(sourcePath));
    m_label5Path = label(this, "Label5_1", sourcePath);
    m_label5Folder->hide();
    m_label5Path->hide();

    m_close = new QPushButton(rename ? QStringLiteral("ＯＫ") : QStringLiteral("複写"), this);
    m_close->setObjectName(QStringLiteral("Close"));
    m_close->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("Insert"));

    auto *grid = new QGridLayout;
    grid->addWidget(
        label(this, "Label2", rename ? QStringLiteral("元ﾌｧｲﾙ名") : QStringLiteral("複写元ファイル名")), 0,
        0);
    grid->addWidget(m_text2, 0, 1);
    grid->addWidget(label(this, "Label7", QStringLiteral(".SD3")), 0, 2);
    grid->addWidget(label(this, "Label3", QStringLiteral("新ﾌｧｲﾙ名")), 1, 0);
    grid->addWidget(m_text1, 1, 1);
    grid->addWidget(label(this, "Label8", QStringLiteral(".SD3")), 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(m_close, &QPushButton::clicked, this, &Frm_Copy::Close_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool Frm_Copy::isRenameMode() const
{
    return m_close->text() == QStringLiteral("ＯＫ");
}

bool Frm_Copy::eventFilter(QObject *watched, QEvent *event)
{
    // Characters that cannot stand in a file name are dropped as they are typed.
    if (watched == m_text1 && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (typed.size() == 1 && isRefusedNameChar(typed.front())) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Frm_Copy::Close_Click()
{
    if (CopyOrRenameProject(m_label5Path->text(), m_text1->text(), isRenameMode())) {
        accept();
    }
}

} // namespace qmz3::shell
