#include "overview/ui/SetsuKaiKijunWindow.h"

#include "common/Dialogs.h"
#include "common/MenuIds.h"
#include "common/ui/MdiFrame.h"
#include "common/ui/PlatformUi.h"
#include "db/Connection.h"
#include "overview/ui/OverviewWindows.h"
#include "overview/ui/SetsuKaiModel.h"
#include "project/ProjectDb.h"
#include "sheets/GridClip.h"
#include "sheets/SheetClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

namespace qmz3::overview::ui {

namespace {

// Cell editor: at most two characters of the keys the column accepts.
class SetsuKaiDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        auto *e = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(parent, option, index));
        if (e) {
            e->setMaxLength(2);
            const QString pattern =
                index.column() == 0 ? QStringLiteral("[0-9BFMPR ]*") : QStringLiteral("[0-9 ]*");
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
        }
        return e;
    }

    // The editor starts on the code without its alignment blanks (" 1", "R "), so that the
    // cursor is not left behind them; an edit that leaves the code as it was keeps it as stored.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *e = qobject_cast<QLineEdit *>(editor)) {
            e->setText(index.data(Qt::EditRole).toString().trimmed());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *e = qobject_cast<QLineEdit *>(editor);
        if (e && e->text().trimmed() == index.data(Qt::EditRole).toString().trimmed()) {
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    // Enter, Up and Down end the edit and then act as they do on the grid (the F/R completion
    // and the walk), which would otherwise never see them.
    std::function<void(int key, bool shift)> onLeaveKey;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && onLeaveKey) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const int k = key->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Up || k == Qt::Key_Down) {
                auto *editor = qobject_cast<QWidget *>(object);
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
                onLeaveKey(k, key->modifiers() & Qt::ShiftModifier);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

} // namespace

