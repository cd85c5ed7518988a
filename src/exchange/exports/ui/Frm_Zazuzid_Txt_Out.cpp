#include "exchange/exports/ui/Frm_Zazuzid_Txt_Out.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/ModalDialog.h"
#include "exchange/exports/ZazuzidTxtOut.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qmz3::exchange {

using namespace Qt::StringLiterals;

namespace {

// The folder the text files went to last, in the user's settings.
const QString txtFolderKey = u"Txt"_s;

// The folder names of the path stay as they are (the file system tells case); the file name is
// upper-cased as the export's names are.
QString upperFileName(const QString &path)
{
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
    return path.left(cut) + path.mid(cut).toUpper();
}

} // namespace

QStringList Frm_Zazuzid_Txt_Out::roundingEntries()
{
    return {u"2桁"_s,
            u"1桁 小数第2位切り捨て"_s,
            u"1桁 小数第2位四捨五入"_s,
            u"1桁 小数第2位切り上げ"_s,
            u"数量が100未満の時1桁 第2位切り捨て 100以上小数なし 第1位切り捨て"_s,
            u"数量が100未満の時1桁 第2位四捨五入 100以上小数なし 第1位四捨五入"_s,
            u"数量が100未満の時1桁 第2位切り上げ 100以上小数なし 第1位切り上げ"_s};
}

