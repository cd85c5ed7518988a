#pragma once

#include "sheets/ui/SheetWindow.h"

class QLabel;
class QLineEdit;

namespace qmz3::sheets {

class TotalsPanel;

// "参照リスト": the reference-list window. Its header is the list symbol; the painting flag is
// kept as stored, no control edits it.
class Frm_D1B : public SheetWindow
{
    Q_OBJECT
public:
    explicit Frm_D1B(const project::ui::Session &session, SheetsState &state, QWidget *parent = nullptr);

    // The open reference-list window (at most one is open), whether or not it is the active one;
    // null when none is open.
    static Frm_D1B *OpenD1B();

    int statusBarKind() const override { return 5; }
    void controlsToHeader() override;
    void headerToControls() override;

protected:
    void setTotalsVisible(bool visible) override;
    void closeCompanions() override;

private:
    QWidget *buildHeader();

    QLineEdit *m_imKigou;
    QLabel *m_imSEQ, *m_lblKey, *m_lblDspNo;
    TotalsPanel *m_panel;
};

} // namespace qmz3::sheets
