#include "masters/ui/BuzaiGrid.h"

#include "common/ByteText.h"
#include "common/ui/CellEditor.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QValidator>

using namespace Qt::StringLiterals;

namespace qmz3::masters::ui {

namespace {

constexpr int ValueRole = Qt::UserRole + 1;

// The size sheets' heading: one caption over the columns A to D, their letters below it.
const QString SizeCaption = u"サ　イ　ズ"_s;
constexpr int SizeFirst = 1, SizeLast = 4;

// A horizontal header that draws one caption across the upper half of a run of sections.
class SpanHeader : public QHeaderView
{
public:
    SpanHeader(const QString &caption, int first, int last, QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent), m_caption(caption), m_first(first), m_last(last)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QHeaderView::paintEvent(event);
        if (count() <= m_last) {
            return;
        }
        const int left = sectionViewportPosition(m_first);
        const int right = sectionViewportPosition(m_last) + sectionSize(m_last);
        QPainter painter(viewport());
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = QRect(left, 0, right - left, height() / 2);
        option.section = m_first;
        option.text = m_caption;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }

private:
    QString m_caption;
    int m_first;
    int m_last;
};

// Typed text through the key filter, within the byte width.
class TextValidator : public QValidator
{
public:
    TextValidator(int maxBytes, int keyMode, QObject *parent)
        : QValidator(parent), m_max(maxBytes), m_mode(keyMode)
    {}
    State validate(QString &input, int &) const override
    {
        if (m_mode != 0) {
            for (QChar &c : input) {
                const int code = common::KeyCheck(m_mode, c.unicode());
                if (code == 0) {
                    return Invalid;
                }
                c = QChar(char16_t(code));
            }
        }
        return m_max > 0 && common::LenByte(input) > m_max ? Invalid : Acceptable;
    }

private:
    int m_max;
    int m_mode;
};

} // namespace

