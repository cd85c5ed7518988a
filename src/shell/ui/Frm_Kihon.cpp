#include "shell/ui/Frm_Kihon.h"

#include "shell/LauncherChecks.h"

#include "common/Dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>

namespace qmz3::shell {

Frm_Kihon::Frm_Kihon(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Kihon"));
    setWindowTitle(QStringLiteral("基本情報"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    resize(409, 260); // 6135 × 3900 twips
    QFont f = font();
    f.setPointSizeF(11.25);
    setFont(f);

    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setMaxLength(50);
    m_drive1 = new QComboBox(this);
    m_drive1->setObjectName(QStringLiteral("Drive1"));
    for (const QStorageInfo &v : QStorageInfo::mountedVolumes()) {
        if (v.isValid() && v.isReady()) {
            m_drive1->addItem(v.rootPath());
        }
    }
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QDir::rootPath());
    m_dir1 = new QTreeView(this);
    m_dir1->setObjectName(QStringLiteral("Dir1"));
    m_dir1->setModel(m_model);
    for (int c = 1; c < m_model->columnCount(); ++c) {
        m_dir1->hideColumn(c);
    }
    m_dir1->setHeaderHidden(true);

    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("Close"));
    auto *cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("Insert"));

    auto *grid = new QGridLayout(this);
    const auto caption = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    grid->addWidget(caption("Label1_0", QStringLiteral("物件ﾌｧｲﾙﾊﾟｽ")), 0, 0);
    grid->addWidget(m_text1, 0, 1);
    grid->addWidget(caption("Label1_1", QStringLiteral("ﾄﾞﾗｲﾌﾞ選択")), 1, 0);
    grid->addWidget(m_drive1, 1, 1);
    grid->addWidget(caption("Label1_2", QStringLiteral("ﾃﾞｨﾚｸﾄﾘ選択")), 2, 0, Qt::AlignTop);
    grid->addWidget(m_dir1, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);

    // The stored folder, as the launcher last read it.
    const QString stored = ReadBukkenDir();
    if (QFileInfo(stored).isDir()) {
        m_text1->setText(stored);
        const QString volume = QStorageInfo(stored).rootPath();
        m_drive1->setCurrentText(volume);
        m_dir1->setCurrentIndex(m_model->index(stored));
        m_dir1->scrollTo(m_model->index(stored));
    }

    connect(m_drive1, &QComboBox::currentTextChanged, this, &Frm_Kihon::Drive1_Change);
    connect(m_dir1, &QTreeView::clicked, this, &Frm_Kihon::Dir1_Click);
    connect(close, &QPushButton::clicked, this, &Frm_Kihon::Close_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void Frm_Kihon::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    raise();
}

void Frm_Kihon::Drive1_Change()
{
    const QString volume = m_drive1->currentText();
    if (!QFileInfo(volume).isDir() || !QFileInfo(volume).isReadable()) {
        common::dialogs().message(QStringLiteral("ﾄﾞﾗｲﾌﾞに接続できませんでした"), {},
                                  common::Dialogs::Icon::None, common::Dialogs::Buttons::Ok,
                                  common::Dialogs::Answer::Ok);
        m_text1->clear();
        return;
    }
    m_dir1->setRootIndex(m_model->index(volume));
    m_text1->setText(volume);
}

void Frm_Kihon::Dir1_Click()
{
    m_text1->setText(m_model->filePath(m_dir1->currentIndex()));
}

void Frm_Kihon::Close_Click()
{
    if (StoreBukkenDir(m_text1->text())) {
        m_accepted = true;
        accept();
    }
}

} // namespace qmz3::shell
