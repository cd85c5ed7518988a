#pragma once

#include "project/ui/Session.h"
#include "sheets/SheetCalculators.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetEditState.h"
#include "sheets/SheetKeys.h"
#include "sheets/UndoKind.h"
#include "sheets/ui/SheetGridKeys.h"

#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QVBoxLayout;

namespace qmz3::sheets {

class ModePictures;
class SheetGrid;
struct SheetLists;
struct SheetsState;

// What the take-off window and the reference-list window share: the button row, the grid with
// its keys, clipboard and row commands, calculators and undo, the input modes and the menus.
// The two windows add their header controls. The MDI frame wraps the window in a sub-window and
// shows menus() in its menu bar while the window is active. The window works on its session's
// project and reports to its frame; without a frame it stands on its own and reports to nobody.
class SheetWindow : public QWidget
{
    Q_OBJECT
public:
    ~SheetWindow() override;

    SheetDocument &document() { return m_doc; }
    SheetGrid *grid() const { return m_grid; }
    const project::ui::Session &session() const { return m_session; }
    project::ProjectDb &project() const { return m_session.project(); }
    const SheetLists &lists() const { return m_lists; }
    // What the sheet windows of the open project share.
    SheetsState &sheetsState() const { return m_state; }
    UndoKind undoKind() const { return m_undoKind; }
    GridKind gridKind() const { return m_gridKind; }
    project::Slot headerSlot() const { return m_doc.headerSlot(); }

    // Shows the window in front and restarts the undo history with the sheet shown.
    virtual void Display();

    // The sheet window whose grid had the focus last (the take-off or reference-list one), or null: the
    // window a picker or calculator writes into.
    static SheetWindow *activeSheetWindow();

    // The window's menus for the frame's menu bar, the edit menu and its items (by index).
    QList<QMenu *> menus() const { return m_menus; }
    // The menu rules enable or disable the window's own menus (ﾌｧｲﾙ, 計算, 印刷 and ｵﾌﾟｼｮﾝ stay
    // disabled).
    void setOwnMenusEnabled(bool enabled);
    QAction *editAction(int index) const;
    // Enables the edit items for the cell (SS_MenuEnabled); the frame calls it before it shows
    // the edit menu, the window itself on every change of the active cell.
    void updateEditMenu(int column = 0, int row = 0);
    // The status-bar captions this window shows when active (4 take-off, 5 reference list).
    virtual int statusBarKind() const = 0;
    // Activation: the frame's menu state and status-bar captions for this window. A top-level
    // window calls it itself; the MDI frame calls it when the window's sub-window activates.
    void Form_Activate();

    // The edit commands by their menu index (as the menu runs them).
    void runEditCommand(int index);
    // The button row's commands by index (cmdEdit).
    void cmdEdit_Click(int index);
    // 計  算: the shown sheet calculated on screen, the grid in the calculation-result mode.
    void cmdClc_Click();

    // The grid's key-down handling; true when the key was used.
    [[nodiscard]] bool SS_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void SS_InputMode(InputMode mode);
    InputMode inputMode() const { return m_mode; }

    // Pickers write into the grid through these.
    [[nodiscard]] bool Buzai_SetRow(QString &code, const QString &zaisyu, const QStringList &integers,
                                    const QStringList &tenths, int tab);
    [[nodiscard]] bool gussetSetRows(const QVector<ResultRow> &rows, bool insertRows);

    // Writes a cell as the program does (formatted like a typed one); no undo step.
    void setCellText(int row, int column, const QString &text);
    // Records an undo step for this grid.
    void undoStep();
    // Shows the document again after others changed it (the calculation's results and totals).
    void showDocument();
    // After a sheet was shown by a navigation command: header, grid, active cell on row 1.
    void sheetShown();
    // Copies the header controls into the document and back.
    virtual void controlsToHeader() = 0;
    virtual void headerToControls() = 0;

protected:
    SheetWindow(const project::ui::Session &session, SheetsState &state, project::SheetKind kind,
                QWidget *parent);

    // Builds the window: the subclass's header goes between the buttons and the grid.
    void build(QWidget *header, const QString &caption, const QStringList &buttonCaptions);
    // Loading: header rows, lists, the first sheet.
    void load();
    virtual void setTotalsVisible(bool visible) = 0;

    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    [[nodiscard]] bool eventFilter(QObject *object, QEvent *event) override;

    // Tool windows that go with this one when it closes (the viewer, the member reference).
    virtual void closeCompanions() {}

    // A stored header text in its box: shown without the padding after it (blanks before it are
    // part of the text), and given back exactly as stored unless the user changed the box.
    static void showStoredText(QLineEdit *box, const QString &stored);
    static void readStoredText(const QLineEdit *box, QString &stored);

    SheetDocument m_doc;
    QPushButton *m_calcButton = nullptr;

private:
    // The grid and this window as the shared grid keys see them.
    class KeyTarget : public SheetKeyTarget
    {
    public:
        explicit KeyTarget(SheetWindow &w) : m_w(w) {}
        GridKind gridKind() const override { return m_w.m_gridKind; }
        InputMode inputMode() const override { return m_w.m_mode; }
        QAbstractItemView *view() const override;
        [[nodiscard]] bool isEditing() const override;
        int rowCount() const override { return m_w.m_doc.rowCount(); }
        int activeRow() const override;
        int activeColumn() const override;
        void setActiveCell(int row, int column) override;
        void selectActiveRows() override;
        QString cell(int row, int column) const override { return m_w.m_doc.cell(row, column); }
        void setCell(int row, int column, const QString &text) override
        {
            m_w.m_doc.setCell(row, column, text);
        }
        QStringList columnItems(int column) const override;
        [[nodiscard]] bool isLockedCell(int column) const override { return isLockedColumn(column); }
        void formatCell(int row, int column) override;
        void refreshCells(int row1, int column1, int row2, int column2) override;
        void undoStep() override { m_w.undoStep(); }
        void switchInputMode(InputMode mode) override;
        void memberReference() override;
        QString pickShape(int column, const QString &zaisyu, const QString &current) override;
        void copyRowAbove() override { m_w.copyRowAbove(); }
        void seqSearch() override { m_w.seqSearch(); }

    private:
        SheetWindow &m_w;
    };

    void buildMenus();
    void onCellEdited(int row, int column, const QString &oldText);
    void copyRowAbove();
    void seqSearch();
    void afterChange(int row1, int column1, int row2, int column2, bool formatBlock);
    void undoOrRedo(bool redo);

    project::ui::Session m_session;
    SheetsState &m_state;
    SheetLists &m_lists;
    SheetGrid *m_grid = nullptr;
    UndoKind m_undoKind;
    GridKind m_gridKind;
    ActiveGrid m_activeGrid;
    InputMode m_mode = InputMode::Standard;
    ModePictures *m_pictures = nullptr;
    QList<QMenu *> m_menus;
    QList<QMenu *> m_alwaysDisabled;
    QMenu *m_editMenu = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QList<QAction *> m_editActions;
    std::unique_ptr<KeyTarget> m_keys;
};

} // namespace qmz3::sheets
