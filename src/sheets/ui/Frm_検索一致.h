#pragma once

#include "sheets/MemberSearch.h"
#include "sheets/ui/TakeOffWindowLink.h"

#include <QPointer>
#include <QWidget>

class QTableWidget;

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::sheets {

struct SheetLists;
struct SheetsState;

// 検索一致: the take-off rows that match the search criteria. A double-click jumps to a hit in the
// take-off window; 材種サイズ置換 replaces the member kind and sizes of the checked hits.
class Frm_検索一致 : public QWidget
{
public:
    // Runs the search and shows the hits; criteria is the window to show again on close, link the
    // way into the take-off window.
    static Frm_検索一致 *Display(project::ProjectDb &project, SheetsState &state,
                                 const TakeOffWindowLink &link, QWidget *criteria);

    void cmdAllCheck_Click();
    void cmdAllClear_Click();
    void Run_Click();
    void cmdClose_Click();
    // The double-click on a hit row (1-based).
    void jump(int row);

    QTableWidget *hitGrid() const { return m_grid; }
    QTableWidget *entryGrid() const { return m_entry; }
    const QVector<SearchHit> &hits() const { return m_hits; }
    bool JumpedFlag = false;

protected:
    void closeEvent(QCloseEvent *event) override;
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Frm_検索一致(project::ProjectDb &project, SheetsState &state, const TakeOffWindowLink &link,
                 QWidget *criteria);
    void load();
    ReplaceInput replaceInput() const;
    // Makes an entry column (1..9) current and starts typing there.
    void moveEntry(int column);

    project::ProjectDb &m_project;
    SheetsState &m_state;
    const SheetLists &m_lists;
    TakeOffWindowLink m_link;
    QPointer<QWidget> m_criteria;
    QVector<SearchHit> m_hits;
    QTableWidget *m_grid = nullptr;
    QTableWidget *m_entry = nullptr;
    bool m_closeCriteria = false;
};

} // namespace qmz3::sheets
