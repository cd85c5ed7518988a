#pragma once

#include <QDialog>

#include <array>

class QRadioButton;

namespace qmz3::print::ui {

// 塗装重量設定: whether the grand summary also prints the painted weights (1) or not (0).
class Frm_印刷設定_塗装重量Sub : public QDialog
{

public:
    explicit Frm_印刷設定_塗装重量Sub(int flag, QWidget *parent = nullptr);

    // Shows the dialog modal; the flag comes back changed after O　K, unchanged otherwise.
    static void Display(int &flag, QWidget *parent = nullptr);

    void cmdOK_Click();
    void cmdCancel_Click();
    int flag() const { return m_flag; }

private:
    int m_flag;
    std::array<QRadioButton *, 2> optOutputFlg{};
};

} // namespace qmz3::print::ui
