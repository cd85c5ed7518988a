#include "checks/ui/Frm_ErrorTan.h"

#include "common/Dialogs.h"
#include "db/Connection.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qmz3::checks {

using namespace Qt::StringLiterals;

Frm_ErrorTan *Frm_ErrorTan::Display(db::Connection &project, QWidget *parent)
{
    auto *form = new Frm_ErrorTan(project, parent);
    form->show();
    return form;
}

Frm_ErrorTan::Frm_ErrorTan(db::Connection &project, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"Frm_ErrorTan"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"単重ｴﾗｰ"_s);
    setStyleSheet(u"Frm_ErrorTan, QGroupBox, QLabel#Label1 { background-color: #C0FFFF; }"_s);

    auto *frame = new QGroupBox(this);
    auto *options = new QHBoxLayout(frame);
    auto *group = new QButtonGroup(this);
    const QString captions[UnmatchList::KindCount] = {u"単位重量"_s, u"換算率"_s, u"塗装係数"_s};
    for (int k = 0; k < UnmatchList::KindCount; ++k) {
        m_option[k] = new QRadioButton(captions[k], frame);
        m_option[k]->setObjectName(u"Option1(%1)"_s.arg(k));
        group->addButton(m_option[k], k);
        options->addWidget(m_option[k]);
    }
    auto *note = new QLabel(u"単位重量、塗装係数、換算率が０の部材を表示します。"_s, this);
    note->setObjectName(u"Label1"_s);

    // Heading panel: 材種, サイズ over Ａ..Ｄ, 材種名称, 継手 (shown for conversion rates only).
    auto *heading = new QHBoxLayout;
    for (const QString &text : {u"材種"_s, u"サイズ Ａ"_s, u"Ｂ"_s, u"Ｃ"_s, u"Ｄ"_s, u"材種名称"_s}) {
        heading->addWidget(new QLabel(text, this));
    }
    m_jointHeading = new QLabel(u"継手"_s, this);
    m_jointHeading->setObjectName(u"Label_TUGITE"_s);
    heading->addWidget(m_jointHeading);

    m_grid = new QTableWidget(0, 7, this);
    m_grid->setObjectName(u"vaSpread1"_s);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);

    auto *close = new QPushButton(u"閉じる"_s, this);
    close->setObjectName(u"Command1"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(note);
    layout->addLayout(heading);
    layout->addWidget(m_grid);
    layout->addWidget(close, 0, Qt::AlignRight);

    connect(group, &QButtonGroup::idClicked, this, &Frm_ErrorTan::showKind);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    resize(516, 386);
    if (parent) {
        move((parent->width() - width()) / 2, 100);
    }
    if (!m_lists.ErrTan_Read(project)) {
        common::dialogs().error(db::failureText(QStringLiteral("エラー一覧を読み込めませんでした。"), project));
    }
    m_option[0]->setChecked(true);
    showKind(0);
}

void Frm_ErrorTan::showKind(int kind)
{
    if (kind < 0 || kind >= UnmatchList::KindCount) {
        return;
    }
    const auto &list = m_lists.lists[kind];
    m_grid->clearContents();
    m_grid->setRowCount(int(list.size()));
    for (int r = 0; r < list.size(); ++r) {
        const auto &e = list[r];
        const QString texts[7] = {e.zaisyuCode,
                                  e.sizes[0].toString(),
                                  e.sizes[1].toString(),
                                  e.sizes[2].toString(),
                                  e.sizes[3].toString(),
                                  e.zaisyuName,
                                  e.joint};
        for (int c = 0; c < 7; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (c >= 1 && c <= 4) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            m_grid->setItem(r, c, item);
        }
    }
    m_jointHeading->setVisible(kind == UnmatchList::ConversionRate);
}

bool Frm_ErrorTan::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        emit menuStateChanged(objectName(), 0);
    }
    return QWidget::event(event);
}

void Frm_ErrorTan::closeEvent(QCloseEvent *event)
{
    emit menuStateChanged(objectName(), 1);
    QWidget::closeEvent(event);
}

} // namespace qmz3::checks
