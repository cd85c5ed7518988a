#include "settings/ui/SettingsWidgets.h"

#include "common/Dialogs.h"
#include "common/ui/DialogButtons.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDoubleValidator>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>

namespace qmz3::settings::ui {

QButtonGroup *optionButtons(QWidget *parent, QBoxLayout *layout, const QString &name,
                            const QStringList &captions)
{
    auto *group = new QButtonGroup(parent);
    for (int i = 0; i < captions.size(); ++i) {
        auto *b = new QRadioButton(captions[i], parent);
        b->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
        group->addButton(b, i);
        layout->addWidget(b);
    }
    return group;
}

int checkedIndex(const QButtonGroup *group)
{
    return group->checkedId();
}

void checkIndex(QButtonGroup *group, int index)
{
    if (QAbstractButton *b = group->button(index)) {
        b->setChecked(true);
    }
}

QLineEdit *numberBox(QWidget *parent, const QString &name, int digits, bool decimals, bool negative)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    const QString sign = negative ? QStringLiteral("-?") : QString();
    const QString pattern = decimals ? QStringLiteral("%1[0-9]{0,%2}(\\.[0-9]*)?").arg(sign).arg(digits)
                                     : QStringLiteral("%1[0-9]{0,%2}").arg(sign).arg(digits);
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), box));
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(24 + 10 * (digits + (decimals ? 4 : 0)));
    return box;
}

SettingsDialog::SettingsDialog(const QString &name, const QString &caption, QWidget *parent) : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_close->setObjectName(QStringLiteral("Command1"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    // No button stands in for the others: Return presses the one that has the focus.
    common::dialogKeys(this);
}

void SettingsDialog::closeEvent(QCloseEvent *event)
{
    if (!queryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    QDialog::done(QDialog::Accepted);
}

void SettingsDialog::reject()
{
    close();
}

void SettingsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect s = screen->availableGeometry();
            move(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
        }
    }
}

namespace {

// Ends an edit on Enter and hands the move to the grid.
class EnterDelegate : public QStyledItemDelegate
{
public:
    explicit EnterDelegate(SettingsGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        const QString pattern = m_grid->columnPattern(index.column() + 1);
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && !pattern.isEmpty()) {
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), line));
        }
        return editor;
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                auto *editor = qobject_cast<QWidget *>(object);
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
                m_grid->enterPressed(key->modifiers() & Qt::ShiftModifier);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    SettingsGrid *m_grid;
};

} // namespace

SettingsGrid::SettingsGrid(int rows, int columns, QWidget *parent) : QTableWidget(rows, columns, parent)
{
    setObjectName(QStringLiteral("vaSpread1"));
    setItemDelegate(new EnterDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            auto *item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            setItem(r, c, item);
        }
    }
}

QString SettingsGrid::cellText(int row, int column) const
{
    const QTableWidgetItem *i = item(row - 1, column - 1);
    return i ? i->text() : QString();
}

void SettingsGrid::setCellText(int row, int column, const QString &text)
{
    if (QTableWidgetItem *i = item(row - 1, column - 1)) {
        i->setText(text);
    }
}

void SettingsGrid::setColumnPattern(int column, const QString &pattern)
{
    m_patterns.insert(column, pattern);
}

void SettingsGrid::enterPressed(bool shift)
{
    if (!enterMove) {
        return;
    }
    const GridCell to = enterMove({currentRow() + 1, currentColumn() + 1}, shift);
    setCurrentCell(to.row - 1, to.column - 1);
}

void SettingsGrid::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && state() != EditingState) {
        enterPressed(event->modifiers() & Qt::ShiftModifier);
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void fixCell(QTableWidgetItem *item)
{
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setBackground(QColor(255, 255, 192));
}

QString weightFormName(Store store, const QString &code)
{
    return (store == Store::Company ? QStringLiteral("Frm_MST_単重") : QStringLiteral("Frm_単重")) + code;
}

QVBoxLayout *addWeightHead(SettingsDialog *dialog, QHBoxLayout *row, const WeightMember &member)
{
    auto *left = new QVBoxLayout;
    row->addLayout(left);
    left->addWidget(dialog->closeButton(), 0, Qt::AlignLeft);
    left->addWidget(new QLabel(QString::fromUtf16(member.kind), dialog));
    left->addWidget(new QLabel(QString::fromUtf16(member.parts), dialog));
    return left;
}

void addPicture(QWidget *parent, QBoxLayout *column, const QPixmap &pixmap)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(pixmap);
    column->addWidget(picture);
}

} // namespace qmz3::settings::ui
