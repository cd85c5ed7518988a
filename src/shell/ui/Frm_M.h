#pragma once

#include "common/Progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qmz3::shell {

// The one progress window of the program: a title line (Label4), two message lines (Label6,
// Label5), a gauge (Gauge1) and the 中止 button (Command1), always on top and centred on the screen.
// Long runs drive it through common::Progress and test CancelFlag between rows.
class Frm_M : public QDialog, public common::Progress
{
    Q_OBJECT

public:
    explicit Frm_M(QWidget *parent = nullptr);

    void M_Start(const QString &title1, const QString &title2, std::int32_t max,
                 std::uint8_t comType) override;
    void M_Dsp(const QString &title2, std::int32_t cnt) override;
    void M_End() override;

    void setTitleLine(const QString &label4) override;
    void setPercentRun(const QString &label6) override;
    void setValue(std::int32_t value) override;

    void show() override;
    void hide() override;
    void processEvents() override;
    void unload() override;
    std::int32_t gaugeMaximum() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape does not close the window (only the run that showed it does): it means 中止 where 中止
    // is offered.
    void reject() override;

private:
    void Command1_Click();
    void centreOnScreen();
    void resetControls();

    QLabel *m_label4;
    QLabel *m_label5;
    QLabel *m_label6;
    QProgressBar *m_gauge1;
    QPushButton *m_command1;
    bool m_loaded = false;
};

} // namespace qmz3::shell
