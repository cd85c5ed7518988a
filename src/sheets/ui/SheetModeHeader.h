#pragma once

#include "sheets/SheetColumns.h"

#include <QStringList>
#include <QWidget>

class QGridLayout;
class QLabel;

namespace qmz3::sheets {

// The header pictures picTA (standard), picTB (fire-proofing), picTC (painting) and picTD
// (results) over the grid's column groups: only the current input mode's one is shown.
class ModePictures : public QWidget
{
    Q_OBJECT
public:
    explicit ModePictures(QWidget *parent = nullptr);
    void setMode(InputMode mode);

private:
    QLabel *m_pictures[InputModeCount] = {};
};

// The totals panel SSPanel2 of the calculation-result mode: a caption, a value (object names
// Label9_0, Label9_1, ...) and a unit per total; totals from `shown` on are kept but not shown.
class TotalsPanel : public QWidget
{
    Q_OBJECT
public:
    TotalsPanel(const QStringList &captions, const QStringList &units, int shown, QWidget *parent = nullptr);
    void setTotal(int index, const QString &text);

private:
    QList<QLabel *> m_totals;
};

// The SEQ caption over the sheet's SEQ (imSEQ) at `column` of a sheet header's grid, with the
// hidden key (lblKey) and display number (lblDspNo); the column after it takes the spare width.
struct SeqLabels
{
    QLabel *seq, *key, *dspNo;
};
SeqLabels addSeqLabels(QGridLayout *grid, QWidget *header, int column);

} // namespace qmz3::sheets
