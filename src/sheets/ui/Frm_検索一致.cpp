#include "sheets/ui/Frm_検索一致.h"

#include "common/ByteText.h"
#include "common/Dialogs.h"
#include "common/Log.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/PlatformUi.h"
#include "project/ProjectDb.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetNav.h"
#include "sheets/SheetStore.h"
#include "sheets/SheetsState.h"
#include "sheets/ui/Frm_部材検索置換.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qmz3::sheets {

using namespace Qt::StringLiterals;

namespace {

constexpr int SpareRows = 100;
constexpr int EntryColumns = 9;
// Entry-grid columns whose check box (second line) chooses 材種, Ａ, Ｂ, Ｃ, Ｄ.
constexpr int ChoiceColumns[5] = {0, 1, 3, 5, 7};

// Hands the entry line's cell editors to the window's key handling.
class EntryDelegate : public QStyledItemDelegate
{
public:
    EntryDelegate(QObject *keys, QObject *parent) : QStyledItemDelegate(parent), m_keys(keys) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) {
            editor->installEventFilter(m_keys);
        }
        // Each cell takes no more than its part of the stored size: the integer part of its
        // size in the odd columns, one tenth in the even ones.
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && index.row() == 0) {
            const int c = index.column();
            line->setMaxLength(c % 2 ? replaceSizeWidth((c - 1) / 2) : 1);
        }
        return editor;
    }

private:
    QObject *m_keys;
};

QTableWidgetItem *checkItem()
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

} // namespace

Frm_検索一致 *Frm_検索一致::Display(project::ProjectDb &project, SheetsState &state,
                                    const TakeOffWindowLink &link, QWidget *criteria)
{
    auto *form = new Frm_検索一致(project, state, link, criteria);
    common::SetTopMost(form, 0, 0, 1);
    // A tool window is not given the keyboard by the desktop on its own.
    form->activateWindow();
    return form;
}

Frm_検索一致::Frm_検索一致(project::ProjectDb &project, SheetsState &state, const TakeOffWindowLink &link,
                           QWidget *criteria)
    : QWidget(criteria ? criteria->parentWidget() : nullptr, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_project(project), m_state(state), m_lists(state.sheetLists), m_link(link), m_criteria(criteria)
{
    setObjectName(u"Frm_検索一致"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"検索一致"_s);

    m_grid = new QTableWidget(0, HitColumns, this);
    m_grid->setObjectName(u"SS"_s);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setStyleSheet(
        u"QHeaderView::section { background-color: rgb(128, 128, 255); color: white; border: 1px solid rgb(192, 192, 192); }"_s);
    QStringList captions;
    for (int c = 1; c <= HitColumns; ++c) {
        captions << QString();
    }
    const std::pair<int, const char16_t *> named[] = {
        {2, u"部位"},
        {3, u"節"},
        {4, u"階"},
        {5, u"記号"},
        {6, u"部分名称"},
        {7, u"メモ"},
        {8, u"材質"},
        {9, u"材種"},
        {10, u"Ａ"},
        {12, u"Ｂ"},
        {14, u"Ｃ"},
        {16, u"Ｄ"},
        {18, u"符号"},
        {19, u"寸法Ｗ"},
        {20, u"寸法Ｌ"},
        {21, u"個\n　\n所"},
        {22, u"倍\n　\n数"},
        {23, u"参 照\nﾘ ｽ ﾄ\n記 号"},
        {24, u"加工"},
        {25, u"工現"},
        {26, u"SRC\n階"},
        {27, u"超\n音\n波"},
        {28, u"隅肉"},
        {29, u"分 解\n溶 接\n有 無"},
        {30, u"耐火"},
        {36, u"塗装"},
        {37, u"塗装ｺｰﾄﾞ"},
        {40, u"省略\n　\n記号"},
        {44, u"材質・継手\n　\n名 称"},
        {47, u"SEQ"},
    };
    for (const auto &[column, caption] : named) {
        captions[column - 1] = QString::fromUtf16(caption);
    }
    m_grid->setHorizontalHeaderLabels(captions);
    m_grid->setColumnHidden(47, true);
    m_grid->setColumnHidden(48, true);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { jump(row + 1); });

    m_entry = new QTableWidget(2, EntryColumns, this);
    m_entry->setObjectName(u"SS2"_s);
    m_entry->setHorizontalHeaderLabels(
        {u"材種"_s, u"Ａ"_s, QString(), u"Ｂ"_s, QString(), u"Ｃ"_s, QString(), u"Ｄ"_s, QString()});
    m_entry->verticalHeader()->setVisible(false);
    m_entry->setFixedHeight(90);
    auto *kinds = new QComboBox(m_entry);
    kinds->setObjectName(u"cmbZaisyu"_s);
    kinds->setEditable(true);
    kinds->addItem(QString());
    db::Recordset &rs = m_project.rs(project::Slot::Zaisyu);
    // Kinds that could not be read are left out (typing them still works), and the user is told
    // that the list is short.
    if (!rs.setIndex(u"PrimaryKey"_s) || !rs.walkFromFirst([kinds](db::Recordset &r) {
            if (r.value(u"材種コンボ"_s).toInt() == 1) {
                kinds->addItem(r.text(u"材種コード"_s));
            }
        })) {
        qCWarning(lcDb) << "cannot read the kinds:" << rs.lastError();
        common::dialogs().error(
            db::failureText(u"材種の一覧を読み込めませんでした。"_s, m_project.connection()));
    }
    m_entry->setCellWidget(0, 0, kinds);
    kinds->lineEdit()->installEventFilter(this);
    kinds->lineEdit()->setMaxLength(ZaisyuWidth);
    m_entry->setItemDelegate(new EntryDelegate(this, m_entry));
    m_entry->installEventFilter(this);
    for (int c = 1; c < EntryColumns; ++c) {
        m_entry->setItem(0, c, new QTableWidgetItem);
        m_entry->setColumnWidth(c, c % 2 ? 48 : 24);
    }
    for (int c = 0; c < EntryColumns; ++c) {
        auto *item = checkItem();
        if (std::find(std::begin(ChoiceColumns), std::end(ChoiceColumns), c) == std::end(ChoiceColumns)) {
            item->setFlags(Qt::NoItemFlags);
            item->setData(Qt::CheckStateRole, QVariant());
        }
        m_entry->setItem(1, c, item);
    }

    struct Button
    {
        const char16_t *name, *caption;
        void (Frm_検索一致::*slot)();
    };
    const Button buttons[] = {
        {u"cmdAllCheck", u"全選択", &Frm_検索一致::cmdAllCheck_Click},
        {u"cmdAllClear", u"全解除", &Frm_検索一致::cmdAllClear_Click},
        {u"Run", u"材種サイズ置換", &Frm_検索一致::Run_Click},
        {u"cmdClose", u"閉じる", &Frm_検索一致::cmdClose_Click},
    };
    auto *row = new QHBoxLayout;
    row->addWidget(m_entry, 1);
    for (const Button &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf16(b.caption), this);
        button->setObjectName(QString::fromUtf16(b.name));
        connect(button, &QPushButton::clicked, this, [this, slot = b.slot] { (this->*slot)(); });
        row->addWidget(button);
    }
    common::dialogKeys(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(row);

    resize(1000, 500);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
    load();
}

