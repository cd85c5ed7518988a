#pragma once

#include "exchange/docking/Docking.h"

#include <QWidget>

#include <array>
#include <optional>

class QPushButton;
class QTableWidget;

namespace qmz3::exchange {

// ドッキング: the overview-2 comparison shown before take-off sheets are docked when the two
// projects' material, part and process names or standard materials differ. The rows ticked in 選択
// are to be copied from the reference project (取込物件) into the open one (編集物件); ＯＫ asks
// once more, ｷｬﾝｾﾙ or closing the window abandons the docking.
class Frm_Dokkingu_G2 : public QWidget
{
    Q_OBJECT

public:
    // Shows the comparison of the two projects as an MDI child of the project window and waits,
    // letting events run, until it closes. The chosen rows when the user confirmed, nothing when
    // the user cancelled or the projects could not be read (the user has been told). The rows are
    // written by the docking that follows, in its transaction.
    static std::optional<Gaiyo2Comparison> Display(db::Connection &open, db::Connection &reference,
                                                   QWidget *parent = nullptr);

    explicit Frm_Dokkingu_G2(const Gaiyo2Comparison &grid, QWidget *parent = nullptr);

    void cmdOK_Click();
    void cmdCancel_Click();
    // The grid as it stands, with the user's ticks.
    Gaiyo2Comparison choices() const;
    QTableWidget *grid(int index) const { return SS[std::size_t(index)]; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    struct Outcome
    {
        bool done = false;
        std::optional<Gaiyo2Comparison> choices;
    };
    void unload();

    Gaiyo2Comparison m_grid;
    Outcome *m_outcome = nullptr;
    std::array<QTableWidget *, 4> SS{};
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
};

} // namespace qmz3::exchange
