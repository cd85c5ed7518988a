#include "sheets/ui/Frm_D1B.h"

#include "common/ui/FormRegistry.h"
#include "project/ProjectDb.h"
#include "sheets/SheetLists.h"
#include "sheets/ui/SheetCellValidator.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace qmz3::sheets {

namespace {
Frm_D1B *g_instance = nullptr;
}

Frm_D1B::Frm_D1B() : Frm_D1B(project::bukken(), sheetLists()) {}

Frm_D1B::Frm_D1B(project::ProjectDb &project, SheetLists &lists, QWidget *parent)
    : SheetWindow(project, lists, project::SheetKind::ReferenceList, parent)
{
    setObjectName(QStringLiteral("Frm_D1B"));
    g_instance = this;
    build(buildHeader(), QStringLiteral("参照リスト"),
          {QStringLiteral("リスト追加"), QStringLiteral("リスト削除"), QStringLiteral("前のリスト"),
           QStringLiteral("次のリスト"), QStringLiteral("リスト一覧"), QStringLiteral("元に戻す")});
    resize(1018, 628);
    load();
    SS_InputMode(InputMode::Standard);
}

Frm_D1B::~Frm_D1B()
{
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

Frm_D1B *Frm_D1B::ActiveD1B()
{
    return g_instance;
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

    m_panel = new QWidget(header);
    m_panel->setObjectName(QStringLiteral("SSPanel2"));
    auto *p = new QGridLayout(m_panel);
    p->setContentsMargins(0, 0, 0, 0);
    const char16_t *captions[4] = {u"鋼材　計", u"ﾎﾞﾙﾄ 計", u"溶接　計", u"塗装　計"};
    const char16_t *units[4] = {u"㎏", u"㎏", u"m", u"㎡"};
    for (int i = 0; i < 4; ++i) {
        auto *caption = new QLabel(QString::fromUtf16(captions[i]), m_panel);
        m_totals[i] = new QLabel(m_panel);
        m_totals[i]->setObjectName(QStringLiteral("Label9_%1").arg(i));
        m_totals[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_totals[i]->setMinimumWidth(90);
        auto *unit = new QLabel(QString::fromUtf16(units[i]), m_panel);
        caption->setVisible(i < 3);
        m_totals[i]->setVisible(i < 3);
        unit->setVisible(i < 3);
        p->addWidget(caption, 0, i * 2);
        p->addWidget(m_totals[i], 1, i * 2);
        p->addWidget(unit, 1, i * 2 + 1);
    }
    m_panel->setVisible(false);
    grid->addWidget(m_panel, 0, 1, 2, 1);

    grid->addWidget(new QLabel(QStringLiteral("SEQ"), header), 0, 2);
    m_imSEQ = new QLabel(header);
    m_imSEQ->setObjectName(QStringLiteral("imSEQ"));
    grid->addWidget(m_imSEQ, 1, 2);
    m_lblKey = new QLabel(header);
    m_lblKey->setObjectName(QStringLiteral("lblKey"));
    m_lblKey->setVisible(false);
    m_lblDspNo = new QLabel(header);
    m_lblDspNo->setObjectName(QStringLiteral("lblDspNo"));
    m_lblDspNo->setVisible(false);
    grid->setColumnStretch(3, 1);
    return header;
}

void Frm_D1B::closeCompanions()
{
    // The member reference serves both sheet windows; it goes with the last of them.
    if (!common::Form_IsLoaded(QStringLiteral("Frm_C1B"))) {
        if (QWidget *reference = common::loadedForm(QStringLiteral("Frm_部材参照"))) {
            reference->close();
        }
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
        m_totals[i]->setText(h.totals[i]);
    }
}

void Frm_D1B::controlsToHeader()
{
    readStoredText(m_imKigou, m_doc.header.imKigou);
}

} // namespace qmz3::sheets