SetsuKaiKijunWindow::SetsuKaiKijunWindow(const project::ui::Session &projectSession, QWidget *parent)
    : OverviewScreen(GuidedEntry::Screen::SetsuKai, QStringLiteral("節・階基準"), projectSession, parent)
{
    auto *layout = new QVBoxLayout(panel());
    auto *bar = new QMenuBar(panel());
    bar->setNativeMenuBar(false);
    layout->setMenuBar(bar);
    bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"))->setEnabled(false);
    mnu_Edit = bar->addMenu(QStringLiteral("編集(&E)"));
    mnu_Edit->setObjectName(menu::mnu_Edit.name());
    const char16_t *editItems[] = {u"切り取り(&T)",      u"ｺﾋﾟｰ(&C)", u"貼り付け(&P)", u"行挿入（空白）(&H)",
                                   u"行挿入(ｺﾋﾟｰ）(&I)", u"ｸﾘｱ(&K)",  u"行削除(&D)"};
    for (int i = 0; i < 7; ++i) {
        QAction *a = mnu_Edit->addAction(QString::fromUtf16(editItems[i]));
        a->setObjectName(menu::mnu_Edit_Sub.name() + QStringLiteral("(%1)").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { mnu_Edit_Sub_Click(i); });
        mnu_Edit_Sub << a;
    }
    connect(mnu_Edit, &QMenu::aboutToShow, this, &SetsuKaiKijunWindow::mnu_Edit_Click);

    QMenu *gaiyo = bar->addMenu(QStringLiteral("概要(&G)"));
    const struct
    {
        menu::Id name;
        const char16_t *caption;
        GuidedEntry::Screen screen;
    } screens[] = {{menu::mnu_Gaiyo_1, u"物件概要１", GuidedEntry::Screen::G1},
                   {menu::mnu_Gaiyo_2, u"物件概要２", GuidedEntry::Screen::G2},
                   {menu::mnu_Gaiyo_3, u"物件概要３", GuidedEntry::Screen::G3},
                   {menu::mnu_Gaiyo_4, u"節・階基準", GuidedEntry::Screen::None}};
    for (const auto &s : screens) {
        QAction *a = gaiyo->addAction(QString::fromUtf16(s.caption));
        a->setObjectName(s.name.name());
        const GuidedEntry::Screen target = s.screen;
        if (target != GuidedEntry::Screen::None) {
            connect(a, &QAction::triggered, this, [this, target] { displayScreen(target, session()); });
        }
    }
    QMenu *hiroi = bar->addMenu(QStringLiteral("拾い(&H)"));
    const struct
    {
        menu::Id name;
        const char16_t *caption;
        menu::Id command;
    } sheets[] = {{menu::mnu_Hiroi_C1, u"C9 拾い", menu::mnu_C1},
                  {menu::mnu_Hiroi_D1, u"D9 参照ﾘｽﾄ", menu::mnu_D1}};
    for (const auto &s : sheets) {
        QAction *a = hiroi->addAction(QString::fromUtf16(s.caption));
        a->setObjectName(s.name.name());
        const menu::Id command = s.command;
        connect(a, &QAction::triggered, this, [this, command] {
            if (common::MdiFrame *frame = session().frame()) {
                frame->trigger(command);
            }
        });
    }
    for (const char16_t *name : {u"ﾏｽﾀｰ(&M)", u"計算(&C)", u"印刷(&P)", u"ｵﾌﾟｼｮﾝ(&O)"}) {
        bar->addMenu(QString::fromUtf16(name))->setEnabled(false);
    }
    QMenu *window = bar->addMenu(QStringLiteral("ｳｨﾝﾄﾞｳ(&W)"));
    const menu::Id arrange[] = {menu::mnu_UDTILE, menu::mnu_LRTILE, menu::mnu_CASCADE};
    const char16_t *arrangeCaptions[] = {u"上下に並べて表示(&O)", u"左右に並べて表示(&V)", u"重ねて表示(&C)"};
    for (int i = 0; i < 3; ++i) {
        QAction *a = window->addAction(QString::fromUtf16(arrangeCaptions[i]));
        a->setObjectName(menu::mnu_Window_Sub.name() + QStringLiteral("(%1)").arg(i));
        const menu::Id command = arrange[i];
        connect(a, &QAction::triggered, this, [this, command] {
            if (common::MdiFrame *frame = session().frame()) {
                frame->trigger(command);
            }
        });
    }

    m_model = new SetsuKaiModel(this);
    SS = new QTableView(panel());
    SS->setObjectName(QStringLiteral("SS"));
    SS->setModel(m_model);
    auto *delegate = new SetsuKaiDelegate(SS);
    // The key left the editor: handled by the grid or not, there is nothing more to do.
    delegate->onLeaveKey = [this](int key, bool shift) { (void)gridKey(key, shift); };
    SS->setItemDelegate(delegate);
    SS->verticalHeader()->setDefaultSectionSize(17); // 13.02 points
    SS->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                        QAbstractItemView::EditKeyPressed);
    SS->setContextMenuPolicy(Qt::CustomContextMenu);
    SS->installEventFilter(this);
    connect(SS, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        mnu_Edit_Click();
        mnu_Edit->popup(SS->viewport()->mapToGlobal(pos));
    });
    connect(SS->verticalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        mnu_Edit_Click();
        mnu_Edit->popup(SS->verticalHeader()->mapToGlobal(pos));
    });
    SS->verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    const int digit = SS->fontMetrics().horizontalAdvance(u'0');
    SS->setColumnWidth(0, digit * 4 + 12);
    SS->setColumnWidth(1, digit * 4 + 12);
    SS->setColumnWidth(2, digit * 6 + 12);
    SS->verticalHeader()->setMinimumWidth(digit * 3 + 8);
    SS->setFixedWidth(digit * 17 + 80);

    auto *row = new QHBoxLayout;
    row->addWidget(SS);
    auto *example =
        new QLabel(QStringLiteral("（入力例）地下１階 一般４階\n\n"
                                  "  階  節\n  B1   1\n   1   1\n   2   2\n   3   2\n   4   3\n  R    3\n\n"
                                  "階に対する節を１から連番で入力"),
                   panel());
    example->setObjectName(QStringLiteral("vaSpread1"));
    example->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    row->addWidget(example, 1);
    layout->addLayout(row, 1);
    auto *close = new QPushButton(QStringLiteral("閉じる"), panel());
    close->setObjectName(QStringLiteral("cmd_FormClose"));
    connect(close, &QPushButton::clicked, this, &SetsuKaiKijunWindow::closeScreen);
    layout->addWidget(close, 0, Qt::AlignRight);

    // The frame switches this window's own menus with its menu rules (off while a modal run works).
    if (common::MdiFrame *frame = session().frame()) {
        connect(frame, &common::MdiFrame::childMenusChanged, this,
                [bar](common::WindowId window, bool enabled) {
                    if (window == common::WindowId::Frm_節階基準) {
                        bar->setEnabled(enabled);
                    }
                });
    }

    const bool read = m_model->grid().load(session().project());
    m_model->reload();
    setActive(1, 1);
    if (!read) {
        showUnreadable(db::failureText(QStringLiteral("節・階基準を読み込めませんでした。"),
                                       session().project().connection()));
    }
}

