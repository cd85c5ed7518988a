#pragma once

#include <QWidget>

#include <functional>

class QComboBox;

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::sheets {

class SheetDocument;
struct SheetLists;

// How the search windows reach the take-off sheet window, which another part of the program owns.
struct TakeOffWindowLink
{
    // The loaded take-off window's document, or nullptr.
    std::function<SheetDocument *()> loaded;
    // Opens the take-off window (or brings it to the front) and returns its document.
    std::function<SheetDocument *()> open;
    // Makes column 2 of that grid row the active cell; the grid scrolls to it.
    std::function<void(int row)> selectRow;
    // The document was changed behind the window's back: show it again.
    std::function<void()> refresh;
    // True while the member reference window is loaded.
    std::function<bool()> referenceWindowLoaded;
};
TakeOffWindowLink &takeOffWindowLink();

// 部材検索置換: the criteria of the member search. Free-floating and on top; 実行 hides it and shows
// the hits, whose closing shows it again with the choices kept.
class Frm_部材検索置換 : public QWidget
{
public:
    // Shows the window (loaded on first use) on the project and its sheet lists.
    static Frm_部材検索置換 *Display(project::ProjectDb &project, const SheetLists &lists,
                                     QWidget *parent = nullptr);

    void Run_Click();
    void cmdClose_Click();

    QComboBox *combo(const char *name) const;

private:
    Frm_部材検索置換(project::ProjectDb &project, const SheetLists &lists, QWidget *parent);
    void load();

    project::ProjectDb &m_project;
    const SheetLists &m_lists;
    QComboBox *m_bui = nullptr;
    QComboBox *m_setsu = nullptr;
    QComboBox *m_kai = nullptr;
    QComboBox *m_kakou = nullptr;
    QComboBox *m_zaisitu = nullptr;
    QComboBox *m_zaisyu = nullptr;
};

} // namespace qmz3::sheets
