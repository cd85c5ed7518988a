#pragma once

#include "sheets/ui/TakeOffWindowLink.h"

#include <QWidget>

class QComboBox;

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::sheets {

struct SheetLists;
struct SheetsState;

// 部材検索置換: the criteria of the member search. Free-floating and on top; 実行 hides it and shows
// the hits, whose closing shows it again with the choices kept.
class Frm_部材検索置換 : public QWidget
{
public:
    // Shows the window (loaded on first use) on the project and its sheet lists; its search reaches
    // the take-off window through link.
    static Frm_部材検索置換 *Display(project::ProjectDb &project, SheetsState &state,
                                     const TakeOffWindowLink &link, QWidget *parent = nullptr);

    void Run_Click();
    void cmdClose_Click();

    QComboBox *combo(const char *name) const;

private:
    Frm_部材検索置換(project::ProjectDb &project, SheetsState &state, const TakeOffWindowLink &link,
                     QWidget *parent);
    void load();

    project::ProjectDb &m_project;
    SheetsState &m_state;
    const SheetLists &m_lists;
    TakeOffWindowLink m_link;
    QComboBox *m_bui = nullptr;
    QComboBox *m_setsu = nullptr;
    QComboBox *m_kai = nullptr;
    QComboBox *m_kakou = nullptr;
    QComboBox *m_zaisitu = nullptr;
    QComboBox *m_zaisyu = nullptr;
};

} // namespace qmz3::sheets
