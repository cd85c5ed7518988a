#include "sheets/ui/SheetWindow.h"

#include "common/Dialogs.h"
#include "common/MenuIds.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/MdiFrame.h"
#include "project/ProjectDb.h"
#include "sheets/SheetCells.h"
#include "sheets/SheetEditState.h"
#include "sheets/SheetLists.h"
#include "sheets/SheetNav.h"
#include "sheets/SheetStore.h"
#include "sheets/SheetUndo.h"
#include "sheets/SheetsState.h"
#include "sheets/ui/BusyGrid.h"
#include "sheets/ui/Frm_C1B.h"
#include "sheets/ui/Frm_D1B.h"
#include "sheets/ui/SheetEditMenu.h"
#include "sheets/ui/SheetGrid.h"
#include "sheets/ui/SheetGridModel.h"
#include "sheets/ui/SheetListCommands.h"
#include "sheets/ui/SheetModeHeader.h"
#include "sheets/ui/SheetWindowCommands.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace qmz3::sheets {

namespace {

// A snapshot that cannot be written leaves the step out of the undo history: the user is told
// once (told is shared by the sheet windows of the project), the edit goes on, and the next
// snapshot that is written ends the run of failures.
void saveUndo(const SheetDocument &doc, UndoKind kind, bool truncate, bool &told)
{
    if (UndoSave(doc, kind, truncate)) {
        told = false;
    } else if (!told) {
        told = true;
        common::dialogs().warning(QStringLiteral("元に戻すための情報を保存できませんでした。"));
    }
}

} // namespace

SheetWindow::SheetWindow(const project::ui::Session &session, SheetsState &state, project::SheetKind kind,
                         QWidget *parent)
    : QWidget(parent), m_doc(kind), m_session(session), m_state(state), m_lists(state.sheetLists),
      m_undoKind(undoKindOf(kind)),
      m_gridKind(kind == project::SheetKind::TakeOff ? GridKind::TakeOff : GridKind::RefList),
      m_activeGrid(kind == project::SheetKind::TakeOff ? ActiveGrid::TakeOff : ActiveGrid::ReferenceList)
{
    // A closed sheet window is unloaded: the others then no longer count it as open.
    setAttribute(Qt::WA_DeleteOnClose, true);
}

SheetWindow::~SheetWindow()
{
    // The grid goes before the document it edits: an open editor still commits into it.
    if (m_grid) {
        m_grid->gridModel()->disconnect(this);
        m_grid->selectionModel()->disconnect(this);
        m_grid->endEdit();
        delete m_grid;
        m_grid = nullptr;
    }
}

void SheetWindow::build(QWidget *header, const QString &caption, const QStringList &buttonCaptions)
{
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_menuBar = new QMenuBar(this);
    layout->setMenuBar(m_menuBar);

    auto *buttons = new QHBoxLayout;
    auto *close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, [this] {
        // Inside the MDI frame the sub-window closes, and with it this window.
        auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
        sub ? sub->close() : this->close();
    });
    buttons->addWidget(close);
    auto addEdit = [&](int index) {
        if (index >= buttonCaptions.size()) {
            return;
        }
        auto *b = new QPushButton(buttonCaptions[index], this);
        b->setObjectName(QStringLiteral("cmdEdit_%1").arg(index));
        b->setFocusPolicy(Qt::TabFocus);
        connect(b, &QPushButton::clicked, this, [this, index] { cmdEdit_Click(index); });
        buttons->addWidget(b);
    };
    for (int i = 0; i <= 4; ++i) {
        addEdit(i);
    }
    m_calcButton = new QPushButton(QStringLiteral("計  算"), this);
    m_calcButton->setObjectName(QStringLiteral("cmdClc"));
    connect(m_calcButton, &QPushButton::clicked, this, &SheetWindow::cmdClc_Click);
    buttons->addWidget(m_calcButton);
    addEdit(5);
    addEdit(6);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(header);
    common::returnPressesFocusedButton(this);

    m_pictures = new ModePictures(this);
    layout->addWidget(m_pictures);

    m_grid = new SheetGrid(&m_doc, this);
    m_grid->setObjectName(QStringLiteral("SS"));
    m_grid->setHeaderKind(m_doc.kind());
    m_grid->setLists(&m_lists);
    m_keys = std::make_unique<KeyTarget>(*this);
    m_grid->keyHandler = [this](QKeyEvent *e) { return sheetGridKey(*m_keys, e); };
    layout->addWidget(m_grid, 1);

    connect(m_grid->gridModel(), &SheetGridModel::cellEdited, this, &SheetWindow::onCellEdited);
    connect(m_grid, &SheetGrid::gridFocused, this, [this] { sheetEditState().activeGrid = m_activeGrid; });
    connect(m_grid, &SheetGrid::rightClicked, this, [this](int row, int column, const QPoint &pos) {
        m_grid->setFocus();
        if (!m_grid->selectionModel()->isSelected(m_grid->gridModel()->index(row - 1, column - 1))) {
            m_grid->setActiveCell(row, column);
        }
        updateEditMenu(column, row);
        m_editMenu->popup(pos);
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { updateEditMenu(); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateEditMenu(); });
    buildMenus();
    m_doc.onShown = [this](UndoKind kind) {
        UndoClear(0, kind);
        saveUndo(m_doc, kind, false, m_state.undoFailureTold);
    };
    m_doc.onEndEdit = [this] { m_grid->endEdit(); };
}

