#include "masters/ui/Frm_D1B_MST.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/WindowId.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/ModalDialog.h"
#include "common/ui/PlatformUi.h"
#include "db/Connection.h"
#include "lists/ui/MasterPrintDialogs.h"
#include "masters/BuzaiCommands.h"
#include "masters/RefListMaster.h"
#include "masters/WorkCopy.h"
#include "masters/ui/BuzaiEdits.h"
#include "masters/ui/BuzaiGrid.h"
#include "overview/BuzaiTransfer.h"
#include "overview/ui/BuzaiSanshouWindow.h"
#include "overview/ui/GussetWindow.h"
#include "overview/ui/ShapePickerWindow.h"
#include "sheets/SheetCalculators.h"
#include "sheets/SheetCells.h"
#include "sheets/SheetClipboard.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetEditState.h"
#include "sheets/SheetKeys.h"
#include "sheets/SheetLists.h"
#include "sheets/ui/Frm_D1B.h"
#include "sheets/ui/SheetCellDelegate.h"
#include "sheets/ui/SheetEditMenu.h"
#include "sheets/ui/SheetHeaderView.h"
#include "sheets/ui/SheetModeHeader.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;
using Icon = qmz3::common::Dialogs::Icon;
using Buttons = qmz3::common::Dialogs::Buttons;
using Answer = qmz3::common::Dialogs::Answer;

namespace qmz3::masters::ui {

namespace {

const QString MasterFile = u"鉄骨参照リストマスター.SD3"_s;
constexpr int Columns = 42;

// The combo items of a column, from a master file: what was read, and the reason in *error when the
// file could not be read whole (the items only offer texts; the grid keeps what it holds).
QStringList comboItems(const QString &file, const QString &sql, bool trimmed, QStringList items,
                       QStringList &errors)
{
    const QString what = file + u"を読み込めませんでした。"_s;
    db::Connection cn;
    if (!cn.open(common::mstFile(file), db::Connection::Mode::ReadOnly)) {
        errors.append(db::failureText(what, cn));
        return items;
    }
    db::Statement st = cn.prepare(sql);
    if (!st.forEachRow([&] { items.append(trimmed ? st.text(0).trimmed() : st.text(0)); })) {
        errors.append(db::failureText(what, cn));
    }
    return items;
}

QStringList memoItems(QStringList &errors)
{
    return comboItems(u"鉄骨メモマスター.SD3"_s,
                      u"SELECT \"メモ\" FROM \"メモ\" WHERE trim(\"メモ\") <> '' ORDER BY \"キー\""_s, true,
                      {QString(8, u' ')}, errors);
}

QStringList kindItems(QStringList &errors)
{
    return comboItems(u"鉄骨部材マスター.SD3"_s,
                      u"SELECT \"材種コード\" FROM \"材種マスター\" WHERE \"材種コンボ\" <> 0 "
                      "ORDER BY \"分類コード\", \"材種コード\""_s,
                      false, {}, errors);
}

QList<ColumnSpec> refColumns(const sheets::SheetLists &lists)
{
    QList<ColumnSpec> columns;
    for (int c = 1; c <= Columns; ++c) {
        ColumnSpec textColumn;
        textColumn.width = 48;
        textColumn.kind = CellKind::Text;
        columns.append(textColumn);
    }
    columns[0] = {QString(), CellKind::Text, 16, 6, 110, {}};
    columns[sheets::SheetCol::ZaisituTugite - 1].kind = CellKind::Locked; // see dropGrades
    columns[34] = {QString(), CellKind::Text, 5, 6, 60, {}};
    const int widths[][2] = {{2, 120}, {4, 50}, {20, 70}, {24, 50}, {31, 50}};
    for (const auto &w : widths) {
        columns[w[0] - 1] = {QString(), CellKind::Combo, 0, 0, w[1], lists.columnItems.value(w[0])};
    }
    return columns;
}

// The master keeps no grade or joint code (its save writes a blank), so its column 3 takes no text:
// typing there is refused, and what a paste or a pick puts there is dropped at once, so that the
// grid shows what will be stored.
void dropGrades(BuzaiSheet &sheet)
{
    for (int r = 1; r <= sheet.rowCount(); ++r) {
        sheet.setCell(r, sheets::SheetCol::ZaisituTugite, QString());
    }
}

sheets::SheetDocument toDocument(const BuzaiSheet &sheet)
{
    sheets::SheetDocument doc(project::SheetKind::ReferenceList);
    doc.setRowCount(sheet.rowCount());
    for (int r = 1; r <= sheet.rowCount(); ++r) {
        doc.setRow(r, sheet.row(r));
    }
    return doc;
}

// The sheet grids' editors (drop-downs of the coded columns, the per-column key filters and
// widths), so that a list typed here reads back as it does on a project's reference list. An
// edit ends in the window's cell-change work; a row starting a list has a line across its top.
class MasterCellDelegate : public sheets::SheetCellDelegate
{
public:
    MasterCellDelegate(Frm_D1B_MST *window, BuzaiGrid *grid)
        : sheets::SheetCellDelegate(grid), m_window(window)
    {}

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        sheets::SheetCellDelegate::setModelData(editor, model, index);
        m_window->SS_Change(index.column() + 1, index.row() + 1);
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        sheets::SheetCellDelegate::paint(painter, option, index);
        if (m_window->hasSeparator(index.row() + 1)) {
            painter->save();
            painter->setPen(Qt::black);
            painter->drawLine(option.rect.topLeft(), option.rect.topRight());
            painter->restore();
        }
    }

private:
    Frm_D1B_MST *m_window;
};

} // namespace

