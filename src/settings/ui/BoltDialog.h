#pragma once

#include "settings/BoltTables.h"
#include "settings/ui/SettingsWidgets.h"

#include <array>

class QButtonGroup;
class QLineEdit;

namespace qmz3::settings::ui {

// Frm_単重TS, Frm_単重HT, Frm_単重BN (project) and Frm_MST_単重TS .. (company): grams per bolt set by
// diameter and under-head length, the allowance per diameter and the rounding of the length.
class BoltDialog : public SettingsDialog
{
    Q_OBJECT

public:
    BoltDialog(Store store, db::Connection &cn, BoltKind kind, QWidget *parent = nullptr);

    static QString formName(Store store, BoltKind kind);
    SettingsGrid *grid() const { return m_grid; }
    [[nodiscard]] bool loaded() const { return m_loaded; }

protected:
    [[nodiscard]] bool queryClose() override;
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Connection &m_cn;
    BoltKind m_kind;
    QButtonGroup *m_rounding;
    SettingsGrid *m_grid;
    std::array<QLineEdit *, BoltSettings::Diameters> m_boxes{};
    bool m_loaded = false;
};

} // namespace qmz3::settings::ui
