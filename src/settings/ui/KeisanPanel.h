#pragma once

#include "settings/KeisanSettings.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace qmz3::settings::ui {

// The three tabs that the project and the company settings windows share: decomposition of the
// built-up kinds, unit-weight sources, and the other options; its nineteen buttons open the
// settings dialogs on the same store.
class KeisanPanel : public QWidget
{
    Q_OBJECT

public:
    KeisanPanel(Store store, db::Connection &cn, QWidget *parent = nullptr);

    void showSettings(const KeisanSettings &s);
    KeisanSettings settings() const;
    // The scrap percentage check; on a message the focus goes to the box (the project window also
    // brings its tab forward). True when the window may close.
    [[nodiscard]] bool checkScrapRate();
    QTabWidget *tabs() const { return m_tabs; }

    // Opens the dialog of button SSCommand<n> (1..19) modally.
    void openDialog(int n);

private:
    void tabChanged(int tab);
    void showStud();

    Store m_store;
    db::Connection &m_cn;
    QTabWidget *m_tabs;
    QWidget *m_frame22;
    QWidget *m_frame7;
    QWidget *m_frame8;
    QWidget *m_frame23;
    std::array<QButtonGroup *, 6> m_bunkai{};
    std::array<QCheckBox *, 6> m_welds{};
    std::array<QButtonGroup *, 10> m_tanjyu{};
    QButtonGroup *m_studLayout;
    QButtonGroup *m_studFraction;
    QLineEdit *m_pitch;
    QButtonGroup *m_ultrasonic;
    QButtonGroup *m_scrap;
    QLineEdit *m_rate;
    QButtonGroup *m_boltRounding;
    QLabel *m_arrow;
    QLabel *m_factor;
    std::array<QLabel *, 2> m_studImages{};
};

} // namespace qmz3::settings::ui
