#pragma once

#include "overview/ui/BuzaiSanshouWindow.h"
#include "sheets/SheetEditState.h"

#include <QApplication>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace qmz3::test {

// Opens the member reference window of the launcher's reference-list master editor and sends the
// first H size to the editor's grid, as a click on the kind, the size and 転送 would.
inline void pickFirstHIntoMasterGrid()
{
    sheets::sheetEditState().activeGrid = sheets::ActiveGrid::ReferenceListMaster;
    QTimer::singleShot(0, [] {
        auto *m = qobject_cast<overview::ui::BuzaiSanshouWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(m, nullptr);
        const auto found = m->kindList(0)->findItems(QStringLiteral("H"), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        m->kindClicked(0, 1, found.first()->row() + 1);
        m->sizeList(0)->setCurrentCell(0, 0);
        EXPECT_TRUE(m->Buzai_Transfer(1));
        m->close();
    });
    overview::ui::BuzaiSanshouWindow::showMasterWindow();
}

} // namespace qmz3::test
