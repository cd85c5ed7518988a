#include "checks/ui/Frm_ErrorList.h"

#include "common/Dialogs.h"
#include "common/Hook.h"
#include "common/Paths.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/MdiFrame.h"
#include "db/Connection.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qmz3::checks {

using namespace Qt::StringLiterals;

namespace {

common::Hook<void(const QString &kbn, const QString &seq)> &sheetJump()
{
    static common::Hook<void(const QString &kbn, const QString &seq)> jump("sheetJump");
    return jump;
}

enum Column {
    ColTick,
    ColKbn,
    ColKbnName,
    ColSeq,
    ColLevel,
    ColColumn,
    ColItem,
    ColRemedy,
    ColCode,
    ColumnCount
};

} // namespace

void Frm_ErrorList::setSheetJump(SheetJump jump)
{
    sheetJump() = std::move(jump);
}

Frm_ErrorList *Frm_ErrorList::Display(db::Connection &project, const QString &gamenId,
                                      const QString &catalogPath, QWidget *parent)
{
    const std::optional<bool> empty = errorListIsEmpty(project);
    if (!empty) {
        common::dialogs().error(db::failureText(u"エラーリストを読めませんでした。"_s, project));
        return nullptr;
    }
    if (*empty) {
        common::dialogs().info(u"ｴﾗｰ･ﾜｰﾆﾝｸﾞはありません。"_s);
        return nullptr;
    }
    auto *form = new Frm_ErrorList(
        project, catalogPath.isEmpty() ? common::mstDir() + u"/鉄骨エラーファイル.SD3"_s : catalogPath,
        parent);
    const ErrorListData::Group first = gamenId == u"C9"   ? ErrorListData::Hiroi
                                       : gamenId == u"D9" ? ErrorListData::Sanshou
                                                          : ErrorListData::SetsuKai;
    form->m_optKbn[first]->setChecked(true);
    form->selectGroup(first);
    form->show();
    form->fitWholeRows();
    form->m_grid->setFocus();
    // What is typed next is the list's: a tool window is not given the keyboard on its own.
    form->raise();
    form->activateWindow();
    return form;
}

Frm_ErrorList::Frm_ErrorList(db::Connection &project, QString catalogPath, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_project(project),
      m_frame(qobject_cast<common::MdiFrame *>(parent)), m_catalogPath(std::move(catalogPath))
{
    setObjectName(common::windowName(common::WindowId::Frm_ErrorList));
    setAttribute(Qt::WA_DeleteOnClose);
    if (m_frame) {
        m_frame->givesMenusBack(this, common::WindowId::Frm_ErrorList);
    }
    setWindowTitle(u"ｴﾗｰﾘｽﾄ"_s);

    auto *top = new QHBoxLayout;
    auto *levelFrame = new QFrame(this);
    auto *levelLayout = new QHBoxLayout(levelFrame);
    auto *levelGroup = new QButtonGroup(this);
    const QString levelCaptions[2] = {u"ｴﾗｰ全件"_s, u"ｴﾗｰのみ"_s};
    for (int i = 0; i < 2; ++i) {
        m_optLebel[i] = new QRadioButton(levelCaptions[i], levelFrame);
        m_optLebel[i]->setObjectName(u"optLebel(%1)"_s.arg(i));
        levelGroup->addButton(m_optLebel[i], i);
        levelLayout->addWidget(m_optLebel[i]);
    }
    m_optLebel[0]->setChecked(true);
    top->addWidget(levelFrame);
    top->addStretch();
    m_cmdDspChg = new QPushButton(u"ｴﾗｰ件数表示"_s, this);
    m_cmdDspChg->setObjectName(u"cmdDspChg"_s);
    auto *cmdClose = new QPushButton(u"閉じる"_s, this);
    cmdClose->setObjectName(u"cmdClose"_s);
    top->addWidget(m_cmdDspChg);
    top->addWidget(cmdClose);

    // The count panel, left to right: 節階基準, 拾い, 参照リスト, その他.
    m_picInfo = new QFrame(this);
    m_picInfo->setObjectName(u"picInfo"_s);
    auto *info = new QHBoxLayout(m_picInfo);
    auto *groupButtons = new QButtonGroup(this);
    const QString groupCaptions[ErrorListData::GroupCount] = {u"その他"_s, u"節階基準"_s, u"拾い"_s,
                                                              u"参照リスト"_s};
    for (int g : {1, 2, 3, 0}) {
        m_optKbn[g] = new QRadioButton(groupCaptions[g], m_picInfo);
        m_optKbn[g]->setObjectName(u"optKbn(%1)"_s.arg(g));
        groupButtons->addButton(m_optKbn[g], g);
        m_lblErrCnt[g] = new QLabel(m_picInfo);
        m_lblErrCnt[g]->setObjectName(u"lblErrCnt(%1)"_s.arg(g));
        m_lblErrCnt[g]->setFrameShape(QFrame::Box);
        m_lblErrCnt[g]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_lblErrCnt[g]->setStyleSheet(u"color: red;"_s);
        m_lblErrCnt[g]->setMinimumWidth(40);
        info->addWidget(m_optKbn[g]);
        info->addWidget(m_lblErrCnt[g]);
    }
    m_picInfo->hide();

    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setObjectName(u"SS"_s);
    m_grid->setHorizontalHeaderLabels({u"ﾁｪｯｸ"_s, u"区分"_s, u"名称"_s, u"ＳＥＱ"_s, u"ﾚﾍﾞﾙ"_s, u"ｶﾗﾑ"_s,
                                       u"項目名"_s, u"対処"_s, u"ｴﾗｰNO"_s});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->horizontalHeader()->setSectionResizeMode(ColRemedy, QHeaderView::Stretch);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_picInfo);
    layout->addWidget(m_grid, 1);
    // Below the grid's last whole row; the grid never shows a cut row.
    layout->addStretch(0);

    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    common::dialogKeys(this);
    connect(m_cmdDspChg, &QPushButton::clicked, this, &Frm_ErrorList::toggleCountPanel);
    connect(levelGroup, &QButtonGroup::idClicked, this, [this](int id) {
        ErrList_Dsp(id == 1);
        for (int g = 0; g < ErrorListData::GroupCount; ++g) {
            if (m_optKbn[g]->isChecked()) {
                selectGroup(ErrorListData::Group(g));
            }
        }
    });
    connect(groupButtons, &QButtonGroup::idClicked, this,
            [this](int id) { selectGroup(ErrorListData::Group(id)); });
    connect(m_grid, &QTableWidget::cellChanged, this, &Frm_ErrorList::onCellChanged);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { onDoubleClick(row); });
    m_grid->installEventFilter(this);

    ErrList_Dsp(false);
    placeOnScreen();
}

