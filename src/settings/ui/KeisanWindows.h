#pragma once

#include "settings/KeisanMaster.h"
#include "settings/ui/KeisanPanel.h"

#include <QDialog>
#include <QWidget>

namespace qmz3::common {
class MdiFrame;
}

namespace qmz3::settings::ui {

// The project's calculation settings (計算条件設定): a modeless child of the project window that
// saves into the project's work copy when it closes, without asking.
class Frm_KEISAN : public QWidget
{
    Q_OBJECT

public:
    // frame: the project window it reports to, or nullptr for a plain window.
    explicit Frm_KEISAN(db::Connection &cn, common::MdiFrame *frame = nullptr, QWidget *parent = nullptr);

    // Shows the window in the project window's frame (or brings the open one forward); a plain
    // window without a frame.
    static Frm_KEISAN *Display(db::Connection &cn, common::MdiFrame *frame);
    KeisanPanel *panel() const { return m_panel; }
    [[nodiscard]] bool loaded() const { return m_loaded; }
    // The activation of the window: the project window's menus go off while it is active.
    void activated();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    db::Connection &m_cn;
    common::MdiFrame *m_frame;
    KeisanPanel *m_panel;
    bool m_loaded = false;
};

// The company calculation master (計算ﾏｽﾀｰﾒﾝﾃﾅﾝｽ), modal over the launcher, on the work copy the
// launcher made; its close question saves the work copy back over the master or drops it.
class Frm_Mst_KEISAN : public QDialog
{
    Q_OBJECT

public:
    explicit Frm_Mst_KEISAN(QWidget *parent = nullptr);
    ~Frm_Mst_KEISAN() override;

    KeisanPanel *panel() const { return m_panel; }
    [[nodiscard]] bool loaded() const { return m_loaded; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    KeisanMaster m_master;
    KeisanPanel *m_panel = nullptr;
    bool m_loaded = false;
    bool m_closed = false;
};

} // namespace qmz3::settings::ui
