#include "masters/ui/BuzaiEditor.h"

#include "common/ByteText.h"
#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/MdiFrame.h"
#include "common/ui/ModalActivation.h"
#include "common/ui/ModalDialog.h"
#include "common/ui/PlatformUi.h"
#include "common/ui/ToolFormTopMost.h"
#include "db/Connection.h"
#include "lists/ui/MasterPrintDialogs.h"
#include "masters/AddToBuzaiMst.h"
#include "masters/WorkCopy.h"
#include "masters/ui/BuzaiEdits.h"
#include "masters/ui/BuzaiGrid.h"
#include "masters/ui/TugiteNameDialog.h"
#include "overview/ui/BuzaiSanshouWindow.h"
#include "overview/ui/KindShapes.h"
#include "sheets/SheetClipboard.h"
#include "sheets/SheetKeys.h"
#include "sheets/ui/SheetEditMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

using namespace Qt::StringLiterals;
using Icon = qmz3::common::Dialogs::Icon;
using Buttons = qmz3::common::Dialogs::Buttons;
using Answer = qmz3::common::Dialogs::Answer;

namespace qmz3::masters::ui {

namespace {

const QString MasterFile = u"鉄骨部材マスター.SD3"_s;

// The grid's block with the rows its selection spans; a selection without rows is the active cell.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

BuzaiEditor::BuzaiEditor(Variant variant, db::Connection *project, print::PrintService &print,
                         QWidget *parent)
    : QDialog(parent), m_variant(variant), m_print(print),
      m_tables(variant == Variant::Company ? BuzaiTables::company() : BuzaiTables::project())
{
    BusyCursor busy;
    setObjectName(variant == Variant::Company ? u"Frm_Mst_Buzai"_s
                                              : common::windowName(common::WindowId::Frm_部材編集));
    setWindowTitle(variant == Variant::Company ? u"部材ﾏｽﾀｰﾒﾝﾃﾅﾝｽ"_s : u"部材編集"_s);
    if (variant == Variant::Company) {
        m_own = new db::Connection;
        if (!m_own->open(common::masterWorkFile(MasterFile))) {
            common::dialogs().error(db::failureText(MasterFile + u" を開けませんでした。"_s, *m_own));
            delete m_own;
            m_own = nullptr;
            return;
        }
        m_cn = m_own;
        m_gradeItems = companyGradeItems();
    } else {
        m_cn = project;
        // The grades only offer choices: the kinds keep the grade they hold either way.
        StoreResult grades;
        m_gradeItems = projectGradeItems(*m_cn, &grades);
        if (!grades) {
            showError(grades.error);
        }
    }
    buildUi();
    InitBuzaiCombos();
    SetTsugiteCaptions();
    for (int i = 0; i < 3; ++i) {
        load(kindMode(i));
    }
    for (int i = 0; i < 3; ++i) {
        load(listMode(i));
    }
    ShowShapePicture(QString());
    setGridStates();
    m_built = true;
}

BuzaiEditor::~BuzaiEditor()
{
    releaseStore();
}

void BuzaiEditor::releaseStore()
{
    if (m_own) {
        m_own->close();
        delete m_own;
        m_own = nullptr;
    }
    m_cn = nullptr;
}

void BuzaiEditor::buildUi()
{
    auto *layout = new QVBoxLayout(this);
    m_tabSyuRyo = new QTabWidget(this);
    m_tabSyuRyo->setObjectName(u"tabSyuRyo"_s);
    layout->addWidget(m_tabSyuRyo);
    const QString tabs[] = {u"＜材　種＞"_s, u"＜材　料＞"_s};
    for (int t = 0; t < 2; ++t) {
        m_tabSel[t] = new QTabWidget;
        m_tabSel[t]->setObjectName(u"tabSel(%1)"_s.arg(t));
        m_tabSyuRyo->addTab(m_tabSel[t], tabs[t]);
    }
    for (int i = 0; i < 3; ++i) {
        m_ssSyu[i] = new BuzaiGrid(kindMode(i), buzaiColumns(kindMode(i), m_gradeItems));
        m_ssSyu[i]->setObjectName(u"ssSyu(%1)"_s.arg(i));
        m_tabSel[0]->addTab(m_ssSyu[i], sheetCaption(i));
        keepEditKeys(m_ssSyu[i]);
        noteEdits(m_ssSyu[i]);
        connect(m_ssSyu[i], &BuzaiGrid::rightClicked, this,
                [this, i](int, int, const QPoint &pos) { showPopup(m_ssSyu[i], false, pos); });
        connect(m_ssSyu[i], &BuzaiGrid::cellClickedAt, this, [this, i](int row, int column) {
            ShowShapePicture(m_ssSyu[i]->cellText(row, column).trimmed());
        });
        if (m_variant == Variant::Project) {
            // Names longer than the column's bytes (pasted) are cut to it.
            connect(m_ssSyu[i], &QTableWidget::itemChanged, this, [this, i](QTableWidgetItem *item) {
                if (item->column() + 1 == KindCol::Name && common::LenByte(item->text()) > 20) {
                    item->setText(common::CutByteWidth(20, item->text()));
                }
                Q_UNUSED(i);
            });
        }

        auto *page = new QWidget;
        auto *grid = new QGridLayout(page);
        m_ssRyoT[i] = new BuzaiGrid(listMode(i), buzaiColumns(listMode(i), {}));
        m_ssRyoT[i]->setObjectName(u"ssRyoT(%1)"_s.arg(i));
        m_ssRyoT[i]->setMaximumWidth(100);
        m_ssRyoT[i]->setSelectionMode(QAbstractItemView::SingleSelection);
        m_ssRyo[i] = new BuzaiGrid(materialMode(i), buzaiColumns(materialMode(i), {}));
        m_ssRyo[i]->setObjectName(u"ssRyo(%1)"_s.arg(i));
        if (i == 1) {
            m_ssRyo[i]->setColumnHidden(SizeCol::Area - 1, true);
        }
        connect(m_ssRyoT[i], &BuzaiGrid::cellClickedAt, this,
                [this, i](int row, int) { ssRyoT_Click(i, row); });
        // The keys choose a kind as the mouse does: a move to another row shows its sizes, and
        // Return or Space takes the highlighted row.
        connect(m_ssRyoT[i], &BuzaiGrid::rowMovedByKey, this, [this, i](int row) { ssRyoT_Click(i, row); });
        m_ssRyoT[i]->keyHandler = [this, i](QKeyEvent *event) {
            const int key = event->key();
            if ((key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) ||
                (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
                return false;
            }
            ssRyoT_Click(i, m_ssRyoT[i]->activeRow());
            return true;
        };
        keepEditKeys(m_ssRyo[i]);
        noteEdits(m_ssRyo[i]);
        connect(m_ssRyo[i], &BuzaiGrid::rightClicked, this,
                [this, i](int, int, const QPoint &pos) { showPopup(m_ssRyo[i], true, pos); });
        auto *labels = new QHBoxLayout;
        labels->addWidget(new QLabel(u"名称"_s));
        m_lblRyoName[i] = new QLabel;
        m_lblRyoName[i]->setObjectName(u"lblRyoName(%1)"_s.arg(i));
        m_lblRyoName[i]->setMinimumWidth(160);
        labels->addWidget(m_lblRyoName[i]);
        if (i < 2) {
            labels->addWidget(new QLabel(u"単位"_s));
            m_lblRyoTani[i] = new QLabel;
            m_lblRyoTani[i]->setObjectName(u"lblRyoTani(%1)"_s.arg(i));
            labels->addWidget(m_lblRyoTani[i]);
        }
        labels->addStretch();
        grid->addLayout(labels, 0, 0, 1, 2);
        grid->addWidget(m_ssRyoT[i], 1, 0);
        grid->addWidget(m_ssRyo[i], 1, 1);
        m_tabSel[1]->addTab(page, sheetCaption(i));
    }

    auto *bottom = new QHBoxLayout;
    m_frameT = new QGroupBox(u"継手形状ﾀｲﾌﾟ"_s);
    m_frameT->setObjectName(u"frameT"_s);
    auto *frame = new QHBoxLayout(m_frameT);
    for (int j = 0; j < 4; ++j) {
        m_optTsugite[j] = new QRadioButton(designedTsugiteCaption(j));
        m_optTsugite[j]->setObjectName(u"optTsugite(%1)"_s.arg(j));
        frame->addWidget(m_optTsugite[j]);
        connect(m_optTsugite[j], &QRadioButton::clicked, this, [this, j] { optTsugite_Click(j); });
    }
    m_optTsugite[0]->setChecked(true);
    m_SSCommand1 = new QPushButton(u"名称設定"_s);
    m_SSCommand1->setObjectName(u"SSCommand1"_s);
    frame->addWidget(m_SSCommand1);
    connect(m_SSCommand1, &QPushButton::clicked, this, &BuzaiEditor::SSCommand1_Click);
    bottom->addWidget(m_frameT);
    m_Img1 = new QLabel;
    m_Img1->setObjectName(u"Img1"_s);
    m_Img1->setFixedSize(96, 96);
    bottom->addWidget(m_Img1);
    bottom->addStretch();
    if (m_variant == Variant::Company) {
        auto *print = new QPushButton(u"印刷"_s);
        print->setObjectName(u"CmdPrint"_s);
        connect(print, &QPushButton::clicked, this, &BuzaiEditor::CmdPrint_Click);
        bottom->addWidget(print);
    }
    auto *help = new QPushButton(u"ﾍﾙﾌﾟ"_s);
    help->setObjectName(u"cmdHelp"_s);
    connect(help, &QPushButton::clicked, this,
            [this] { showBuzaiHelp(this, m_variant == Variant::Project); });
    bottom->addWidget(help);
    auto *close = new QPushButton(u"閉じる"_s);
    close->setObjectName(u"cmdClose"_s);
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &BuzaiEditor::cmdClose_Click);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    // No button stands in for the others: Return presses the one that has the focus.
    common::dialogKeys(this);

    connect(m_tabSyuRyo, &QTabWidget::currentChanged, this, [this](int index) { changeOuterTab(index); });
    for (int t = 0; t < 2; ++t) {
        connect(m_tabSel[t], &QTabWidget::currentChanged, this,
                [this, t](int index) { changeInnerTab(t, index); });
    }
    resize(900, 600);
}

void BuzaiEditor::InitBuzaiCombos()
{
    for (int i = 0; i < 2; ++i) {
        m_ssSyu[i]->setGradeItems(m_gradeItems);
    }
}

void BuzaiEditor::SetTsugiteCaptions()
{
    TugiteNames names;
    if (const StoreResult result = LoadTugiteNames(*m_cn, m_tables, names); !result) {
        showError(result.error);
        return;
    }
    if (m_variant == Variant::Company && names.tableEmpty) {
        return;
    }
    for (int i = 1; i <= 3; ++i) {
        const QString caption =
            tsugiteCaption(i, names.present[i - 1] ? names.names[i - 1] : QString(8, u' '));
        // Names saved by the name dialog count as a change of the master once the window is open.
        m_edited = m_edited || (m_built && caption != m_optTsugite[i]->text());
        m_optTsugite[i]->setText(caption);
    }
}

bool BuzaiEditor::load(BuzaiMode mode, const QString &kind, int joint)
{
    const int m = int(mode);
    BuzaiSheet sheet;
    StoreResult result;
    if (mode >= BuzaiMode::SteelSizes) {
        const int i = m - int(BuzaiMode::SteelSizes);
        m_curKind[i] = kind;
        if (i == 2) {
            m_curTsugite = joint;
        }
        const KindInfo info = findKind(*m_cn, m_tables, i + 1, kind);
        if (info.failed) {
            result = {false, db::failureText(u"部材マスターを読み込めませんでした。"_s, *m_cn)};
        } else if (info.found) {
            m_lblRyoName[i]->setText(info.name);
            if (m_lblRyoTani[i]) {
                m_lblRyoTani[i]->setText(info.unitName);
            }
            ShowShapePicture(kind);
        }
    }
    if (result) {
        result = LoadBuzaiSheet(*m_cn, m_tables, mode, kind, joint, sheet);
    }
    // A sheet not read whole is shown empty and locked, and is never saved: a save would replace
    // the stored rows of its scope (every size of the kind) by the few or none that were read.
    m_unread[m] = !result.ok;
    if (!result) {
        sheet = BuzaiSheet(mode);
        sheet.setRowCount(SpareRows);
        showError(result.error);
    }
    const bool wasLoading = std::exchange(m_loading, true);
    if (mode <= BuzaiMode::WeldKinds) {
        m_ssSyu[m - 1]->setSheet(sheet);
    } else if (mode <= BuzaiMode::WeldList) {
        const int i = m - int(BuzaiMode::SteelList);
        m_ssRyoT[i]->setSheet(sheet);
        m_ssRyoT[i]->setActiveCell(1, 1);
        load(materialMode(i), sheet.cell(1, 1), 0);
    } else {
        m_ssRyo[m - int(BuzaiMode::SteelSizes)]->setSheet(sheet);
    }
    m_loading = wasLoading;
    setGridStates();
    return result.ok;
}

bool BuzaiEditor::save(BuzaiMode mode)
{
    const int m = int(mode);
    if (m_unread[m]) {
        return true; // the store keeps what it holds (see load)
    }
    StoreResult result;
    if (mode <= BuzaiMode::WeldKinds) {
        result = SaveBuzaiSheet(*m_cn, m_tables, mode, QString(), 0, m_ssSyu[m - 1]->sheet());
    } else if (mode >= BuzaiMode::SteelSizes) {
        const int i = m - int(BuzaiMode::SteelSizes);
        // A sheet without a kind (its list is empty) has nowhere to go: nothing is stored under an
        // empty code.
        if (m_curKind[i].isEmpty()) {
            return true;
        }
        result = SaveBuzaiSheet(*m_cn, m_tables, mode, m_curKind[i], i == 2 ? m_curTsugite : 0,
                                m_ssRyo[i]->sheet());
    }
    if (!result) {
        showError(result.error);
    }
    return result.ok;
}

bool BuzaiEditor::saveMaterialSheet(int sheet)
{
    return save(materialMode(sheet));
}

QString BuzaiEditor::GetListKind(int list) const
{
    const BuzaiGrid *grid = m_ssRyoT[list];
    const int row = grid->activeRow();
    int last = 0;
    for (int r = grid->rowCount(); r >= 1; --r) {
        if (!grid->cellText(r, 1).isEmpty()) {
            last = r;
            break;
        }
    }
    return row >= 1 && row <= last ? grid->cellText(row, 1) : QString();
}

int BuzaiEditor::GetTsugiteCode(int list) const
{
    if (list != 2) {
        return 0;
    }
    for (int j = 0; j < 4; ++j) {
        if (m_optTsugite[j]->isChecked()) {
            return j;
        }
    }
    return 0;
}

bool BuzaiEditor::showCheck(const CheckResult &result)
{
    if (!result.ok) {
        common::dialogs().message(result.message, QString(), Icon::Critical, Buttons::Ok, Answer::Ok);
    }
    return result.ok;
}

void BuzaiEditor::showError(const QString &text)
{
    common::dialogs().error(text);
}

void BuzaiEditor::setGridStates()
{
    const bool kinds = m_tabSyuRyo->currentIndex() == 0;
    for (int i = 0; i < 3; ++i) {
        m_ssSyu[i]->setEnabled(kinds && m_tabSel[0]->currentIndex() == i && !m_unread[int(kindMode(i))]);
        m_ssRyoT[i]->setEnabled(!kinds && m_tabSel[1]->currentIndex() == i);
        m_ssRyo[i]->setEnabled(!kinds && m_tabSel[1]->currentIndex() == i && !m_unread[int(materialMode(i))]);
    }
    m_frameT->setEnabled(!kinds && m_tabSel[1]->currentIndex() == 2);
}

void BuzaiEditor::ssRyoT_Click(int list, int row)
{
    if (!showCheck(CheckZairyoSheet(list, m_ssRyo[list]->sheet()))) {
        // Back to the row of the kind on view.
        for (int r = 1; r <= m_ssRyoT[list]->rowCount(); ++r) {
            if (m_ssRyoT[list]->cellText(r, 1) == m_curKind[list]) {
                m_ssRyoT[list]->setActiveCell(r, 1);
                break;
            }
        }
        return;
    }
    if (!saveMaterialSheet(list)) {
        return;
    }
    m_ssRyoT[list]->setActiveCell(row, 1);
    const QString kind = GetListKind(list);
    if (!kind.isEmpty()) {
        load(materialMode(list), kind, GetTsugiteCode(list));
    }
}

void BuzaiEditor::optTsugite_Click(int index)
{
    if (index == m_curTsugite) {
        return;
    }
    if (!showCheck(CheckBuzaiSheet(m_ssRyo[2]->sheet())) || !saveMaterialSheet(2)) {
        m_ssRyo[2]->setFocus();
        m_optTsugite[m_curTsugite]->setChecked(true);
        return;
    }
    const QString kind = GetListKind(2);
    if (!kind.isEmpty()) {
        load(BuzaiMode::WeldSizes, kind, index);
    } else {
        m_optTsugite[index]->setChecked(true);
    }
}

namespace {

CheckResult checkKinds(const std::array<BuzaiGrid *, 3> &grids)
{
    const BuzaiSheet steel = grids[0]->sheet();
    const BuzaiSheet bolts = grids[1]->sheet();
    const BuzaiSheet welds = grids[2]->sheet();
    return CheckZaisyuSheets({&steel, &bolts, &welds});
}

} // namespace

void BuzaiEditor::changeInnerTab(int control, int index)
{
    if (m_turningBack) {
        // The click raised by turning the tab back only clears the flag.
        return;
    }
    const int previous = m_innerTab[control];
    ShowShapePicture(QString());
    setGridStates();
    QCoreApplication::processEvents();
    const bool ok = control == 0 ? showCheck(checkKinds(m_ssSyu))
                                 : showCheck(CheckZairyoSheet(previous, m_ssRyo[previous]->sheet()));
    if (!ok) {
        m_turningBack = true;
        m_tabSel[control]->setCurrentIndex(previous);
        m_turningBack = false;
        setGridStates();
        return;
    }
    m_innerTab[control] = index;
}

void BuzaiEditor::changeOuterTab(int index)
{
    if (m_turningBack) {
        return;
    }
    const int previous = m_outerTab;
    bool ok = true;
    if (previous == 0) {
        ok = showCheck(checkKinds(m_ssSyu));
        if (ok) {
            db::Transaction tx(*m_cn);
            ok = save(BuzaiMode::SteelKinds) && save(BuzaiMode::BoltKinds) && save(BuzaiMode::WeldKinds);
            if (ok && !tx.commit()) {
                showError(db::failureText(u"部材マスターを保存できませんでした。"_s, *m_cn));
                ok = false;
            }
        }
        if (ok) {
            m_optTsugite[0]->setChecked(true);
            for (int i = 0; i < 3; ++i) {
                load(listMode(i));
            }
        }
    } else {
        for (int i = 0; i < 3 && ok; ++i) {
            ok = showCheck(CheckZairyoSheet(i, m_ssRyo[i]->sheet()));
        }
        for (int i = 0; i < 3 && ok; ++i) {
            if (!GetListKind(i).isEmpty()) {
                ok = saveMaterialSheet(i);
            }
        }
    }
    if (!ok) {
        m_turningBack = true;
        m_tabSyuRyo->setCurrentIndex(previous);
        m_turningBack = false;
        setGridStates();
        return;
    }
    m_outerTab = index;
    ShowShapePicture(QString());
    setGridStates();
}

BuzaiGrid *BuzaiEditor::sheetOnView() const
{
    return m_tabSyuRyo->currentIndex() == 0 ? m_ssSyu[m_tabSel[0]->currentIndex()]
                                            : m_ssRyo[m_tabSel[1]->currentIndex()];
}

void BuzaiEditor::keepEditKeys(BuzaiGrid *grid)
{
    // The popup's commands on their keys, so that Ctrl+C copies what the popup's ｺﾋﾟｰ copies (whole
    // rows, into the grids' clip state) and Ctrl+V pastes it.
    grid->keyHandler = [this, grid](QKeyEvent *event) {
        const int item = sheets::editItemOfKey(*event) - sheets::ItemCut;
        // An open cell editor has the keys to itself; the grid sees them between edits only.
        if (item < 0 || item > sheets::ItemDeleteRow - sheets::ItemCut || grid != sheetOnView()) {
            return false;
        }
        if (popupItemEnabled(item, grid->block().wholeRows)) {
            popupCommand(item);
        }
        return true;
    };
}

void BuzaiEditor::noteEdits(BuzaiGrid *grid)
{
    // Any change of a cell but the loading of a sheet: typed, cleared, ticked, pasted, cut.
    connect(grid, &QTableWidget::itemChanged, this, [this] {
        if (!m_loading) {
            m_edited = true;
        }
    });
}

void BuzaiEditor::showPopup(BuzaiGrid *grid, bool materials, const QPoint &globalPos)
{
    const bool wholeRows = grid->block().wholeRows;
    // On the heap: the editor closed under its open popup takes the popup along.
    common::ModalDialog<QMenu> popup(this);
    QMenu &menu = *popup;
    menu.setObjectName(u"mnu_Pop"_s);
    QAction *chosen[10] = {};
    // The popup's items are the 編集 menu's clipboard and row items, numbered from 0.
    sheets::addEditMenuItems(
        menu, [](int index) { return index >= sheets::ItemCut && index <= sheets::ItemAddRow; },
        [&](const sheets::EditMenuItem &item, QAction *a) {
            const int i = item.index - sheets::ItemCut;
            chosen[i] = a;
            a->setObjectName(u"mnu_Pop_Sub(%1)"_s.arg(i));
            a->setEnabled(popupItemEnabled(i, wholeRows));
        });
    if (m_variant == Variant::Project && materials) {
        menu.addSeparator()->setObjectName(u"mnu_Pop_Sub(8)"_s);
        chosen[9] = menu.addAction(u"部材ﾏｽﾀｰ追加"_s);
        chosen[9]->setObjectName(u"mnu_Pop_Sub(9)"_s);
        chosen[9]->setEnabled(popupItemEnabled(9, wholeRows));
    }
    QAction *picked = popup.exec(globalPos);
    if (!popup) {
        return;
    }
    for (int i = 0; i < 10; ++i) {
        if (picked && picked == chosen[i]) {
            popupCommand(i);
        }
    }
}

void BuzaiEditor::popupCommand(int item)
{
    BuzaiGrid *grid = sheetOnView();
    const BuzaiBlock block = grid->block();
    const bool kinds = m_tabSyuRyo->currentIndex() == 0;
    if (item == 6 && !confirmRowDelete()) {
        return;
    }
    BuzaiSheet sheet = grid->sheet();
    if (kinds && (item == 0 || item == 5 || item == 6) && blockHoldsSpecialKind(sheet, block)) {
        common::dialogs().message(specialKindRefusalText(), QString(), Icon::Critical, Buttons::Ok,
                                  Answer::Ok);
        return;
    }
    if (item == 9) {
        const int sheetIndex = m_tabSel[1]->currentIndex();
        const Answer answer = common::dialogs().message(addToMasterQuestion(sheetIndex), QString(),
                                                        Icon::Question, Buttons::YesNoCancel, Answer::Yes);
        if (answer == Answer::Cancel) {
            return;
        }
        BusyCursor busy;
        const StoreResult result = addToCompanyMaster(
            common::mstFile(MasterFile), sheetIndex, sheet, block.row1, block.row2, m_curKind[sheetIndex],
            sheetIndex == 2 ? m_curTsugite : 0, answer == Answer::Yes);
        if (!result) {
            showError(result.error);
        }
        return;
    }
    BusyCursor busy;
    const int row = grid->activeRow(), column = grid->activeColumn();
    if (item < 0 || item > 7) {
        return;
    }
    runClipEdit(sheets::ItemCut + item, sheet, block, row, column, sheets::clipState(), MemberRowClipKind);
    if (item == 1) {
        return; // a copy leaves the sheet as it is
    }
    m_edited = true; // rows cut, pasted, inserted, cleared or deleted are a change to keep
    grid->setSheet(sheet);
    grid->setActiveCell(row, column);
}

void BuzaiEditor::ShowShapePicture(const QString &code)
{
    const QString trimmed = code.trimmed();
    m_picture = overview::ui::shapePictureCodes().contains(trimmed) ? trimmed : u"SPACE"_s;
    m_Img1->setPixmap(overview::ui::kindShapePicture(trimmed, 96));
}

bool BuzaiEditor::checkAndSaveAll()
{
    if (!showCheck(checkKinds(m_ssSyu))) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!showCheck(CheckZairyoSheet(i, m_ssRyo[i]->sheet()))) {
            return false;
        }
    }
    // Everything or nothing: a failed save leaves the store as it was before this one.
    db::Transaction tx(*m_cn);
    bool ok = save(BuzaiMode::SteelKinds) && save(BuzaiMode::BoltKinds) && save(BuzaiMode::WeldKinds);
    for (int i = 0; i < 3 && ok; ++i) {
        if (!GetListKind(i).isEmpty()) {
            ok = saveMaterialSheet(i);
        }
    }
    if (ok && !tx.commit()) {
        showError(db::failureText(u"部材マスターを保存できませんでした。"_s, *m_cn));
        ok = false;
    }
    return ok;
}