class BuzaiCellDelegate : public QStyledItemDelegate
{
public:
    explicit BuzaiCellDelegate(BuzaiGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const ColumnSpec &columnDef = m_grid->m_columns.at(index.column());
        switch (columnDef.kind) {
        case CellKind::Locked:
        case CellKind::Check:
            return nullptr;
        case CellKind::Combo: {
            auto *combo = new QComboBox(parent);
            combo->addItems(columnDef.items);
            common::fitListToItems(*combo);
            return combo;
        }
        case CellKind::Number: {
            auto *edit = new QLineEdit(parent);
            edit->setValidator(
                new QRegularExpressionValidator(QRegularExpression(u"-?[0-9]{0,9}(\\.[0-9]{0,4})?"_s), edit));
            return edit;
        }
        case CellKind::Text: {
            auto *edit = new QLineEdit(parent);
            edit->setValidator(new TextValidator(columnDef.maxBytes, columnDef.keyMode, edit));
            return edit;
        }
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            const QString text = index.data(Qt::EditRole).toString();
            int i = combo->findText(text);
            if (i < 0 && !text.isEmpty()) {
                for (int k = 0; k < combo->count(); ++k) {
                    if (combo->itemText(k).startsWith(text.left(1) + u':')) {
                        i = k;
                        break;
                    }
                }
            }
            combo->setCurrentIndex(i);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            model->setData(index, combo->currentIndex() < 0 ? QString() : combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    BuzaiGrid *m_grid;
};

QList<ColumnSpec> buzaiColumns(BuzaiMode mode, const QStringList &gradeItems)
{
    const ColumnSpec code{u"材種"_s, CellKind::Text, 2, 2, 40, {}};
    const ColumnSpec name{u"名　称"_s, CellKind::Text, 20, 0, 170, {}};
    const ColumnSpec unit{u"単位"_s, CellKind::Combo, 0, 0, 50, unitNames()};
    const ColumnSpec loss{u"ロス率\n(%)"_s, CellKind::Number, 0, 0, 60, {}};
    const ColumnSpec grade{u"標準材質"_s, CellKind::Combo, 0, 0, 110, gradeItems};
    const ColumnSpec order{u"出力順"_s, CellKind::Number, 0, 0, 55, {}};
    const auto check = [](const QString &heading) {
        return ColumnSpec{heading, CellKind::Check, 0, 0, 40, {}};
    };
    const auto number = [](const QString &heading, int width) {
        return ColumnSpec{heading, CellKind::Number, 0, 0, width, {}};
    };
    const ColumnSpec kindShown{u"材種"_s, CellKind::Locked, 0, 0, 40, {}};
    switch (mode) {
    case BuzaiMode::SteelKinds:
        return {code,
                name,
                unit,
                loss,
                grade,
                check(u"優先"_s),
                order,
                check(u"参照\n項目"_s),
                check(u"ガセ\nット"_s)};
    case BuzaiMode::BoltKinds:
        return {code, name, unit, loss, grade, order, check(u"参照\n項目"_s)};
    case BuzaiMode::WeldKinds:
        return {code, name, check(u"超音波"_s), number(u"(㎜)"_s, 60), order, check(u"参照\n項目"_s)};
    case BuzaiMode::SteelList:
    case BuzaiMode::BoltList:
    case BuzaiMode::WeldList:
        return {ColumnSpec{u"材種"_s, CellKind::Locked, 0, 0, 50, {}}};
    case BuzaiMode::SteelSizes:
    case BuzaiMode::BoltSizes:
        return {kindShown,
                number(u"\nＡ"_s, 60),
                number(u"\nＢ"_s, 60),
                number(u"\nＣ"_s, 60),
                number(u"\nＤ"_s, 60),
                number(u"単位重量\n(㎏)"_s, 80),
                number(u"塗装係数\n(㎡)"_s, 80),
                ColumnSpec{u"省略\n記号"_s, CellKind::Text, 5, 6, 60, {}}};
    case BuzaiMode::WeldSizes:
        return {kindShown, number(u"板厚\n(ｔ)"_s, 70), number(u"換算率\n(Ｋ)"_s, 70)};
    }
    return {};
}

BuzaiGrid::BuzaiGrid(BuzaiMode mode, const QList<ColumnSpec> &columns, QWidget *parent)
    : QTableWidget(parent), m_mode(mode), m_columns(columns)
{
    if (mode == BuzaiMode::SteelSizes || mode == BuzaiMode::BoltSizes) {
        setHorizontalHeader(new SpanHeader(SizeCaption, SizeFirst, SizeLast, this));
    }
    setColumnCount(int(columns.size()));
    QStringList headings;
    for (int c = 0; c < columns.size(); ++c) {
        headings.append(columns[c].heading);
        setColumnWidth(c, columns[c].width);
    }
    setHorizontalHeaderLabels(headings);
    verticalHeader()->setDefaultSectionSize(20);
    setItemDelegate(new BuzaiCellDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (m_columns.value(column).kind == CellKind::Check) {
            toggleCheck(row + 1, column + 1);
        }
        emit cellClickedAt(row + 1, column + 1);
    });
    // A right click on a row's heading opens the same menu as one on its cells, for that row where
    // it is not among the rows already selected.
    verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(verticalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const int row = verticalHeader()->logicalIndexAt(pos);
        if (row < 0) {
            return;
        }
        if (!selectionModel()->isRowSelected(row, QModelIndex())) {
            setCurrentCell(row, 0, QItemSelectionModel::NoUpdate);
            selectRows(row + 1, row + 1);
        }
        emit rightClicked(row + 1, 0, verticalHeader()->mapToGlobal(pos));
    });
}

void BuzaiGrid::setGradeItems(const QStringList &items)
{
    for (ColumnSpec &columnDef : m_columns) {
        if (columnDef.kind == CellKind::Combo && columnDef.items != unitNames()) {
            columnDef.items = items;
        }
    }
}

QTableWidgetItem *BuzaiGrid::itemAt(int row, int column)
{
    QTableWidgetItem *it = item(row - 1, column - 1);
    if (!it) {
        it = new QTableWidgetItem;
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        const CellKind kind = m_columns.value(column - 1).kind;
        if (kind != CellKind::Locked && kind != CellKind::Check) {
            flags |= Qt::ItemIsEditable;
        }
        it->setFlags(flags);
        setItem(row - 1, column - 1, it);
    }
    return it;
}

QString BuzaiGrid::cellText(int row, int column) const
{
    const QTableWidgetItem *it = item(row - 1, column - 1);
    if (!it) {
        return {};
    }
    if (m_columns.value(column - 1).kind == CellKind::Check) {
        return it->data(ValueRole).toString();
    }
    return it->text();
}

void BuzaiGrid::setCellText(int row, int column, const QString &text)
{
    if (row < 1 || column < 1 || column > columnCount()) {
        return;
    }
    if (row > rowCount()) {
        setRowCount(row);
    }
    if (text.isEmpty() && !item(row - 1, column - 1)) {
        return;
    }
    QTableWidgetItem *it = itemAt(row, column);
    const ColumnSpec &columnDef = m_columns[column - 1];
    if (columnDef.kind == CellKind::Check) {
        it->setData(ValueRole, text);
        if (text.isEmpty()) {
            it->setData(Qt::CheckStateRole, QVariant());
        } else {
            it->setCheckState(text == u"1" ? Qt::Checked : Qt::Unchecked);
        }
        return;
    }
    QString shown = text;
    if (columnDef.kind == CellKind::Combo && !text.isEmpty() && !columnDef.items.contains(text)) {
        // A stored grade code shows as its item ("A:SS400" in a project).
        for (const QString &candidate : columnDef.items) {
            if (candidate.startsWith(text.trimmed() + u':')) {
                shown = candidate;
                break;
            }
        }
    }
    it->setText(shown);
}

void BuzaiGrid::toggleCheck(int row, int column)
{
    setCellText(row, column, cellText(row, column) == u"1" ? u"0"_s : u"1"_s);
}

void BuzaiGrid::setSheet(const BuzaiSheet &sheet)
{
    setUpdatesEnabled(false);
    clearContents();
    setRowCount(sheet.rowCount());
    for (int r = 1; r <= sheet.rowCount(); ++r) {
        for (int c = 1; c <= columnCount(); ++c) {
            setCellText(r, c, sheet.cell(r, c));
        }
    }
    setUpdatesEnabled(true);
}

BuzaiSheet BuzaiGrid::sheet()
{
    endEdit();
    BuzaiSheet s = columnCount() == masters::columnCount(m_mode) ? BuzaiSheet(m_mode)
                                                                 : BuzaiSheet::ofColumns(columnCount());
    s.setRowCount(rowCount());
    for (int r = 1; r <= rowCount(); ++r) {
        for (int c = 1; c <= columnCount(); ++c) {
            const QString text = cellText(r, c);
            if (!text.isEmpty()) {
                s.setCell(r, c, text);
            }
        }
    }
    return s;
}

void BuzaiGrid::setActiveCell(int row, int column)
{
    if (row >= 1 && row <= rowCount()) {
        setCurrentCell(row - 1, qBound(0, column - 1, columnCount() - 1));
    }
}

BuzaiBlock BuzaiGrid::block() const
{
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (ranges.isEmpty()) {
        const int r = qMax(1, currentRow() + 1);
        const int c = qMax(1, currentColumn() + 1);
        return {r, c, r, c, false};
    }
    const QTableWidgetSelectionRange &range = ranges.first();
    const bool whole = range.leftColumn() == 0 && range.rightColumn() == columnCount() - 1 &&
                       selectionModel()->isRowSelected(range.topRow(), QModelIndex());
    return {range.topRow() + 1, range.leftColumn() + 1, range.bottomRow() + 1, range.rightColumn() + 1,
            whole};
}

void BuzaiGrid::selectRows(int first, int last)
{
    clearSelection();
    setRangeSelected(QTableWidgetSelectionRange(first - 1, 0, last - 1, columnCount() - 1), true);
}

void BuzaiGrid::endEdit()
{
    if (state() != QAbstractItemView::EditingState) {
        return;
    }
    if (QWidget *editor = common::openCellEditor(*this)) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void BuzaiGrid::keyPressEvent(QKeyEvent *event)
{
    if (keyHandler && keyHandler(event)) {
        event->accept();
        return;
    }
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter to the next cell, Shift+Enter back, along the rows.
        const bool back = event->modifiers() & Qt::ShiftModifier;
        int r = currentRow(), c = currentColumn() + (back ? -1 : 1);
        if (c >= columnCount()) {
            c = 0;
            ++r;
        } else if (c < 0) {
            c = columnCount() - 1;
            --r;
        }
        if (r >= 0 && r < rowCount()) {
            setCurrentCell(r, c);
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_Delete && state() != QAbstractItemView::EditingState) {
        const int r = activeRow(), c = activeColumn();
        if (m_columns.value(c - 1).kind != CellKind::Locked) {
            setCellText(r, c, QString());
            emit cellCleared(r, c);
        }
        event->accept();
        return;
    }
    if (key == Qt::Key_Space && m_columns.value(currentColumn()).kind == CellKind::Check) {
        toggleCheck(activeRow(), activeColumn());
        event->accept();
        return;
    }
    const int before = currentRow();
    QTableWidget::keyPressEvent(event);
    if (currentRow() != before && currentRow() >= 0) {
        emit rowMovedByKey(currentRow() + 1);
    }
}

void BuzaiGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        const QModelIndex i = indexAt(event->position().toPoint());
        if (i.isValid()) {
            emit rightClicked(i.row() + 1, i.column() + 1, event->globalPosition().toPoint());
        }
        return;
    }
    QTableWidget::mousePressEvent(event);
}

bool BuzaiGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A click on the current cell opens its editor only after the double-click time, and the view
    // refuses every other edit while it waits: a key typed at once would be lost. A typed key's
    // edit (the view's own or the window's key filter's) first drops that wait, as a move to
    // another cell does, so that the editor opens with the key.
    if (trigger == AnyKeyPressed || trigger == AllEditTriggers) {
        QTableWidget::edit(index, CurrentChanged, nullptr);
    }
    return QTableWidget::edit(index, trigger, event);
}

} // namespace qmz3::masters::ui
