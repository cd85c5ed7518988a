#pragma once

#include "settings/Fillet.h"

#include <QDialog>
#include <QHash>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <functional>

class QBoxLayout;
class QButtonGroup;
class QHBoxLayout;
class QLineEdit;
class QPixmap;
class QVBoxLayout;

namespace qmz3::settings::ui {

// A pair (or row) of option buttons named name(0), name(1), ... in one exclusive group; the
// group's ids are the indices.
QButtonGroup *optionButtons(QWidget *parent, QBoxLayout *layout, const QString &name,
                            const QStringList &captions);
int checkedIndex(const QButtonGroup *group);
void checkIndex(QButtonGroup *group, int index);

// A box that takes whole numbers of up to digits digits (and a decimal point when decimals).
QLineEdit *numberBox(QWidget *parent, const QString &name, int digits, bool decimals = false,
                     bool negative = false);

// A settings dialog: the close button 閉じる at the top left, centred on the screen; every close
// (the button, the close box, Escape) asks queryClose(), which saves and may keep it open.
class SettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SettingsDialog(const QString &name, const QString &caption, QWidget *parent = nullptr);

    QPushButton *closeButton() const { return m_close; }

protected:
    [[nodiscard]] virtual bool queryClose() = 0;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *m_close;
    bool m_centred = false;
};

// The grids of the settings windows: Enter and Shift+Enter move by the window's rule, also out of
// an open editor, and leave edit mode.
class SettingsGrid : public QTableWidget
{
    Q_OBJECT

public:
    SettingsGrid(int rows, int columns, QWidget *parent = nullptr);

    // Receives the active cell (1-based) and whether Shift is held; answers the cell to go to.
    std::function<GridCell(GridCell, bool)> enterMove;
    // Cell texts by 1-based row and column.
    QString cellText(int row, int column) const;
    // What a column's cells take, as a pattern of the whole text ("[0-9]{0,4}").
    void setColumnPattern(int column, const QString &pattern);
    QString columnPattern(int column) const { return m_patterns.value(column); }
    void setCellText(int row, int column, const QString &text);
    void enterPressed(bool shift);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QHash<int, QString> m_patterns;
};

// A cell the user does not type in (a total, a fixed length): read-only, on pale yellow.
void fixCell(QTableWidgetItem *item);

// The unit-weight windows of bolts and anchor bolts: a material's code (the form's name ends in
// it), the window's caption, the material line and what one unit is made of.
struct WeightMember
{
    const char16_t *code;
    const char16_t *caption;
    const char16_t *kind;
    const char16_t *parts;
};
// Frm_単重<code> in a project, Frm_MST_単重<code> in the company settings.
QString weightFormName(Store store, const QString &code);
// The left column of such a window, the first in `row`: the close button, the material line and
// the unit's parts; answers the column for what follows.
QVBoxLayout *addWeightHead(SettingsDialog *dialog, QHBoxLayout *row, const WeightMember &member);
// The window's picture (Image1) at the end of `column`.
void addPicture(QWidget *parent, QBoxLayout *column, const QPixmap &pixmap);

} // namespace qmz3::settings::ui
