#include "masters/ui/Frm_D1B_MST.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/PlatformUi.h"
#include "db/Connection.h"
#include "masters/BuzaiCommands.h"
#include "masters/RefListMaster.h"
#include "masters/WorkCopy.h"
#include "masters/ui/BuzaiGrid.h"
#include "overview/BuzaiTransfer.h"
#include "overview/ui/BuzaiSansyouWindow.h"
#include "overview/ui/ShapePickerWindow.h"
#include "overview/ui/SheetTarget.h"
#include "sheets/SheetCalculators.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetEditState.h"
#include "sheets/SheetLists.h"
#include "sheets/ui/Frm_D1B.h"
#include "sheets/ui/SheetHeaderView.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using Icon = qmz3::common::Dialogs::Icon;
using Buttons = qmz3::common::Dialogs::Buttons;
using Answer = qmz3::common::Dialogs::Answer;

namespace qmz3::masters::ui {

namespace {

const QString MasterFile = u"鉄骨参照リストマスター.SD3"_s;
constexpr int Columns = 42;

// The combo items of the memo and kind columns, from their master files.
QStringList memoItems()
{
    QStringList items = {QString(8, u' ')};
    db::Connection cn;
    if (cn.open(common::mstFile(u"鉄骨メモマスター.SD3"_s), db::Connection::Mode::ReadOnly)) {
        db::Statement st =
            cn.prepare(u"SELECT \"メモ\" FROM \"メモ\" WHERE trim(\"メモ\") <> '' ORDER BY \"キー\""_s);
        while (st.next()) {
            items.append(st.text(0).trimmed());
        }
    }
    return items;
}

QStringList kindItems()
{
    QStringList items;
    db::Connection cn;
    if (cn.open(common::mstFile(u"鉄骨部材マスター.SD3"_s), db::Connection::Mode::ReadOnly)) {
        db::Statement st =
            cn.prepare(u"SELECT \"材種コード\" FROM \"材種マスター\" WHERE \"材種コンボ\" <> 0 "
                       "ORDER BY \"分類コード\", \"材種コード\""_s);
        while (st.next()) {
            items.append(st.text(0));
        }
    }
    return items;
}

QList<ColumnSpec> refColumns()
{
    QList<ColumnSpec> columns;
    for (int c = 1; c <= Columns; ++c) {
        ColumnSpec spec;
        spec.width = 48;
        spec.kind = CellKind::Text;
        columns.append(spec);
    }
    const QStringList blankThenTwo = {QString(4, u' '), u"あり"_s, u"なし"_s};
    columns[0] = {QString(), CellKind::Text, 16, 6, 110, {}};
    columns[1] = {QString(), CellKind::Combo, 0, 0, 120, memoItems()};
    columns[3] = {QString(), CellKind::Combo, 0, 0, 50, kindItems()};
    columns[19] = {QString(), CellKind::Combo, 0, 0, 70, {QString(4, u' '), u"1:工場"_s, u"2:現場"_s}};
    columns[23] = {QString(), CellKind::Combo, 0, 0, 50, blankThenTwo};
    columns[30] = {QString(), CellKind::Combo, 0, 0, 50, blankThenTwo};
    columns[34] = {QString(), CellKind::Text, 5, 6, 60, {}};
    return columns;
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

} // namespace

Frm_D1B_MST::Frm_D1B_MST(int mode, QWidget *parent) : QDialog(parent), m_flg(mode)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setObjectName(u"Frm_D1B_MST"_s);
    setWindowTitle(u"参照リストマスター"_s);
    resize(15270 / 15, (mode == Edit ? 9425 : 5425) / 15);
    m_fdb = new db::Connection;
    const QString path = mode == Edit ? common::tempFile(MasterFile) : common::mstFile(MasterFile);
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

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QMenuBar(this);
    layout->setMenuBar(bar);
    QMenu *file = bar->addMenu(u"ﾌｧｲﾙ(&F)"_s);
    file->addAction(u"閉じる(&C)"_s, this, &QWidget::close);
    m_editMenu = bar->addMenu(u"編集(&E)"_s);
    m_editMenu->setObjectName(u"mnuEdit"_s);
    QAction *reference = m_editMenu->addAction(u"マスタ参照(&A)"_s);
    reference->setObjectName(u"mnuEdit_Sub(3)"_s);
    connect(reference, &QAction::triggered, this, &Frm_D1B_MST::masterReference);
    m_editMenu->addSeparator();
    static const struct
    {
        int index;
        const char16_t *caption;
        const char16_t *shortcut;
    } items[] = {{5, u"切り取り(&T)", u"Ctrl+X"},      {6, u"ｺﾋﾟｰ(&C)", u"Ctrl+C"},
                 {7, u"貼り付け(&P)", u"Ctrl+V"},      {8, u"行挿入（空白）(&H)", u"Ctrl+H"},
                 {9, u"行挿入(ｺﾋﾟｰ）(&I)", u"Ctrl+I"}, {10, u"ｸﾘｱ(&K)", u"Ctrl+K"},
                 {11, u"行削除(&D)", u"Ctrl+D"},       {12, u"行追加", nullptr},
                 {17, u"ｽﾀｯﾄﾞ計算", nullptr}};
    for (const auto &item : items) {
        if (item.index == 17) {
            m_editMenu->addSeparator();
        }
        QAction *a = m_editMenu->addAction(QString::fromUtf16(item.caption));
        a->setObjectName(u"mnuEdit_Sub(%1)"_s.arg(item.index));
        if (item.shortcut) {
            a->setShortcut(QKeySequence(QString::fromUtf16(item.shortcut)));
        }
        const int index = item.index;
        connect(a, &QAction::triggered, this, [this, index] { mnuEdit_Click(index); });
    }
    QMenu *print = bar->addMenu(u"印刷(&P)"_s);
    print->addAction(u"印刷(&P)"_s, this, [this] {
        if (printList && m_fdb) {
            printList(*m_fdb);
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
    layout->addLayout(top);

    m_grid = new BuzaiGrid(BuzaiMode::SteelKinds, refColumns(), this);
    m_grid->setObjectName(u"SS"_s);
    auto *header = new sheets::SheetHeaderView(m_grid);
    header->setKind(project::SheetKind::ReferenceList);
    m_grid->setHorizontalHeader(header);
    m_grid->separators = true;
    m_grid->installEventFilter(this);
    // The pickers write into this grid while it is the active sheet.
    connect(m_grid, &BuzaiGrid::cellClickedAt, this,
            [] { sheets::sheetEditState().gActiveSheet = u"D1MST"_s; });
    if (mode == Edit) {
        overview::ui::setMasterGridWriter(
            [this](const overview::BuzaiPick &pick) { return writePick(pick); });
    }
    m_grid->verticalHeader()->setDefaultSectionSize(16);
    layout->addWidget(m_grid);
    connect(m_grid, &BuzaiGrid::rightClicked, this, [this](int, int, const QPoint &pos) {
        if (m_flg == Edit) {
            m_editMenu->exec(pos);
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
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    QApplication::restoreOverrideCursor();
}

Frm_D1B_MST::~Frm_D1B_MST()
{
    if (m_flg == Edit) {
        overview::ui::setMasterGridWriter({});
    }
    if (sheets::sheetEditState().gActiveSheet == u"D1MST") {
        sheets::sheetEditState().gActiveSheet.clear();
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
    if (!result) {
        common::dialogs().error(result.error);
        return;
    }
    if (missing) {
        common::SetMousePos(0, 0);
        common::dialogs().message(missingListText(), QString(), Icon::Warning, Buttons::Ok, Answer::Ok);
        return;
    }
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
        common::dialogs().message(result.message, refListCheckTitle(), Icon::None, Buttons::AbortRetryIgnore,
                                  Answer::Abort);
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
    auto *sheet = qobject_cast<sheets::Frm_D1B *>(common::loadedForm(u"Frm_D1B"_s));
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
    const BuzaiBlock block = m_grid->block();
    if (index == 11) {
        common::SetMousePos(0, 0);
        if (common::dialogs().message(u"行削除を行います。よろしいですか？"_s, QString(), Icon::Question,
                                      Buttons::OkCancel, Answer::Cancel) != Answer::Ok) {
            return;
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BuzaiSheet sheet = m_grid->sheet();
    const int row = m_grid->activeRow(), column = m_grid->activeColumn();
    static BuzaiClip clip;
    switch (index) {
    case 5:
        clip = SS_Cut(sheet, block);
        QGuiApplication::clipboard()->setText(clip.text());
        break;
    case 6:
        clip = SS_Copy(sheet, block);
        QGuiApplication::clipboard()->setText(clip.text());
        break;
    case 7: {
        const QString text = QGuiApplication::clipboard()->text();
        SS_Paste(sheet, row, column, text == clip.text() ? clip : BuzaiClip::fromText(text));
        break;
    }
    case 8:
        SS_InsertRow(sheet, block);
        break;
    case 9:
        SS_InsertCopyRow(sheet, row, clip);
        break;
    case 10:
        SS_Clear(sheet, block);
        break;
    case 11:
        SS_DeleteRow(sheet, block);
        break;
    case 12:
        SS_AddRow(sheet);
        break;
    case 17:
        if (const auto count = SansyoListMst_Stud(toDocument(sheet), row, column,
                                                  common::mstFile(u"鉄骨計算マスター.SD3"_s))) {
            sheet.setCell(row, column, *count);
        }
        break;
    default:
        break;
    }
    m_grid->setSheet(sheet);
    m_grid->setActiveCell(row, column);
    QApplication::restoreOverrideCursor();
}

void Frm_D1B_MST::masterReference()
{
    if (m_flg != Edit) {
        return;
    }
    sheets::sheetEditState().gActiveSheet = u"D1MST"_s;
    const int row = m_grid->activeRow(), column = m_grid->activeColumn();
    if (column >= 4 && column <= 12) {
        overview::ui::BuzaiSansyouWindow::showMasterWindow();
    } else if (column == 27 || column == 33) {
        const QString letter = overview::ui::ShapePickerWindow::Display(
            column, m_grid->cellText(row, 4).trimmed(), m_grid->cellText(row, column));
        if (!letter.isEmpty()) {
            m_grid->setCellText(row, column, letter);
        }
    }
}

bool Frm_D1B_MST::writePick(const overview::BuzaiPick &pick)
{
    sheets::SheetDocument doc = document();
    const int row = m_grid->activeRow(), column = m_grid->activeColumn();
    // The master keeps no grade or joint code, so column 3 has no list of its own.
    const sheets::SheetLists lists;
    QString code = pick.joint;
    if (!sheets::Buzai_SetRow(doc, lists, row, column, code, pick.kind, {pick.ints.begin(), pick.ints.end()},
                              {pick.tenths.begin(), pick.tenths.end()}, pick.page)) {
        return false;
    }
    showDocument(doc);
    m_grid->setActiveCell(row, column);
    return true;
}

bool Frm_D1B_MST::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::FocusIn) {
        sheets::sheetEditState().gActiveSheet = u"D1MST"_s;
    }
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        masterReference();
        return true;
    }
    if (watched == m_cmbKigou && event->type() == QEvent::FocusIn && m_flg == Edit) {
        cmbKigou_GotFocus();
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
                finishWorkCopy(common::tempFile(MasterFile), common::mstFile(MasterFile), true);
            if (!back) {
                common::dialogs().error(back.error);
            }
            break;
        }
        if (common::dialogs().message(u"保存しなくてもよろしいですか？"_s, u"再確認"_s, Icon::Critical,
                                      Buttons::YesNo, Answer::Yes) == Answer::Yes) {
            releaseStore();
            const StoreResult dropped =
                finishWorkCopy(common::tempFile(MasterFile), common::mstFile(MasterFile), false);
            Q_UNUSED(dropped);
            break;
        }
    }
    m_closed = true;
    event->accept();
}

void showRefListMaster(int mode, QWidget *parent, std::function<void(db::Connection &)> print)
{
    if (mode == Frm_D1B_MST::Edit) {
        Frm_D1B_MST window(mode, parent);
        if (window.isUsable()) {
            window.printList = std::move(print);
            window.exec();
        }
        return;
    }
    if (QWidget *open = common::loadedForm(u"Frm_D1B_MST"_s)) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto *window = new Frm_D1B_MST(mode, nullptr);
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
