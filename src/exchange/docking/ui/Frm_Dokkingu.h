#pragma once

#include "exchange/docking/Docking.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::project::ui {
class Session;
}

namespace qmz3::exchange {

// ドッキングメニュー: the items of the reference project to merge into the open one and what
// becomes of master rows the open project has already. ＯＫ runs the whole docking (the overview
// comparison first when take-off sheets are docked and the overviews differ) in one transaction
// on the work copy, reopens the shared recordsets and closes the window.
class Frm_Dokkingu : public QWidget
{
    Q_OBJECT

public:
    // The overview comparison: the reference's overview rows to take, nullopt when abandoned.
    using Compare =
        std::function<std::optional<Gaiyo2Comparison>(db::Connection &open, db::Connection &reference)>;

    // The window docks into the project it is given, the open one; compare replaces the window's
    // own comparison dialog (Frm_Dokkingu_G2) when given.
    explicit Frm_Dokkingu(project::ProjectDb &project, QWidget *parent = nullptr, Compare compare = {});

    void Command1_Click(); // ＯＫ
    void Command2_Click(); // ｵｰﾙ解除
    void Command3_Click(); // ｷｬﾝｾﾙ
    void Command4_Click(); // ｵｰﾙ選択
    // The progress bar of Frm_M at n of the run's total, in percent.
    void gauge_put(int n);

    DockingItems items() const;

    QLineEdit *Text1 = nullptr;
    std::array<QCheckBox *, 3> Check1{};
    QCheckBox *Check2 = nullptr;
    std::array<QRadioButton *, 2> Option1{};
    QPushButton *Command1 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr;

private:
    void setButtons(bool enabled);
    void unload();
    // Shows or hides the window with its MDI frame.
    void setShown(bool shown);
    void failed(const QString &text);

    project::ProjectDb &m_project;
    Compare m_compare;
    int m_total = 1;
};

// Connects the step Frm_Dokkingu of the session's frame (after the menu command has chosen the
// reference file, left in the frame's property "dockingFile") to the docking window on the
// session's project.
void installDocking(const project::ui::Session &session);

} // namespace qmz3::exchange
