#include "overview/ui/SheetPickers.h"

#include "common/ui/PlatformUi.h"
#include "common/ui/ToolFormTopMost.h"
#include "overview/ShapePicker.h"
#include "overview/ui/BunruiDialog.h"
#include "overview/ui/BuzaiSanshouWindow.h"
#include "overview/ui/GussetWindow.h"
#include "overview/ui/ShapePickerWindow.h"
#include "sheets/SheetCalculators.h"
#include "sheets/SheetDocument.h"

namespace qmz3::overview::ui {

namespace {

// A modal picker comes to the front over the always-on-top tool windows, which get their state
// back when it has closed; the pointer waits in the middle of the screen.
struct ModalGuard
{
    ModalGuard()
    {
        common::SetMousePos(0, 0);
        common::ToolFormTopMost(1);
    }
    ~ModalGuard() { common::ToolFormTopMost(0); }
};

} // namespace

bool SheetF1(sheets::SheetDocument &doc, int row, int column, bool masterGrid, common::MdiFrame *frame)
{
    switch (f1PickerFor(column)) {
    case F1Picker::MemberReference:
        if (masterGrid) {
            ModalGuard guard;
            BuzaiSanshouWindow::showMasterWindow();
        } else {
            BuzaiSanshouWindow::showProjectWindow(frame);
        }
        return false; // the window writes through the sheet target itself
    case F1Picker::GirthShape:
    case F1Picker::PaintingShape: {
        const QString old = doc.cell(row, column);
        ModalGuard guard;
        const QString chosen =
            ShapePickerWindow::Display(column, doc.cell(row, sheets::SheetCol::Zaisyu).trimmed(), old);
        if (chosen.isEmpty()) {
            return false;
        }
        doc.setCell(row, column, chosen);
        return chosen.trimmed() != old.trimmed();
    }
    case F1Picker::None:
        break;
    }
    return false;
}

bool SheetGusset(sheets::SheetDocument &doc, int row, int column, project::ProjectDb *project)
{
    sheets::GussetSource source;
    if (!sheets::Keisan_Gusset(doc, row, column, &source)) {
        return false;
    }
    ModalGuard guard;
    const auto handOver = GussetWindow::Display(project, source.zaisyu, source.size[0], source.size[1],
                                                source.size[2], source.size[3]);
    if (!handOver) {
        return false;
    }
    const QStringList lb1(handOver->result.gusset.begin(), handOver->result.gusset.end());
    const QStringList lb2(handOver->result.stiffener.begin(), handOver->result.stiffener.end());
    return sheets::Gusset_SetRows(doc, row, sheets::gussetResultRows(lb1, lb2), handOver->insertRows);
}

int askKindClass()
{
    int bunrui = 1;
    ModalGuard guard;
    BunruiDialog::Display(bunrui);
    return bunrui;
}

} // namespace qmz3::overview::ui