void BuzaiEditor::cmdClose_Click()
{
    close();
}

void BuzaiEditor::CmdPrint_Click()
{
    if (!checkAndSaveAll()) {
        return;
    }
    // The master-list print reads the work copy through the editor's connection.
    lists::ui::showMemberMasterPrint(*m_cn, m_print, QApplication::activeWindow());
}

void BuzaiEditor::SSCommand1_Click()
{
    const auto relabel = [this] { SetTsugiteCaptions(); };
    if (m_variant == Variant::Company) {
        // Modal over the company editor, held as every modal dialog of a window.
        common::execModal<TugiteNameDialog>(m_variant, *m_cn, m_tables, relabel, this);
        return;
    }
    auto *dialog = new TugiteNameDialog(m_variant, *m_cn, m_tables, relabel, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    common::ToolFormTopMost(1);
    dialog->setWindowFlag(Qt::WindowStaysOnTopHint);
    // Modal over the editor, not the editor disabled: a disabled window disables the windows it
    // owns, this dialog with it.
    dialog->setWindowModality(Qt::WindowModal);
    common::takeActivationBack(dialog);
    // Back on the button, as from the company editor's dialog. Tied to the button, not the editor:
    // when the editor goes, the dialog goes among its children, after the button.
    connect(dialog, &QObject::destroyed, m_SSCommand1, [button = m_SSCommand1] {
        button->window()->activateWindow();
        button->setFocus(Qt::OtherFocusReason);
    });
    dialog->show();
}

bool BuzaiEditor::closeCompany()
{
    // A cell still being typed counts; with nothing changed (the cursor moved, sheets were only
    // looked at) there is nothing to keep, and the work copy goes without a question.
    const auto dropWorkCopy = [this] {
        releaseStore();
        const StoreResult result =
            finishWorkCopy(common::masterWorkFile(MasterFile), common::mstFile(MasterFile), false);
        Q_UNUSED(result);
        return true;
    };
    sheetOnView()->endEdit();
    if (!m_edited) {
        return dropWorkCopy();
    }
    for (;;) {
        common::SetMousePos(0, 0);
        const Answer answer = common::dialogs().message(u"修正内容を保存しますか？"_s, u"終了ﾒｯｾｰｼﾞ"_s,
                                                        Icon::Question, Buttons::YesNoCancel, Answer::Yes);
        if (answer == Answer::Cancel) {
            return false;
        }
        if (answer == Answer::Yes) {
            if (!checkAndSaveAll()) {
                return false;
            }
            releaseStore();
            const StoreResult result =
                finishWorkCopy(common::masterWorkFile(MasterFile), common::mstFile(MasterFile), true);
            if (!result) {
                showError(result.error);
            }
            return true;
        }
        if (common::dialogs().message(u"保存しなくてもよろしいですか？"_s, u"再確認"_s, Icon::Critical,
                                      Buttons::YesNo, Answer::Yes) == Answer::Yes) {
            return dropWorkCopy();
        }
    }
}

void BuzaiEditor::closeEvent(QCloseEvent *event)
{
    if (m_closed || !m_cn) {
        event->accept();
        return;
    }
    const bool close = m_variant == Variant::Company ? closeCompany() : checkAndSaveAll();
    if (!close) {
        event->ignore();
        return;
    }
    m_closed = true;
    event->accept();
}

void BuzaiEditor::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (m_variant == Variant::Project && !m_closed && m_frame && event->type() == QEvent::ActivationChange &&
        isActiveWindow()) {
        m_frame->SetMdiMenuState(common::WindowId::Frm_部材編集, common::WindowEvent::Activated);
    }
}

