#include "exchange/exports/ui/Frm_CSV_OUT.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/ModalDialog.h"
#include "exchange/exports/CsvOut.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qmz3::exchange {

using namespace Qt::StringLiterals;

namespace {

// The folder the CSV files went to last, in the user's settings.
const QString csvFolderKey = u"Csv"_s;

// The hourglass while a file is written.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

Frm_CSV_OUT::Frm_CSV_OUT(const QString &projectPath, QWidget *parent)
    : QDialog(parent)
    , m_project(projectPath)
{
    setObjectName(u"Frm_CSV_OUT"_s);
    setWindowTitle(u"ＣＳＶ出力"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *frame = new QGroupBox(u"ＣＳＶの選択"_s, this);
    frame->setObjectName(u"Frame1"_s);
    auto *frameGrid = new QGridLayout(frame);
    const QString captions[3] = {u"大集計内訳形式"_s, u"部位別集計形式"_s, u"加工別集計形式"_s};
    for (int i = 0; i < 3; ++i) {
        m_option[i] = new QRadioButton(captions[i], frame);
        m_option[i]->setObjectName(u"Option1_%1"_s.arg(i));
        frameGrid->addWidget(m_option[i], i, 0);
        connect(m_option[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    for (int i = 0; i < 2; ++i) {
        m_tani[i] = new QPushButton(u"単位"_s, frame);
        m_tani[i]->setObjectName(u"cmdTani_%1"_s.arg(i));
        frameGrid->addWidget(m_tani[i], i + 1, 1);
        connect(m_tani[i], &QPushButton::clicked, this, [this, i] { cmdTani_Click(i); });
    }

    auto *project = new QLineEdit(projectPath, this);
    project->setObjectName(u"ImText1"_s);
    project->setReadOnly(true);
    m_folder = common::outputFolder(csvFolderKey);
    m_folderLabel = new QLabel(this);
    m_folderLabel->setObjectName(u"lblFolder"_s);
    m_fileName = new QLineEdit(u"STDATA.CSV"_s, this);
    m_fileName->setObjectName(u"imtFileName"_s);
    m_fileName->installEventFilter(this);
    connect(m_fileName, &QLineEdit::textChanged, this, &Frm_CSV_OUT::showOutputFolder);
    showOutputFolder();
    auto *ref = new QPushButton(u"参照"_s, this);
    ref->setObjectName(u"cmdRef"_s);
    connect(ref, &QPushButton::clicked, this, &Frm_CSV_OUT::cmdRef_Click);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"物件ﾌｧｲﾙ名"_s, this), 0, 0);
    grid->addWidget(project, 0, 1, 1, 2);
    grid->addWidget(new QLabel(u"出力先ﾌｫﾙﾀﾞ"_s, this), 1, 0);
    grid->addWidget(m_folderLabel, 1, 1, 1, 2);
    grid->addWidget(new QLabel(u"出力ﾌｧｲﾙ名"_s, this), 2, 0);
    grid->addWidget(m_fileName, 2, 1);
    grid->addWidget(ref, 2, 2);
    project->setMinimumWidth(360);

    auto *run = common::dialogButton(u"実行"_s, u"Command1"_s, this);
    auto *cancel = common::dialogButton(u"ｷｬﾝｾﾙ"_s, u"Command2"_s, this);
    // The handler has told the user what happened; its result is for the tests.
    connect(run, &QPushButton::clicked, this, [this] { (void)Command1_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(grid);
    layout->addLayout(common::buttonRow({run, cancel}));

    m_option[0]->setChecked(true);
    Option1_Click(0);
}

void Frm_CSV_OUT::Option1_Click(int index)
{
    m_option[index]->setChecked(true);
    m_tani[0]->setEnabled(index == 1);
    m_tani[1]->setEnabled(index == 2);
}

void Frm_CSV_OUT::cmdTani_Click(int index)
{
    int kozai = m_units[index][0];
    int bolt = m_units[index][1];
    if (Frm_CSV_SUB::Display(index, kozai, bolt, this)) {
        m_units[index][0] = kozai;
        m_units[index][1] = bolt;
    }
}

void Frm_CSV_OUT::cmdRef_Click()
{
    common::Dialogs::FileDialogRequest request;
    request.title = u"出力CSVﾌｧｲﾙ"_s;
    request.startFolder = outputFolder();
    request.fileName = QFileInfo(outputPath()).fileName();
    request.filter = u"CSVﾌｧｲﾙ (*.csv *.CSV);;すべてのﾌｧｲﾙ(*.*) (*)"_s;
    const QString chosen = common::dialogs().saveFile(request);
    if (!chosen.isEmpty()) {
        const QFileInfo info(chosen);
        m_folder = info.absolutePath();
        m_fileName->setText(info.fileName());
        showOutputFolder();
    }
}

QString Frm_CSV_OUT::outputFolder() const
{
    const QString typed = m_fileName->text().trimmed();
    if (typed.endsWith(u'/')) {
        return QDir::cleanPath(QDir(m_folder).filePath(typed));
    }
    const QString path = outputPath();
    return path.isEmpty() ? m_folder : QFileInfo(path).path();
}

void Frm_CSV_OUT::showOutputFolder()
{
    m_folderLabel->setText(QDir::toNativeSeparators(outputFolder()));
}

QString Frm_CSV_OUT::outputPath() const
{
    const QString typed = m_fileName->text().trimmed();
    return typed.isEmpty() ? QString() : QDir::cleanPath(QDir(m_folder).filePath(typed));
}

bool Frm_CSV_OUT::Command1_Click()
{
    const QString output = outputPath();
    if (output.isEmpty() || m_fileName->text().trimmed().endsWith(u'/')) {
        common::showMessage(u"出力ファイル名を入力してください。"_s);
        return false;
    }
    if (QFileInfo::exists(output) &&
        !common::dialogs().yesNo(u"このﾌｧｲﾙは存在します。上書きしますか"_s, {}, common::Dialogs::Icon::Question,
                                 common::Dialogs::Answer::No)) {
        return false;
    }
    int kind = CsvBuzaiSum;
    int steel = 0;
    int bolt = 0;
    if (m_option[1]->isChecked()) {
        kind = CsvBuiSum;
        steel = m_units[0][0];
        bolt = m_units[0][1];
    } else if (m_option[2]->isChecked()) {
        kind = CsvKakouSum;
        steel = m_units[1][0];
        bolt = m_units[1][1];
    }
    CsvOutResult result;
    {
        WaitCursor wait;
        result = CsvOut(m_project, output, kind, steel, bolt);
    }
    if (!result.ok) {
        common::showMessage(result.error, common::Dialogs::Icon::Critical);
        return false;
    }
    common::rememberFolder(csvFolderKey, QFileInfo(output).absolutePath());
    common::showMessage(u"ＣＳＶファイル出力終了"_s + u"\r\n"_s + QDir::toNativeSeparators(output));
    return true;
}

bool Frm_CSV_OUT::eventFilter(QObject *watched, QEvent *event)
{
    // Characters that make a file name hard to use elsewhere are dropped as they are typed. The dot
    // of an extension and the "/" of a path stay: a path is read from the chosen folder.
    if (watched == m_fileName && event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        if (typed.size() == 1 && u"\"*;<>?\\|"_s.contains(typed.front())) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

Frm_CSV_SUB::Frm_CSV_SUB(int wIndex, int wKozai, int wBolt, QWidget *parent)
    : QDialog(parent)
    , m_kozai(wKozai)
    , m_bolt(wBolt)
{
    setObjectName(u"Frm_CSV_SUB"_s);
    setWindowTitle(wIndex == 0 ? u"単位設定 部位別集計表"_s : u"単位設定 加工別集計表"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const QString captions[3] = {u"重量ｔ"_s, u"重量kg"_s, u"数量"_s};
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"鋼材"_s, this), 0, 0);
    grid->addWidget(new QLabel(u"ボルト"_s, this), 1, 0);
    auto *kozaiGroup = new QButtonGroup(this);
    auto *boltGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_optKozai[i] = new QRadioButton(captions[i], this);
        m_optKozai[i]->setObjectName(u"optKozai_%1"_s.arg(i));
        m_optBolt[i] = new QRadioButton(captions[i], this);
        m_optBolt[i]->setObjectName(u"optBolt_%1"_s.arg(i));
        kozaiGroup->addButton(m_optKozai[i], i);
        boltGroup->addButton(m_optBolt[i], i);
        grid->addWidget(m_optKozai[i], 0, i + 1);
        grid->addWidget(m_optBolt[i], 1, i + 1);
    }
    // A code outside 0 to 2 selects nothing in its group.
    if (wKozai >= 0 && wKozai <= 2) {
        m_optKozai[wKozai]->setChecked(true);
    }
    if (wBolt >= 0 && wBolt <= 2) {
        m_optBolt[wBolt]->setChecked(true);
    }
    auto *ok = common::dialogButton(u"O　K"_s, u"cmdOK"_s, this);
    ok->setDefault(true);
    auto *cancel = common::dialogButton(u"ｷｬﾝｾﾙ"_s, u"cmdCancel"_s, this);
    connect(ok, &QPushButton::clicked, this, &Frm_CSV_SUB::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(common::buttonRow({ok, cancel}));
}

void Frm_CSV_SUB::cmdOK_Click()
{
    for (int i = 0; i < 3; ++i) {
        if (m_optKozai[i]->isChecked()) {
            m_kozai = i;
        }
        if (m_optBolt[i]->isChecked()) {
            m_bolt = i;
        }
    }
    accept();
}

bool Frm_CSV_SUB::Display(int wIndex, int &wKozai, int &wBolt, QWidget *parent)
{
    common::ModalDialog<Frm_CSV_SUB> form(wIndex, wKozai, wBolt, parent);
    if (form.exec() != QDialog::Accepted) {
        return false;
    }
    wKozai = form->kozai();
    wBolt = form->bolt();
    return true;
}

} // namespace qmz3::exchange
