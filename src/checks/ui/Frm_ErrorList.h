#pragma once

#include "checks/ErrorListData.h"

#include <QWidget>

#include <array>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace qmz3::db {
class Connection;
}

namespace qmz3::common {
class MdiFrame;
}

namespace qmz3::checks {

// The error list: the findings of the last check with their catalogue texts, ticks written
// through, a count per group and a jump to the offending sheet row. A free-floating window that
// stays on top of the program's windows.
class Frm_ErrorList : public QWidget
{
    Q_OBJECT
public:
    // Opens the sheet window of a finding ("C1", "C9", "D1", "D9") at the row with that ＳＥＱ.
    // The sheet windows install it (locateFinding gives the sheet key and row); a jump before that
    // is a wiring fault (common::Hook).
    using SheetJump = std::function<void(const QString &kbn, const QString &seq)>;
    static void setSheetJump(SheetJump jump);

    // Display: when エラーリスト is empty, says so and opens nothing (nullptr). gamenId picks the
    // group shown first: "C9" 拾い, "D9" 参照リスト, anything else 節階基準. The project must
    // outlive the window, which deletes itself when closed. A parent that is the project window's
    // frame hears of the window's activation and closing.
    static Frm_ErrorList *Display(db::Connection &project, const QString &gamenId,
                                  const QString &catalogPath = {}, QWidget *parent = nullptr);

    // Reads 区分 and ＳＥＱ of the selected row; false when its 区分 is blank.
    [[nodiscard]] bool ChkTSS_Data();

    const ErrorListData &data() const { return m_data; }

protected:
    [[nodiscard]] bool event(QEvent *event) override;
    // Enter on a row of the grid acts as its double click.
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Frm_ErrorList(db::Connection &project, QString catalogPath, QWidget *parent);
    void ErrList_Dsp(bool errorsOnly);
    // The size and place it opens at.
    void placeOnScreen();
    // The grid shows whole rows and its heading, at least one row, whatever the window's height.
    void fitWholeRows();
    void selectGroup(ErrorListData::Group group);
    void toggleCountPanel();
    void onCellChanged(int row, int column);
    void onDoubleClick(int row);
    void showCounts();

    db::Connection &m_project;
    common::MdiFrame *m_frame;
    QString m_catalogPath;
    ErrorListData m_data;
    bool m_busy = false;
    QString m_kbn, m_seq;

    QTableWidget *m_grid = nullptr;
    std::array<QRadioButton *, 2> m_optLebel{};
    std::array<QRadioButton *, ErrorListData::GroupCount> m_optKbn{};
    std::array<QLabel *, ErrorListData::GroupCount> m_lblErrCnt{};
    QFrame *m_picInfo = nullptr;
    QPushButton *m_cmdDspChg = nullptr;
};

} // namespace qmz3::checks
