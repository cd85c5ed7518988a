#pragma once

#include "settings/Hijyu.h"
#include "settings/ui/SettingsWidgets.h"

class QButtonGroup;
class QLabel;
class QLineEdit;

namespace qmz3::settings::ui {

// Frm_単重BH .. Frm_単重PL (project) and Frm_MST_単重BH .. Frm_MST_単重PL (company): the specific
// gravity of one kind with its weight and painting formulas; TH also ＴＨ余長, BB its painting formula.
class HijyuDialog : public SettingsDialog
{
    Q_OBJECT

public:
    // welds: the settings window's "溶接を自動算出する" of the kind as it stands on screen.
    HijyuDialog(Store store, db::Connection &cn, HijyuKind kind, bool welds, QWidget *parent = nullptr);

    static QString formName(Store store, HijyuKind kind);
    [[nodiscard]] bool loaded() const { return m_loaded; }

protected:
    [[nodiscard]] bool queryClose() override;
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mirror();

    db::Connection &m_cn;
    HijyuKind m_kind;
    QLineEdit *m_gravity;
    QLineEdit *m_extra = nullptr;
    QButtonGroup *m_formula = nullptr;
    QList<QLabel *> m_mirrors;
    bool m_loaded = false;
};

} // namespace qmz3::settings::ui
