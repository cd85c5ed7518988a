#include "sheets/ui/Frm_C1B_2.h"

#include "common/MenuIds.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/PlatformUi.h"
#include "sheets/SheetClipboard.h"
#include "sheets/SheetEditState.h"
#include "sheets/TahiroiViewer.h"
#include "sheets/ui/Frm_C1_INDEX_2.h"
#include "sheets/ui/SheetGrid.h"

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
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

namespace qmz3::sheets {

using namespace Qt::StringLiterals;

Frm_C1B_2 *Frm_C1B_2::Display(TahiroiViewer &viewer, QWidget *parent)
{
    Frm_C1B_2 *form = loaded();
    if (!form) {
        form = new Frm_C1B_2(viewer, parent);
    }
    form->refresh();
    common::SetTopMost(form, 0, 0, 1);
    form->raise();
    return form;
}

Frm_C1B_2 *Frm_C1B_2::loaded()
{
    // A closed viewer waits a moment for its deletion.
    for (Frm_C1B_2 *viewer : common::loadedWindows<Frm_C1B_2>()) {
        if (!viewer->m_closed) {
            return viewer;
        }
    }
    return nullptr;
}

Frm_C1B_2::Frm_C1B_2(TahiroiViewer &viewer, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_viewer(viewer)
{
    setObjectName(u"Frm_C1B_2"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    common::returnPressesFocusedButton(this);
    // The viewer's own colour behind its header, so it is never taken for the take-off window.
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(255, 192, 192));
    setPalette(back);
    setAutoFillBackground(true);
    resize(15270 / 15, 5425 / 15);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2 - 300 / 15);
    }
    // End and the rest of the sheet editor start again from the standard input mode.
    sheetEditState().gInputMode = InputMode::Standard;

    // The header, locked.
    const std::pair<const char16_t *, const char16_t *> fields[HeaderFields] = {
        {u"cmbBui", u"部位"},   {u"cmbSetsu", u"節"},     {u"cmbKai(1)", u"階"}, {u"cmbKai(2)", u"～"},
        {u"imKigou", u"記号"},  {u"imMei", u"部分名称"},  {u"imBaisu", u"倍数"}, {u"cmbTosou", u"塗装"},
        {u"cmbKakou", u"加工"}, {u"cmbSrcKai", u"SRC階"}, {u"imNag", u"長さ"},   {u"imMen", u"面積"},
    };
    auto *header = new QGridLayout;
    for (int i = 0; i < HeaderFields; ++i) {
        header->addWidget(new QLabel(QString::fromUtf16(fields[i].second), this), i / 6, (i % 6) * 2);
        m_header[i] = new QLineEdit(this);
        m_header[i]->setObjectName(QString::fromUtf16(fields[i].first));
        m_header[i]->setReadOnly(true);
        header->addWidget(m_header[i], i / 6, (i % 6) * 2 + 1);
    }
    auto *close = new QPushButton(u"閉じる"_s, this);
    close->setObjectName(u"cmdClose"_s);
    auto *edit = new QPushButton(u"他拾い参照"_s, this);
    edit->setObjectName(u"cmdEdit"_s);
    connect(close, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    // Escape closes the viewer from any of its fields, as it closes the list it came from; the
    // locked grid would otherwise swallow it with every other key.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, [this] { cmdClose_Click(); });
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(edit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    header->addWidget(edit, 0, HeaderFields);
    header->addWidget(close, 1, HeaderFields);

    m_grid = new SheetGrid(&m_viewer.doc, this);
    m_grid->setObjectName(u"SS"_s);
    m_grid->setHeaderKind(project::SheetKind::TakeOff);
    m_grid->setLists(&m_viewer.lists);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setStyleSheet(u"QTableView { background-color: rgb(192, 192, 192); }"_s);
    m_grid->keyHandler = [this](QKeyEvent *event) { return keyDown(event); };
    // As the take-off grid does: pickers and undo then address the take-off window.
    connect(m_grid, &SheetGrid::gridFocused, this, [] { sheetEditState().activeGrid = ActiveGrid::TakeOff; });

    m_editMenu = new QMenu(u"編集(&E)"_s, this);
    m_editMenu->setObjectName(menu::mnu_Edit.name());
    QAction *copy = m_editMenu->addAction(u"ｺﾋﾟｰ(&C)"_s);
    copy->setObjectName(menu::mnu_Edit_Sub.name());
    copy->setShortcut(QKeySequence(u"Ctrl+C"_s));
    connect(copy, &QAction::triggered, this, [this] { copySelection(); });
    connect(m_grid, &SheetGrid::rightClicked, this,
            [this](int, int, const QPoint &globalPos) { m_editMenu->popup(globalPos); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(m_grid, 1);
}

void Frm_C1B_2::refresh()
{
    const TahiroiViewer &v = m_viewer;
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
    m_header[8]->setText(v.lists.cmbKakou.value(h.cmbKakou.index));
    m_header[9]->setText(h.cmbSrcKai.index >= 0 ? v.lists.cmbSrcKai.value(h.cmbSrcKai.index)
                                                : h.cmbSrcKai.text);
    m_header[10]->setText(h.imNag);
    m_header[11]->setText(h.imMen);
    m_grid->setLists(&v.lists);
    m_grid->refreshAll();
    m_grid->setActiveCell(1, 2);
    setWindowTitle(v.viewerCaption());
}

void Frm_C1B_2::copySelection()
{
    SheetGrid::setClipboardText(SS_Copy(m_viewer.doc, m_grid->selectionBlock(), clipState()));
}

bool Frm_C1B_2::keyDown(QKeyEvent *key)
{
    const int row = m_grid->activeRow();
    const int column = m_grid->activeColumn();
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const bool back = key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        const GridMove m = tahiroiEnterMove(column, back);
        m_grid->setActiveCell(qBound(1, row + m.rowDelta, m_viewer.doc.rowCount()), m.column);
        return true;
    }
    case Qt::Key_Home:
        m_grid->setActiveCell(row, SheetCol::Memo);
        return true;
    case Qt::Key_End:
        m_grid->setActiveCell(row, tahiroiEndColumn(sheetEditState().gInputMode));
        return true;
    case Qt::Key_C:
        copySelection();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        // Locked: nothing typed reaches a cell.
        return true;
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
    // The list and the viewed copy go with the viewer; once closed, this window is no longer taken
    // for the loaded one, so the list's unload does not close it a second time.
    m_closed = true;
    if (Frm_C1_INDEX_2 *list = Frm_C1_INDEX_2::loaded()) {
        list->unloadAll();
    }
    event->accept();
}

} // namespace qmz3::sheets
