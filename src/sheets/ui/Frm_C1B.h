#pragma once

#include "sheets/ui/SheetWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QWidget;

namespace qmz3::sheets {

// "鉄骨拾い": the take-off sheet window. Its header holds the member group's data above the grid;
// the totals panel SSPanel2 covers the process-to-area group in the calculation-result mode.
class Frm_C1B : public SheetWindow
{
    Q_OBJECT
public:
    explicit Frm_C1B(const project::ui::Session &session, SheetsState &state, QWidget *parent = nullptr);

    // The open take-off sheet window (at most one is open), whether or not it is the active one;
    // null when none is open.
    static Frm_C1B *OpenC1B();

    void Display() override;
    int statusBarKind() const override { return 4; }
    void controlsToHeader() override;
    void headerToControls() override;

    // The header's Enter ring: the control Enter (or Shift+Enter) moves to from a control.
    QWidget *nextHeaderControl(QWidget *from, bool backwards) const;

protected:
    void setTotalsVisible(bool visible) override;
    void closeCompanions() override;
    [[nodiscard]] bool eventFilter(QObject *object, QEvent *event) override;

private:
    QWidget *buildHeader();
    void formatNumberBox(QLineEdit *box);

    QComboBox *m_cmbBui = nullptr, *m_cmbSetsu = nullptr, *m_cmbKai1 = nullptr, *m_cmbKai2 = nullptr,
              *m_cmbKakou = nullptr, *m_cmbTosou = nullptr, *m_cmbSrcKai = nullptr;
    QLineEdit *m_imKigou, *m_imMei, *m_imBaisu, *m_imNag, *m_imMen;
    QLabel *m_imSEQ, *m_lblKey, *m_lblDspNo;
    QWidget *m_inputGroup;
    QWidget *m_panel;
    QStackedWidget *m_place;
    QLabel *m_totals[5];
    QList<QWidget *> m_ring;
};

} // namespace qmz3::sheets
