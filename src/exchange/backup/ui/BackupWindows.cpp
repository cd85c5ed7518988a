#include "exchange/backup/ui/BackupWindows.h"

#include "common/Dialogs.h"
#include "common/ui/ModalDialog.h"
#include "exchange/backup/Backup.h"
#include "exchange/backup/BackupCommands.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace qmz3::exchange::ui {

namespace {

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The destination row: the folder and a button that picks another.
QLineEdit *folderRow(QWidget *parent, QBoxLayout *into, QPushButton **browse, PieceNumbering numbering)
{
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("保存先フォルダ"), parent);
    label->setObjectName(QStringLiteral("Label2"));
    // A folder may be typed or picked; it is checked when the backup starts.
    auto *edit = new QLineEdit(backupFolder(numbering), parent);
    edit->setObjectName(QStringLiteral("Folder"));
    edit->setMinimumWidth(280);
    *browse = button(QStringLiteral("参照..."), "Browse", parent);
    row->addWidget(label);
    row->addWidget(edit, 1);
    row->addWidget(*browse);
    into->addLayout(row);
    return edit;
}

QString chooseFolder(QLineEdit *edit)
{
    return common::dialogs().chooseFolder({QStringLiteral("保存先ﾌｫﾙﾀﾞの選択"), edit->text(), QString(), QString()});
}

} // namespace

