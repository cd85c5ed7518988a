#pragma once

#include "overview/Gaiyou2.h"
#include "overview/ui/OverviewScreen.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace qmz3::overview::ui {

class NameCombo;

// 物件概要２: material names A..W with the two default materials, part names with their
// node/floor class, process names; each code marked used or not.
class Frm_G2 : public OverviewScreen
{
    Q_OBJECT

public:
    explicit Frm_G2(const project::ui::Session &session, QWidget *parent = nullptr);
    Gaiyou2Form form() const;

protected:
    [[nodiscard]] bool queryUnload() override;

private:
    void refreshDefaultItem(int i);

    std::array<QCheckBox *, 24> chkZai{};
    std::array<NameCombo *, 24> cmbZai{};
    QComboBox *Combo1, *Combo2;
    std::array<QCheckBox *, 17> chkBui{};
    std::array<NameCombo *, 17> cmbBuiM{};
    std::array<QComboBox *, 17> cmbBuiS{};
    std::array<QCheckBox *, 17> chkKRui{};
    std::array<QLineEdit *, 17> imKRui{};
};

} // namespace qmz3::overview::ui
