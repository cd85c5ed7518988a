#pragma once

#include "sheets/SheetClipboard.h"
#include "sheets/SheetDocument.h"

#include <QTableView>

#include <functional>
#include <optional>

namespace qmz3::sheets {

class SheetGridModel;
class SheetHeaderView;
class SheetCellDelegate;
struct SheetLists;

// The sheet grid: a table view over a SheetDocument with the operations the sheet windows use:
// active cell and block selection (1-based grid rows and columns), the two drawn header rows,
// coded drop-down cells, locked cells, column groups shown per input mode, clip text through
// the system clipboard, drawing switch, and saving the grid's data to a file and loading it back.
class SheetGrid : public QTableView
{
    Q_OBJECT
public:
    explicit SheetGrid(SheetDocument *doc, QWidget *parent = nullptr);

    SheetDocument *document() const { return m_doc; }
    SheetGridModel *gridModel() const { return m_model; }

    // The header colours and captions of the kind's grid.
    void setHeaderKind(project::SheetKind kind);
    void setLists(const SheetLists *lists);

    int activeRow() const;
    int activeColumn() const;
    void setActiveCell(int row, int column);
    // The selection as a block; whole rows when the active row's header is selected.
    GridBlock selectionBlock() const;
    void selectBlock(const GridBlock &block);
    void selectRows(int first, int last);

    // Columns 18..41 shown: only those of the given group (0 standard, 1 fire-proofing,
    // 2 painting, 3 results), the others hidden. withFiller shows column 41 in groups 1 and 2.
    void showGroup(InputMode group, bool withFiller = false);
    // The mode whose group holds the column; none for the columns every mode shows.
    static std::optional<InputMode> groupOfColumn(int column);
    // Width of a column in the grid's character units.
    void setColumnChars(int column, double chars);

    // Drawing switch: off while a command changes many cells.
    void setDrawing(bool on);

    // After the document changed outside the model: cells of a block, or the whole grid.
    void refreshCells(int row1, int column1, int row2, int column2);
    void refreshAll();

    // The clipboard as the grid exchanges it.
    static QString clipboardText();
    static void setClipboardText(const QString &text);

    [[nodiscard]] bool saveData(const QString &path) const;
    [[nodiscard]] bool loadData(const QString &path);

    [[nodiscard]] bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // Ends an edit in progress, keeping what was typed.
    void endEdit();

    // Keys before the grid's own handling; true when handled.
    std::function<bool(QKeyEvent *)> keyHandler;

signals:
    void gridFocused();
    void rightClicked(int row, int column, const QPoint &globalPos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    SheetDocument *m_doc;
    SheetGridModel *m_model;
    SheetHeaderView *m_header;
    SheetCellDelegate *m_delegate;
};

} // namespace qmz3::sheets
