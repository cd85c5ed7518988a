#include "sheets/ui/Frm_C1B_2.h"

#include "common/ui/FormRegistry.h"
#include "common/ui/PlatformUi.h"
#include "sheets/SheetClipboard.h"
#include "sheets/TahiroiViewer.h"
#include "sheets/ui/Frm_C1_INDEX_2.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qmz3::sheets {

using namespace Qt::StringLiterals;

Frm_C1B_2 *Frm_C1B_2::Display(QWidget *parent)
{
    auto *form = static_cast<Frm_C1B_2 *>(common::loadedForm(u"Frm_C1B_2"_s));
    if (!form) {
        form = new Frm_C1B_2(parent);
    }
    form->refresh();
    common::SetTopMost(form, 0, 0, 1);
    form->raise();
    return form;
}

Frm_C1B_2::Frm_C1B_2(QWidget *parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"Frm_C1B_2"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(u"Frm_C1B_2 { background-color: rgb(255, 192, 192); }"_s);
    resize(15270 / 15, 5425 / 15);

    // The header, locked.
    const std::pair<const char16_t *, const char16_t *> fields[8] = {
        {u"cmbBui", u"部位"},  {u"cmbSetsu", u"節"},    {u"cmbKai(1)", u"階"}, {u"cmbKai(2)", u"～"},
        {u"imKigou", u"記号"}, {u"imMei", u"部分名称"}, {u"imBaisu", u"倍数"}, {u"cmbTosou", u"塗装"},
    };
    auto *header = new QHBoxLayout;
    for (int i = 0; i < 8; ++i) {
        header->addWidget(new QLabel(QString::fromUtf16(fields[i].second), this));
        m_header[i] = new QLineEdit(this);
        m_header[i]->setObjectName(QString::fromUtf16(fields[i].first));
        m_header[i]->setReadOnly(true);
        header->addWidget(m_header[i]);
    }
    auto *close = new QPushButton(u"閉じる"_s, this);
    close->setObjectName(u"cmdClose"_s);
    auto *edit = new QPushButton(u"他拾い参照"_s, this);
    edit->setObjectName(u"cmdEdit"_s);
    connect(close, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(edit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    header->addWidget(edit);
    header->addWidget(close);

    m_grid = new QTableWidget(0, 42, this);
    m_grid->setObjectName(u"SS"_s);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setStyleSheet(u"QTableWidget { background-color: rgb(192, 192, 192); }"_s);
    m_grid->setColumnHidden(0, true);
    m_grid->installEventFilter(this);

    m_editMenu = new QMenu(u"編集(&E)"_s, this);
    m_editMenu->setObjectName(u"mnu_Edit"_s);
    QAction *copy = m_editMenu->addAction(u"ｺﾋﾟｰ(&C)"_s);
    copy->setObjectName(u"mnu_Edit_Sub"_s);
    copy->setShortcut(QKeySequence(u"Ctrl+C"_s));
    connect(copy, &QAction::triggered, this, [this] { copySelection(); });
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_editMenu->popup(m_grid->viewport()->mapToGlobal(p)); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(m_grid, 1);
}

void Frm_C1B_2::refresh()
{
    const TahiroiViewer &v = tahiroi();
    const SheetDocument &doc = v.doc;
    const SheetHeader &h = doc.header;
    m_header[0]->setText(v.lists.cmbBui.value(h.cmbBui.index));
    m_header[1]->setText(v.lists.cmbSetsu.value(h.cmbSetsu.index));
    m_header[2]->setText(v.lists.cmbKai.value(h.cmbKai1.index));
    m_header[3]->setText(v.lists.cmbKai.value(h.cmbKai2.index));
    m_header[4]->setText(h.imKigou);
    m_header[5]->setText(h.imMei);
    m_header[6]->setText(h.imBaisu);
    m_header[7]->setText(h.cmbTosou == 1 ? u"あり"_s : QString());
    m_grid->setUpdatesEnabled(false);
    m_grid->clearContents();
    m_grid->setRowCount(doc.rowCount());
    for (int r = 1; r <= doc.rowCount(); ++r) {
        for (int c = 1; c <= GridColumns; ++c) {
            m_grid->setItem(r - 1, c - 1, new QTableWidgetItem(doc.cell(r, c)));
        }
    }
    m_grid->setCurrentCell(0, 1);
    m_grid->setUpdatesEnabled(true);
    setWindowTitle(v.viewerCaption());
}

void Frm_C1B_2::copySelection()
{
    const QList<QTableWidgetSelectionRange> ranges = m_grid->selectedRanges();
    GridBlock block;
    if (ranges.isEmpty()) {
        block = {m_grid->currentRow() + 1, m_grid->currentColumn() + 1, m_grid->currentRow() + 1,
                 m_grid->currentColumn() + 1, false};
    } else {
        const QTableWidgetSelectionRange &r = ranges.first();
        block = {r.topRow() + 1, r.leftColumn() + 1, r.bottomRow() + 1, r.rightColumn() + 1,
                 r.leftColumn() == 0 && r.rightColumn() == GridColumns - 1};
    }
    QGuiApplication::clipboard()->setText(SS_Copy(tahiroi().doc, block, clipState()));
}

bool Frm_C1B_2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_grid || event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    auto *key = static_cast<QKeyEvent *>(event);
    const int row = m_grid->currentRow();
    const int column = m_grid->currentColumn() + 1;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const bool back = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const GridMove m = Tahiroi_EnterMove(column, back);
        m_grid->setCurrentCell(qBound(0, row + m.rowDelta, m_grid->rowCount() - 1), m.column - 1);
        return true;
    }
    case Qt::Key_Home:
        m_grid->setCurrentCell(row, 1);
        return true;
    case Qt::Key_End:
        m_grid->setCurrentCell(row, Tahiroi_EndColumn(0) - 1);
        return true;
    case Qt::Key_C:
        copySelection();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void Frm_C1B_2::cmdClose_Click()
{
    close();
}

void Frm_C1B_2::cmdEdit_Click()
{
    if (Frm_C1_INDEX_2 *list = Frm_C1_INDEX_2::loaded()) {
        list->Display();
    }
}

void Frm_C1B_2::closeEvent(QCloseEvent *event)
{
    // The list and the viewed copy go with the viewer; unnamed, this window is no longer found as
    // loaded, so the list's unload does not close it a second time.
    setObjectName(QString());
    if (Frm_C1_INDEX_2 *list = Frm_C1_INDEX_2::loaded()) {
        list->unloadAll();
    }
    event->accept();
}

} // namespace qmz3::sheets
