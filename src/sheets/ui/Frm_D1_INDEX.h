#pragma once

#include "sheets/ui/Frm_C1_INDEX.h"

namespace qmz3::sheets {

// 参照リスト一覧: the reference lists' twin of the take-off list, over the reference-list window.
class Frm_D1_INDEX : public Frm_C1_INDEX
{
    Q_OBJECT
public:
    Frm_D1_INDEX(project::ProjectDb &project, const SheetLists &lists, IndexHost host, QWidget *parent = nullptr);

    static void Display(project::ProjectDb &project, const SheetLists &lists, IndexHost host,
                        QWidget *parent = nullptr);
};

} // namespace qmz3::sheets
