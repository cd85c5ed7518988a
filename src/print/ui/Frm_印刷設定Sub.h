#pragma once

#include <QDialog>

#include <array>

class QLabel;
class QRadioButton;
class QWidget;

namespace qmz3::print::ui {

// 単位設定: the units in which a summary prints its steel and bolt figures (0 重量ｔ, 1 重量kg,
// 2 数量). The symbol comparison (report 15) has steel in t or kg only.
class Frm_印刷設定Sub : public QDialog
{
public:
    Frm_印刷設定Sub(int reportCode, int steelUnit, int boltUnit, QWidget *parent = nullptr);

    // Shows the dialog modal; the units come back changed after O　K, unchanged otherwise.
    static void Display(int reportCode, int &steelUnit, int &boltUnit, QWidget *parent = nullptr);

    void cmdOK_Click();
    void cmdCancel_Click();
    int steelUnit() const { return m_steel; }
    int boltUnit() const { return m_bolt; }

private:
    int m_steel;
    int m_bolt;
    QLabel *lblKozai = nullptr;
    QWidget *picBolt = nullptr;
    std::array<QRadioButton *, 3> optKozai{};
    std::array<QRadioButton *, 3> optBolt{};
};

} // namespace qmz3::print::ui
