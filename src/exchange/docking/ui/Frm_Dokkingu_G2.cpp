/*
 * Shows where the 概要２ settings of the open and the reference project differ and lets the user tick
 * which reference values to take. Four grids cover material names, the two standard materials,
 * part names with their kinds, and process names; each row pairs the open value with the reference
 * value and a 選択 check box. Display loads the comparison and shows the window in the MDI frame
 * holding the parent or as a window of its own. It then runs a local event loop until the window
 * closes. An Outcome on Display's stack, reached through m_outcome, carries the result, which only
 * ＯＫ fills with choices().
 */
#include "exchange/docking/ui/Frm_Dokkingu_G2.h"

#include "common/Dialogs.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/MdiFrame.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qmz3::exchange {

using namespace Qt::StringLiterals;

namespace {

// Name and code cells show the projects as they are; only 選択 is the user's.
QTableWidgetItem *shown(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

QTableWidgetItem *choice(bool checked)
{
    auto *item = new QTableWidgetItem;
    // Checkable but not editable, so the user can toggle the tick and has no text to edit.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

bool ticked(const QTableWidget *table, int row, int column)
{
    // A missing item counts as unticked, so choices() never dereferences a null cell.
    const QTableWidgetItem *item = table->item(row, column);
    return item && item->checkState() == Qt::Checked;
}

QTableWidget *makeGrid(const QString &name, const QStringList &heads, const QStringList &rowHeads, QWidget *parent)
{
    // The row count follows rowHeads and the column count heads, so each caller's header lists fix
    // the grid's shape.
    auto *t = new QTableWidget(int(rowHeads.size()), int(heads.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(heads);
    t->setVerticalHeaderLabels(rowHeads);
    // NoSelection keeps clicks from highlighting cells; only the check boxes respond.
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(false);
    return t;
}

QStringList numbers(int n)
{
    // Row headers 1 to n; n = 3 gives 1, 2, 3, and zero or less gives an empty list.
    QStringList out;
    for (int i = 1; i <= n; ++i) {
        out << QString::number(i);
    }
    return out;
}

QGroupBox *panel(const QString &title, const QList<QWidget *> &content, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(box);
    for (QWidget *w : content) {
        layout->addWidget(w);
    }
    return box;
}

// Every column, the last (選択) included, in view: the grid is at least as wide as its columns.
void showAllColumns(QTableWidget *t)
{
    // The minimum width adds the row header, every column's width, the always-shown vertical
    // scroll bar and both frame edges; with the horizontal scroll bar off, no column can be hidden
    // behind it.
    t->resizeColumnsToContents();
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setMinimumWidth(t->verticalHeader()->sizeHint().width() + t->horizontalHeader()->length() +
                       t->verticalScrollBar()->sizeHint().width() + 2 * t->frameWidth());
}

} // namespace

Frm_Dokkingu_G2::Frm_Dokkingu_G2(const Gaiyo2Comparison &grid, QWidget *parent)
    : QWidget(parent)
    , m_grid(grid)
{
    setObjectName(u"Frm_Dokkingu_G2"_s);
    setWindowTitle(u"ドッキング"_s);
    // 15060 x 8340 twips.
    resize(1004, 556);

    auto *lead = new QLabel(u"概要２の設定が一致していません。\n"
                            "処理を続行する場合は「ＯＫ」を、処理を中断する場合は「ｷｬﾝｾﾙ」を押してください。"_s,
                            this);
    auto *note = new QLabel(u"チェックを付けたもののみ名称・規定材質が上書きされます。"_s, this);
    note->setStyleSheet(u"color: blue;"_s);

    const QString open = u"編集物件"_s, taken = u"取込物件"_s, pick = u"選択"_s;
    // One row header per material row, taken from materialCode.
    QStringList letters;
    for (int i = 0; i < Gaiyo2Comparison::MaterialRows; ++i) {
        letters << Gaiyo2Comparison::materialCode(i);
    }
    SS[0] = makeGrid(u"SS(0)"_s, {open, taken, pick}, letters, this);
    SS[1] = makeGrid(u"SS(1)"_s, {open, taken + u" ｺｰﾄﾞ"_s, pick}, {u"鋼材"_s, u"ﾎﾞﾙﾄ"_s}, this);
    // Each project has two columns here, name then kind, which is why 編集物件 and 取込物件 appear twice
    // in the header.
    SS[2] = makeGrid(u"SS(2)"_s, {open, open, taken, taken, pick}, numbers(Gaiyo2Comparison::PartRows), this);
    SS[3] = makeGrid(u"SS(3)"_s, {open, taken, pick}, numbers(Gaiyo2Comparison::ProcessRows), this);
    for (int i = 0; i < Gaiyo2Comparison::MaterialRows; ++i) {
        SS[0]->setItem(i, 0, shown(grid.materials[i].open));
        SS[0]->setItem(i, 1, shown(grid.materials[i].reference));
        SS[0]->setItem(i, 2, choice(grid.materials[i].select));
    }
    for (int i = 0; i < 2; ++i) {
        SS[1]->setItem(i, 0, shown(grid.standards[i].open));
        SS[1]->setItem(i, 1, shown(grid.standards[i].reference));
        SS[1]->setItem(i, 2, choice(grid.standards[i].select));
    }
    // This grid has only the 鋼材 and ﾎﾞﾙﾄ rows, so its height is capped and the material panel's
    // spare height goes to SS[0].
    SS[1]->setMaximumHeight(110);
    for (int i = 0; i < Gaiyo2Comparison::PartRows; ++i) {
        const Gaiyo2Comparison::Part &p = grid.parts[i];
        SS[2]->setItem(i, 0, shown(p.openName));
        SS[2]->setItem(i, 1, shown(p.openKind));
        SS[2]->setItem(i, 2, shown(p.referenceName));
        SS[2]->setItem(i, 3, shown(p.referenceKind));
        SS[2]->setItem(i, 4, choice(p.select));
    }
    for (int i = 0; i < Gaiyo2Comparison::ProcessRows; ++i) {
        SS[3]->setItem(i, 0, shown(grid.processes[i].open));
        SS[3]->setItem(i, 1, shown(grid.processes[i].reference));
        SS[3]->setItem(i, 2, choice(grid.processes[i].select));
    }

    for (QTableWidget *t : SS) {
        showAllColumns(t);
    }

    auto *standardsTitle = new QLabel(u"規定材質"_s, this);
    auto *panels = new QHBoxLayout;
    panels->addWidget(panel(u"材質名称"_s, {SS[0], standardsTitle, SS[1]}, this));
    // Stretch factor 1 gives any spare width to the parts panel alone.
    panels->addWidget(panel(u"部位名称"_s, {SS[2]}, this), 1);
    panels->addWidget(panel(u"加工分類名称"_s, {SS[3]}, this));

    cmdOK = new QPushButton(u"ＯＫ"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdCancel = new QPushButton(u"ｷｬﾝｾﾙ"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    connect(cmdOK, &QPushButton::clicked, this, &Frm_Dokkingu_G2::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &Frm_Dokkingu_G2::cmdCancel_Click);
    common::returnPressesFocusedButton(this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lead);
    layout->addWidget(note);
    layout->addLayout(panels, 1);
    layout->addLayout(buttons);
}

Gaiyo2Comparison Frm_Dokkingu_G2::choices() const
{
    // Starting from the loaded grid keeps every name and code; only the select flags are read
    // back, from the same columns the constructor filled with choice().
    Gaiyo2Comparison g = m_grid;
    for (int i = 0; i < Gaiyo2Comparison::MaterialRows; ++i) {
        g.materials[i].select = ticked(SS[0], i, 2);
    }
    for (int i = 0; i < 2; ++i) {
        g.standards[i].select = ticked(SS[1], i, 2);
    }
    for (int i = 0; i < Gaiyo2Comparison::PartRows; ++i) {
        g.parts[i].select = ticked(SS[2], i, 4);
    }
    for (int i = 0; i < Gaiyo2Comparison::ProcessRows; ++i) {
        g.processes[i].select = ticked(SS[3], i, 2);
    }
    return g;
}

void Frm_Dokkingu_G2::cmdOK_Click()
{
    // Any answer but Yes leaves the window open with its ticks unchanged.
    if (common::dialogs().message(u"選択された項目を上書きします。\nよろしいですか？"_s, QString(),
                                  common::Dialogs::Icon::Information, common::Dialogs::Buttons::YesNo,
                                  common::Dialogs::Answer::Yes) != common::Dialogs::Answer::Yes) {
        return;
    }
    // m_outcome is null when the window was not shown by Display, or after it has closed; then ＯＫ
    // only closes it.
    if (m_outcome) {
        m_outcome->choices = choices();
    }
    unload();
}

void Frm_Dokkingu_G2::cmdCancel_Click()
{
    unload();
}

void Frm_Dokkingu_G2::unload()
{
    // Closing the sub-window removes its MDI frame too, and either path reaches closeEvent.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        sub->close();
    } else {
        close();
    }
}

void Frm_Dokkingu_G2::closeEvent(QCloseEvent *event)
{
    // Closing ends the wait in Display, with the choices when ＯＫ made them.
    if (m_outcome) {
        // done ends Display's loop. The pointer is cleared because the Outcome lives on Display's
        // stack and must not be written after Display returns.
        m_outcome->done = true;
        m_outcome = nullptr;
    }
    QWidget::closeEvent(event);
}

std::optional<Gaiyo2Comparison> Frm_Dokkingu_G2::Display(db::Connection &open, db::Connection &reference,
                                                         QWidget *parent)
{
    Gaiyo2Comparison grid;
    QString error;
    // A load failure is reported here and returns nullopt, which the caller treats as abandoned,
    // the same as cancelling.
    if (!loadGaiyo2Comparison(open, reference, grid, &error)) {
        common::dialogs().message(error, u"ﾄﾞｯｷﾝｸﾞ処理"_s, common::Dialogs::Icon::Critical,
                                  common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
        return std::nullopt;
    }
    Outcome outcome;
    // QPointer becomes null if the form is deleted, which also ends the wait below.
    QPointer<Frm_Dokkingu_G2> form = new Frm_Dokkingu_G2(grid);
    form->m_outcome = &outcome;
    // Inside an MDI frame the form becomes a sub-window; otherwise it is a top-level window of
    // parent that deletes itself on close.
    if (common::MdiFrame *frame = common::MdiFrame::holding(parent)) {
        QMdiSubWindow *sub = frame->addChild(form);
        // Centred across the frame's area, near its top.
        sub->move(std::max(0, (frame->mdiArea()->viewport()->width() - sub->width()) / 2), 100 / 15);
        sub->show();
        frame->mdiArea()->setActiveSubWindow(sub);
    } else {
        form->setParent(parent, Qt::Window);
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
    }
    QEventLoop wait;
    while (!outcome.done && form) {
        // WaitForMoreEvents blocks until events arrive instead of spinning; the loop ends when
        // closeEvent marks done or the form is gone.
        wait.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
    if (form) {
        // The window went without its close (the frame closed under it): counts as cancelled.
        form->m_outcome = nullptr;
    }
    // choices stays nullopt unless cmdOK_Click set it, so ｷｬﾝｾﾙ, the window's own close and a
    // deleted form all give nullopt.
    return outcome.choices;
}

} // namespace qmz3::exchange
