#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QKeyEvent;
class QMenu;

namespace qmz3::sheets {

class SheetGrid;
class TahiroiViewer;

// 鉄骨拾い (viewer): one take-off sheet of the viewed project, header and grid locked. Rows are
// copied from it (ｺﾋﾟｰ, the C key) and pasted into the open project's sheets as usual.
class Frm_C1B_2 : public QWidget
{
public:
    // Shows the viewer (loaded on first use) with the viewer's current sheet and brings it to the front.
    static Frm_C1B_2 *Display(TahiroiViewer &viewer, QWidget *parent = nullptr);
    // The loaded viewer that has not been closed, or nullptr.
    static Frm_C1B_2 *loaded();

    // Shows the viewer's document again (after another sheet was selected).
    void refresh();
    // Copies the selected cells as clip text to the clipboard (SS_Copy).
    void copySelection();
    void cmdClose_Click();
    void cmdEdit_Click();

    SheetGrid *grid() const { return m_grid; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Frm_C1B_2(TahiroiViewer &viewer, QWidget *parent);

    // The grid's keys: Enter stops, Home, End and C (copy); every other key that would edit is
    // swallowed, the arrows keep the grid's own moves.
    [[nodiscard]] bool keyDown(QKeyEvent *event);

    TahiroiViewer &m_viewer;
    SheetGrid *m_grid = nullptr;
    static constexpr int HeaderFields = 12;
    QLineEdit *m_header[HeaderFields] = {};
    QMenu *m_editMenu = nullptr;
    bool m_closed = false;
};

} // namespace qmz3::sheets
