#include "sheets/SheetIndex.h"

#include "common/Dialogs.h"
#include "common/Log.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "project/ProjectDb.h"
#include "sheets/SheetLists.h"
#include "sheets/SheetNav.h"
#include "sheets/SheetStore.h"

#include <QSet>

#include <functional>

namespace qmz3::sheets {

using project::detailSlot;
using project::headerSlot;
using project::SheetKind;

namespace {

constexpr int MaxNumber = 9999;

QString detailTable(SheetKind kind)
{
    return project::slotTable(detailSlot(kind));
}

QVariant nullIfEmpty(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QString buiName(const SheetLists &lists, const QString &code)
{
    const qsizetype i = lists.gBuiCode.indexOf(code);
    return i < 0 ? QString() : lists.gBuiName.value(i);
}

// A list row as the list shows a sheet, from the header fields by name.
QStringList indexRow(SheetKind kind, const SheetLists &lists,
                     const std::function<QString(const char16_t *)> &field, const QString &key,
                     const QString &dspNo)
{
    QStringList row(IndexColumns);
    if (kind == SheetKind::TakeOff) {
        row[0] = buiName(lists, field(u"部位"));
        row[1] = field(u"節");
        row[2] = field(u"階（１）");
        row[3] = field(u"階（２）");
        row[4] = field(u"記号");
        row[5] = field(u"部分名称");
        row[6] = field(u"倍数");
    } else {
        row[4] = field(u"登録リスト記号");
    }
    row[IndexPaintColumn - 1] = field(u"塗装指示") == u"1" ? IndexPaintText : QString();
    row[8] = field(u"ＳＥＱ");
    row[9] = key;
    row[10] = dspNo;
    return row;
}

} // namespace

QString SheetIndexList::cell(int row, int column) const
{
    if (row < 1 || row > rowCount() || column < 1 || column > IndexColumns) {
        return {};
    }
    return m_rows[row - 1][column - 1];
}

void SheetIndexList::setCell(int row, int column, const QString &text)
{
    if (row < 1 || column < 1 || column > IndexColumns) {
        return;
    }
    if (row > rowCount()) {
        setRowCount(row);
    }
    m_rows[row - 1][column - 1] = text;
}

void SheetIndexList::setRow(int r, const QStringList &cells)
{
    for (int c = 1; c <= IndexColumns; ++c) {
        setCell(r, c, cells.value(c - 1));
    }
}

void SheetIndexList::setRowCount(int rows)
{
    m_rows.resize(qMax(0, rows), QStringList(IndexColumns));
}

void SheetIndexList::insertRows(int before, int count)
{
    before = qBound(1, before, rowCount() + 1);
    m_rows.insert(before - 1, qMax(0, count), QStringList(IndexColumns));
}

void SheetIndexList::removeRows(int first, int count)
{
    if (first < 1 || first > rowCount()) {
        return;
    }
    m_rows.remove(first - 1, qMin(count, rowCount() - first + 1));
}

int SheetIndexList::lastDataRow() const
{
    for (int r = rowCount(); r >= 1; --r) {
        for (const QString &text : m_rows[r - 1]) {
            if (!text.isEmpty()) {
                return r;
            }
        }
    }
    return 0;
}

bool SheetIndexList::rowHoldsSheet(int row) const
{
    const int lastVisible = m_kind == SheetKind::TakeOff ? 9 : 8;
    for (int c = 1; c <= lastVisible; ++c) {
        if (!cell(row, c).trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
}

int SheetIndexList::rowOfDspNo(const QString &dspNo) const
{
    for (int r = 1; r <= rowCount(); ++r) {
        if (cell(r, IndexDspNoColumn) == dspNo) {
            return r;
        }
    }
    return 0;
}

SheetClip &sheetClip()
{
    static SheetClip clip;
    return clip;
}

QString sheetClipKind(SheetKind kind)
{
    return kind == SheetKind::TakeOff ? QStringLiteral("H2_SubTC9") : QStringLiteral("H2_SubTD9");
}

const QStringList &sheetClipHeaderColumns(SheetKind kind)
{
    static const QStringList takeOff{
        QStringLiteral("部位"),     QStringLiteral("節"),       QStringLiteral("階（１）"),
        QStringLiteral("階（２）"), QStringLiteral("記号"),     QStringLiteral("部分名称"),
        QStringLiteral("資料長さ"), QStringLiteral("資料面積"), QStringLiteral("倍数"),
        QStringLiteral("塗装指示"), QStringLiteral("ＳＲＣ階"), QStringLiteral("加工指示"),
    };
    static const QStringList list{QStringLiteral("登録リスト記号"), QStringLiteral("塗装指示")};
    return kind == SheetKind::TakeOff ? takeOff : list;
}

const QStringList &sheetClipRowColumns()
{
    static const QStringList columns = [] {
        QStringList c = detailColumns();
        c.removeAll(QStringLiteral("ＳＥＱ"));
        return c;
    }();
    return columns;
}

namespace {

// Puts the shared header recordset back on its primary key after the index changed the sheets.
// The change is committed by then; a failure here only leaves the cursor elsewhere, and is logged.
void putBack(project::ProjectDb &project, SheetKind kind)
{
    const project::Slot slot = headerSlot(kind);
    if (!project.reopenHeader(kind) || !project.rs(slot).setIndex(QStringLiteral("PrimaryKey"))) {
        qCWarning(lcDb) << "cannot put the sheet headers back:" << project.rs(slot).lastError();
    }
}

} // namespace

void indexLoad(SheetIndexList &list, project::ProjectDb &project, const SheetLists &lists)
{
    const SheetKind kind = list.kind();
    db::Recordset &rs = project.rs(headerSlot(kind));
    QVector<QStringList> rows;
    // A read error that ends the walk is told below, as a failed rewind is.
    list.readWhole = db::rewind(rs, QStringLiteral("出力順キー")) && rs.walkFromFirst([&](db::Recordset &r) {
        rows << indexRow(
            kind, lists, [&](const char16_t *f) { return r.text(QString::fromUtf16(f)); },
            r.text(QStringLiteral("キー")), r.text(QStringLiteral("出力順キー")));
    });
    if (!list.readWhole) {
        // The list shows what could be read; the user is told that it is not all.
        common::dialogs().error(db::failureText(QStringLiteral("拾いデータの一覧を読み込めませんでした。"),
                                                project.connection()));
    }
    list.clear();
    list.setRowCount(int(rows.size()) + IndexSpareRows);
    for (int r = 0; r < rows.size(); ++r) {
        list.setRow(r + 1, rows[r]);
    }
}

bool ChkTSS_Data(const SheetIndexList &list, int firstRow, int lastRow)
{
    if (firstRow < 1 || lastRow < firstRow) {
        return false;
    }
    for (int r = firstRow; r <= lastRow; ++r) {
        if (!list.rowHoldsSheet(r)) {
            return false;
        }
    }
    return true;
}

bool Index_Copy(SheetIndexList &list, project::ProjectDb &project, int firstRow, int lastRow, SheetClip &clip,
                ClipState &state, QString *error)
{
    const SheetKind kind = list.kind();
    state.gClipRows = true;
    state.gClipKind = sheetClipKind(kind);
    state.gClipRowCount = qMax(0, lastRow - firstRow + 1);
    clip.gSheetClip = QVector<SheetClipEntry>(state.gClipRowCount);

    const QStringList &headerColumns = sheetClipHeaderColumns(kind);
    const QStringList &rowColumns = sheetClipRowColumns();
    db::Statement head = project.connection().prepare(
        QStringLiteral("SELECT ") + db::nameList(headerColumns, u",") + QStringLiteral(" FROM ") +
        db::quoteIdentifier(project::slotTable(headerSlot(kind))) + QStringLiteral(" WHERE \"キー\" = ?1"));
    db::Statement detail =
        project.connection().prepare(QStringLiteral("SELECT ") + db::nameList(rowColumns, u",") +
                                     QStringLiteral(" FROM ") + db::quoteIdentifier(detailTable(kind)) +
                                     QStringLiteral(" WHERE \"リンクキー\" = ?1 ORDER BY \"明細キー\""));
    // Columns a reference list does not have are carried empty.
    static const QSet<QString> notInLists{QStringLiteral("参照リスト記号"), QStringLiteral("加工コード"),
                                          QStringLiteral("耐火階"), QStringLiteral("ＳＲＣ階")};
    // Nothing of a copy that could not be read whole is kept: a paste would report success with
    // a part of the sheets, or a sheet without its rows.
    auto fail = [&] {
        if (error) {
            *error =
                db::failureText(QStringLiteral("拾いデータを読み込めませんでした。"), project.connection());
        }
        Index_ClipClear(clip, state);
        return false;
    };

    for (int b = 0; b < state.gClipRowCount; ++b) {
        SheetClipEntry &entry = clip.gSheetClip[b];
        bool isNumber = false;
        const int key = list.cell(firstRow + b, IndexKeyColumn).trimmed().toInt(&isNumber);
        if (!isNumber) {
            continue;
        }
        head.reset();
        head.bind(1, key);
        switch (head.fetch()) {
        case db::Fetch::Row:
            break;
        case db::Fetch::End:
            continue; // gone since the list was read: nothing to copy
        case db::Fetch::Failed:
            return fail();
        }
        entry.valid = true;
        for (int i = 0; i < headerColumns.size(); ++i) {
            entry.header << head.value(i).toString();
        }
        detail.reset();
        detail.bind(1, key);
        const bool read = detail.forEachRow([&] {
            QStringList row;
            for (int i = 0; i < rowColumns.size(); ++i) {
                row << (kind == SheetKind::ReferenceList && notInLists.contains(rowColumns[i])
                            ? QString()
                            : detail.value(i).toString());
            }
            entry.rows << row;
        });
        if (!read) {
            return fail();
        }
    }
    return true;
}

bool Index_InsertCopy(SheetIndexList &list, project::ProjectDb &project, const SheetLists &lists,
                      int beforeRow, const SheetClip &clip, const ClipState &state, QString *error)
{
    const SheetKind kind = list.kind();
    auto fail = [&](const QString &why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (state.gClipKind != sheetClipKind(kind) || beforeRow < 1) {
        return fail(QString());
    }
    if (!list.readWhole) {
        // Renumbered by a part of the sheets, the others would keep numbers the new ones take.
        return fail(QStringLiteral("拾いデータの一覧を読み込めませんでした。"));
    }
    SheetIndexList work = list;
    const int count = int(clip.gSheetClip.size());
    work.insertRows(beforeRow, count);

    const QStringList &headerColumns = sheetClipHeaderColumns(kind);
    const QStringList &rowColumns = sheetClipRowColumns();
    const QStringList headInsertColumns = QStringList{QStringLiteral("キー"), QStringLiteral("出力順キー")} +
                                          headerColumns + QStringList{QStringLiteral("ＳＥＱ")};
    const QStringList rowInsertColumns =
        QStringList{QStringLiteral("リンクキー"), QStringLiteral("明細キー")} + rowColumns +
        QStringList{QStringLiteral("ＳＥＱ")};
    static const QHash<QString, QString> listBlanks{
        {QStringLiteral("参照リスト記号"), QStringLiteral("     ")},
        {QStringLiteral("加工コード"), QStringLiteral("  ")},
        {QStringLiteral("耐火階"), QStringLiteral("  ")},
        {QStringLiteral("ＳＲＣ階"), QStringLiteral("  ")},
    };

    db::Transaction tx(project.connection());
    db::Statement head = project.connection().prepare(
        QStringLiteral("INSERT INTO ") + db::quoteIdentifier(project::slotTable(headerSlot(kind))) + u'(' +
        db::nameList(headInsertColumns, u",") + QStringLiteral(") VALUES (") +
        db::numberedPlaceholders(headInsertColumns.size()) + u')');
    db::Statement detail = project.connection().prepare(
        QStringLiteral("INSERT INTO ") + db::quoteIdentifier(detailTable(kind)) + u'(' +
        db::nameList(rowInsertColumns, u",") + QStringLiteral(") VALUES (") +
        db::numberedPlaceholders(rowInsertColumns.size()) + u')');
    if (!tx.isActive() || !head.isValid() || !detail.isValid()) {
        return fail(
            db::failureText(QStringLiteral("拾いデータを貼り付けできませんでした。"), project.connection()));
    }
    for (int b = 0; b < count; ++b) {
        const SheetClipEntry &entry = clip.gSheetClip[b];
        if (!entry.valid) {
            continue;
        }
        const int key = Hiroi_NewKey(project, kind);
        if (key < 0) {
            return fail(
                db::failureText(QStringLiteral("拾いデータを読み込めませんでした。"), project.connection()));
        }
        if (key == 0) {
            return fail(kind == SheetKind::TakeOff
                            ? QStringLiteral("拾いデータは9999件を超えて作成できません。")
                            : QStringLiteral("リストデータは9999件を超えて作成できません。"));
        }
        const int r = beforeRow + b;
        QVariantList values{key, r};
        for (const QString &v : entry.header) {
            values << nullIfEmpty(v);
        }
        values << QStringLiteral("     ");
        head.reset();
        if (!head.bindAll(values).exec()) {
            return fail(db::failureText(QStringLiteral("拾いデータを貼り付けできませんでした。"),
                                        project.connection()));
        }
        for (int j = 0; j < entry.rows.size(); ++j) {
            QVariantList rowValues{key, j + 1};
            for (int i = 0; i < rowColumns.size(); ++i) {
                if (kind == SheetKind::ReferenceList && listBlanks.contains(rowColumns[i])) {
                    rowValues << listBlanks.value(rowColumns[i]);
                } else {
                    rowValues << nullIfEmpty(entry.rows[j].value(i));
                }
            }
            rowValues << QStringLiteral("     ");
            detail.reset();
            if (!detail.bindAll(rowValues).exec()) {
                return fail(db::failureText(QStringLiteral("拾いデータを貼り付けできませんでした。"),
                                            project.connection()));
            }
        }
        const QStringList &h = entry.header;
        work.setRow(r, indexRow(
                           kind, lists,
                           [&](const char16_t *f) {
                               if (QStringView(f) == u"ＳＥＱ") {
                                   return QStringLiteral("     ");
                               }
                               return h.value(headerColumns.indexOf(QString::fromUtf16(f)));
                           },
                           QString::number(key), QString::number(r)));
    }
    if (!Index_Renumber(work, project)) {
        return fail(
            db::failureText(QStringLiteral("拾いデータを貼り付けできませんでした。"), project.connection()));
    }
    if (!tx.commit()) {
        return fail(
            db::failureText(QStringLiteral("拾いデータを貼り付けできませんでした。"), project.connection()));
    }
    list = work;
    putBack(project, kind);
    return true;
}

bool Index_Delete(SheetIndexList &list, project::ProjectDb &project, int firstRow, int lastRow,
                  QString *error)
{
    const SheetKind kind = list.kind();
    if (firstRow < 1 || lastRow < firstRow) {
        return false;
    }
    if (!list.readWhole) {
        if (error) {
            *error = QStringLiteral("拾いデータの一覧を読み込めませんでした。");
        }
        return false;
    }
    SheetIndexList work = list;
    db::Transaction tx(project.connection());
    if (!tx.isActive()) {
        if (error) {
            *error =
                db::failureText(QStringLiteral("拾いデータを削除できませんでした。"), project.connection());
        }
        return false;
    }
    db::Statement head = project.connection().prepare(
        QStringLiteral("DELETE FROM ") + db::quoteIdentifier(project::slotTable(headerSlot(kind))) +
        QStringLiteral(" WHERE \"キー\" = ?1"));
    db::Statement detail =
        project.connection().prepare(QStringLiteral("DELETE FROM ") + db::quoteIdentifier(detailTable(kind)) +
                                     QStringLiteral(" WHERE \"リンクキー\" = ?1"));
    for (int r = firstRow; r <= lastRow; ++r) {
        bool isNumber = false;
        const int key = work.cell(r, IndexKeyColumn).trimmed().toInt(&isNumber);
        if (!isNumber) {
            continue;
        }
        head.reset();
        detail.reset();
        if (!head.bind(1, key).exec() || !detail.bind(1, key).exec()) {
            if (error) {
                *error = db::failureText(QStringLiteral("拾いデータを削除できませんでした。"),
                                         project.connection());
            }
            return false;
        }
    }
    work.removeRows(firstRow, lastRow - firstRow + 1);
    if (work.rowCount() <= IndexMinimumRows) {
        work.setRowCount(IndexMinimumRows);
    }
    if (!Index_Renumber(work, project) || !tx.commit()) {
        if (error) {
            *error =
                db::failureText(QStringLiteral("拾いデータを削除できませんでした。"), project.connection());
        }
        return false;
    }
    list = work;
    putBack(project, kind);
    return true;
}

bool Index_Renumber(SheetIndexList &list, project::ProjectDb &project)
{
    db::Transaction tx(project.connection());
    if (!tx.isActive()) {
        return false;
    }
    db::Statement update = project.connection().prepare(
        QStringLiteral("UPDATE ") + db::quoteIdentifier(project::slotTable(headerSlot(list.kind()))) +
        QStringLiteral(" SET \"出力順キー\" = ?1 WHERE \"キー\" = ?2"));
    const int last = list.lastDataRow();
    for (int i = 1; i <= last; ++i) {
        bool isNumber = false;
        const int key = list.cell(i, IndexKeyColumn).trimmed().toInt(&isNumber);
        if (isNumber) {
            update.reset();
            if (!update.bind(1, i).bind(2, key).exec()) {
                return false;
            }
        }
        list.setCell(i, IndexDspNoColumn, QString::number(i));
    }
    if (!tx.commit()) {
        return false;
    }
    putBack(project, list.kind());
    return true;
}

int Index_FreeDspNo(project::ProjectDb &project, SheetKind kind)
{
    QSet<int> used;
    db::Statement st =
        project.connection().prepare(QStringLiteral("SELECT DISTINCT \"出力順キー\" FROM ") +
                                     db::quoteIdentifier(project::slotTable(headerSlot(kind))));
    if (!st.forEachRow([&] { used.insert(st.value(0).toInt()); })) {
        // Taken for "none free": the caller then uses number 1, which a renumbering puts right.
        qCWarning(lcDb) << "cannot read the display numbers:" << st.errorText();
        return 0;
    }
    for (int n = 1; n <= MaxNumber; ++n) {
        if (!used.contains(n)) {
            return n;
        }
    }
    return 0;
}

void Index_ClipClear(SheetClip &clip, ClipState &state)
{
    clip = SheetClip();
    state.gClipRows = false;
    state.gClipKind.clear();
    state.gClipRowCount = 0;
}

int indexCancelKey(project::ProjectDb &project, SheetKind kind, int shownKey)
{
    db::Recordset &rs = project.rs(headerSlot(kind));
    if (!db::rewind(rs, QStringLiteral("PrimaryKey")) || rs.seek({shownKey}) || rs.failed()) {
        return 0; // shown, or not readable: nothing to make up for
    }
    int n = Index_FreeDspNo(project, kind);
    if (n == 0) {
        n = 1;
    }
    if (!Hiroi_NewRecord(project, kind, n - 1)) {
        return 0;
    }
    // Hiroi_NewRecord leaves the header recordset on the new sheet.
    return project.rs(headerSlot(kind)).value(QStringLiteral("キー")).toInt();
}

} // namespace qmz3::sheets
