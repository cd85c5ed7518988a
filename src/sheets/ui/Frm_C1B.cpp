#include "sheets/ui/Frm_C1B.h"

#include "common/NumberText.h"
#include "common/WindowId.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/TabOrder.h"
#include "project/ProjectDb.h"
#include "sheets/SheetEditState.h"
#include "sheets/SheetLists.h"
#include "sheets/SheetUndo.h"
#include "sheets/ui/Frm_C1B_2.h"
#include "sheets/ui/Frm_D1B.h"
#include "sheets/ui/SheetCellValidator.h"
#include "sheets/ui/SheetGrid.h"
#include "sheets/ui/SheetHooks.h"
#include "sheets/ui/SheetModeHeader.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

namespace qmz3::sheets {

namespace {

void fillCombo(QComboBox *combo, const QStringList &items, const HeaderCombo &value)
{
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(value.index < items.size() ? value.index : -1);
    if (combo->isEditable()) {
        combo->setEditText(value.index >= 0 && value.index < items.size() ? items[value.index] : value.text);
        return;
    }
    // A stored code that the list no longer offers is kept and written back; the box shows it, marked,
    // where it would otherwise look empty, so that the input check's finding on it can be seen and
    // mended by picking another item.
    const bool unlisted =
        combo->currentIndex() < 0 && value.hasStoredCode && !value.storedCode.trimmed().isEmpty();
    combo->setPlaceholderText(unlisted ? QStringLiteral("※") + value.storedCode : QString());
    combo->setToolTip(unlisted ? QStringLiteral("一覧にないコードです。選び直すまでそのまま残ります。")
                               : QString());
}

void readCombo(const QComboBox *combo, HeaderCombo &value)
{
    const int i = combo->currentIndex();
    if (combo->isEditable()) {
        const QString text = combo->currentText();
        if (i >= 0 && combo->itemText(i) == text) {
            value.index = i;
            value.text.clear();
        } else {
            value.index = -1;
            value.text = text;
        }
        return;
    }
    value.index = i;
}

} // namespace

Frm_C1B::Frm_C1B(const project::ui::Session &session, SheetsState &state, QWidget *parent)
    : SheetWindow(session, state, project::SheetKind::TakeOff, parent)
{
    setObjectName(common::windowName(common::WindowId::Frm_C1B));
    build(buildHeader(), QStringLiteral("鉄骨拾い"),
          {QStringLiteral("拾い追加"), QStringLiteral("拾い削除"), QStringLiteral("前の拾い"),
           QStringLiteral("次の拾い"), QStringLiteral("拾い一覧"), QStringLiteral("元に戻す"),
           QStringLiteral("他拾い参照")});
    resize(1018, 628);
    load();
}

Frm_C1B *Frm_C1B::OpenC1B()
{
    return common::loadedWindow<Frm_C1B>();
}

void Frm_C1B::Display()
{
    SheetWindow::Display();
    sheetEditState().gSSBusy = false;
    sheetEditState().gInputModeC1 = InputMode::Standard;
}

QWidget *Frm_C1B::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("Pic1"));
    auto *grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    auto combo = [&](const QString &name, bool editable = false) {
        auto *c = new QComboBox(header);
        c->setObjectName(name);
        c->setEditable(editable);
        c->setMinimumContentsLength(6);
        c->installEventFilter(this);
        if (editable) {
            c->lineEdit()->installEventFilter(this);
        }
        return c;
    };
    auto box = [&](const QString &name, int maxLength) {
        auto *e = new QLineEdit(header);
        e->setObjectName(name);
        e->setMaxLength(maxLength);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(maxLength + 2, u'M')));
        e->installEventFilter(this);
        return e;
    };
    auto label = [&](const QString &text, int row, int column) {
        grid->addWidget(new QLabel(text, header), row, column);
    };
    m_cmbBui = combo(QStringLiteral("cmbBui"));
    m_cmbSetsu = combo(QStringLiteral("cmbSetsu"));
    m_cmbKai1 = combo(QStringLiteral("cmbKai_1"));
    m_cmbKai2 = combo(QStringLiteral("cmbKai_2"));
    m_imKigou = box(QStringLiteral("imKigou"), 10);
    m_imKigou->setValidator(new SheetCellValidator(4, 10, m_imKigou)); // single-byte, upper case
    m_imMei = box(QStringLiteral("imMei"), 10);
    m_imMei->setValidator(new SheetCellValidator(0, 10, m_imMei));
    m_imBaisu = box(QStringLiteral("imBaisu"), 3);
    label(QStringLiteral("部位"), 0, 0);
    grid->addWidget(m_cmbBui, 1, 0);
    label(QStringLiteral("節"), 0, 1);
    grid->addWidget(m_cmbSetsu, 1, 1);
    label(QStringLiteral("階(1)"), 0, 2);
    grid->addWidget(m_cmbKai1, 1, 2);
    label(QStringLiteral("階(2)"), 0, 3);
    grid->addWidget(m_cmbKai2, 1, 3);
    label(QStringLiteral("記号"), 0, 4);
    grid->addWidget(m_imKigou, 1, 4);
    label(QStringLiteral("部分名称"), 0, 5);
    grid->addWidget(m_imMei, 1, 5);
    label(QStringLiteral("倍数"), 0, 6);
    grid->addWidget(m_imBaisu, 1, 6);

    // The process-to-area group and the totals panel share one place.
    m_inputGroup = new QWidget(header);
    auto *g = new QGridLayout(m_inputGroup);
    g->setContentsMargins(0, 0, 0, 0);
    m_cmbKakou = combo(QStringLiteral("cmbKakou"));
    m_cmbTosou = combo(QStringLiteral("cmbTosou"));
    m_cmbSrcKai = combo(QStringLiteral("cmbSrcKai"), true);
    m_imNag = box(QStringLiteral("imNag"), 7);
    m_imNag->setValidator(new SheetCellValidator(SheetCellValidator::NumberBox, 7, m_imNag));
    m_imMen = box(QStringLiteral("imMen"), 6);
    m_imMen->setValidator(new SheetCellValidator(SheetCellValidator::NumberBox, 6, m_imMen));
    const QList<QPair<QString, QWidget *>> group = {{QStringLiteral("加工分類"), m_cmbKakou},
                                                    {QStringLiteral("塗装有無"), m_cmbTosou},
                                                    {QStringLiteral("ＳＲＣ階"), m_cmbSrcKai},
                                                    {QStringLiteral("資料長さ"), m_imNag},
                                                    {QStringLiteral("資料面積"), m_imMen}};
    // Each unit stands right after its own box: ｍ after 資料長さ, ㎡ after 資料面積.
    const QHash<QWidget *, QString> boxUnits = {{m_imNag, QStringLiteral("ｍ")},
                                                {m_imMen, QStringLiteral("㎡")}};
    for (int i = 0; i < group.size(); ++i) {
        g->addWidget(new QLabel(group[i].first, m_inputGroup), 0, i);
        QWidget *field = group[i].second;
        if (!boxUnits.contains(field)) {
            g->addWidget(field, 1, i);
            continue;
        }
        auto *withUnit = new QHBoxLayout;
        withUnit->setSpacing(2);
        withUnit->addWidget(field);
        auto *unit = new QLabel(boxUnits.value(field), m_inputGroup);
        unit->setObjectName(field->objectName() + QStringLiteral("Unit"));
        withUnit->addWidget(unit);
        withUnit->addStretch();
        g->addLayout(withUnit, 1, i);
    }

    m_panel = new QWidget(header);
    m_panel->setObjectName(QStringLiteral("SSPanel2"));
    auto *p = new QGridLayout(m_panel);
    p->setContentsMargins(0, 0, 0, 0);
    const char16_t *captions[5] = {u"鋼材　計", u"ボルト　計", u"溶接　計", u"塗装　計", u"耐火　計"};
    const char16_t *units[5] = {u"㎏", u"㎏", u"m", u"㎡", u"㎡"};
    for (int i = 0; i < 5; ++i) {
        auto *caption = new QLabel(QString::fromUtf16(captions[i]), m_panel);
        m_totals[i] = new QLabel(m_panel);
        m_totals[i]->setObjectName(QStringLiteral("Label9_%1").arg(i));
        m_totals[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_totals[i]->setMinimumWidth(90);
        auto *unit = new QLabel(QString::fromUtf16(units[i]), m_panel);
        // The painting and fire-proofing totals stay hidden.
        caption->setVisible(i < 3);
        m_totals[i]->setVisible(i < 3);
        unit->setVisible(i < 3);
        p->addWidget(caption, 0, i * 2);
        p->addWidget(m_totals[i], 1, i * 2);
        p->addWidget(unit, 1, i * 2 + 1);
    }
    // The totals panel lies over the process-to-area group: one place, one of them shown.
    m_place = new QStackedWidget(header);
    m_place->addWidget(m_inputGroup);
    m_place->addWidget(m_panel);
    m_place->setCurrentWidget(m_inputGroup);
    grid->addWidget(m_place, 0, 7, 2, 2);

    const SeqLabels seq = addSeqLabels(grid, header, 9);
    m_imSEQ = seq.seq;
    m_lblKey = seq.key;
    m_lblDspNo = seq.dspNo;

    m_ring = {m_cmbBui,  m_cmbSetsu, m_cmbKai1,  m_cmbKai2,   m_imKigou, m_imMei,
              m_imBaisu, m_cmbKakou, m_cmbTosou, m_cmbSrcKai, m_imNag,   m_imMen};
    common::setTabRing(this, m_ring);
    return header;
}

