#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace qmz3::shell {

// The splash window: two seconds, then it closes and emits unloaded().
class Top_Menu : public QWidget
{
    Q_OBJECT

public:
    explicit Top_Menu(QWidget *parent = nullptr);

Q_SIGNALS:
    void unloaded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Timer1_Timer();

    QTimer m_timer1;
    // A monotonic clock, so that midnight does not matter.
    QElapsedTimer m_since;
    bool m_done = false;
};

} // namespace qmz3::shell