void SheetWindow::buildMenus()
{
    auto disabled = [&](const QString &title) {
        QMenu *m = m_menuBar->addMenu(title);
        m->menuAction()->setEnabled(false);
        m_menus << m;
        m_alwaysDisabled << m;
    };
    disabled(QStringLiteral("ﾌｧｲﾙ(&F)"));
    m_editMenu = m_menuBar->addMenu(QStringLiteral("編集(&E)"));
    m_editMenu->setObjectName(menu::mnu_Edit.name());
    m_menus << m_editMenu;
    m_editActions = QList<QAction *>(EditItemCount, nullptr);
    addEditMenuItems(
        *m_editMenu, [](int) { return true; },
        [this](const EditMenuItem &d, QAction *a) {
            a->setObjectName(menu::mnu_Edit_Sub.name() + QStringLiteral("_%1").arg(d.index));
            if (d.shortcut) {
                a->setShortcut(QKeySequence(QString::fromLatin1(d.shortcut)));
                a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
                addAction(a);
            }
            const int index = d.index;
            connect(a, &QAction::triggered, this, [this, index] { runEditCommand(index); });
            m_editActions[d.index] = a;
        });
    connect(m_editMenu, &QMenu::aboutToShow, this, [this] { updateEditMenu(); });
    disabled(QStringLiteral("計算(&C)"));
    disabled(QStringLiteral("印刷(&P)"));

    // The items are the frame's commands; a window on its own has nobody to carry them out.
    auto command = [this](menu::Id id) {
        return [this, id] {
            if (common::MdiFrame *frame = m_session.frame()) {
                frame->trigger(id);
            }
        };
    };
    struct Item
    {
        const char16_t *caption;
        std::optional<menu::Id> command;
    };
    auto addMenu = [&](const QString &title, std::initializer_list<Item> items) {
        QMenu *menu = m_menuBar->addMenu(title);
        for (const Item &i : items) {
            QAction *a = menu->addAction(QString::fromUtf16(i.caption));
            if (i.command) {
                connect(a, &QAction::triggered, this, command(*i.command));
            }
        }
        m_menus << menu;
    };
    addMenu(QStringLiteral("概要(&G)"), {{u"物件概要１", menu::mnu_G1},
                                         {u"物件概要２", menu::mnu_G2},
                                         {u"物件概要３", menu::mnu_G3},
                                         {u"節・階基準", menu::mnu_KKIJYUN}});
    // The window's own kind does nothing here: it is already open.
    addMenu(QStringLiteral("拾い(&H)"),
            {{u"C9 拾い", std::nullopt},
             {u"D9 参照ﾘｽﾄ", !m_doc.isTakeOff() ? std::nullopt : std::optional(menu::mnu_D1)}});
    if (!m_doc.isTakeOff()) {
        // From the reference list only the take-off window opens; the frame's item would follow
        // it with the modal sheet list.
        connect(m_menus.last()->actions().first(), &QAction::triggered, this, [this] {
            if (m_session.frame()) {
                showTakeOffWindow(m_session, m_state);
            }
        });
    }
    addMenu(QStringLiteral("ﾏｽﾀｰ(&M)"), {{u"部材ﾏｽﾀｰ参照(&S)...", menu::mnu_MST_SANSYOU},
                                         {u"部材ﾏｽﾀｰ編集(&H)...", menu::mnu_MST_HENSYUU}});
    disabled(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    addMenu(QStringLiteral("ｳｨﾝﾄﾞｳ(&W)"), {{u"上下に並べて表示(&O)", menu::mnu_UDTILE},
                                           {u"左右に並べて表示(&V)", menu::mnu_LRTILE},
                                           {u"重ねて表示(&C)", menu::mnu_CASCADE}});
}

void SheetWindow::showStoredText(QLineEdit *box, const QString &stored)
{
    QString shown = stored;
    while (shown.endsWith(u' ')) {
        shown.chop(1);
    }
    box->setText(shown);
    box->setProperty("storedShown", shown);
}

void SheetWindow::readStoredText(const QLineEdit *box, QString &stored)
{
    if (box->text() != box->property("storedShown").toString()) {
        stored = box->text();
    }
}

void SheetWindow::setOwnMenusEnabled(bool enabled)
{
    for (QMenu *m : std::as_const(m_menus)) {
        if (!m_alwaysDisabled.contains(m)) {
            m->menuAction()->setEnabled(enabled);
        }
    }
}

QAction *SheetWindow::editAction(int index) const
{
    return m_editActions.value(index);
}

void SheetWindow::load()
{
    BusyGrid busy(m_grid);
    sheetEditState().gInputMode = InputMode::Standard;
    if (!Hiroi_ListSet(project(), m_doc.kind(), m_lists)) {
        // The sheets are shown with what was read, and none is saved while a list is short.
        common::dialogs().error(
            db::failureText(QStringLiteral("コードの一覧を読み込めませんでした。"), project().connection()));
    }
    headerToControls(); // the combos take their lists
    Hiroi_First(m_doc, project(), m_lists);
    sheetShown();
}

SheetWindow *SheetWindow::activeSheetWindow()
{
    switch (sheetEditState().activeGrid) {
    case ActiveGrid::TakeOff:
        return Frm_C1B::OpenC1B();
    case ActiveGrid::ReferenceList:
        return Frm_D1B::OpenD1B();
    case ActiveGrid::None:
    case ActiveGrid::ReferenceListMaster:
        break;
    }
    return nullptr;
}

void SheetWindow::Display()
{
    show();
    raise();
    activateWindow();
    UndoClear(0, m_undoKind);
    saveUndo(m_doc, m_undoKind, false, m_state.undoFailureTold);
    updateEditMenu();
}

void SheetWindow::sheetShown()
{
    m_grid->gridModel()->clearCellColors();
    headerToControls();
    m_grid->refreshAll();
    m_grid->setActiveCell(1, firstColumn(m_gridKind));
    updateEditMenu();
}

void SheetWindow::showDocument()
{
    headerToControls();
    m_grid->gridModel()->reload();
}

void SheetWindow::updateEditMenu(int column, int row)
{
    if (!m_grid) {
        return;
    }
    if (column == 0) {
        column = m_grid->activeColumn();
        row = m_grid->activeRow();
    }
    EditMenuInput in;
    QWidget *focus = QApplication::focusWidget();
    // Without a focus at all (a window not yet shown) the grid counts as the active control.
    in.gridHasFocus = !focus || focus == m_grid || m_grid->isAncestorOf(focus) || !isAncestorOf(focus);
    in.wholeRows = m_grid->selectionBlock().wholeRows;
    in.column = column;
    in.row = row;
    in.zaisyu = m_doc.cell(row, SheetCol::Zaisyu);
    in.canUndo = undoEnabled(m_undoKind);
    in.canRedo = redoEnabled(m_undoKind);
    in.mode = m_mode;
    const EditMenuState s = SS_MenuEnabled(in);
    for (int i = 0; i < EditItemCount; ++i) {
        if (QAction *a = m_editActions.value(i)) {
            a->setEnabled(s.enabled[i]);
        }
    }
}

void SheetWindow::undoStep()
{
    saveUndo(m_doc, m_undoKind, true, m_state.undoFailureTold);
    updateEditMenu();
}

void SheetWindow::setCellText(int row, int column, const QString &text)
{
    m_doc.setCell(row, column, text);
    SS_CellChange(m_doc, m_lists, column, row);
    m_grid->refreshCells(row, column, row, column);
}

void SheetWindow::onCellEdited(int row, int column, const QString &)
{
    SS_CellChange(m_doc, m_lists, column, row);
    m_grid->refreshCells(row, column, row, column);
    if (!sheetEditState().gSSBusy) {
        undoStep();
    }
}

// Cells written by a block command: formatted as a block (typed-text formatting left out),
// shown, and recorded as one undo step.
void SheetWindow::afterChange(int row1, int column1, int row2, int column2, bool formatBlock)
{
    if (formatBlock && row1 >= 1) {
        m_doc.blockMode = true;
        for (int r = row1; r <= qMin(row2, m_doc.rowCount()); ++r) {
            for (int c = column1; c <= column2; ++c) {
                SS_CellChange(m_doc, m_lists, c, r);
            }
        }
        m_doc.blockMode = false;
    }
    m_grid->refreshAll();
    undoStep();
}

void SheetWindow::cmdEdit_Click(int index)
{
    m_grid->endEdit();
    controlsToHeader();
    if (!Hiroi_Commit(m_doc, project(), m_lists, index)) {
        headerToControls();
        m_grid->refreshAll();
        return;
    }
    BusyGrid busy(m_grid);
    const int number = m_doc.header.lblDspNo.toInt();
    switch (index) {
    case 0:
        Hiroi_Add(m_doc, project(), m_lists, number, m_undoKind);
        break;
    case 1:
        Hiroi_Delete(m_doc, project(), m_lists, number, m_undoKind);
        break;
    case 2:
        Hiroi_Prev(m_doc, project(), m_lists, number, m_undoKind);
        break;
    case 3:
        Hiroi_Next(m_doc, project(), m_lists, number, m_undoKind);
        break;
    case 4:
        if (!showIndexList(this, m_doc.kind())) {
            return;
        }
        break;
    case 5:
        undoOrRedo(false);
        return;
    case 6:
        if (!showOtherProject(this)) {
            return;
        }
        break;
    default:
        break;
    }
    sheetShown();
}

void SheetWindow::SS_InputMode(InputMode mode)
{
    setTotalsVisible(mode == InputMode::Results);
    SheetEditState &st = sheetEditState();
    (m_doc.isTakeOff() ? st.gInputModeC1 : st.gInputModeD1) = mode;
    m_pictures->setMode(mode);
    const int row = qMax(1, m_grid->activeRow());
    const int column = m_grid->activeColumn();
    if (m_gridKind == GridKind::TakeOff) {
        m_grid->showGroup(mode);
        if (column > SheetCol::Baisu) {
            m_grid->setActiveCell(row, groupFirstColumn(mode));
        }
    } else {
        if (column >= SheetCol::SanshouList) {
            m_grid->setActiveCell(row, SheetCol::Memo);
        }
        m_grid->showGroup(mode, true);
        namespace C = SheetCol;
        static const QList<QPair<int, double>> widths[InputModeCount] = {{{C::SanshouList, 7.5},
                                                                          {C::KakouCode, 11.5},
                                                                          {C::KougenShiji, 6.5},
                                                                          {C::SrcKai, 4.5},
                                                                          {C::UltraKasho, 3.5},
                                                                          {C::SumiShiji, 1.5},
                                                                          {C::BunkaiYousetsu, 5.5}},
                                                                         {{C::TaikaCode, 18.5},
                                                                          {C::TaikaAtsu, 3.5},
                                                                          {C::TaikaKeijou, 1.5},
                                                                          {C::TaikaItojaku, 4.5},
                                                                          {C::TaikaSunpou, 6.5},
                                                                          {C::Filler, 6.1}},
                                                                         {{C::TosouShiji, 5.5},
                                                                          {C::TosouCode, 16.9},
                                                                          {C::TosouKeijou, 1.5},
                                                                          {C::TosouNagasa, 6.5},
                                                                          {C::Shouryaku, 5.5},
                                                                          {C::Filler, 4.7}},
                                                                         {{C::ResultQuantity, 10.4},
                                                                          {C::ResultUnitWeight, 10.4},
                                                                          {C::ResultWeight, 11.6},
                                                                          {C::ResultName, 8.5},
                                                                          {C::ResultSpare, 0}}};
        for (const auto &w : widths[modeIndex(mode)]) {
            m_grid->setColumnChars(w.first, w.second);
        }
        if (mode == InputMode::FireProofing) {
            m_grid->setColumnHidden(SheetCol::TaikaKai - 1, true); // the list has no fire-proofing floor
        }
    }
    m_mode = mode;
    st.gInputMode = mode;
    updateEditMenu();
}

void SheetWindow::closeEvent(QCloseEvent *event)
{
    m_grid->endEdit();
    controlsToHeader();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = Hiroi_Commit(m_doc, project(), m_lists, 2);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        event->ignore();
        return;
    }
    if (common::MdiFrame *frame = m_session.frame()) {
        frame->StatusBarDsp(common::KeyHints::None);
    }
    closeCompanions();
    UndoClear(0, m_undoKind);
    event->accept();
}

void SheetWindow::Form_Activate()
{
    if (common::MdiFrame *frame = m_session.frame()) {
        frame->StatusBarDsp(static_cast<common::KeyHints>(statusBarKind()));
    }
}

void SheetWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow()) {
        Form_Activate();
    }
    QWidget::changeEvent(event);
}

bool SheetWindow::eventFilter(QObject *object, QEvent *event)
{
    return QWidget::eventFilter(object, event);
}

} // namespace qmz3::sheets