void Frm_検索一致::load()
{
    JumpedFlag = false;
    m_grid->setUpdatesEnabled(false);
    QString error;
    m_hits = searchRun(m_project, m_state.searchCriteria, m_state.searchCodeLists, &error);
    m_grid->clearContents();
    m_grid->setRowCount(int(m_hits.size()) + SpareRows);
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        m_grid->setItem(r, 0, checkItem());
    }
    for (int r = 0; r < m_hits.size(); ++r) {
        for (int c = 1; c < HitColumns; ++c) {
            m_grid->setItem(r, c, new QTableWidgetItem(m_hits[r].cells.value(c)));
        }
    }
    m_grid->setCurrentCell(0, 1);
    m_grid->setUpdatesEnabled(true);
    if (!error.isEmpty()) {
        common::dialogs().error(error); // the list is empty rather than short
    }
}

void Frm_検索一致::cmdAllCheck_Click()
{
    // Only the rows that hold a hit; the spare rows below stay unchecked.
    for (int r = 0; r < m_hits.size(); ++r) {
        m_grid->item(r, 0)->setCheckState(Qt::Checked);
    }
}

void Frm_検索一致::cmdAllClear_Click()
{
    for (int r = 0; r < m_grid->rowCount(); ++r) {
        m_grid->item(r, 0)->setCheckState(Qt::Unchecked);
    }
}

ReplaceInput Frm_検索一致::replaceInput() const
{
    ReplaceInput input;
    if (auto *kinds = qobject_cast<QComboBox *>(m_entry->cellWidget(0, 0))) {
        input.zaisyu = kinds->currentText();
    }
    auto text = [&](int c) { return m_entry->item(0, c) ? m_entry->item(0, c)->text() : QString(); };
    auto checked = [&](int c) {
        return m_entry->item(1, c) && m_entry->item(1, c)->checkState() == Qt::Checked;
    };
    input.useZaisyu = checked(0);
    for (int i = 0; i < 4; ++i) {
        input.sizeInt[i] = text(1 + 2 * i);
        input.sizeTenth[i] = text(2 + 2 * i);
        input.useSize[i] = checked(ChoiceColumns[i + 1]);
    }
    return input;
}

