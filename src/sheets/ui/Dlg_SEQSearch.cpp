#include "sheets/ui/Dlg_SEQSearch.h"

#include "common/ui/ModalDialog.h"
#include "common/ui/ToolFormTopMost.h"
#include "sheets/SeqSearch.h"

#include <QGuiApplication>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

namespace qmz3::sheets {

Dlg_SEQSearch::Dlg_SEQSearch(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Dlg_SEQSearch"));
    setWindowTitle(QStringLiteral("SEQ検索"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("SEQﾅﾝﾊﾞｰ"), this));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setMaxLength(6);
    m_text->setAlignment(Qt::AlignRight);
    QFont f = m_text->font();
    f.setPointSize(12);
    m_text->setFont(f);
    m_text->installEventFilter(this);
    layout->addWidget(m_text);
    resize(3360 / 15, 1275 / 15);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

QString Dlg_SEQSearch::enteredText() const
{
    return m_text->text().trimmed();
}

QString Dlg_SEQSearch::Display(QWidget *parent)
{
    common::ModalDialog<Dlg_SEQSearch> dialog(parent);
    // The tool windows that stay on top (the error list) would hide the dialog.
    common::ToolFormTopMost(1);
    dialog.exec();
    common::ToolFormTopMost(0);
    return dialog ? dialog->enteredText() : QString();
}

bool Dlg_SEQSearch::eventFilter(QObject *object, QEvent *event)
{
    if (object == m_text && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            accept();
            return true;
        }
        const QString t = key->text();
        if (t.isEmpty() || !t.at(0).isPrint()) {
            return false; // editing and moving keys
        }
        return !seqEntryAccepts(m_text->text(), t.at(0).unicode());
    }
    return QDialog::eventFilter(object, event);
}

} // namespace qmz3::sheets
