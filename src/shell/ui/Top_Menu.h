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
    // lifetimeMs: how long it shows (two seconds; tests shorten it).
    explicit Top_Menu(QWidget *parent = nullptr, int lifetimeMs = 2000);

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
    int m_lifetime;
    bool m_done = false;
};

} // namespace qmz3::shell
