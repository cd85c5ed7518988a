/*
 * Dialog that asks for the name of the Ver.2 output of a project. It shows the source name
 * read-only and an editable name preset from it. ＯＫ passes the name through ver2OutputNameProblem:
 * a refused name keeps the dialog open after a warning, and an accepted one is stored and the
 * dialog accepted. Cancel clears the stored name and rejects. DlgMain runs the dialog modally and
 * returns that stored name.
 */
#include "exchange/ver2/ui/Frm_BKCNV.h"

#include "common/ByteText.h"
#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/ModalDialog.h"
#include "exchange/ver2/Ver2Export.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace qmz3::exchange {

using namespace Qt::StringLiterals;

Frm_BKCNV::Frm_BKCNV(const QString &wFile, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"Frm_BKCNV"_s);
    setWindowTitle(u"物件データ変換　ファイル名入力"_s);
    // No control box: the dialog ends through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *text1 = new QLineEdit(wFile, this);
    text1->setObjectName(u"Text1"_s);
    text1->setReadOnly(true);
    // Disabled as well as read-only, so the source name cannot even take focus.
    text1->setEnabled(false);
    // Preset to the source's name cut to 40 bytes at a whole character.
    m_text2 = new QLineEdit(common::CutByteWidth(40, wFile), this);
    m_text2->setObjectName(u"Text2"_s);
    // This caps characters only. The 40-byte rule is checked when ＯＫ is pressed.
    m_text2->setMaxLength(40);
    // A name holds no path or wildcard characters.
    m_text2->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[^*./:;<>?\\\\|\"]*"_s), m_text2));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(u"Ver.3.0 ﾌｧｲﾙ名"_s, this), 0, 0);
    grid->addWidget(text1, 0, 1);
    grid->addWidget(new QLabel(u"Ver.2.0 ﾌｧｲﾙ名"_s, this), 1, 0);
    grid->addWidget(m_text2, 1, 1);
    auto *where = new QLabel(common::paths().root() + u"/に圧縮形式001で作成します。"_s, this);
    where->setObjectName(u"Label5"_s);

    // ＯＫ is wired to Close_Click and the cancel button to Insert_Click.
    auto *ok = common::dialogButton(u"ＯＫ"_s, u"Close"_s, this);
    ok->setDefault(true);
    auto *cancel = common::dialogButton(u"ｷｬﾝｾﾙ"_s, u"Insert"_s, this);
    connect(ok, &QPushButton::clicked, this, &Frm_BKCNV::Close_Click);
    connect(cancel, &QPushButton::clicked, this, &Frm_BKCNV::Insert_Click);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(where);
    layout->addLayout(common::buttonRow({ok, cancel}));
    resize(485, 180);
}

void Frm_BKCNV::Close_Click()
{
    const QString name = m_text2->text();
    if (const QString problem = ver2OutputNameProblem(name); !problem.isEmpty()) {
        common::showMessage(problem, common::Dialogs::Icon::Warning);
        return;
    }
    m_result = name;
    accept();
}

void Frm_BKCNV::Insert_Click()
{
    // Clearing keeps the result empty on cancel even if a name had been stored earlier.
    m_result.clear();
    reject();
}

QString Frm_BKCNV::DlgMain(const QString &wFile, QWidget *parent)
{
    common::ModalDialog<Frm_BKCNV> dialog(wFile, parent);
    dialog.exec();
    // Returns an empty name when dialog tests false.
    return dialog ? dialog->result() : QString();
}

} // namespace qmz3::exchange