Frm_D1B_MST::Frm_D1B_MST(int mode, print::PrintService &printing, QWidget *parent)
    : QDialog(parent), m_flg(mode), m_print(printing)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(u"Frm_D1B_MST"_s);
    setWindowTitle(u"参照リストマスター"_s);
    resize(15270 / 15, (mode == Edit ? 9425 : 5425) / 15);
    m_fdb = new db::Connection;
    const QString path = mode == Edit ? common::masterWorkFile(MasterFile) : common::mstFile(MasterFile);
    if (!m_fdb->open(path, mode == Edit ? db::Connection::Mode::ReadWrite : db::Connection::Mode::ReadOnly)) {
        QApplication::restoreOverrideCursor();
        common::dialogs().error(db::failureText(MasterFile + u" を開けませんでした。"_s, *m_fdb));
        delete m_fdb;
        m_fdb = nullptr;
        return;
    }
    if (mode == Browse) {
        setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    QStringList itemErrors;
    const QStringList memos = memoItems(itemErrors);
    const QStringList kinds = kindItems(itemErrors);
    if (!itemErrors.isEmpty()) {
        QApplication::restoreOverrideCursor();
        common::dialogs().error(itemErrors.join(u'\n'));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    m_lists = refListMstLists(memos, kinds);
    m_keys = std::make_unique<MasterKeys>(*this);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QMenu *file = bar->addMenu(u"ﾌｧｲﾙ(&F)"_s);
    file->addAction(u"閉じる(&C)"_s, this, &QWidget::close);
    m_editMenu = bar->addMenu(u"編集(&E)"_s);
    m_editMenu->setObjectName(u"mnuEdit"_s);
    // From the menu bar the items follow the active cell (the popup sets them for its own cell).
    connect(m_editMenu, &QMenu::aboutToShow, this,
            [this] { SS_MenuEnabled(m_grid->activeColumn(), m_grid->activeRow()); });
    // The master has no undo and no マスタ追加: it is the master.
    auto kept = [](int index) { return index >= 3 && index != 24; };
    sheets::addEditMenuItems(*m_editMenu, kept, [this](const sheets::EditMenuItem &item, QAction *a) {
        m_editActions.insert(item.index, a);
        a->setObjectName(u"mnuEdit_Sub(%1)"_s.arg(item.index));
        if (item.index == 3) {
            connect(a, &QAction::triggered, this, [this] {
                if (editAction(3)->isEnabled()) {
                    masterReference();
                }
            });
            return;
        }
        if (item.shortcut) {
            a->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
        }
        const int index = item.index;
        connect(a, &QAction::triggered, this, [this, index] { mnuEdit_Click(index); });
    });
    QMenu *print = bar->addMenu(u"印刷(&P)"_s);
    print->addAction(u"印刷(&P)"_s, this, [this] {
        // The master list prints from the launcher's copy alone (mode 1).
        if (m_flg == Edit && m_fdb) {
            lists::ui::showReferenceMasterPrint(m_print, QApplication::activeWindow());
        }
    });

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"参照リスト記号"_s));
    m_cmbKigou = new QComboBox;
    m_cmbKigou->setObjectName(u"cmbKigou"_s);
    m_cmbKigou->setMinimumWidth(160);
    m_cmbKigou->installEventFilter(this);
    top->addWidget(m_cmbKigou);
    top->addStretch();
    m_panel = new sheets::TotalsPanel({u"鋼材 計"_s, u"ﾎﾞﾙﾄ 計"_s, u"溶接 計"_s, u"塗装 計"_s},
                                      {u"㎏"_s, u"㎏"_s, u"ｍ"_s, u"㎡"_s}, 4, this);
    top->addWidget(m_panel);
    layout->addLayout(top);
    m_pictures = new sheets::ModePictures(this);
    layout->addWidget(m_pictures);

    m_grid = new BuzaiGrid(BuzaiMode::SteelKinds, refColumns(m_lists), this);
    m_grid->setObjectName(u"SS"_s);
    auto *header = new sheets::SheetHeaderView(m_grid);
    header->setKind(project::SheetKind::ReferenceList);
    m_grid->setHorizontalHeader(header);
    m_grid->installEventFilter(this);
    auto *delegate = new MasterCellDelegate(this, m_grid);
    delegate->setLists(&m_lists);
    m_grid->setItemDelegate(delegate);
    m_grid->keyHandler = [this](QKeyEvent *event) { return gridKey(event); };
    m_grid->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    sheets::sheetEditState().gInputMode = sheets::InputMode::Standard;
    // The pickers write into this grid while it is the active sheet.
    connect(m_grid, &BuzaiGrid::cellClickedAt, this,
            [] { sheets::sheetEditState().activeGrid = sheets::ActiveGrid::ReferenceListMaster; });
    m_grid->verticalHeader()->setDefaultSectionSize(16);
    layout->addWidget(m_grid);
    connect(m_grid, &BuzaiGrid::rightClicked, this, [this](int row, int column, const QPoint &pos) {
        if (m_flg == Edit) {
            SS_MenuEnabled(column, row);
            // The 編集 menu's items in a popup of its own, on the heap: the window closed under the
            // open popup takes the popup along, and nothing of the window is touched after it.
            common::ModalDialog<QMenu> popup(this);
            popup->addActions(m_editMenu->actions());
            popup.exec(pos);
        }
    });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { SS_DblClick(row + 1); });
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == 0) {
            m_grid->viewport()->update();
        }
    });

    SetGridCombos();
    connect(m_cmbKigou, &QComboBox::activated, this, &Frm_D1B_MST::cmbKigou_Click);
    m_cmbKigou->setCurrentIndex(m_cmbKigou->count() - 1);
    cmbKigou_Click(m_cmbKigou->count() - 1);
    m_grid->setActiveCell(1, 1);
    if (mode == Browse) {
        m_editMenu->menuAction()->setVisible(false);
        print->menuAction()->setVisible(false);
        LockAllCells();
    }
    common::centreOnScreen(this);
    QApplication::restoreOverrideCursor();
}

