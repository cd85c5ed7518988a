#pragma once

#include <QString>

#include <cstdint>

namespace qmz3::common {

// The one progress window of the program as the core sees it. The GUI's Frm_M implements it and
// lets events run; headless runs use the silent implementation. CancelFlag is the shared cancel
// request that the window's 中止 button sets and long runs test between rows.
class Progress
{
public:
    virtual ~Progress() = default;

    virtual void M_Start(const QString &title1, const QString &title2, std::int32_t max,
                         std::uint8_t comType) = 0;
    virtual void M_Dsp(const QString &title2, std::int32_t cnt) = 0;
    virtual void M_End() = 0;

    // Direct control access of the callers that skip M_Start (Label4, Label6, Command1, Gauge1).
    virtual void setTitleLine(const QString &label4) = 0;
    virtual void setPercentRun(const QString &label6) = 0; // 中止 hidden, maximum 100, value 0
    virtual void setValue(std::int32_t value) = 0;

    virtual void show() = 0;
    virtual void hide() = 0;
    // Lets the window system process pending events, so that the window repaints and 中止 reacts.
    virtual void processEvents() = 0;

    // Unloads the window after a run: when 中止 is shown at that moment, CancelFlag becomes 1 (a
    // window closed while it could still be cancelled counts as a cancel). The next show starts
    // afresh, 中止 enabled.
    virtual void unload() { hide(); }
    // The gauge's maximum (the print run reads it).
    virtual std::int32_t gaugeMaximum() const { return 0; }

    std::uint8_t CancelFlag = 0;
};

// Keeps the values a run writes, shows nothing. Used by headless runs and tests.
class SilentProgress : public Progress
{
public:
    void M_Start(const QString &title1, const QString &title2, std::int32_t max,
                 std::uint8_t comType) override
    {
        label6 = title1;
        label5 = title2;
        maximum = max == 0 ? 1 : max;
        value = 0;
        cancelVisible = comType == 0;
    }
    void M_Dsp(const QString &title2, std::int32_t cnt) override
    {
        label5 = title2;
        if (cnt <= maximum) {
            value = cnt;
        }
    }
    void M_End() override
    {
        label6.clear();
        label5.clear();
        value = 0;
    }
    void setTitleLine(const QString &label) override { label4 = label; }
    void setPercentRun(const QString &label) override
    {
        label6 = label;
        cancelVisible = false;
        maximum = 100;
        value = 0;
    }
    void setValue(std::int32_t v) override
    {
        if (v <= maximum) {
            value = v;
        }
    }
    void show() override { visible = true; }
    void hide() override { visible = false; }
    void processEvents() override {}
    void unload() override
    {
        if (cancelVisible) {
            CancelFlag = 1;
        }
        label4.clear();
        label5.clear();
        label6.clear();
        maximum = 1;
        value = 0;
        cancelVisible = true;
        visible = false;
    }
    std::int32_t gaugeMaximum() const override { return maximum; }

    QString label4, label5, label6;
    std::int32_t maximum = 1;
    std::int32_t value = 0;
    bool cancelVisible = true;
    bool visible = false;
};

Progress &progress();
void setProgress(Progress *progress);

} // namespace qmz3::common