void showBuzaiHelp(QWidget *parent, bool onTop)
{
    common::ModalDialog<QDialog> help(parent);
    help->setObjectName(u"help_部材編集"_s);
    help->setWindowTitle(u"部材編集ヘルプ"_s);
    if (onTop) {
        help->setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    static const char16_t *lines[][2] = {
        {u"材種編集", nullptr},
        {u"◇ 材種", u"鋼材・ボルト・溶接ごとに、半角２文字（英数字）以内で入力します。名称は半角２０("
                    u"全角１０)文字以内とし材種の重複は不可です。"},
        {u"◇ 単位", u"ｍ、㎡、個から選択します。"},
        {u"◇ ロス率", u"設計数量に対するロス率を入力します。"},
        {u"◇ 標準材質", u"拾いにおける材質が未入力の場合、この標準材質を入力することで一括設定することができ"
                        u"ます。（概要２画面でチェック済の材質コードより選択します。）\n標準材質が未入力の場"
                        u"合は、概要２画面の材質コード基準値で処理されます。"},
        {u"◇ 標準材質優先",
         u"材種ＢＨ、ＢＴ、ＴＨ、ＢＢ、ＢＸ、ＢＹを分解計算（ＰＬ、Ｈ、ＣＴ、Ｔ）する場合、チェックありにてこ"
         u"の標準材質を優先します。ただし拾いで材質を入力した場合は拾いの材質になります。(他材種は無効)"},
        {u"◇ 出力順", u"大集計表や部位別集計表などにおける、材種の印刷順番を設定します。重複はＯＫですが、こ"
                      u"の場合材種２文字の若い順番となります。"},
        {u"◇ 参照項目", u"拾いにおける材種入力で、プルダウンの選択項目に追加したい場合にチェックします。"},
        {u"◇ ガセット", u"ガセット計算にて表示させる材種をチェックします。"},
        {u"◇ 超音波", u"検査個所を算出したい場合にチェックし、単位を㎜で入力します。"},
        {u"材料編集", nullptr},
        {u"◇ 材種", u"編集は不可です。新しい部材を登録したい場合は、材種編集画面で先に登録しておきます。"},
        {u"◇ サイズ", u"部材のサイズを入力します。（Ａは入力必須）"},
        {u"◇ 単位重量", u"単位重量を㎏で入力します。\nただし計算条件設定画面において、単重を自動計算するとし"
                        u"た部材については、ここで設定する必要はありません。"},
        {u"◇ 塗装係数", u"鋼材について塗装を拾う場合に、１単位当りの面積を入力します。"},
        {u"◇ 換算率", u"板厚に対する６㎜換算率を入力します。"},
        {u"◇ 省略記号", u"拾いにおけるサイズＡＢＣＤの入力を、この省略記号で代用したい場合に設定します。"},
        {u"◇ 継手形状タイプ",
         u"同一の溶接材種に対して、換算率が異なるなどで集計を分けたい場合、タイプごとに設定します。"},
    };
    auto *grid = new QGridLayout(help.get());
    int row = 0;
    for (const auto &line : lines) {
        auto *heading = new QLabel(QString::fromUtf16(line[0]));
        if (!line[1]) {
            QFont f = heading->font();
            f.setBold(true);
            heading->setFont(f);
            grid->addWidget(heading, row++, 0, 1, 2);
            continue;
        }
        grid->addWidget(heading, row, 0, Qt::AlignTop);
        auto *text = new QLabel(QString::fromUtf16(line[1]));
        text->setWordWrap(true);
        grid->addWidget(text, row++, 1);
    }
    auto *note = new QGroupBox(u"【補足】"_s);
    auto *noteLayout = new QVBoxLayout(note);
    auto *noteText = new QLabel(
        u"計算条件設定画面において、自動単重計算するとした部材は、サイズや単重を登録する必要はありません。"_s);
    noteText->setWordWrap(true);
    noteLayout->addWidget(noteText);
    grid->addWidget(note, row++, 0, 1, 2);
    help->resize(640, help->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        // Centred across, a little below the middle (300 twips, 20 pixels).
        help->move(r.center().x() - help->width() / 2, r.center().y() - help->height() / 2 + 20);
    }
    help.exec();
}

void showCompanyBuzaiEditor(print::PrintService &print, QWidget *parent)
{
    common::ModalDialog<BuzaiEditor> editor(BuzaiEditor::Variant::Company, nullptr, print, parent);
    if (!editor->isUsable()) {
        return;
    }
    common::centreOnScreen(editor.get());
    editor.exec();
}

BuzaiEditor *showProjectBuzaiEditor(db::Connection &project, print::PrintService &print,
                                    common::MdiFrame &frame)
{
    if (BuzaiEditor *open = common::loadedWindow<BuzaiEditor>(common::WindowId::Frm_部材編集)) {
        open->raise();
        open->activateWindow();
        return open;
    }
    if (QWidget *reference = common::loadedWindow<overview::ui::BuzaiSanshouWindow>(common::WindowId::Frm_部材参照)) {
        reference->close();
    }
    // Owned by the frame and modal over it: the frame and the windows it owns take no input while
    // the editor is open, and keep their state. A disabled frame would move the focus out of its
    // active child (another child came back to the front) and switch the menus of every child's own
    // bar on again when enabled.
    auto *editor = new BuzaiEditor(BuzaiEditor::Variant::Project, &project, print, &frame);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setFrame(&frame);
    editor->setWindowFlag(Qt::WindowStaysOnTopHint);
    editor->setWindowModality(Qt::WindowModal);
    // A click on the frame or on a window of it leaves the keyboard with the editor.
    common::takeActivationBack(editor);
    common::ToolFormTopMost(1);
    frame.SetMdiMenuState(common::WindowId::Frm_部材編集, common::WindowEvent::Activated);
    // However the editor closes: the tool windows go back on top, the menus and the keyboard to the
    // frame's active child. Without one, an error list left open comes forward, as the next window
    // would, and its activation gives its menus: the rules leave them switched off otherwise. When
    // the project closes there is nothing to give back.
    QPointer<QObject> held(&frame);
    common::whenClosed(editor, [held] {
        common::MdiFrame *f = common::MdiFrame::whole(held);
        if (!f) {
            return;
        }
        common::ToolFormTopMost(0);
        f->SetMdiMenuState(common::WindowId::Frm_部材編集, common::WindowEvent::Closed);
        QWidget *next = f;
        if (!f->mdiArea()->activeSubWindow()) {
            for (const common::WindowId tool :
                 {common::WindowId::Frm_ErrorList, common::WindowId::Frm_ErrorTan}) {
                if (QWidget *open = common::loadedForm(tool);
                    open && open->isVisible() && !open->isMinimized()) {
                    next = open;
                }
            }
        }
        next->raise();
        next->activateWindow();
    });
    common::centreOnScreen(editor);
    editor->show();
    return editor;
}

} // namespace qmz3::masters::ui
