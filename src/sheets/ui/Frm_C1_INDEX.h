#pragma once

#include "sheets/SheetIndex.h"

#include <QDialog>

#include <functional>

class QMenu;
class QTableWidget;

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::sheets {

class SheetDocument;
struct SheetLists;

// The sheet window an index list was opened over: its document (lblKey, lblDspNo) and how it shows
// a sheet (key, undo kind; 0 keeps the undo history). Without show, the document is filled with
// Hiroi_Select.
struct IndexHost
{
    SheetDocument *doc = nullptr;
    std::function<void(int key, UndoKind undoKind)> show;
};

// 拾い一覧: every take-off sheet in display order, where sheets are opened, copied, inserted and
// deleted. Modal and on top. The reference-list twin is Frm_D1_INDEX.
class Frm_C1_INDEX : public QDialog
{
    Q_OBJECT
public:
    Frm_C1_INDEX(project::ProjectDb &project, const SheetLists &lists, IndexHost host,
                 QWidget *parent = nullptr);
    ~Frm_C1_INDEX() override;

    // Shows the list modally over the sheet window.
    static void Display(project::ProjectDb &project, const SheetLists &lists, IndexHost host,
                        QWidget *parent = nullptr);

    [[nodiscard]] bool ChkTSS_Data() const;
    void Command1_Click(); // 移動
    void Command2_Click(); // コピー
    void Command3_Click(); // 行挿入(ｺﾋﾟｰ)
    void Command4_Click(); // 行削除
    void Command5_Click(); // ｷｬﾝｾﾙ

    const SheetIndexList &list() const { return m_list; }
    QTableWidget *grid() const { return m_grid; }
    // Selects list rows first..last (1-based) with the first as the active row.
    void selectBlock(int first, int last);

protected:
    Frm_C1_INDEX(project::ProjectDb &project, const SheetLists &lists, IndexHost host, QWidget *parent,
                 project::SheetKind kind);
    void done(int result) override;
    void reject() override;

private:
    void build();
    void fillGrid();
    // The selected block (rows, 1-based); false when none.
    [[nodiscard]] bool block(int &first, int &last) const;
    int activeRow() const;
    void showSheet(int key, UndoKind undoKind);

    project::ProjectDb &m_project;
    const SheetLists &m_lists;
    IndexHost m_host;
    SheetIndexList m_list;
    QTableWidget *m_grid = nullptr;
    QMenu *m_editMenu = nullptr;
};

} // namespace qmz3::sheets
