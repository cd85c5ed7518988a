/*
 * Asks for the file name of a new project before an OCR or QMZPC card import, and gives it back to
 * the caller. Display runs the dialog modally. OK_Click appends ".SD3" to the typed name and
 * checks the hidden folder field for an existing file. CANCEL_Click asks for confirmation, then
 * calls reject, which clears the stored name so that a cancelled dialog leaves no name behind.
 */
#include "exchange/cards/ui/Frm_OCR.h"

#include "common/Dialogs.h"
#include "common/ui/ModalDialog.h"
#include "exchange/cards/ui/help_外部入力.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace qmz3::exchange {

using namespace Qt::StringLiterals;
using Icon = common::Dialogs::Icon;
using Buttons = common::Dialogs::Buttons;
using Answer = common::Dialogs::Answer;

// True for the same characters the File_Name validator refuses. The dot is one of them, so a typed
// name can carry no extension of its own.
bool isRefusedInFileName(QChar c)
{
    return QStringView(u"\"*./:;<>?\\|").contains(c);
}

Frm_OCR::Frm_OCR(int ocrMode, const QString &proposal, const QString &bukkenDir, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"Frm_OCR"_s);
    // With CustomizeWindowHint and only the title hint, the window shows a title bar but no close,
    // minimize or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setModal(true);

    File_Name = new QLineEdit(this);
    File_Name->setObjectName(u"File_Name"_s);
    File_Name->setValidator(
        new QRegularExpressionValidator(QRegularExpression(uR"([^"*./:;<>?\\|]*)"_s), File_Name));
    // This hidden field only carries the project folder, which OK_Click joins with the name to
    // test for an existing file.
    Text1 = new QLineEdit(bukkenDir, this);
    Text1->setObjectName(u"Text1"_s);
    Text1->hide();
    // Only mode 1 pre-fills the proposed name; a mode other than 0 or 1 leaves both the title and
    // the name empty.
    if (ocrMode == 0) {
        setWindowTitle(u"OCR入力"_s);
    } else if (ocrMode == 1) {
        setWindowTitle(u"QMZPC入力"_s);
        File_Name->setText(proposal);
    }

    auto *ok = new QPushButton(u"ＯＫ"_s, this);
    ok->setObjectName(u"OK"_s);
    ok->setDefault(true);
    auto *cancel = new QPushButton(u"ｷｬﾝｾﾙ"_s, this);
    cancel->setObjectName(u"CANCEL"_s);
    auto *help = new QPushButton(u"注意事項"_s, this);
    help->setObjectName(u"cmdHelp"_s);
    connect(ok, &QPushButton::clicked, this, &Frm_OCR::OK_Click);
    connect(cancel, &QPushButton::clicked, this, &Frm_OCR::CANCEL_Click);
    connect(help, &QPushButton::clicked, this, &Frm_OCR::cmdHelp_Click);

    auto *label1 = new QLabel(u"新規物件ﾌｧｲﾙ名を入力して下さい。"_s, this);
    label1->setObjectName(u"Label1"_s);
    auto *label2 = new QLabel(u"ﾌｧｲﾙ名"_s, this);
    label2->setObjectName(u"Label2"_s);
    auto *label3 = new QLabel(u"．SD3"_s, this);
    label3->setObjectName(u"Label3"_s);
    auto *name = new QHBoxLayout;
    name->addWidget(label2);
    name->addWidget(File_Name, 1);
    name->addWidget(label3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label1);
    layout->addLayout(name);
    layout->addLayout(buttons);
    // 5820 x 1785 twips.
    resize(388, 119);
}

QString Frm_OCR::Display(int ocrMode, const QString &proposal, const QString &bukkenDir, QWidget *parent)
{
    common::ModalDialog<Frm_OCR> form(ocrMode, proposal, bukkenDir, parent);
    form.exec();
    // Gives what OcrBukkenName returns, or an empty string when form tests false.
    return form ? form->OcrBukkenName() : QString();
}

void Frm_OCR::OK_Click()
{
    // Trimming makes a name of only blanks count as empty. For example, " abc " becomes "abc",
    // then "abc.SD3".
    const QString typed = File_Name->text().trimmed();
    if (typed.isEmpty()) {
        common::dialogs().message(u"ﾌｧｲﾙ名を入力して下さい。"_s, u"ｺﾝﾊﾞｰﾄ"_s, Icon::Warning, Buttons::Ok, Answer::Ok);
        File_Name->setFocus();
        return;
    }
    m_name = typed + u".SD3"_s;
    // For example, folder "/data" and name "abc" give "/data/abc.SD3".
    const QString existing = Text1->text() + u'/' + m_name;
    // Any answer but Yes keeps the dialog open. m_name stays set until a later OK or reject
    // replaces or clears it.
    if (QFileInfo::exists(existing) &&
        common::dialogs().message(existing + u"は既に存在します。上書きしますか？"_s, u"ｺﾝﾊﾞｰﾄ"_s,
                                  Icon::Warning, Buttons::YesNo, Answer::Yes) != Answer::Yes) {
        File_Name->setFocus();
        return;
    }
    accept();
}

void Frm_OCR::CANCEL_Click()
{
    // Any answer but Yes returns to the name field and keeps the dialog open.
    if (common::dialogs().message(u"変換処理を中止します。よろしいですか"_s, u"ｺﾝﾊﾞｰﾄ"_s, Icon::Warning, Buttons::YesNo,
                                  Answer::Yes) != Answer::Yes) {
        File_Name->setFocus();
        return;
    }
    reject();
}

void Frm_OCR::reject()
{
    // A name from an OK that was not confirmed does not survive a cancel.
    m_name.clear();
    QDialog::reject();
}

void Frm_OCR::cmdHelp_Click()
{
    common::execModal<help_外部入力>(this);
}

} // namespace qmz3::exchange
