#include "checks/ui/Frm_ErrorTan.h"

#include "common/Dialogs.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/MdiFrame.h"
#include "db/Connection.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qmz3::checks {

using namespace Qt::StringLiterals;

Frm_ErrorTan *Frm_ErrorTan::Display(db::Connection &project, QWidget *parent)
{
    auto *form = new Frm_ErrorTan(project, parent);
    form->show();
    // What is typed next is the list's: a tool window is not given the keyboard on its own.
    if (form->m_grid->rowCount() > 0) {
        form->m_grid->setCurrentCell(0, 0);
    }
    form->m_grid->setFocus();
    form->raise();
    form->activateWindow();
    return form;
}

Frm_ErrorTan::Frm_ErrorTan(db::Connection &project, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_frame(qobject_cast<common::MdiFrame *>(parent))
{
    setObjectName(common::windowName(common::WindowId::Frm_ErrorTan));
    setAttribute(Qt::WA_DeleteOnClose);
    if (m_frame) {
        m_frame->givesMenusBack(this, common::WindowId::Frm_ErrorTan);
    }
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

    m_grid = new QTableWidget(0, 7, this);
    m_grid->setObjectName(u"vaSpread1"_s);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setVisible(false);
    m_grid->verticalHeader()->setVisible(false);
    const int digit = fontMetrics().horizontalAdvance(u'0');
    const int widths[7] = {5, 7, 7, 7, 7, 0, 5};
    for (int c = 0; c < 7; ++c) {
        if (widths[c] > 0) {
            m_grid->setColumnWidth(c, widths[c] * digit + 8);
        }
    }
    m_grid->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);

    // Heading panel: 材種, サイズ over Ａ..Ｄ, 材種名称, 継手 (shown for conversion rates only),
    // each over its own column.
    m_heading = new QWidget(this);
    m_heading->setFixedHeight(2 * fontMetrics().height() + 4);
    auto heading = [this](const QString &text, int first, int last, int row) {
        auto *label = new QLabel(text, m_heading);
        label->setAlignment(Qt::AlignCenter);
        m_headings.append({label, first, last, row});
        return label;
    };
    heading(u"材種"_s, 0, 0, -1);
    heading(u"サイズ"_s, 1, 4, 0);
    const QString letters[4] = {u"Ａ"_s, u"Ｂ"_s, u"Ｃ"_s, u"Ｄ"_s};
    for (int i = 0; i < 4; ++i) {
        heading(letters[i], 1 + i, 1 + i, 1);
    }
    heading(u"材種名称"_s, 5, 5, -1);
    m_jointHeading = heading(u"継手"_s, 6, 6, -1);
    m_jointHeading->setObjectName(u"Label_TUGITE"_s);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { alignHeadings(); });
    connect(m_grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { alignHeadings(); });

    auto *close = new QPushButton(u"閉じる"_s, this);
    close->setObjectName(u"Command1"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(note);
    layout->addWidget(m_heading);
    layout->addWidget(m_grid);
    layout->addWidget(close, 0, Qt::AlignRight);

    connect(group, &QButtonGroup::idClicked, this, &Frm_ErrorTan::showKind);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    common::dialogKeys(this);

    resize(516, 386);
    if (parent) {
        move((parent->width() - width()) / 2, 100);
    }
    if (!m_lists.ErrTan_Read(project)) {
        common::dialogs().error(
            db::failureText(QStringLiteral("エラー一覧を読み込めませんでした。"), project));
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
    alignHeadings();
}

void Frm_ErrorTan::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    alignHeadings();
}

void Frm_ErrorTan::alignHeadings()
{
    // The grid's columns start at its frame; the panel lies right above the grid.
    const int left = m_grid->x() - m_heading->x() + m_grid->frameWidth();
    const int half = m_heading->height() / 2;
    for (const Heading &h : m_headings) {
        const int x = left + m_grid->columnViewportPosition(h.firstColumn);
        const int right =
            left + m_grid->columnViewportPosition(h.lastColumn) + m_grid->columnWidth(h.lastColumn);
        const int y = h.row == 1 ? half : 0;
        h.label->setGeometry(x, y, right - x, h.row < 0 ? m_heading->height() : half);
    }
}

bool Frm_ErrorTan::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_frame) {
        m_frame->SetMdiMenuState(common::WindowId::Frm_ErrorTan, common::WindowEvent::Activated);
    }
    return QWidget::event(event);
}

} // namespace qmz3::checks
