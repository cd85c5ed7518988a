#pragma once

#include <QDialog>

#include <array>

class QRadioButton;

namespace qmz3::overview::ui {

// 分類設定: asks to which class (1 steel, 2 bolt, 3 weld) a new material kind belongs.
class BunruiDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BunruiDialog(int bunrui, QWidget *parent = nullptr);

    // Display: preselects the class passed in; afterwards it holds 1..3 for OK, 0 for cancel, or
    // what was passed in when the window was closed by its close box.
    static void Display(int &bunrui);

    void cmdOK_Click();
    void cmdCancel_Click();
    int bunrui() const { return m_bunrui; }

private:
    int m_bunrui;
    std::array<QRadioButton *, 4> Option1{};
};

} // namespace qmz3::overview::ui
