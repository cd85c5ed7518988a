#include "overview/ui/SheetPickerHooks.h"

#include "common/WindowId.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/ModalDialog.h"
#include "overview/ShapePicker.h"
#include "overview/ui/BuzaiSanshouWindow.h"
#include "overview/ui/GussetWindow.h"
#include "overview/ui/ShapePickerWindow.h"
#include "overview/ui/SheetPickers.h"
#include "sheets/ui/SheetHooks.h"
#include "sheets/ui/SheetWindow.h"

#include <QTabWidget>
#include <QTableWidget>

namespace qmz3::overview::ui {

void connectSheetPickers(common::MdiFrame *frame)
{
    sheets::SheetHooks &hooks = sheets::sheetHooks();
    hooks.memberReference = [frame](sheets::SheetWindow *) { BuzaiSanshouWindow::showProjectWindow(frame); };
    hooks.shapePicker = [](const QString &formName, const QString &current) {
        common::ModalDialog<ShapePickerWindow> picker(shapePickerNamed(formName), current);
        picker.exec();
        return picker->result();
    };
    hooks.gussetCalculator = [](sheets::SheetWindow *window, const QString &zaisyu, const double sizes[4]) {
        const auto handOver =
            GussetWindow::Display(&window->project(), zaisyu, sizes[0], sizes[1], sizes[2], sizes[3]);
        if (handOver) {
            const QStringList lb1(handOver->result.gusset.begin(), handOver->result.gusset.end());
            const QStringList lb2(handOver->result.stiffener.begin(), handOver->result.stiffener.end());
            // Nothing written when the calculator gave no rows: there is nothing to tell.
            (void)window->gussetSetRows(sheets::gussetResultRows(lb1, lb2), handOver->insertRows);
        }
    };
    hooks.classify = [] { return askKindClass(); };
    hooks.memberReferenceRefresh = [] {
        if (auto *w = common::loadedWindow<BuzaiSanshouWindow>(common::WindowId::Frm_部材参照)) {
            const int page = w->tabs()->currentIndex();
            w->kindClicked(page, 1, std::max(w->kindList(page)->currentRow(), 0) + 1);
        }
    };
    hooks.closeMemberReference = [] {
        if (auto *w = common::loadedWindow<BuzaiSanshouWindow>(common::WindowId::Frm_部材参照)) {
            w->close();
        }
    };
}

} // namespace qmz3::overview::ui