Frm_Zazuzid_Txt_Out::Frm_Zazuzid_Txt_Out(const QString &V3FILE, const QString &filename, QWidget *parent)
    : QDialog(parent)
    , m_project(V3FILE)
{
    setObjectName(u"Frm_Zazuzid_Txt_Out"_s);
    setWindowTitle(u"ZAZUZID標準TXT出力"_s);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *text1 = new QLineEdit(filename, this);
    text1->setObjectName(u"ImText1"_s);
    text1->setReadOnly(true);
    text1->setStyleSheet(u"background: #c0c0c0"_s);
    m_text2 = new QLineEdit(common::outputFolder(txtFolderKey) + u"/CPSTDW3.TXT"_s, this);
    m_text2->setObjectName(u"ImText2"_s);
    m_text2->setMinimumWidth(360);
    m_text2->installEventFilter(this);
    auto *ref = new QPushButton(u"参照"_s, this);
    ref->setObjectName(u"cmdRefSrc"_s);
    ref->setToolTip(u"入力鉄骨ファイルを選択できます"_s);
    connect(ref, &QPushButton::clicked, this, &Frm_Zazuzid_Txt_Out::cmdRefSrc_Click);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"物件ﾌｧｲﾙ名"_s, this), 0, 0);
    grid->addWidget(text1, 0, 1, 1, 2);
    grid->addWidget(new QLabel(u"出力ﾌｧｲﾙ名"_s, this), 1, 0);
    grid->addWidget(m_text2, 1, 1);
    grid->addWidget(ref, 1, 2);

    const char *frames[3] = {"Frm1", "Frm3", "Frm2"};
    const char *names[3] = {"optSt", "optBolt", "optBikou"};
    const QString captions[3] = {u"鉄骨数量"_s, u"ボルト数量"_s, u"ボルト備考下段数量"_s};
    int row = 2;
    for (int g = 0; g < 3; ++g) {
        auto *box = new QGroupBox(this);
        box->setObjectName(QLatin1String(frames[g]));
        auto *h = new QHBoxLayout(box);
        auto *group = new QButtonGroup(box);
        for (int i = 0; i < 2; ++i) {
            m_opts[g][i] = new QRadioButton(i == 0 ? u"ロス率込み数量"_s : u"ＮＥＴ数量"_s, box);
            m_opts[g][i]->setObjectName(u"%1_%2"_s.arg(QLatin1String(names[g])).arg(i));
            group->addButton(m_opts[g][i]);
            h->addWidget(m_opts[g][i]);
        }
        m_opts[g][0]->setChecked(true);
        grid->addWidget(new QLabel(captions[g], this), row, 0);
        grid->addWidget(box, row++, 1, 1, 2);
    }
    const QString modeCaptions[3] = {u"溶接数量(ｍ)小数桁"_s, u"塗装数量(㎡)小数桁"_s, u"耐火被覆数量(㎡)小数桁"_s};
    for (int i = 0; i < 3; ++i) {
        m_modes[i] = new QComboBox(this);
        m_modes[i]->setObjectName(u"Combo_%1"_s.arg(i));
        m_modes[i]->addItems(roundingEntries());
        m_modes[i]->setCurrentIndex(5);
        grid->addWidget(new QLabel(modeCaptions[i], this), row, 0);
        grid->addWidget(m_modes[i], row++, 1, 1, 2);
    }

    auto *ok = common::dialogButton(u"OK"_s, u"cmdOK"_s, this);
    ok->setDefault(true);
    ok->setToolTip(u"鉄骨データ入力を行います"_s);
    auto *cancel = common::dialogButton(u"ｷｬﾝｾﾙ"_s, u"cmdCancel"_s, this);
    cancel->setToolTip(u"鉄骨データ入力を終了します"_s);
    // The handler has told the user what happened; its result is for the tests.
    connect(ok, &QPushButton::clicked, this, [this] { (void)cmdOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(common::buttonRow({ok, cancel}));
}

bool Frm_Zazuzid_Txt_Out::Display(const QString &V3FILE, const QString &filename, QWidget *parent)
{
    return common::execModal<Frm_Zazuzid_Txt_Out>(V3FILE, filename, parent) == QDialog::Accepted;
}

ZazuzidOptions Frm_Zazuzid_Txt_Out::options() const
{
    ZazuzidOptions o;
    o.steelWithLoss = m_opts[0][0]->isChecked();
    o.boltWithLoss = m_opts[1][0]->isChecked();
    o.noteWithLoss = m_opts[2][0]->isChecked();
    o.weldMode = m_modes[0]->currentIndex() + 1;
    o.paintMode = m_modes[1]->currentIndex() + 1;
    o.fireMode = m_modes[2]->currentIndex() + 1;
    return o;
}

void Frm_Zazuzid_Txt_Out::cmdRefSrc_Click()
{
    common::Dialogs::FileDialogRequest request;
    request.title = u"ZAZUZIDﾌｧｲﾙ"_s;
    request.startFolder = common::outputFolder(txtFolderKey);
    request.filter = u"出力ﾌｧｲﾙ(*.TXT) (*.TXT *.txt)"_s;
    const QString chosen = common::dialogs().saveFile(request);
    if (!chosen.isEmpty()) {
        m_text2->setText(upperFileName(chosen));
    }
}

bool Frm_Zazuzid_Txt_Out::cmdOK_Click()
{
    using Icon = common::Dialogs::Icon;
    if (m_project.isEmpty()) {
        common::showMessage(u"物件ﾌｧｲﾙ名が指定されていません。"_s, Icon::Information);
        return false;
    }
    const QString output = m_text2->text().trimmed();
    if (output.isEmpty()) {
        common::showMessage(u"新ﾌｧｲﾙ名が指定されていません。"_s, Icon::Information);
        return false;
    }
    if (output.contains(u' ') || output.contains(u'　')) {
        common::showMessage(u"ﾌｧｲﾙ名にｽﾍﾟｰｽが含まれています。"_s, Icon::Critical);
        return false;
    }
    const qsizetype cut = qMax(output.lastIndexOf(u'/'), output.lastIndexOf(u'\\'));
    if (cut < 0) {
        common::showMessage(u"保存するフォルダ名を指定してください。"_s, Icon::Critical);
        return false;
    }
    const QString folder = output.left(cut + 1);
    if (!QFileInfo(folder).isDir()) {
        common::showMessage(u"指定されたパスが存在しません。"_s, Icon::Critical);
        return false;
    }
    // An existing file is replaced only when the new one is complete.
    if (QFileInfo::exists(output) &&
        !common::dialogs().yesNo(output + u"は既に存在します。上書きしますか？"_s, u"ファイル名確認"_s, Icon::Warning)) {
        return false;
    }
    ZazuzidResult result;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = ZazuzidTxtOut(m_project, output, options());
        QApplication::restoreOverrideCursor();
    }
    if (!result.ok) {
        common::showMessage(result.error, Icon::Critical);
        return false;
    }
    common::rememberFolder(txtFolderKey, QFileInfo(output).absolutePath());
    common::showMessage(u"ZAZUZID標準TXT出力の変換が終了しました\r\n"_s +
                            QDir::toNativeSeparators(QFileInfo(output).absoluteFilePath()),
                        Icon::Information);
    accept();
    return true;
}

bool Frm_Zazuzid_Txt_Out::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text2) {
        // "/" separates folders here, so the backslash is the one dropped in its place.
        if (event->type() == QEvent::KeyPress) {
            const QString typed = static_cast<QKeyEvent *>(event)->text();
            if (typed.size() == 1 && u"\"*\\<>?|"_s.contains(typed.front())) {
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            m_text2->setText(upperFileName(m_text2->text()));
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qmz3::exchange
