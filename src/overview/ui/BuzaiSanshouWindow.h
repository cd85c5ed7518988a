#pragma once

#include "db/Connection.h"

#include <QDialog>

#include <array>

class QLabel;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace qmz3::common {
class MdiFrame;
}

namespace qmz3::overview::ui {

// 部材参照: picks a kind and its sizes (or a weld size and joint) from the member masters and
// writes them into the active sheet row. The project variant (Frm_部材参照) reads the project's
// copies and stays open beside the sheets, always on top; the master variant
// (Frm_参照ﾘｽﾄﾏｽﾀ_部材参照) reads the member master file and is shown modally for the
// reference-list master editor.
class BuzaiSanshouWindow : public QDialog
{
    Q_OBJECT

public:
    explicit BuzaiSanshouWindow(bool master, QWidget *parent = nullptr);
    ~BuzaiSanshouWindow() override;

    // Shows the project window modeless (the loaded one is raised); it reports its activation and
    // closing to the frame, when there is one.
    static BuzaiSanshouWindow *showProjectWindow(common::MdiFrame *frame);
    // Shows the master window modally.
    static void showMasterWindow();

    // Click on a kind list (vaSpread1_Click, vaSpread3_Click, vaSpread5_Click by page).
    void kindClicked(int page, int column, int row);
    // Transfer of the active row of a size list (1 steel, 2 bolt, 3 weld); false when nothing was
    // written. Ignoring that is right for a click or a key: nothing to write is no error.
    bool Buzai_Transfer(int listNo);

    QTabWidget *tabs() const { return SSTab1; }
    QTableWidget *kindList(int page) const { return m_kinds[page]; }
    QTableWidget *sizeList(int page) const { return m_sizes[page]; }

protected:
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int jointOption() const;
    void fillKinds();
    void showDetails(int page, int row);
    void pageChanged(int page);

    bool m_master;
    // The project window's frame (the project variant only), or nullptr.
    common::MdiFrame *m_frame = nullptr;
    db::Connection m_cn;
    QTabWidget *SSTab1 = nullptr;
    std::array<QTableWidget *, 3> m_kinds{};
    std::array<QTableWidget *, 3> m_sizes{};
    std::array<QLabel *, 3> m_names{};
    std::array<QLabel *, 2> m_units{};
    std::array<QRadioButton *, 4> Option1{};
    bool m_loading = true;
};

} // namespace qmz3::overview::ui
