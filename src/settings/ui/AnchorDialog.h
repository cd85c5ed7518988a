#pragma once

#include "settings/AnchorTables.h"
#include "settings/ui/SettingsWidgets.h"

namespace qmz3::settings::ui {

// Frm_単重AB, Frm_単重AL, Frm_単重AR (project) and Frm_MST_単重AB .. (company): one row per anchor-bolt
// diameter, the parts of the shaft length and the weights.
class AnchorDialog : public SettingsDialog
{
    Q_OBJECT

public:
    AnchorDialog(Store store, db::Connection &cn, AnchorKind kind, QWidget *parent = nullptr);

    static QString formName(Store store, AnchorKind kind);
    SettingsGrid *grid() const { return m_grid; }
    [[nodiscard]] bool loaded() const { return m_loaded; }

protected:
    [[nodiscard]] bool queryClose() override;

private:
    AnchorSettings current() const;
    void updateTotal(int row, int column);

    db::Connection &m_cn;
    AnchorKind m_kind;
    SettingsGrid *m_grid;
    bool m_loaded = false;
    bool m_filling = false;
};

} // namespace qmz3::settings::ui
