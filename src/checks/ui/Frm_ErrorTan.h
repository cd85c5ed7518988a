#pragma once

#include "checks/UnmatchList.h"

#include <QWidget>

#include <array>

class QLabel;
class QRadioButton;
class QTableWidget;

namespace qmz3::db {
class Connection;
}

namespace qmz3::common {
class MdiFrame;
}

namespace qmz3::checks {

// 単重ｴﾗｰ: the members the last calculation found without a unit weight, a conversion rate or a
// painting factor. Free-floating, on top, read-only; it reads アンマッチ once when it opens.
class Frm_ErrorTan : public QWidget
{
    Q_OBJECT
public:
    // A parent that is the project window's frame hears of the window's activation and closing.
    static Frm_ErrorTan *Display(db::Connection &project, QWidget *parent = nullptr);

    // Shows the list of a kind (0 単位重量, 1 換算率, 2 塗装係数).
    void showKind(int kind);
    const UnmatchList &lists() const { return m_lists; }

protected:
    [[nodiscard]] bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    common::MdiFrame *m_frame;
    explicit Frm_ErrorTan(db::Connection &project, QWidget *parent);
    // Places each heading over the grid column it names, as the columns stand now.
    void alignHeadings();

    struct Heading
    {
        QLabel *label;
        int firstColumn, lastColumn, row; // row 0 the upper line, 1 the lower, -1 both
    };
    QWidget *m_heading = nullptr;
    QList<Heading> m_headings;
    UnmatchList m_lists;
    std::array<QRadioButton *, UnmatchList::KindCount> m_option{};
    QLabel *m_jointHeading = nullptr;
    QTableWidget *m_grid = nullptr;
};

} // namespace qmz3::checks
