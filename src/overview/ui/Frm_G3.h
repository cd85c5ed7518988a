#pragma once

#include "overview/Gaiyou3.h"
#include "overview/ui/OverviewScreen.h"

#include <array>

class QCheckBox;

namespace qmz3::overview::ui {

class NameCombo;

// 物件概要３: the nine painting and nine fire-proofing kinds of the project.
class Frm_G3 : public OverviewScreen
{
    Q_OBJECT

public:
    explicit Frm_G3(const project::ui::Session &session, QWidget *parent = nullptr);
    Gaiyou3Form form() const;

protected:
    [[nodiscard]] bool queryUnload() override;

private:
    std::array<QCheckBox *, 10> chkTos{}, chkTai{};
    std::array<NameCombo *, 10> cmbTos{}, cmbTai{};
};

} // namespace qmz3::overview::ui
