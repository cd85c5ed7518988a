#include "sheets/ui/Frm_C1_INDEX_2.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/ModalDialog.h"
#include "common/ui/PlatformUi.h"
#include "project/ProjectState.h"
#include "sheets/TahiroiViewer.h"
#include "sheets/ui/Frm_C1B_2.h"
#include "sheets/ui/IndexGridColumns.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace qmz3::sheets {

using namespace Qt::StringLiterals;

void Frm_C1_INDEX_2::Start(project::ProjectDb &openProject, const SheetLists &openLists,
                           TahiroiViewer &viewer, QWidget *parent)
{
    if (Frm_C1_INDEX_2 *old = loaded()) {
        old->unloadAll();
    }
    viewer.Tahiroi_Init(openProject);
    run(new Frm_C1_INDEX_2(openLists, viewer, parent));
}

void Frm_C1_INDEX_2::run(Frm_C1_INDEX_2 *list)
{
    common::SetMousePos(0, 0);
    // Held as every modal dialog of a window: the sheet window closed under it takes it along.
    common::ModalDialog<Frm_C1_INDEX_2> held{std::unique_ptr<Frm_C1_INDEX_2>(list)};
    held.exec();
    // Put away while the viewer shows, it stays loaded for the viewer's 他拾い参照; unloaded, or gone
    // with its owner, it goes now.
    if (held && !held->m_unloading) {
        held.release();
    }
}

Frm_C1_INDEX_2 *Frm_C1_INDEX_2::loaded()
{
    // An unloaded list waits a moment for its deletion.
    for (Frm_C1_INDEX_2 *list : common::loadedWindows<Frm_C1_INDEX_2>()) {
        if (!list->m_unloading) {
            return list;
        }
    }
    return nullptr;
}

Frm_C1_INDEX_2::Frm_C1_INDEX_2(const SheetLists &openLists, TahiroiViewer &viewer, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_openLists(openLists), m_viewer(viewer)
{
    setObjectName(u"Frm_C1_INDEX_2"_s);
    setStyleSheet(u"QDialog { background-color: rgb(255, 192, 192); }"_s);
    resize(8595 / 15, 7155 / 15);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2 - 20);
    }
    auto *buttons = new QHBoxLayout;
    const std::pair<const char16_t *, const char16_t *> names[] = {
        {u"Command1", u"移動"}, {u"Command5", u"ｷｬﾝｾﾙ"}, {u"Command3", u"他物件参照"}};
    for (const auto &[name, caption] : names) {
        auto *b = new QPushButton(QString::fromUtf16(caption), this);
        b->setObjectName(QString::fromUtf16(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    common::returnPressesFocusedButton(this);
    connect(findChild<QPushButton *>(u"Command1"_s), &QPushButton::clicked, this,
            [this] { Command1_Click(); });
    connect(findChild<QPushButton *>(u"Command5"_s), &QPushButton::clicked, this,
            [this] { Command5_Click(); });
    connect(findChild<QPushButton *>(u"Command3"_s), &QPushButton::clicked, this,
            [this] { Command3_Click(); });

    m_grid = new QTableWidget(0, IndexColumns, this);
    m_grid->setObjectName(u"TSS"_s);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    setIndexGridColumns(m_grid, project::SheetKind::TakeOff);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { Command1_Click(); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_grid);
    fill();
}

void Frm_C1_INDEX_2::fill()
{
    m_viewer.fillList(m_list, m_openLists);
    m_grid->clearContents();
    m_grid->setRowCount(m_list.rowCount());
    for (int r = 1; r <= m_list.rowCount(); ++r) {
        for (int c = 1; c <= IndexColumns; ++c) {
            m_grid->setItem(r - 1, c - 1, new QTableWidgetItem(m_list.cell(r, c)));
        }
    }
    setWindowTitle(m_viewer.listCaption());
    selectRow(1);
}

void Frm_C1_INDEX_2::selectRow(int row)
{
    m_grid->setCurrentCell(row - 1, 0);
    m_grid->selectRow(row - 1);
}

void Frm_C1_INDEX_2::Display()
{
    run(this);
}

bool Frm_C1_INDEX_2::ChkTSS_Data() const
{
    const int row = m_grid->currentRow() + 1;
    return row >= 1 && sheets::ChkTSS_Data(m_list, row, row);
}

void Frm_C1_INDEX_2::Command1_Click()
{
    if (!ChkTSS_Data()) {
        return;
    }
    const int row = m_grid->currentRow() + 1;
    if (row > m_list.lastDataRow()) {
        m_grid->setFocus();
        return;
    }
    m_viewer.gTahiroiKey = m_list.cell(row, IndexKeyColumn).trimmed();
    // A sheet gone from the viewed project is reported with the list still open.
    if (m_viewer.Tahiroi_Select()) {
        hide();
        Frm_C1B_2::Display(m_viewer, parentWidget());
    }
}

void Frm_C1_INDEX_2::Command3_Click()
{
    common::Dialogs::FileDialogRequest request;
    request.title = u"ﾌｧｲﾙ名の入力"_s;
    request.startFolder = project::projectState().BukkenDir;
    request.filter = u"ﾃﾞｰﾀﾌｧｲﾙ (*.SD3)"_s;
    common::SetMousePos(0, 0);
    const QString chosen = common::dialogs().openFile(request);
    if (chosen.isEmpty()) {
        return;
    }
    const project::ProjectState &s = project::projectState();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_viewer.chooseFile(chosen, s.BukkenFile, s.WorkFile, common::tempDir());
    QApplication::restoreOverrideCursor();
    if (ok) {
        fill();
    }
}

void Frm_C1_INDEX_2::Command5_Click()
{
    reject();
}

void Frm_C1_INDEX_2::reject()
{
    // While the viewer is open the list is only put away.
    if (Frm_C1B_2::loaded() && isVisible()) {
        hide();
        return;
    }
    unloadAll();
}

void Frm_C1_INDEX_2::closeEvent(QCloseEvent *event)
{
    if (!m_unloading && Frm_C1B_2::loaded() && isVisible()) {
        event->ignore();
        hide();
        return;
    }
    QDialog::closeEvent(event);
}

void Frm_C1_INDEX_2::unloadAll()
{
    if (m_unloading) {
        return;
    }
    m_unloading = true;
    m_viewer.close();
    if (Frm_C1B_2 *viewer = Frm_C1B_2::loaded()) {
        viewer->close();
    }
    hide();
    deleteLater();
}

} // namespace qmz3::sheets