Frm_D1B_MST::~Frm_D1B_MST()
{
    if (sheets::sheetEditState().activeGrid == sheets::ActiveGrid::ReferenceListMaster) {
        sheets::sheetEditState().activeGrid = sheets::ActiveGrid::None;
    }
    releaseStore();
}

void Frm_D1B_MST::releaseStore()
{
    if (m_fdb) {
        m_fdb->close();
        delete m_fdb;
        m_fdb = nullptr;
    }
}

void Frm_D1B_MST::SetGridCombos()
{
    SetKigouList();
}

void Frm_D1B_MST::SetKigouList()
{
    StoreResult result;
    const QStringList items = kigouListItems(*m_fdb, &result);
    if (!result) {
        common::dialogs().error(result.error);
        // A list cut short would leave the shown selection out and the selector on "全件": the
        // items read before stay.
        if (m_cmbKigou->count() > 0) {
            return;
        }
    }
    m_selecting = true;
    m_cmbKigou->clear();
    m_cmbKigou->addItems(items);
    m_selecting = false;
}

sheets::SheetDocument Frm_D1B_MST::document() const
{
    return toDocument(m_grid->sheet());
}

void Frm_D1B_MST::showDocument(const sheets::SheetDocument &doc)
{
    BuzaiSheet sheet = BuzaiSheet::ofColumns(Columns);
    sheet.setRowCount(doc.rowCount());
    for (int r = 1; r <= doc.rowCount(); ++r) {
        sheet.setRow(r, doc.row(r));
    }
    dropGrades(sheet);
    m_grid->setSheet(sheet);
    m_grid->setActiveCell(1, 1);
}