void Frm_C1B::closeCompanions()
{
    if (Frm_C1B_2 *viewer = Frm_C1B_2::loaded()) {
        viewer->close();
    }
    // The member reference serves both sheet windows; it goes with the last of them.
    if (!common::loadedWindow<Frm_D1B>()) {
        sheetHooks().closeMemberReference();
    }
}

void Frm_C1B::setTotalsVisible(bool visible)
{
    m_place->setCurrentWidget(visible ? m_panel : m_inputGroup);
}

QWidget *Frm_C1B::nextHeaderControl(QWidget *from, bool backwards) const
{
    const bool panel = m_place->currentWidget() == m_panel;
    if (from == m_imBaisu && !backwards && panel) {
        return m_cmbBui;
    }
    if (from == m_cmbBui && backwards) {
        return panel ? static_cast<QWidget *>(m_imBaisu) : m_imMen;
    }
    const int i = int(m_ring.indexOf(from));
    if (i < 0) {
        return nullptr;
    }
    const int n = int(m_ring.size());
    return m_ring[(i + (backwards ? n - 1 : 1)) % n];
}

bool Frm_C1B::eventFilter(QObject *object, QEvent *event)
{
    if (m_ring.isEmpty()) {
        return SheetWindow::eventFilter(object, event); // still being built
    }
    QWidget *w = qobject_cast<QWidget *>(object);
    if (w && w == m_cmbSrcKai->lineEdit()) {
        w = m_cmbSrcKai;
    }
    if (event->type() == QEvent::KeyPress && w && m_ring.contains(w)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (QWidget *next = nextHeaderControl(w, key->modifiers() & Qt::ShiftModifier)) {
                next->setFocus(Qt::TabFocusReason);
            }
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && (object == m_imNag || object == m_imMen)) {
        formatNumberBox(static_cast<QLineEdit *>(object));
    }
    return SheetWindow::eventFilter(object, event);
}

