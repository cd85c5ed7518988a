#include "sheets/ui/SheetModeHeader.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace qmz3::sheets {

ModePictures::ModePictures(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const char16_t *names[InputModeCount] = {u"picTA", u"picTB", u"picTC", u"picTD"};
    const char16_t *captions[InputModeCount] = {u"標準入力", u"耐火被覆入力", u"塗装入力", u"計算結果表示"};
    for (int i = 0; i < InputModeCount; ++i) {
        m_pictures[i] = new QLabel(QString::fromUtf16(captions[i]), this);
        m_pictures[i]->setObjectName(QString::fromUtf16(names[i]));
        m_pictures[i]->setVisible(i == 0);
        layout->addWidget(m_pictures[i]);
    }
    layout->addStretch();
}

void ModePictures::setMode(InputMode mode)
{
    for (int i = 0; i < InputModeCount; ++i) {
        m_pictures[i]->setVisible(i == modeIndex(mode));
    }
}

TotalsPanel::TotalsPanel(const QStringList &captions, const QStringList &units, int shown, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SSPanel2"));
    auto *p = new QGridLayout(this);
    p->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < captions.size(); ++i) {
        auto *caption = new QLabel(captions[i], this);
        auto *value = new QLabel(this);
        value->setObjectName(QStringLiteral("Label9_%1").arg(i));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(90);
        auto *unit = new QLabel(units.value(i), this);
        caption->setVisible(i < shown);
        value->setVisible(i < shown);
        unit->setVisible(i < shown);
        p->addWidget(caption, 0, i * 2);
        p->addWidget(value, 1, i * 2);
        p->addWidget(unit, 1, i * 2 + 1);
        m_totals.append(value);
    }
    setVisible(false);
}

void TotalsPanel::setTotal(int index, const QString &text)
{
    if (QLabel *value = m_totals.value(index)) {
        value->setText(text);
    }
}

SeqLabels addSeqLabels(QGridLayout *grid, QWidget *header, int column)
{
    grid->addWidget(new QLabel(QStringLiteral("SEQ"), header), 0, column);
    SeqLabels labels;
    labels.seq = new QLabel(header);
    labels.seq->setObjectName(QStringLiteral("imSEQ"));
    // A read-only box under its caption, wide enough for the five digits of a SEQ, even while empty.
    labels.seq->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    labels.seq->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labels.seq->setMinimumWidth(labels.seq->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 8);
    grid->addWidget(labels.seq, 1, column);
    labels.key = new QLabel(header);
    labels.key->setObjectName(QStringLiteral("lblKey"));
    labels.key->setVisible(false);
    labels.dspNo = new QLabel(header);
    labels.dspNo->setObjectName(QStringLiteral("lblDspNo"));
    labels.dspNo->setVisible(false);
    grid->setColumnStretch(column + 1, 1);
    return labels;
}

} // namespace qmz3::sheets
