#include "sheets/ui/Frm_D1B.h"

#include "common/WindowId.h"
#include "common/ui/FormRegistry.h"
#include "project/ProjectDb.h"
#include "sheets/SheetLists.h"
#include "sheets/ui/Frm_C1B.h"
#include "sheets/ui/SheetCellValidator.h"
#include "sheets/ui/SheetHooks.h"
#include "sheets/ui/SheetModeHeader.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace qmz3::sheets {

Frm_D1B::Frm_D1B(const project::ui::Session &session, SheetsState &state, QWidget *parent)
    : SheetWindow(session, state, project::SheetKind::ReferenceList, parent)
{
    setObjectName(common::windowName(common::WindowId::Frm_D1B));
    build(buildHeader(), QStringLiteral("参照リスト"),
          {QStringLiteral("リスト追加"), QStringLiteral("リスト削除"), QStringLiteral("前のリスト"),
           QStringLiteral("次のリスト"), QStringLiteral("リスト一覧"), QStringLiteral("元に戻す")});
    resize(1018, 628);
    load();
    SS_InputMode(InputMode::Standard);
}

Frm_D1B *Frm_D1B::OpenD1B()
{
    return common::loadedWindow<Frm_D1B>();
}

QWidget *Frm_D1B::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("Pic1"));
    auto *grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("参照リスト記号"), header), 0, 0);
    m_imKigou = new QLineEdit(header);
    m_imKigou->setObjectName(QStringLiteral("imKigou"));
    m_imKigou->setMaxLength(16);
    m_imKigou->setValidator(new SheetCellValidator(4, 16, m_imKigou));
    grid->addWidget(m_imKigou, 1, 0);

    // The reference list keeps no painting total.
    m_panel = new TotalsPanel(
        {QStringLiteral("鋼材　計"), QStringLiteral("ﾎﾞﾙﾄ 計"), QStringLiteral("溶接　計"),
         QStringLiteral("塗装　計")},
        {QStringLiteral("㎏"), QStringLiteral("㎏"), QStringLiteral("m"), QStringLiteral("㎡")}, 3, header);
    grid->addWidget(m_panel, 0, 1, 2, 1);

    const SeqLabels seq = addSeqLabels(grid, header, 2);
    m_imSEQ = seq.seq;
    m_lblKey = seq.key;
    m_lblDspNo = seq.dspNo;
    return header;
}

void Frm_D1B::closeCompanions()
{
    // The member reference serves both sheet windows; it goes with the last of them.
    if (!common::loadedWindow<Frm_C1B>()) {
        sheetHooks().closeMemberReference();
    }
}

void Frm_D1B::setTotalsVisible(bool visible)
{
    m_panel->setVisible(visible);
}

void Frm_D1B::headerToControls()
{
    const SheetHeader &h = m_doc.header;
    showStoredText(m_imKigou, h.imKigou);
    m_imSEQ->setText(h.imSEQ);
    m_lblKey->setText(h.lblKey);
    m_lblDspNo->setText(h.lblDspNo);
    for (int i = 0; i < 4; ++i) {
        m_panel->setTotal(i, h.totals[i]);
    }
}

void Frm_D1B::controlsToHeader()
{
    readStoredText(m_imKigou, m_doc.header.imKigou);
}

} // namespace qmz3::sheets
