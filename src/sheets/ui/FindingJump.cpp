#include "sheets/ui/FindingJump.h"

#include "checks/FindingLocation.h"
#include "checks/ui/Frm_ErrorList.h"
#include "common/Dialogs.h"
#include "common/ui/MdiFrame.h"
#include "project/ProjectDb.h"
#include "project/ui/Session.h"
#include "sheets/SheetLists.h"
#include "sheets/SheetNav.h"
#include "sheets/SheetStore.h"
#include "sheets/SheetsState.h"
#include "sheets/ui/BusyGrid.h"
#include "sheets/ui/Frm_C1B.h"
#include "sheets/ui/Frm_D1B.h"
#include "sheets/ui/SheetGrid.h"
#include "sheets/ui/SheetGridModel.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace qmz3::sheets {

namespace {

// The window of the kind, opened when it is not loaded; opened tells which happened.
template <typename Window>
SheetWindow *bringForward(const project::ui::Session &session, SheetsState &state, Window *existing,
                          bool &opened)
{
    common::MdiFrame &mdi = *session.frame();
    Window *w = existing;
    opened = !w;
    if (opened) {
        w = new Window(session, state);
        mdi.addChild(w);
        w->showMaximized();
    }
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
        if (sub->isMinimized()) {
            sub->showNormal();
        }
        mdi.mdiArea()->setActiveSubWindow(sub);
    } else {
        w->show();
        w->raise();
    }
    // Only a window opened now starts its undo history here: an open one keeps its sheet's
    // history unless the jump shows another sheet.
    if (opened) {
        w->Display();
    }
    w->Form_Activate();
    return w;
}

// The grid row whose ＳＥＱ (column 42) is seq, or 0.
int rowWithSeq(const SheetDocument &doc, const QString &seq)
{
    for (int r = 1; r <= doc.rowCount(); ++r) {
        if (doc.cell(r, SeqColumn).trimmed() == seq) {
            return r;
        }
    }
    return 0;
}

} // namespace

SheetWindow *showFinding(const project::ui::Session &session, SheetsState &state,
                         const checks::FindingLocation &where)
{
    Q_ASSERT(session.frame());
    if (!where.sheet) {
        return nullptr;
    }
    bool opened = false;
    SheetWindow *w = *where.sheet == project::SheetKind::TakeOff
                         ? bringForward(session, state, Frm_C1B::OpenC1B(), opened)
                         : bringForward(session, state, Frm_D1B::OpenD1B(), opened);
    if (where.headerKey == 0) {
        return w;
    }
    SheetDocument &doc = w->document();
    SheetGrid *grid = w->grid();
    if (doc.header.lblKey.trimmed() != QString::number(where.headerKey)) {
        if (!opened) {
            grid->endEdit();
            w->controlsToHeader();
            if (!Hiroi_Commit(doc, w->project(), w->lists(), 2)) {
                w->headerToControls();
                grid->refreshAll();
                return w;
            }
        }
        {
            BusyGrid busy(grid);
            Hiroi_Select(doc, w->project(), w->lists(), int(where.headerKey), w->undoKind());
        }
        w->sheetShown();
    }
    if (where.rowSeq.isEmpty()) {
        return w;
    }
    if (const int row = rowWithSeq(doc, where.rowSeq)) {
        grid->setActiveCell(row, SheetCol::Memo);
        grid->scrollTo(grid->gridModel()->index(row - 1, 1), QAbstractItemView::PositionAtTop);
        w->activateWindow();
        grid->setFocus();
    }
    return w;
}

void installFindingJump(const project::ui::Session &session, SheetsState &state)
{
    // The error list outlives no frame, but the hook is global: a closed frame leaves it inert.
    Q_ASSERT(session.frame());
    QPointer<common::MdiFrame> frame(session.frame());
    checks::Frm_ErrorList::setSheetJump([frame, session, s = &state](const QString &kbn, const QString &seq) {
        if (!frame) {
            return;
        }
        const checks::FindingLocation where = checks::locateFinding(session.project().connection(), kbn, seq);
        if (!where.error.isEmpty()) {
            common::dialogs().error(where.error);
            return;
        }
        showFinding(session, *s, where);
    });
}

} // namespace qmz3::sheets
