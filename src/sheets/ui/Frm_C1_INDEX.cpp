#include "sheets/ui/Frm_C1_INDEX.h"

#include "common/Dialogs.h"
#include "common/MenuIds.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/ModalDialog.h"
#include "common/ui/PlatformUi.h"
#include "project/ProjectDb.h"
#include "sheets/SheetClipboard.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetLists.h"
#include "sheets/SheetNav.h"
#include "sheets/ui/IndexGridColumns.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qmz3::sheets {

using namespace Qt::StringLiterals;

namespace {

// Twips per pixel at the previous version's 96 dpi.
constexpr int Twips = 15;

} // namespace

Frm_C1_INDEX::Frm_C1_INDEX(project::ProjectDb &project, const SheetLists &lists, IndexHost host,
                           QWidget *parent)
    : Frm_C1_INDEX(project, lists, std::move(host), parent, project::SheetKind::TakeOff)
{}

Frm_C1_INDEX::Frm_C1_INDEX(project::ProjectDb &project, const SheetLists &lists, IndexHost host,
                           QWidget *parent, project::SheetKind kind)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_project(project), m_lists(lists), m_host(std::move(host)), m_list(kind)
{
    build();
    // Load: the sheets in display order, the shown sheet's row active.
    indexLoad(m_list, m_project, m_lists);
    fillGrid();
    int row = 1;
    if (m_list.lastDataRow() > 0 && m_host.doc) {
        row = qMax(1, m_list.rowOfDspNo(m_host.doc->header.lblDspNo));
    }
    selectBlock(row, row);
}

Frm_C1_INDEX::~Frm_C1_INDEX() = default;

void Frm_C1_INDEX::Display(project::ProjectDb &project, const SheetLists &lists, IndexHost host,
                           QWidget *parent)
{
    common::ModalDialog<Frm_C1_INDEX> form(project, lists, std::move(host), parent);
    common::SetMousePos(0, 0);
    form.exec();
}

void Frm_C1_INDEX::build()
{
    const bool takeOff = m_list.kind() == project::SheetKind::TakeOff;
    setObjectName(takeOff ? u"Frm_C1_INDEX"_s : u"Frm_D1_INDEX"_s);
    setWindowTitle(takeOff ? u"拾い一覧"_s : u"参照リスト一覧"_s);
    setStyleSheet(u"QDialog { background-color: rgb(0, 192, 192); }"_s);
    resize((takeOff ? 8595 : 6180) / Twips, 7155 / Twips);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2 - 300 / Twips);
    }

    struct Button
    {
        const char16_t *name, *caption;
        void (Frm_C1_INDEX::*slot)();
    };
    const Button buttons[] = {
        {u"Command1", u"移動", &Frm_C1_INDEX::Command1_Click},
        {u"Command5", u"ｷｬﾝｾﾙ", &Frm_C1_INDEX::Command5_Click},
        {u"Command2", u"コピー", &Frm_C1_INDEX::Command2_Click},
        {u"Command3", u"行挿入(ｺﾋﾟｰ)", &Frm_C1_INDEX::Command3_Click},
        {u"Command4", u"行削除", &Frm_C1_INDEX::Command4_Click},
    };
    auto *buttonRow = new QHBoxLayout;
    for (const Button &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf16(b.caption), this);
        button->setObjectName(QString::fromUtf16(b.name));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.slot);
        buttonRow->addWidget(button);
    }
    buttonRow->addStretch();

    m_grid = new QTableWidget(0, IndexColumns, this);
    m_grid->setObjectName(u"TSS"_s);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    setIndexGridColumns(m_grid, m_list.kind());
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { Command1_Click(); });

    m_editMenu = new QMenu(u"編集(&E)"_s, this);
    m_editMenu->setObjectName(menu::mnu_Edit.name());
    auto addItem = [&](const QString &name, const QString &caption, void (Frm_C1_INDEX::*slot)()) {
        QAction *a = m_editMenu->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
    };
    addItem(menu::mnu_Copy.name(), u"ｺﾋﾟｰ(&C)"_s, &Frm_C1_INDEX::Command2_Click);
    addItem(menu::mnu_Insert_Copy.name(), u"行挿入（ｺﾋﾟｰ）(&I)"_s, &Frm_C1_INDEX::Command3_Click);
    addItem(menu::mnu_Delete.name(), u"行削除(&D)"_s, &Frm_C1_INDEX::Command4_Click);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_editMenu->popup(m_grid->viewport()->mapToGlobal(p)); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttonRow);
    layout->addWidget(m_grid);
    common::returnPressesFocusedButton(this);
}