void Frm_D1B_MST::cmbKigou_Click(int index)
{
    if (m_selecting || !m_fdb) {
        return;
    }
    sheets::SheetDocument doc = document();
    bool missing = false;
    const StoreResult result = SansyoListMst_Dsp(*m_fdb, m_cmbKigou->itemText(index), doc, &missing);
    if (!result || missing) {
        // The grid still holds the rows of the selection shown before: the selector goes back to
        // it, so that a save writes them where they came from and never replaces the picked list.
        m_selecting = true;
        m_cmbKigou->setCurrentIndex(m_cmbKigou->findText(m_shown, Qt::MatchExactly));
        m_selecting = false;
        if (!result) {
            common::dialogs().error(result.error);
        } else {
            common::SetMousePos(0, 0);
            common::dialogs().message(missingListText(), QString(), Icon::Warning, Buttons::Ok, Answer::Ok);
        }
        return;
    }
    m_shown = m_cmbKigou->itemText(index);
    showDocument(doc);
    if (m_flg == Browse) {
        LockAllCells();
    }
}

void Frm_D1B_MST::LockAllCells()
{
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setProperty("locked", true);
}

bool Frm_D1B_MST::runChecks()
{
    const sheets::SheetDocument doc = document();
    CheckResult result = CheckKigouRows(doc);
    if (result) {
        result = CheckKigouDup(*m_fdb, doc, m_cmbKigou->currentText().trimmed());
    }
    if (!result) {
        common::dialogs().message(result.message, refListCheckTitle(), Icon::None, Buttons::CancelTryContinue,
                                  Answer::Cancel);
        m_grid->setFocus();
    }
    return result.ok;
}

bool Frm_D1B_MST::cmbKigou_GotFocus()
{
    if (m_flg != Edit || !m_fdb) {
        return true;
    }
    if (!runChecks()) {
        return false;
    }
    const sheets::SheetDocument doc = document();
    const QString shown = m_cmbKigou->currentText().trimmed();
    if (shown.isEmpty() && doc.lastDataRow() == 0) {
        return true;
    }
    const StoreResult result = SaveRefListMst(*m_fdb, doc, shown);
    if (!result) {
        common::dialogs().error(result.error);
        m_grid->setFocus();
        return false;
    }
    SetKigouList();
    for (int i = 0; i < m_cmbKigou->count(); ++i) {
        if (m_cmbKigou->itemText(i).trimmed() == shown) {
            m_cmbKigou->setCurrentIndex(i);
            cmbKigou_Click(i);
            break;
        }
    }
    return true;
}

void Frm_D1B_MST::SS_DblClick(int row)
{
    if (m_flg != Browse || !m_fdb) {
        return;
    }
    auto *sheet =
        common::loadedWindow<sheets::Frm_D1B>();
    if (!sheet || row > m_grid->sheet().lastDataRow()) {
        return;
    }
    QString symbol;
    for (int r = row; r >= 1 && symbol.isEmpty(); --r) {
        symbol = m_grid->cellText(r, 1).trimmed();
    }
    if (symbol.isEmpty()) {
        return;
    }
    QVector<QStringList> rows;
    const StoreResult result = refListRows(*m_fdb, symbol, rows);
    if (!result) {
        common::dialogs().error(result.error);
        return;
    }
    // The rows replace what the sheet showed; they reach the project when the sheet commits.
    sheets::SheetDocument &doc = sheet->document();
    doc.clearCells();
    doc.setRowCount(int(rows.size()) + 100);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 2; c <= Columns; ++c) {
            const QString text = rows[r].value(c - 1);
            if (!text.isEmpty()) {
                sheet->setCellText(r + 1, c, text);
            }
        }
    }
    doc.header.imKigou = symbol;
    sheet->headerToControls();
    sheet->showDocument();
    sheet->undoStep();
}