int SetsuKaiKijunWindow::activeRow() const
{
    return SS->currentIndex().isValid() ? SS->currentIndex().row() + 1 : 1;
}

int SetsuKaiKijunWindow::activeColumn() const
{
    return SS->currentIndex().isValid() ? SS->currentIndex().column() + 1 : 1;
}

void SetsuKaiKijunWindow::setActive(int row, int column)
{
    SS->setCurrentIndex(m_model->index(row - 1, column - 1));
}

SetsuKaiGrid::Selection SetsuKaiKijunWindow::selection() const
{
    SetsuKaiGrid::Selection s;
    const QModelIndexList cells = SS->selectionModel()->selectedIndexes();
    const int r = activeRow();
    s.wholeRows = SS->selectionModel()->isRowSelected(r - 1, {});
    if (cells.isEmpty()) {
        s.row1 = s.row2 = r;
        s.col1 = s.col2 = activeColumn();
        return s;
    }
    s.row1 = s.col1 = 1 << 20;
    s.row2 = s.col2 = 0;
    for (const QModelIndex &i : cells) {
        s.row1 = std::min(s.row1, i.row() + 1);
        s.row2 = std::max(s.row2, i.row() + 1);
        s.col1 = std::min(s.col1, i.column() + 1);
        s.col2 = std::max(s.col2, i.column() + 1);
    }
    return s;
}