void Frm_ErrorList::placeOnScreen()
{
    // Every column but 対処 as wide as its texts (judged on the first rows, so that a long list
    // opens at once); 対処 takes the rest.
    m_grid->horizontalHeader()->setResizeContentsPrecision(200);
    m_grid->resizeColumnsToContents();

    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Most of the screen's width and about a dozen findings, along the bottom of the screen: a jump
    // brings the offending row to the top of the sheet window, which the list must not cover.
    constexpr int ShownRows = 12;
    const int gridHeight = m_grid->horizontalHeader()->sizeHint().height() +
                           ShownRows * m_grid->verticalHeader()->defaultSectionSize() +
                           2 * m_grid->frameWidth();
    const int chrome = layout()->sizeHint().height() - m_grid->sizeHint().height();
    // Before the window is first shown its frame is not known: allow for a title bar.
    const int frameHeight =
        std::max(frameGeometry().height() - geometry().height(), 2 * fontMetrics().height());
    // The frame's status bar (the function-key captions) stays in view below the list.
    int bottom = area.bottom();
    if (auto *frame = parentWidget() ? qobject_cast<QMainWindow *>(parentWidget()->window()) : nullptr) {
        auto *bar = frame->findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly);
        if (bar && bar->isVisible()) {
            bottom = std::min(bottom, bar->mapToGlobal(QPoint(0, 0)).y() - 1);
        }
    }
    const int w = area.width() * 9 / 10;
    const int h = std::min(chrome + gridHeight, (bottom - area.top()) / 2);
    resize(w, h);
    move(area.right() - w - 3, bottom - h - frameHeight);
}

void Frm_ErrorList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitWholeRows();
}

void Frm_ErrorList::fitWholeRows()
{
    // The room below the grid's top edge, measured on the layout as it stands for this size.
    if (!isVisible()) {
        return;
    }
    const int room = height() - m_grid->y() - layout()->contentsMargins().bottom();
    const QScrollBar *across = m_grid->horizontalScrollBar();
    const int chrome = 2 * m_grid->frameWidth() + m_grid->horizontalHeader()->sizeHint().height() +
                       (across->isVisible() ? across->height() : 0);
    const int rowHeight = m_grid->verticalHeader()->defaultSectionSize();
    if (rowHeight <= 0) {
        return;
    }
    const int rows = std::max(1, (room - chrome) / rowHeight);
    m_grid->setMinimumHeight(chrome + rowHeight);
    m_grid->setMaximumHeight(chrome + rows * rowHeight);
}