void Frm_検索一致::jump(int row)
{
    if (row < 1 || row > m_hits.size()) {
        return;
    }
    JumpedFlag = true;
    const TakeOffWindowLink &link = m_link;
    SheetDocument *doc = link.loaded ? link.loaded() : nullptr;
    const bool wasLoaded = doc != nullptr;
    if (!doc && link.open) {
        doc = link.open();
    }
    if (!doc) {
        return;
    }
    // By the row's keys: its SEQ may be blank or shared by several rows.
    QString error;
    const auto target = searchJumpTarget(m_project, m_hits[row - 1], &error);
    if (!target) {
        if (!error.isEmpty()) {
            common::dialogs().error(error);
        }
        return;
    }
    if (doc->header.lblKey.toInt() != target->key) {
        if (wasLoaded && !Hiroi_Commit(*doc, m_project, m_lists, 2)) {
            return;
        }
        Hiroi_Select(*doc, m_project, m_lists, target->key, UndoKind::TakeOff);
        if (link.refresh) {
            link.refresh();
        }
    }
    // The grid as it stands: rows inserted or deleted since the last save move the hit's row.
    const int gridRow = jumpRowInGrid(*doc, *target);
    if (link.selectRow && gridRow > 0) {
        link.selectRow(gridRow);
    }
}

void Frm_検索一致::Run_Click()
{
    QVector<SearchHit> chosen;
    for (int r = 0; r < m_hits.size(); ++r) {
        if (m_grid->item(r, 0)->checkState() == Qt::Checked) {
            chosen << m_hits[r];
        }
    }
    const ReplaceInput input = replaceInput();
    if (const auto refusal = replaceCheck(JumpedFlag, int(chosen.size()), input)) {
        common::SetMousePos(0, 0);
        common::dialogs().message(refusal->lines.join(u'\n'), QString(),
                                  refusal->critical ? common::Dialogs::Icon::Critical
                                                    : common::Dialogs::Icon::Warning,
                                  common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
        return;
    }
    common::SetMousePos(0, 0);
    if (!common::dialogs().yesNo(u"選択された項目を置換します.\nよろしいですか？"_s)) {
        return;
    }
    // A take-off window must not keep old rows that its next save would write back over the replace.
    const TakeOffWindowLink &link = m_link;
    SheetDocument *doc = link.loaded ? link.loaded() : nullptr;
    if (doc && !Hiroi_Commit(*doc, m_project, m_lists, 2)) {
        return;
    }
    const ReplaceResult result = searchReplace(m_project, chosen, input);
    if (!result.ok) {
        common::dialogs().error(result.error);
        return;
    }
    if (doc) {
        Hiroi_Select(*doc, m_project, m_lists, doc->header.lblKey.toInt(), UndoKind::TakeOff);
        if (link.refresh) {
            link.refresh();
        }
    }
    QString text = u"置換が完了しました.\n"_s + QString::number(result.changed) + u"件を置換しました。"_s;
    if (result.skipped > 0) {
        text += u"\n"_s + QString::number(result.skipped) +
                u"件は検索の後に変更または削除されたため置換していません。"_s;
    }
    common::SetMousePos(0, 0);
    common::dialogs().info(text);
    m_closeCriteria = true;
    close();
}

void Frm_検索一致::moveEntry(int column)
{
    m_entry->setCurrentCell(0, column - 1);
    if (column == 1) {
        m_entry->cellWidget(0, 0)->setFocus();
    } else {
        m_entry->editItem(m_entry->item(0, column - 1));
    }
}

bool Frm_検索一致::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    auto *combo = qobject_cast<QComboBox *>(m_entry->cellWidget(0, 0));
    const bool inCombo = combo && watched == combo->lineEdit();
    const bool inEntry = watched == m_entry || inCombo ||
                         (qobject_cast<QWidget *>(watched) &&
                          static_cast<QWidget *>(watched)->parentWidget() == m_entry->viewport());
    if (!inEntry) {
        return QWidget::eventFilter(watched, event);
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    const int column = inCombo ? 1 : m_entry->currentColumn() + 1;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        moveEntry(replaceEntryMove(column, key->modifiers() & Qt::ShiftModifier));
        return true;
    }
    const QString text = key->text();
    if (text == u"."_s) {
        if (const int next = replaceEntryDot(column)) {
            moveEntry(next);
            return true;
        }
    }
    if (text.size() == 1 && text[0].isPrint()) {
        const int code = common::KeyCheck(replaceEntryKeyMode(column), text[0].unicode());
        if (code == 0) {
            return true;
        }
        if (code != text[0].unicode()) {
            if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
                edit->insert(QString(QChar(code)));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Frm_検索一致::cmdClose_Click()
{
    close();
}

void Frm_検索一致::closeEvent(QCloseEvent *event)
{
    const TakeOffWindowLink &link = m_link;
    const bool takeOffLoaded = link.loaded && link.loaded() != nullptr;
    if (m_criteria) {
        if (m_closeCriteria || takeOffLoaded) {
            m_criteria->close();
        } else {
            // The criteria come back to the front with the keyboard, in the field they had.
            m_criteria->show();
            m_criteria->raise();
            m_criteria->activateWindow();
        }
    }
    event->accept();
}

} // namespace qmz3::sheets