void Frm_D1B_MST::mnuEdit_Click(int index)
{
    if (m_flg != Edit) {
        return;
    }
    if (const QAction *a = editAction(index); a && !a->isEnabled()) {
        return; // the shortcut of a disabled item
    }
    if (index >= sheets::ItemModeStandard && index <= sheets::ItemModeResult) {
        SS_InputMode(sheets::InputMode(index - sheets::ItemModeStandard));
        return;
    }
    if (index >= sheets::ItemFB && index <= sheets::ItemGusset) {
        runCalculator(index);
        return;
    }
    const BuzaiBlock block = m_grid->block();
    if (index == sheets::ItemDeleteRow && !confirmRowDelete()) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BuzaiSheet sheet = m_grid->sheet();
    const int row = m_grid->activeRow(), column = m_grid->activeColumn();
    if (index == sheets::ItemStud) {
        if (const auto count = SansyoListMst_Stud(toDocument(sheet), row, column,
                                                  common::mstFile(u"鉄骨計算マスター.SD3"_s))) {
            sheet.setCell(row, column, *count);
        }
    } else {
        runClipEdit(index, sheet, block, row, column, sheets::clipState(), sheets::RowClipKind);
        dropGrades(sheet);
    }
    m_grid->setSheet(sheet);
    m_grid->setActiveCell(row, column);
    QApplication::restoreOverrideCursor();
}

void Frm_D1B_MST::runCalculator(int index)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    sheets::SheetDocument doc = document();
    const int row = m_grid->activeRow(), column = m_grid->activeColumn();
    bool changed = false;
    if (index == sheets::ItemFB) {
        changed = sheets::Keisan_FB(doc, row, column);
    } else if (index == sheets::ItemStiffener) {
        changed = sheets::Keisan_Stiffener(doc, row, column, sheets::gGussetParam().MmUnit);
    } else {
        sheets::GussetSource source;
        if (sheets::Keisan_Gusset(doc, row, column, &source)) {
            // The calculator is modal: the pointer is normal while it is open.
            QApplication::restoreOverrideCursor();
            const auto handOver = overview::ui::GussetWindow::Display(
                nullptr, source.zaisyu, source.size[0], source.size[1], source.size[2], source.size[3]);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            if (handOver) {
                const QStringList lb1(handOver->result.gusset.begin(), handOver->result.gusset.end());
                const QStringList lb2(handOver->result.stiffener.begin(), handOver->result.stiffener.end());
                changed = sheets::Gusset_SetRows(doc, row, sheets::gussetResultRows(lb1, lb2),
                                                 handOver->insertRows);
            }
        }
    }
    if (changed) {
        showDocument(doc);
        m_grid->setActiveCell(row, column);
    }
    QApplication::restoreOverrideCursor();
}

void Frm_D1B_MST::SS_MenuEnabled(int column, int row)
{
    sheets::EditMenuInput in;
    const QWidget *focus = QApplication::focusWidget();
    // Without a focus at all (a window not yet shown) the grid counts as the active control.
    in.gridHasFocus = !focus || focus == m_grid || m_grid->isAncestorOf(focus) || !isAncestorOf(focus);
    in.wholeRows = m_grid->block().wholeRows;
    in.column = column;
    in.row = row;
    in.zaisyu = m_grid->cellText(row, 4);
    in.hasUndoKind = false;
    in.mode = m_mode;
    const sheets::EditMenuState state = sheets::SS_MenuEnabled(in);
    for (auto it = m_editActions.cbegin(); it != m_editActions.cend(); ++it) {
        it.value()->setEnabled(state.enabled[it.key()]);
    }
}

void Frm_D1B_MST::SS_InputMode(sheets::InputMode mode)
{
    m_panel->setVisible(mode == sheets::InputMode::Results);
    m_pictures->setMode(mode);
    m_mode = mode;
    sheets::sheetEditState().gInputMode = mode;
    // The master grid keeps columns 1..16 with standard input: its group starts at 17.
    const int first = mode == sheets::InputMode::Standard ? 17 : sheets::groupFirstColumn(mode);
    const int row = qMax(1, m_grid->activeRow());
    if (m_grid->activeColumn() > 17) {
        m_grid->setActiveCell(row, first);
    }
    m_grid->horizontalScrollBar()->setValue(m_grid->horizontalHeader()->sectionPosition(first - 1));
}

void Frm_D1B_MST::masterReference()
{
    if (m_flg != Edit) {
        return;
    }
    sheets::sheetEditState().activeGrid = sheets::ActiveGrid::ReferenceListMaster;
    (void)sheets::SS_KeyDown(*m_keys, Qt::Key_F1, Qt::NoModifier); // handled or not, the command is done
}