void Frm_ErrorList::ErrList_Dsp(bool errorsOnly)
{
    m_busy = true;
    m_grid->setUpdatesEnabled(false);
    if (!m_data.load(m_project, m_catalogPath, errorsOnly)) {
        common::dialogs().error(m_data.error());
    }
    const auto &entries = m_data.entries();
    m_grid->clearContents();
    m_grid->setRowCount(int(entries.size()));
    for (int r = 0; r < entries.size(); ++r) {
        const auto &e = entries[r];
        auto *tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        tick->setCheckState(e.ticked ? Qt::Checked : Qt::Unchecked);
        m_grid->setItem(r, ColTick, tick);
        const QString texts[] = {e.kbn, e.kbnName, e.seq, e.level, e.column, e.itemName, e.remedy, e.code};
        for (int c = ColKbn; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(texts[c - ColKbn]);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c == ColRemedy && !e.message.isEmpty()) {
                item->setToolTip(e.message);
            }
            m_grid->setItem(r, c, item);
        }
    }
    showCounts();
    m_grid->setUpdatesEnabled(true);
    m_busy = false;
}

void Frm_ErrorList::showCounts()
{
    for (int g = 0; g < ErrorListData::GroupCount; ++g) {
        m_lblErrCnt[g]->setText(ErrorListData::countText(m_data.untickedCount(ErrorListData::Group(g))));
    }
}

void Frm_ErrorList::selectGroup(ErrorListData::Group group)
{
    const int row = m_data.firstRow(group);
    if (row < 0) {
        return;
    }
    m_grid->setCurrentCell(row, ColTick);
    m_grid->scrollToItem(m_grid->item(row, ColTick), QAbstractItemView::PositionAtTop);
    m_grid->setFocus();
}

void Frm_ErrorList::toggleCountPanel()
{
    const bool show = m_picInfo->isHidden();
    // The window grows and shrinks by the panel, so the grid keeps its rows.
    const int gridTop = m_grid->y();
    m_picInfo->setVisible(show);
    layout()->activate();
    const int grow = m_grid->y() - gridTop;
    resize(width(), height() + grow);
    // It grows upwards: its foot, placed above the bottom of the screen, stays where it is.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int top = screen ? screen->availableGeometry().top() : 0;
    move(pos().x(), std::max(top, pos().y() - grow));
    m_cmdDspChg->setText(show ? u"ｴﾗｰ件数非表示"_s : u"ｴﾗｰ件数表示"_s);
    m_grid->setFocus();
}

void Frm_ErrorList::onCellChanged(int row, int column)
{
    if (m_busy || column != ColTick) {
        return;
    }
    const bool ticked = m_grid->item(row, ColTick)->checkState() == Qt::Checked;
    if (!m_data.setTicked(m_project, row, ticked)) {
        common::dialogs().error(
            db::failureText(QStringLiteral("エラーリストに書き込めませんでした。"), m_project));
    }
    showCounts();
}

bool Frm_ErrorList::ChkTSS_Data()
{
    const int row = m_grid->currentRow();
    if (row < 0) {
        return false;
    }
    m_kbn = m_grid->item(row, ColKbn)->text();
    m_seq = m_grid->item(row, ColSeq)->text();
    return !m_kbn.trimmed().isEmpty();
}

void Frm_ErrorList::onDoubleClick(int row)
{
    m_grid->setCurrentCell(row, ColKbn);
    if (!ChkTSS_Data()) {
        return;
    }
    if (m_kbn.startsWith(u'C') || m_kbn.startsWith(u'D')) {
        sheetJump()(m_kbn, m_seq);
        return;
    }
    common::dialogs().info(u"直接画面を開いて確認して下さい。"_s);
}

bool Frm_ErrorList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_grid->currentRow() >= 0) {
            onDoubleClick(m_grid->currentRow());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool Frm_ErrorList::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_frame) {
        m_frame->SetMdiMenuState(common::WindowId::Frm_ErrorList, common::WindowEvent::Activated);
    }
    return QWidget::event(event);
}

} // namespace qmz3::checks