void SetsuKaiKijunWindow::selectRows(int first, int last)
{
    SS->clearSelection();
    SS->selectionModel()->select(QItemSelection(m_model->index(first - 1, 0), m_model->index(last - 1, 2)),
                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

namespace {

// The shared clip flags with the texts on the system clipboard, as the grids leave them.
sheets::GridClip currentClip()
{
    const sheets::ClipState &state = sheets::clipState();
    sheets::GridClip clip;
    clip.gClipRows = state.gClipRows;
    clip.gClipKind = state.gClipKind;
    clip.gClipRowCount = state.gClipRowCount;
    clip.cells = sheets::parseClipText(QApplication::clipboard()->text());
    return clip;
}

void publish(const sheets::GridClip &clip)
{
    sheets::clipState() = {clip.gClipRows, clip.gClipKind, clip.gClipRowCount, {}};
    QApplication::clipboard()->setText(sheets::joinClipText(clip.cells));
}

} // namespace

void SetsuKaiKijunWindow::Copy_SS()
{
    sheets::GridClip clip;
    m_model->grid().copy(selection(), clip);
    publish(clip);
}

void SetsuKaiKijunWindow::Cut_SS()
{
    sheets::GridClip clip;
    m_model->grid().cut(selection(), clip);
    publish(clip);
    m_model->reload();
}

void SetsuKaiKijunWindow::Paste_SS()
{
    if (m_model->grid().paste(selection(), activeRow(), currentClip())) {
        m_model->reload();
    }
}

void SetsuKaiKijunWindow::InsC_SS()
{
    const int r = activeRow();
    const sheets::GridClip clip = currentClip();
    if (clip.gClipKind != u"Setukai") {
        return;
    }
    if (m_model->grid().insertWouldLoseRows(r, clip.gClipRowCount)) {
        common::dialogs().warning(QStringLiteral("行数が９９行を超えるため、行挿入できません。"));
        return;
    }
    if (!m_model->grid().insertCopied(r, clip)) {
        return; // the clipboard holds no rows of this grid
    }
    m_model->reload();
    selectRows(r, r + clip.gClipRowCount - 1);
}

void SetsuKaiKijunWindow::Clear_SS()
{
    m_model->grid().clear(selection());
    m_model->reload();
}

void SetsuKaiKijunWindow::mnu_Edit_Click()
{
    const bool rows = selection().wholeRows;
    for (int i = 3; i <= 6; ++i) {
        mnu_Edit_Sub[i]->setEnabled(true);
    }
    for (int i : {3, 4, 6}) {
        mnu_Edit_Sub[i]->setEnabled(rows);
    }
}

bool SetsuKaiKijunWindow::isEditItemEnabled(int index) const
{
    return mnu_Edit_Sub.value(index) && mnu_Edit_Sub[index]->isEnabled();
}

void SetsuKaiKijunWindow::mnu_Edit_Sub_Click(int index)
{
    if (index == 6) {
        common::SetMousePos(0, 0);
        const auto answer = common::dialogs().message(
            QStringLiteral("行削除を行います。よろしいですか？"), QString(), common::Dialogs::Icon::Question,
            common::Dialogs::Buttons::OkCancel, common::Dialogs::Answer::Cancel);
        if (answer != common::Dialogs::Answer::Ok) {
            return;
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SS->setUpdatesEnabled(false);
    const SetsuKaiGrid::Selection s = selection();
    switch (index) {
    case 0:
        Cut_SS();
        break;
    case 1:
        Copy_SS();
        break;
    case 2:
        Paste_SS();
        break;
    case 3:
        if (m_model->grid().insertWouldLoseRows(s.row1, s.row2 - s.row1 + 1)) {
            QApplication::restoreOverrideCursor();
            common::dialogs().warning(QStringLiteral("行数が９９行を超えるため、行挿入できません。"));
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            (void)m_model->grid().insertBlankRows(s.row1, s.row2 - s.row1 + 1); // room checked above
            m_model->reload();
        }
        break;
    case 4:
        InsC_SS();
        break;
    case 5:
        Clear_SS();
        break;
    case 6:
        m_model->grid().deleteRows(s.row1, s.row2);
        m_model->reload();
        break;
    default:
        break;
    }
    SS->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

void SetsuKaiKijunWindow::completeActive()
{
    const int r = activeRow(), c = activeColumn();
    SetsuKaiGrid &g = m_model->grid();
    const QString done = SetsuKaiGrid::completeFR(g.cell(r, c));
    if (done != g.cell(r, c)) {
        g.setCell(r, c, done);
        const QModelIndex i = m_model->index(r - 1, c - 1);
        Q_EMIT m_model->dataChanged(i, i);
    }
}

bool SetsuKaiKijunWindow::gridKey(int key, bool shift)
{
    const int r = activeRow(), c = activeColumn();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (c == 1) {
            completeActive();
            setActive(shift ? std::max(r - 1, 1) : r, 2);
        } else {
            setActive(shift ? r : std::min(r + 1, m_model->rowCount()), 1);
        }
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        completeActive();
        setActive(key == Qt::Key_Up ? std::max(r - 1, 1) : std::min(r + 1, m_model->rowCount()), c);
        return true;
    case Qt::Key_Delete:
        if (c != 3) {
            m_model->setData(m_model->index(r - 1, c - 1), QString(), Qt::EditRole);
        }
        return true;
    case Qt::Key_Home:
        setActive(r, 1);
        return true;
    case Qt::Key_End:
        setActive(r, 2);
        return true;
    default:
        return false;
    }
}

bool SetsuKaiKijunWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SS && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (gridKey(key->key(), key->modifiers() & Qt::ShiftModifier)) {
            return true;
        }
    }
    return OverviewScreen::eventFilter(watched, event);
}

bool SetsuKaiKijunWindow::queryUnload()
{
    if (isUnreadable()) {
        return true;
    }
    if (!m_model->grid().save(session().project())) {
        common::dialogs().runtimeError(
            QStringLiteral("Frm_節階基準"), 0,
            db::failureText(QStringLiteral("節・階基準を保存できませんでした。"), session().project().connection()));
        return false;
    }
    return true;
}

} // namespace qmz3::overview::ui