// A length or area box shown in fixed-point form once it is left: 1.5 becomes 1.500.
void Frm_C1B::formatNumberBox(QLineEdit *box)
{
    const QString t = box->text().trimmed();
    if (t.isEmpty()) {
        return;
    }
    const bool nag = box == m_imNag;
    const int i = nag ? 3 : 4;
    const int d = nag ? 3 : 1;
    const QVariant field = common::FormatNumField(t, i, d);
    box->setText(common::FormatNumPic(field.toString(), i, d).trimmed());
}

void Frm_C1B::headerToControls()
{
    const SheetHeader &h = m_doc.header;
    const SheetLists &l = lists();
    fillCombo(m_cmbBui, l.cmbBui, h.cmbBui);
    fillCombo(m_cmbSetsu, l.cmbSetsu, h.cmbSetsu);
    fillCombo(m_cmbKai1, l.cmbKai, h.cmbKai1);
    fillCombo(m_cmbKai2, l.cmbKai, h.cmbKai2);
    fillCombo(m_cmbKakou, l.cmbKakou, h.cmbKakou);
    fillCombo(m_cmbSrcKai, l.cmbSrcKai, h.cmbSrcKai);
    {
        const QSignalBlocker block(m_cmbTosou);
        m_cmbTosou->clear();
        m_cmbTosou->addItems(l.cmbTosou);
        m_cmbTosou->setCurrentIndex(h.cmbTosou);
    }
    showStoredText(m_imKigou, h.imKigou);
    showStoredText(m_imMei, h.imMei);
    m_imBaisu->setText(h.imBaisu.trimmed());
    m_imNag->setText(h.imNag.trimmed());
    m_imMen->setText(h.imMen.trimmed());
    m_imSEQ->setText(h.imSEQ);
    m_lblKey->setText(h.lblKey);
    m_lblDspNo->setText(h.lblDspNo);
    for (int i = 0; i < 5; ++i) {
        m_totals[i]->setText(h.totals[i]);
    }
}

void Frm_C1B::controlsToHeader()
{
    SheetHeader &h = m_doc.header;
    readCombo(m_cmbBui, h.cmbBui);
    readCombo(m_cmbSetsu, h.cmbSetsu);
    readCombo(m_cmbKai1, h.cmbKai1);
    readCombo(m_cmbKai2, h.cmbKai2);
    readCombo(m_cmbKakou, h.cmbKakou);
    readCombo(m_cmbSrcKai, h.cmbSrcKai);
    h.cmbTosou = qMax(0, m_cmbTosou->currentIndex());
    formatNumberBox(m_imNag);
    formatNumberBox(m_imMen);
    readStoredText(m_imKigou, h.imKigou);
    readStoredText(m_imMei, h.imMei);
    h.imBaisu = m_imBaisu->text();
    h.imNag = m_imNag->text();
    h.imMen = m_imMen->text();
}

} // namespace qmz3::sheets
