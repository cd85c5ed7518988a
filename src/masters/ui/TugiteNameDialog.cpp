/*
 * Builds a joint-name editor of three boxes and a close button, fills the boxes from the store
 * when it is constructed, and saves them when the dialog closes. LoadTugiteNames sets m_unread,
 * and closeEvent reads it to decide whether a save is tried at all. SaveTugiteNames runs the
 * owner's relabel callback after every save attempt. The event filter on each box turns Return
 * into a move between boxes.
 */
#include "masters/ui/TugiteNameDialog.h"

#include "common/Dialogs.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/PlatformUi.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace qmz3::masters::ui {

TugiteNameDialog::TugiteNameDialog(BuzaiEditor::Variant variant, db::Connection &cn,
                                   const BuzaiTables &tables, std::function<void()> relabel, QWidget *parent)
    : QDialog(parent), m_cn(cn), m_tables(tables), m_relabel(std::move(relabel))
{
    setObjectName(variant == BuzaiEditor::Variant::Company ? u"Frm_Mst_継手名称"_s : u"Frm_継手名称"_s);
    setWindowTitle(u"継手名称設定"_s);
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"ｺｰﾄﾞ"_s), 0, 0);
    grid->addWidget(new QLabel(u"継手名称"_s), 0, 1);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(new QLabel(QString::number(i + 1)), i + 1, 0);
        m_ImText1[i] = new QLineEdit;
        m_ImText1[i]->setObjectName(u"ImText1(%1)"_s.arg(i + 1));
        // The dialog filters this box's keys, so eventFilter can take Return before the box sees
        // it.
        m_ImText1[i]->installEventFilter(this);
        grid->addWidget(m_ImText1[i], i + 1, 1);
    }
    auto *close = new QPushButton(u"閉じる"_s);
    close->setObjectName(u"Command1"_s);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    grid->addWidget(close, 4, 1);
    // Return in a name box goes on to the next box; on the button it presses the button.
    common::dialogKeys(this);
    // Loading runs after the boxes exist, because a failed read clears and disables them.
    LoadTugiteNames();
    adjustSize();
    common::centreOnScreen(this);
}

void TugiteNameDialog::LoadTugiteNames()
{
    TugiteNames names;
    const StoreResult result = masters::LoadTugiteNames(m_cn, m_tables, names);
    if (!result) {
        common::dialogs().error(result.error);
        // Names not read are never saved over the stored ones: the boxes stay empty and locked, and
        // the close writes nothing.
        m_unread = true;
        for (QLineEdit *box : m_ImText1) {
            box->clear();
            box->setEnabled(false);
        }
        return;
    }
    m_unread = false;
    for (int i = 0; i < 3; ++i) {
        m_ImText1[i]->setEnabled(true);
        m_ImText1[i]->setText(names.names[i]);
    }
}

bool TugiteNameDialog::SaveTugiteNames()
{
    const StoreResult result = masters::SaveTugiteNames(
        m_cn, m_tables, {m_ImText1[0]->text(), m_ImText1[1]->text(), m_ImText1[2]->text()});
    if (!result) {
        common::dialogs().error(result.error);
    }
    // The relabel runs after a failed save as well as after a good one.
    if (m_relabel) {
        m_relabel();
    }
    return result.ok;
}

void TugiteNameDialog::closeEvent(QCloseEvent *event)
{
    // Nothing was read, so nothing is saved and the close always goes through.
    if (m_unread) {
        event->accept();
        return;
    }
    // A failed save has been shown; the names typed are dropped only when the user says so.
    if (SaveTugiteNames() ||
        common::dialogs().yesNo(u"保存しなくてもよろしいですか？"_s, u"再確認"_s, common::Dialogs::Icon::Critical,
                                common::Dialogs::Answer::No)) {
        event->accept();
    } else {
        // Ignoring the event keeps the dialog open with the typed names still in the boxes.
        event->ignore();
    }
}

bool TugiteNameDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            for (int i = 0; i < 3; ++i) {
                if (watched == m_ImText1[i]) {
                    const bool back = key->modifiers() & Qt::ShiftModifier;
                    // Focus wraps around the three boxes: Return in box 3 (i = 2) goes to (2+1)%3,
                    // box 1, and Shift+Return in box 1 (i = 0) goes to (0+2)%3, box 3.
                    m_ImText1[(i + (back ? 2 : 1)) % 3]->setFocus();
                    // Returning true consumes the key, so the box never receives it.
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qmz3::masters::ui