Frm_FDD_Write::Frm_FDD_Write(const QString &projectFile, QWidget *parent)
    : QDialog(parent), m_projectFile(projectFile), m_projectName(QFileInfo(projectFile).fileName().chopped(4))
{
    setObjectName(QStringLiteral("Frm_FDD_Write"));
    setWindowTitle(QStringLiteral("物件圧縮保存"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowCloseButtonHint);
    auto *layout = new QVBoxLayout(this);
    auto *names = new QGridLayout;
    auto *label1 = new QLabel(QStringLiteral("物件ファイル名"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto *label4 = new QLabel(m_projectName, this);
    label4->setObjectName(QStringLiteral("Label4"));
    auto *label5 = new QLabel(projectFile, this);
    label5->setObjectName(QStringLiteral("Label5"));
    names->addWidget(label1, 0, 0);
    names->addWidget(label4, 0, 1);
    names->addWidget(label5, 1, 0, 1, 2);
    layout->addLayout(names);
    QPushButton *browse = nullptr;
    m_folder = folderRow(this, layout, &browse, PieceNumbering::Project);
    m_check1 = new QCheckBox(QStringLiteral("1MB単位に分割"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    layout->addWidget(m_check1);
    auto *label3 = new QLabel(QStringLiteral("ﾌｧﾙを圧縮し保存します。よろしいですか"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    layout->addWidget(label3);
    auto *buttons = new QHBoxLayout;
    auto *save = button(QStringLiteral("保存"), "Close", this);
    auto *cancel = button(QStringLiteral("ｷｬﾝｾﾙ"), "Command1", this);
    auto *pick = button(QStringLiteral("保存先ﾌｫﾙﾀﾞの選択"), "Command2", this);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    buttons->addWidget(pick);
    layout->addLayout(buttons);
    // Return after typing a folder saves there; 参照... is pressed by its own focus or Space.
    save->setDefault(true);
    m_buttons = {save, cancel, pick, browse};
    connect(save, &QPushButton::clicked, this, &Frm_FDD_Write::Close_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pick, &QPushButton::clicked, this, &Frm_FDD_Write::Command2_Click);
    connect(browse, &QPushButton::clicked, this, &Frm_FDD_Write::Browse_Click);
}

void Frm_FDD_Write::Browse_Click()
{
    const QString chosen = chooseFolder(m_folder);
    if (!chosen.isEmpty()) {
        m_folder->setText(chosen);
    }
}

void Frm_FDD_Write::Close_Click()
{
    QString folder;
    if (!backupFolderOf(m_folder->text(), &folder)) {
        m_folder->setFocus();
        return;
    }
    run(folder, m_projectName, m_check1->isChecked() ? DiskPieceSize : FolderPieceSize);
}

void Frm_FDD_Write::Command2_Click()
{
    for (;;) {
        const QString chosen = common::dialogs().saveFile({QStringLiteral("ﾃﾞｰﾀ圧縮保存 ﾌｫﾙﾀﾞ選択"), m_folder->text(),
                                                           m_projectName, QStringLiteral(" 圧縮保存形式のﾌｧｲﾙ(*.001)")});
        if (chosen.isEmpty()) {
            return;
        }
        BackupTarget target;
        if (backupTargetOf(chosen, &target)) {
            // A folder chosen here always takes the large pieces.
            run(target.folder, target.name, FolderPieceSize);
            return;
        }
    }
}

void Frm_FDD_Write::run(const QString &folder, const QString &name, std::int64_t pieceSize)
{
    for (QPushButton *b : m_buttons) {
        b->setEnabled(false);
    }
    if (FDD_Save(m_projectFile, folder, name, pieceSize) == RunResult::Done) {
        rememberBackupFolder(PieceNumbering::Project, folder);
    }
    for (QPushButton *b : m_buttons) {
        b->setEnabled(true);
    }
    accept();
}

Frm_Mst_Write::Frm_Mst_Write(QWidget *parent) : QDialog(parent), m_offered(offeredMasters())
{
    setObjectName(QStringLiteral("Frm_Mst_Write"));
    setWindowTitle(QStringLiteral("マスター圧縮保存"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const int boxes = int(knownMasterNames().size());
    for (int i = 0; i < boxes; ++i) {
        auto *box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("Check1_%1").arg(i));
        if (i < m_offered.size()) {
            box->setText(m_offered[i].section(u'.', 0, 0).toUpper().left(22));
        } else {
            box->setEnabled(false);
        }
        grid->addWidget(box, i / 2, i % 2);
        m_checks.append(box);
    }
    layout->addLayout(grid);
    auto *nameRow = new QHBoxLayout;
    auto *nameLabel = new QLabel(QStringLiteral("保存ファイル名"), this);
    m_text1 = new QLineEdit(QStringLiteral("STMST"), this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setMaxLength(20);
    // The characters a file name cannot hold are refused as they are typed.
    m_text1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^*./:;<>?\\\\|\"]*")), m_text1));
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_text1, 1);
    nameRow->addWidget(new QLabel(QStringLiteral("(拡張子なし)"), this));
    layout->addLayout(nameRow);
    QPushButton *browse = nullptr;
    m_folder = folderRow(this, layout, &browse, PieceNumbering::Masters);
    auto *buttons = new QHBoxLayout;
    auto *save = button(QStringLiteral("保存"), "Command1", this);
    auto *cancel = button(QStringLiteral("ｷｬﾝｾﾙ"), "Command3", this);
    auto *all = button(QStringLiteral("ｵｰﾙ選択"), "Command4", this);
    auto *none = button(QStringLiteral("ｵｰﾙ解除"), "Command2", this);
    for (QPushButton *b : {save, cancel, all, none}) {
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    save->setDefault(true);
    m_buttons = {save, cancel, all, none, browse};
    connect(save, &QPushButton::clicked, this, &Frm_Mst_Write::Command1_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(all, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_offered.size(); ++i) {
            m_checks[i]->setChecked(true);
        }
    });
    connect(none, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_offered.size(); ++i) {
            m_checks[i]->setChecked(false);
        }
    });
    connect(browse, &QPushButton::clicked, this, &Frm_Mst_Write::Browse_Click);
}

void Frm_Mst_Write::Browse_Click()
{
    const QString chosen = chooseFolder(m_folder);
    if (!chosen.isEmpty()) {
        m_folder->setText(chosen);
    }
}

void Frm_Mst_Write::Command1_Click()
{
    QString name;
    if (!masterArchiveName(m_text1->text(), &name)) {
        return;
    }
    m_text1->setText(name);
    QString folder;
    if (!backupFolderOf(m_folder->text(), &folder)) {
        m_folder->setFocus();
        return;
    }
    QStringList chosen;
    for (int i = 0; i < m_offered.size(); ++i) {
        if (m_checks[i]->isChecked()) {
            chosen.append(m_offered[i]);
        }
    }
    if (chosen.isEmpty()) {
        common::dialogs().message(QStringLiteral("最低１項目はチェックしてください。"), {}, common::Dialogs::Icon::None,
                                  common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
        return;
    }
    for (QPushButton *b : m_buttons) {
        b->setEnabled(false);
    }
    if (backupMasters(chosen, folder, name) == RunResult::Done) {
        rememberBackupFolder(PieceNumbering::Masters, folder);
    }
    for (QPushButton *b : m_buttons) {
        b->setEnabled(true);
    }
    accept();
}

void projectBackup(const QString &projectFile, QWidget *parent)
{
    common::execModal<Frm_FDD_Write>(projectFile, parent);
}

void projectRestore(const QString &projectFolder)
{
    projectRestoreCommand(projectFolder);
}

void masterBackup(QWidget *parent)
{
    common::execModal<Frm_Mst_Write>(parent);
}

void masterRestore()
{
    masterRestoreCommand();
}

} // namespace qmz3::exchange::ui