void Frm_C1_INDEX::fillGrid()
{
    m_grid->setUpdatesEnabled(false);
    m_grid->clearContents();
    m_grid->setRowCount(m_list.rowCount());
    for (int r = 1; r <= m_list.rowCount(); ++r) {
        for (int c = 1; c <= IndexColumns; ++c) {
            m_grid->setItem(r - 1, c - 1, new QTableWidgetItem(m_list.cell(r, c)));
        }
    }
    m_grid->setUpdatesEnabled(true);
}

void Frm_C1_INDEX::selectBlock(int first, int last)
{
    m_grid->clearSelection();
    m_grid->setCurrentCell(first - 1, 0, QItemSelectionModel::NoUpdate);
    m_grid->setRangeSelected(QTableWidgetSelectionRange(first - 1, 0, last - 1, IndexColumns - 1), true);
}

bool Frm_C1_INDEX::block(int &first, int &last) const
{
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    if (ranges.isEmpty()) {
        return false;
    }
    first = ranges.first().topRow() + 1;
    last = ranges.first().bottomRow() + 1;
    for (const QTableWidgetSelectionRange &r : ranges) {
        first = qMin(first, r.topRow() + 1);
        last = qMax(last, r.bottomRow() + 1);
    }
    return true;
}

int Frm_C1_INDEX::activeRow() const
{
    return m_grid->currentRow() + 1;
}

bool Frm_C1_INDEX::ChkTSS_Data() const
{
    int first = 0, last = 0;
    return block(first, last) && sheets::ChkTSS_Data(m_list, first, last);
}

void Frm_C1_INDEX::showSheet(int key, UndoKind undoKind)
{
    if (m_host.show) {
        m_host.show(key, undoKind);
    } else if (m_host.doc) {
        Hiroi_Select(*m_host.doc, m_project, m_lists, key, undoKind);
    }
}

void Frm_C1_INDEX::Command1_Click()
{
    if (!ChkTSS_Data()) {
        return;
    }
    const int row = activeRow();
    if (row > m_list.lastDataRow()) {
        m_grid->setFocus();
        return;
    }
    const int key = m_list.cell(row, IndexKeyColumn).trimmed().toInt();
    showSheet(key, undoKindOf(m_list.kind()));
    accept();
}

void Frm_C1_INDEX::Command5_Click()
{
    reject();
}

void Frm_C1_INDEX::reject()
{
    // The close box and Esc check too: the sheet window must not stay on a sheet deleted here.
    if (m_host.doc) {
        const int key = indexCancelKey(m_project, m_list.kind(), m_host.doc->header.lblKey.toInt());
        if (key != 0) {
            showSheet(key, UndoKind::None);
        }
    }
    QDialog::reject();
}

void Frm_C1_INDEX::Command2_Click()
{
    int first = 0, last = 0;
    if (!block(first, last)) {
        return;
    }
    if (sheets::ChkTSS_Data(m_list, first, last)) {
        QString error;
        if (!Index_Copy(m_list, m_project, first, last, sheetClip(), clipState(), &error)) {
            common::dialogs().error(error); // nothing is held to paste
        }
        selectBlock(first, first);
        m_grid->setFocus();
    } else {
        Index_ClipClear(sheetClip(), clipState());
    }
}

void Frm_C1_INDEX::Command3_Click()
{
    int first = 0, last = 0;
    if (clipState().gClipKind != sheetClipKind(m_list.kind()) || !block(first, last)) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool ok = Index_InsertCopy(m_list, m_project, m_lists, first, sheetClip(), clipState(), &error);
    fillGrid();
    QApplication::restoreOverrideCursor();
    if (!ok && !error.isEmpty()) {
        common::dialogs().warning(error);
    }
    selectBlock(first, first);
    m_grid->setFocus();
}

void Frm_C1_INDEX::Command4_Click()
{
    int first = 0, last = 0;
    if (!block(first, last)) {
        return;
    }
    const QString question = first == last ? QString::number(first) + u"行目を削除します。よろしいですか？"_s
                                           : QString::number(first) + u"行目から"_s + QString::number(last) +
                                                 u"行目までを削除します。よろしいですか？"_s;
    common::SetMousePos(0, 0);
    if (common::dialogs().yesNo(question, u"拾い一覧"_s, common::Dialogs::Icon::Question)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QString error;
        const bool ok = Index_Delete(m_list, m_project, first, last, &error);
        fillGrid();
        QApplication::restoreOverrideCursor();
        if (!ok && !error.isEmpty()) {
            common::dialogs().warning(error);
        }
    }
    selectBlock(first, first);
    m_grid->setFocus();
}

void Frm_C1_INDEX::done(int result)
{
    // Copied sheets live only while their list is open.
    if (clipState().gClipKind == sheetClipKind(m_list.kind())) {
        Index_ClipClear(sheetClip(), clipState());
    }
    QDialog::done(result);
}

} // namespace qmz3::sheets
