#pragma once

#include "settings/Fillet.h"
#include "settings/ui/SettingsWidgets.h"

class QButtonGroup;

namespace qmz3::common {
class MdiFrame;
}

namespace qmz3::settings::ui {

// Frm_Mst_SUMI (company, on the fillet master in place) and Frm_隅肉 (project): the fillet weld size
// by plate thickness and its switch.
class FilletWindow : public SettingsDialog
{
    Q_OBJECT

public:
    // Company: opens its own connection on the fillet master; project: works on cn and reports to
    // the project window's frame, when there is one.
    FilletWindow(Store store, db::Connection *cn, QWidget *parent = nullptr,
                 common::MdiFrame *frame = nullptr);
    ~FilletWindow() override;

    [[nodiscard]] bool loaded() const { return m_loaded; }
    SettingsGrid *grid() const { return m_grid; }

    static QString formName(Store store);

protected:
    [[nodiscard]] bool queryClose() override;
    void changeEvent(QEvent *event) override;

private:
    void showGridState();
    FilletSettings current() const;

    Store m_store;
    db::Connection m_own;
    db::Connection *m_cn;
    common::MdiFrame *m_frame;
    QButtonGroup *m_switch;
    SettingsGrid *m_grid;
    // The stored row behind each grid row, as loaded.
    decltype(FilletSettings::keys) m_keys;
    bool m_loaded = false;
};

} // namespace qmz3::settings::ui