bool Frm_D1B_MST::writePick(const overview::BuzaiPick &pick)
{
    sheets::SheetDocument doc = document();
    const int row = m_grid->activeRow(), column = m_grid->activeColumn();
    // The master keeps no grade or joint code, so column 3 has no list of its own.
    const sheets::SheetLists lists;
    if (!overview::buzaiWritePick(doc, lists, row, column, pick)) {
        return false;
    }
    showDocument(doc);
    m_grid->setActiveCell(row, column);
    return true;
}

bool Frm_D1B_MST::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::FocusIn) {
        sheets::sheetEditState().activeGrid = sheets::ActiveGrid::ReferenceListMaster;
    }
    if (watched == m_cmbKigou && m_flg == Edit) {
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            // The save runs when the selector takes the focus from another control. Its own list
            // handing the focus back after a pick is no new visit: a save there would rebuild the
            // items under the pick, and the pick would be lost.
            m_saveRefused = !cmbKigou_GotFocus(); // a refused check or a failed save has been shown
        } else if (event->type() == QEvent::MouseButtonPress && std::exchange(m_saveRefused, false)) {
            // The press that gave the focus found the grid unsaved: the focus went back to the grid,
            // and the list stays closed, as no key reaches the selector then either.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Frm_D1B_MST::closeEvent(QCloseEvent *event)
{
    if (m_closed || !m_fdb) {
        event->accept();
        return;
    }
    if (m_flg == Browse) {
        releaseStore();
        m_closed = true;
        event->accept();
        return;
    }
    if (!runChecks()) {
        event->ignore();
        return;
    }
    for (;;) {
        common::SetMousePos(0, 0);
        const Answer answer = common::dialogs().message(u"修正内容を保存しますか？"_s, u"終了ﾒｯｾｰｼﾞ"_s,
                                                        Icon::Question, Buttons::YesNoCancel, Answer::Yes);
        if (answer == Answer::Cancel) {
            event->ignore();
            return;
        }
        if (answer == Answer::Yes) {
            const StoreResult saved = SaveRefListMst(*m_fdb, document(), m_cmbKigou->currentText().trimmed());
            if (!saved) {
                // Nothing of it reached the work copy; the grid stays as it is.
                common::dialogs().error(saved.error);
                event->ignore();
                return;
            }
            releaseStore();
            const StoreResult back =
                finishWorkCopy(common::masterWorkFile(MasterFile), common::mstFile(MasterFile), true);
            if (!back) {
                common::dialogs().error(back.error);
            }
            break;
        }
        if (common::dialogs().message(u"保存しなくてもよろしいですか？"_s, u"再確認"_s, Icon::Critical,
                                      Buttons::YesNo, Answer::Yes) == Answer::Yes) {
            releaseStore();
            const StoreResult dropped =
                finishWorkCopy(common::masterWorkFile(MasterFile), common::mstFile(MasterFile), false);
            Q_UNUSED(dropped);
            break;
        }
    }
    m_closed = true;
    event->accept();
}

void Frm_D1B_MST::SS_Change(int column, int row)
{
    if (m_flg != Edit) {
        return;
    }
    m_keys->formatCell(row, column);
    SansyoListMst_Border(column, row);
}

void Frm_D1B_MST::SansyoListMst_Border(int column, int row)
{
    if (column == 1 && row >= 1) {
        // The line follows column 1 as it is painted; the row is drawn again.
        const int top = m_grid->rowViewportPosition(row - 1);
        m_grid->viewport()->update(0, top - 1, m_grid->viewport()->width(), m_grid->rowHeight(row - 1) + 2);
    }
}

bool Frm_D1B_MST::hasSeparator(int row) const
{
    return !m_grid->cellText(row, 1).trimmed().isEmpty();
}

bool Frm_D1B_MST::gridKey(QKeyEvent *event)
{
    if (m_flg == Edit) {
        return sheets::sheetGridKey(*m_keys, event);
    }
    // Browsing: the grid only moves; nothing is typed, cleared or run from a key.
    const int key = event->key();
    const QString text = event->text();
    return key == Qt::Key_Delete || key == Qt::Key_Backspace || (key >= Qt::Key_F1 && key <= Qt::Key_F35) ||
           (!text.isEmpty() && text.at(0).isPrint());
}

QAbstractItemView *Frm_D1B_MST::MasterKeys::view() const
{
    return m_w.m_grid;
}

bool Frm_D1B_MST::MasterKeys::isEditing() const
{
    return m_w.m_grid->isEditing();
}

int Frm_D1B_MST::MasterKeys::rowCount() const
{
    return m_w.m_grid->rowCount();
}

int Frm_D1B_MST::MasterKeys::activeRow() const
{
    return m_w.m_grid->activeRow();
}

int Frm_D1B_MST::MasterKeys::activeColumn() const
{
    return m_w.m_grid->activeColumn();
}

void Frm_D1B_MST::MasterKeys::setActiveCell(int row, int column)
{
    m_w.m_grid->endEdit();
    m_w.m_grid->setActiveCell(row, column);
}

void Frm_D1B_MST::MasterKeys::selectActiveRows()
{
    const BuzaiBlock b = m_w.m_grid->block();
    m_w.m_grid->selectRows(b.row1, b.row2);
}

QString Frm_D1B_MST::MasterKeys::cell(int row, int column) const
{
    return m_w.m_grid->cellText(row, column);
}

void Frm_D1B_MST::MasterKeys::setCell(int row, int column, const QString &text)
{
    m_w.m_grid->setCellText(row, column, column == sheets::SheetCol::ZaisituTugite ? QString() : text);
}

void Frm_D1B_MST::MasterKeys::formatCell(int row, int column)
{
    // The sheet grids' cell-change work on this one cell, with the master's own code lists.
    sheets::SheetDocument one(project::SheetKind::ReferenceList);
    one.setRowCount(1);
    one.setCell(1, column, cell(row, column));
    sheets::SS_CellChange(one, m_w.m_lists, column, 1);
    if (one.cell(1, column) != cell(row, column)) {
        setCell(row, column, one.cell(1, column));
    }
}

void Frm_D1B_MST::MasterKeys::refreshCells(int row1, int column1, int row2, int)
{
    for (int r = row1; column1 == 1 && r <= row2; ++r) {
        m_w.SansyoListMst_Border(1, r);
    }
}

void Frm_D1B_MST::MasterKeys::switchInputMode(sheets::InputMode mode)
{
    // Drawn once, after the switch.
    m_w.m_grid->setUpdatesEnabled(false);
    m_w.SS_InputMode(mode);
    m_w.m_grid->setUpdatesEnabled(true);
}

void Frm_D1B_MST::MasterKeys::memberReference()
{
    overview::ui::BuzaiSanshouWindow::showMasterWindow();
}

QString Frm_D1B_MST::MasterKeys::pickShape(int column, const QString &zaisyu, const QString &current)
{
    return overview::ui::ShapePickerWindow::Display(column, zaisyu, current);
}

void Frm_D1B_MST::MasterKeys::copyRowAbove()
{
    const int row = activeRow();
    QVector<QStringList> cells(1);
    for (int c = 1; c <= sheets::LastStoredColumn; ++c) {
        cells[0] << cell(row - 1, c);
    }
    // Through the clipboard as the grid's own copy and paste did.
    QGuiApplication::clipboard()->setText(sheets::joinClipText(cells));
    for (int c = 1; c <= sheets::LastStoredColumn; ++c) {
        setCell(row, c, cells[0][c - 1]);
    }
    refreshCells(row, 1, row, sheets::LastStoredColumn);
}

bool writeIntoRefListMaster(const overview::BuzaiPick &pick)
{
    for (Frm_D1B_MST *window : common::loadedWindows<Frm_D1B_MST>()) {
        if (window->flg() == Frm_D1B_MST::Edit) {
            return window->writePick(pick);
        }
    }
    return false;
}

void showRefListMaster(int mode, print::PrintService &print, QWidget *parent)
{
    if (mode == Frm_D1B_MST::Edit) {
        common::ModalDialog<Frm_D1B_MST> window(mode, print, parent);
        if (window->isUsable()) {
            window.exec();
        }
        return;
    }
    if (QWidget *open = common::loadedWindow<Frm_D1B_MST>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto *window = new Frm_D1B_MST(mode, print, nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (!window->isUsable()) {
        delete window;
        return;
    }
    Q_UNUSED(parent);
    window->show();
    window->raise();
}

} // namespace qmz3::masters::ui
