#pragma once

#include "sheets/SheetIndex.h"

#include <QDialog>

class QTableWidget;

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::sheets {

struct SheetLists;
class TahiroiViewer;

// 他拾い参照: the take-off sheets of the viewed project (the open one at first, another after
// 他物件参照), from which a sheet is shown in the viewer. Modal; it stays loaded, hidden, while the
// viewer is open, and the two close together.
class Frm_C1_INDEX_2 : public QDialog
{
public:
    // The take-off window's 他拾い参照: a fresh list over the open project, shown modally, viewing
    // through the open project's viewer.
    static void Start(project::ProjectDb &openProject, const SheetLists &openLists, TahiroiViewer &viewer,
                      QWidget *parent = nullptr);
    // The loaded list, or nullptr.
    static Frm_C1_INDEX_2 *loaded();
    // Shows the loaded list modally again (the viewer's 他拾い参照). The list may be gone when this
    // returns (unloaded, or closed with the window it belongs to): the caller touches it no more.
    void Display();

    [[nodiscard]] bool ChkTSS_Data() const;
    void Command1_Click(); // 移動
    void Command3_Click(); // 他物件参照
    void Command5_Click(); // ｷｬﾝｾﾙ
    // Closes the list and the viewer and drops the viewed copy.
    void unloadAll();

    const SheetIndexList &list() const { return m_list; }
    QTableWidget *grid() const { return m_grid; }
    void selectRow(int row);

protected:
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    Frm_C1_INDEX_2(const SheetLists &openLists, TahiroiViewer &viewer, QWidget *parent);
    // Runs the list modally; it stays loaded afterwards only while put away for the viewer.
    static void run(Frm_C1_INDEX_2 *list);
    void fill();

    const SheetLists &m_openLists;
    TahiroiViewer &m_viewer;
    SheetIndexList m_list{project::SheetKind::TakeOff};
    QTableWidget *m_grid = nullptr;
    bool m_unloading = false;
};

} // namespace qmz3::sheets
