/*
 * Reads and writes the reference-list master, which is kept in a row table (D9) and a list table
 * (D1) holding one key and symbol per list. In the editing grid, a row whose column 1 holds a
 * symbol starts a list, and the rows that follow belong to it until the next symbol. On save,
 * memberFields packs a grid row into fixed-width stored fields; on load, cellsOf splits them back
 * into 42 cell texts, and comboTextOf and ariNasi convert between codes and drop-down captions.
 * CheckKigouRows and CheckKigouDup judge a grid before SaveRefListMst writes it in one
 * transaction, which also rebuilds D1 from D9.
 */
#include "masters/RefListMaster.h"

#include "common/ByteText.h"
#include "common/Log.h"
#include "common/NumberText.h"
#include "common/NumericText.h"
#include "common/Rounding.h"
#include "db/Connection.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetLists.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace qmz3::masters {

namespace {

const QString D1 = u"\"鉄骨参照リストマスター（Ｄ１）\""_s;
const QString D9 = u"\"鉄骨参照リストマスター（Ｄ９）\""_s;
// This is the count of cell texts cellsOf returns; list index i fills grid column i+1.
constexpr int Columns = 42;
// This many blank rows follow the loaded ones in the grid.
constexpr int EmptyRows = 100;

StoreResult failed(const QString &what, const db::Connection &cn)
{
    return {false, db::failureText(what, cn)};
}

QString trimmedCell(const sheets::SheetDocument &grid, int row, int column)
{
    return grid.cell(row, column).trimmed();
}

bool numericCell(const QString &text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && common::isNumericText(t);
}

// A numeric cell right-aligned in width characters; blanks of the full width otherwise.
QString numberField(const QString &text, int width)
{
    // For example, cells 5 and 6 holding "12" and "5" are stored together as "  125", which
    // cellsOf splits back into 4 and 1 characters. A non-numeric cell such as "ab" becomes blanks.
    return numericCell(text) ? common::fitBytesRight(text.trimmed(), width) : QString(width, u' ');
}

QString firstByte(const QString &text)
{
    return common::NullToSpace(common::CutByteWidth(1, text));
}

QString ariNasi(const QString &text)
{
    // This is the inverse of comboTextOf for columns 24 and 31; any other text, the blank caption
    // included, is stored as one blank.
    return text == u"あり" ? u"1"_s : (text == u"なし" ? u"2"_s : u" "_s);
}

// The member fields of a grid row in the order the save writes them (after キー and 明細キー).
QVariantList memberFields(const sheets::SheetDocument &grid, int r, const QString &symbol)
{
    const auto cell = [&](int c) { return grid.cell(r, c); };
    const auto cut = [&](int c, int width) {
        return common::fitBytesLeft(common::CutByteWidth(width, cell(c)), width);
    };
    // The order must match D9Columns from 登録リスト記号 on: 27 values, which with the key and detail key
    // fill the insert's 29 placeholders. Cell 3 is never read and is always written as one blank,
    // and cells 17 to 19, 21, 30 and 36 to 41 are not stored.
    return {common::fitBytesLeft(symbol, 16),
            cut(2, 16),
            u" "_s,
            common::fitBytesLeft(common::CutByteWidth(2, cell(4)).toUpper(), 2),
            numberField(cell(5), 4) + numberField(cell(6), 1),
            numberField(cell(7), 4) + numberField(cell(8), 1),
            numberField(cell(9), 3) + numberField(cell(10), 1),
            numberField(cell(11), 3) + numberField(cell(12), 1),
            firstByte(cell(13)),
            numberField(cell(14), 6),
            numberField(cell(15), 6),
            numberField(cell(16), 3),
            firstByte(cell(20)),
            numberField(cell(22), 3),
            firstByte(cell(23)),
            ariNasi(cell(24)),
            firstByte(cell(25)),
            numberField(cell(26), 3),
            firstByte(cell(27)).toUpper(),
            numberField(cell(28), 4),
            numberField(cell(29), 6),
            ariNasi(cell(31)),
            firstByte(cell(32)),
            firstByte(cell(33)).toUpper(),
            numberField(cell(34), 6),
            common::fitBytesLeft(common::CutByteWidth(5, cell(35)).toUpper(), 5),
            cell(42).trimmed().isEmpty() ? QString(5, u' ') : common::fitBytesRight(cell(42).trimmed(), 5)};
}

const QString D9Columns =
    u"\"キー\", \"明細キー\", \"登録リスト記号\", \"メモ\", \"材質継手コード\", \"材種コード\", "
    u"\"サイズＡ\", "
    "\"サイズＢ\", \"サイズＣ\", \"サイズＤ\", \"符号\", \"寸法Ｗ\", \"寸法Ｌ\", \"個所\", \"工現指示\", "
    "\"超音波個所\", \"隅肉指示\", \"分解溶接有無\", \"耐火コード\", \"耐火厚\", \"耐火形状コード\", "
    "\"耐火糸尺長さ\", \"耐火寸法\", \"塗装指示\", \"塗装コード\", \"塗装形状コード\", \"塗装長さ\", "
    "\"省略記号\", \"ＳＥＱ\""_s;

// The 42 cell texts of a stored row (columns of D9Columns from index 2 on).
QStringList cellsOf(const db::Statement &st)
{
    QStringList c(Columns);
    const auto f = [&](int i) { return st.text(i); };
    c[0] = f(2).trimmed();
    c[1] = f(3);
    c[2] = f(4);
    c[3] = f(5);
    const auto split = [&](int field, int head, int column) {
        const QString v = f(field);
        c[column - 1] = v.left(head);
        c[column] = v.mid(head, 1);
    };
    split(6, 4, 5);
    split(7, 4, 7);
    split(8, 3, 9);
    split(9, 3, 11);
    c[12] = f(10);
    c[13] = f(11);
    c[14] = f(12);
    c[15] = f(13);
    // Columns 20, 24 and 31 show captions while the stored field holds a code; see comboTextOf.
    c[19] = comboTextOf(20, f(14));
    c[21] = f(15);
    c[22] = f(16);
    c[23] = comboTextOf(24, f(17));
    c[24] = f(18);
    c[25] = f(19);
    c[26] = f(20);
    c[27] = f(21);
    c[28] = f(22);
    c[30] = comboTextOf(31, f(23));
    c[31] = f(24);
    c[32] = f(25);
    c[33] = f(26);
    c[34] = f(27);
    const QString seq = f(28).trimmed();
    // SEQ is reformatted with "#####", and a blank field stays an empty cell.
    c[41] = seq.isEmpty() ? QString() : common::FormatNum(QVariant(seq), u"#####"_s);
    return c;
}

// The key of a stored symbol (trailing blanks and letter case aside), or nothing.
db::Lookup<std::optional<qint64>> keyOf(db::Connection &cn, const QString &symbol)
{
    // The match trims trailing blanks and ignores letter case. If several lists match, the lowest
    // key is taken, and a null value reads as not found.
    const db::Lookup<QVariant> key = cn.scalar(
        u"SELECT \"キー\" FROM %1 WHERE rtrim(\"登録リスト記号\") = ? COLLATE NOCASE ORDER BY \"キー\" LIMIT 1"_s
            .arg(D1),
        {symbol.trimmed()});
    if (key.failed()) {
        return db::Lookup<std::optional<qint64>>::failure();
    }
    return db::Lookup<std::optional<qint64>>::of(
        key.value().isNull() ? std::nullopt : std::optional<qint64>(key.value().toLongLong()));
}

} // namespace

QString allListsText()
{
    // This caption doubles as the all-lists selection: the load, the save and the duplicate check
    // compare the shown selection against it.
    return u"全件"_s;
}

QString refListCheckTitle()
{
    return u"入力チェック"_s;
}

QString missingListText()
{
    return u"選択した参照ﾘｽﾄﾏｽﾀｰﾃﾞｰﾀがありません。"_s;
}

const QStringList &gKougenCodeMst()
{
    static const QStringList codes = {u" "_s, u"1"_s, u"2"_s};
    return codes;
}

const QStringList &gAriNasiCodeMst()
{
    static const QStringList codes = {u" "_s, u"1"_s, u"2"_s};
    return codes;
}

sheets::SheetLists refListMstLists(const QStringList &memoItems, const QStringList &kindItems)
{
    sheets::SheetLists lists;
    // A four-blank item heads each fixed drop-down, so that a cell can be set back to blank.
    const QString blank(4, u' ');
    lists.gKougenCode = gKougenCodeMst();
    lists.gAriNasiCode = gAriNasiCodeMst();
    lists.columnItems[sheets::SheetCol::Memo] = memoItems;
    lists.columnItems[sheets::SheetCol::Zaisyu] = kindItems;
    lists.columnItems[sheets::SheetCol::KougenShiji] = {blank, u"1:工場"_s, u"2:現場"_s};
    lists.columnItems[sheets::SheetCol::BunkaiYousetsu] = {blank, u"あり"_s, u"なし"_s};
    // The paint instruction offers the same items as the breakdown weld column.
    lists.columnItems[sheets::SheetCol::TosouShiji] = lists.columnItems[sheets::SheetCol::BunkaiYousetsu];
    return lists;
}

QString comboTextOf(int column, const QString &code)
{
    // For example, a stored "2" shows as "2:現場" in column 20 and as "なし" in columns 24 and 31. A
    // blank code shows as an empty cell, and an unknown code is shown as it is.
    if (column == 20) {
        return code == u"1"               ? u"1:工場"_s
               : code == u"2"             ? u"2:現場"_s
               : code.trimmed().isEmpty() ? QString()
                                          : code;
    }
    if (column == 24 || column == 31) {
        return code == u"1"               ? u"あり"_s
               : code == u"2"             ? u"なし"_s
               : code.trimmed().isEmpty() ? QString()
                                          : code;
    }
    return code;
}

QStringList kigouListItems(db::Connection &cn, StoreResult *result)
{
    // The list starts with the all-lists item, then gives the symbols in key order, then one empty
    // item. After a failed read it still holds what was read and keeps the empty item at the end.
    QStringList items = {allListsText()};
    db::Statement st = cn.prepare(u"SELECT \"登録リスト記号\" FROM %1 ORDER BY \"キー\""_s.arg(D1));
    const bool read = st.forEachRow([&] { items.append(st.text(0)); });
    if (result) {
        *result = read ? StoreResult() : failed(u"参照リストマスターを読み込めませんでした。"_s, cn);
    }
    items.append(QString());
    return items;
}

CheckResult CheckKigouRows(const sheets::SheetDocument &grid)
{
    const int last = grid.lastDataRow();
    QString current;
    int count = 0;
    // A block is wrong if it has rows with column 4 filled but no symbol (rows before the first
    // symbol), or if it has a symbol but no row with column 4 filled. The reported row is the one
    // where the next block starts, or the last data row.
    const auto judge = [&](int row) -> CheckResult {
        if (current.isEmpty() && count > 0) {
            return {false, u"参照リスト記号が未登録のデータがあります。"_s, -1, row};
        }
        if (!current.isEmpty() && count == 0) {
            return {false, u"参照リスト記号に対する拾いが未登録のデータがあります。"_s, -1, row};
        }
        return {};
    };
    for (int r = 1; r <= last; ++r) {
        const QString symbol = trimmedCell(grid, r, 1);
        if (!symbol.isEmpty()) {
            // Row 1 has no block before it to judge.
            if (r != 1) {
                if (CheckResult result = judge(r); !result) {
                    return result;
                }
            }
            current = symbol;
            count = 0;
        }
        if (!trimmedCell(grid, r, 4).isEmpty()) {
            ++count;
        }
    }
    return last > 0 ? judge(last) : CheckResult();
}

CheckResult CheckKigouDup(db::Connection &cn, const sheets::SheetDocument &grid, const QString &shown)
{
    QStringList symbols;
    QHash<QString, int> counts;
    const int last = grid.lastDataRow();
    for (int r = 1; r <= last; ++r) {
        const QString symbol = trimmedCell(grid, r, 1);
        if (!symbol.isEmpty()) {
            // The first spelling of each symbol is kept for the message, while the count is taken
            // regardless of letter case.
            if (!counts.contains(symbol.toUpper())) {
                symbols.append(symbol);
            }
            ++counts[symbol.toUpper()];
        }
    }
    QStringList clashes;
    for (const QString &symbol : symbols) {
        bool clash = counts.value(symbol.toUpper()) > 1;
        // The store is asked only about symbols that appear once in the grid. The shown list is
        // skipped, and so is everything when all lists are shown, because the save replaces those
        // rows.
        if (!clash && shown != allListsText() && symbol.compare(shown, Qt::CaseInsensitive) != 0) {
            const db::Lookup<std::optional<qint64>> stored = keyOf(cn, symbol);
            if (stored.failed()) {
                // An unread master is no proof that the symbol is free.
                return {false, db::failureText(u"参照リストマスターを読めませんでした。"_s, cn), -1, 0};
            }
            clash = stored.value().has_value();
        }
        if (clash) {
            clashes.append(symbol);
        }
    }
    if (clashes.isEmpty()) {
        return {};
    }
    return {false, u"参照リスト記号「"_s + clashes.join(u',') + u"」が重複しています。"_s, -1, 0};
}

bool IsRowFilled(const sheets::SheetDocument &grid, int row, const QString &currentSymbol)
{
    if (currentSymbol.isEmpty()) {
        return false;
    }
    // Only columns 1..35 count, and a row before any symbol is never filled, so it is never saved.
    for (int c = 1; c <= 35; ++c) {
        if (!trimmedCell(grid, row, c).isEmpty()) {
            return true;
        }
    }
    return false;
}

// The save deletes the shown list's rows, or every row when all lists are shown. It then gives
// each symbol of the grid its stored key or a new one, deletes that symbol's rows and inserts its
// filled rows. Finally it rebuilds D1 from D9, with the symbol uppercased, trimmed and padded to
// 16 characters. Any failure returns before the commit.
StoreResult SaveRefListMst(db::Connection &cn, const sheets::SheetDocument &grid, const QString &shown)
{
    const QString what = u"参照リストマスターを保存できませんでした。"_s;
    db::Transaction tx(cn);
    if (!tx.isActive()) {
        return failed(what, cn);
    }
    // The largest key is read before any deletion, so new keys start above every stored list; on
    // an empty table the null reads as 0 and keys start at 1.
    const db::Lookup<QVariant> largestRead = cn.scalar(u"SELECT MAX(\"キー\") FROM %1"_s.arg(D1));
    if (largestRead.failed()) {
        return failed(what, cn);
    }
    qint64 largest = largestRead.value().toLongLong();
    const QString deleteList = u"DELETE FROM %1 WHERE rtrim(\"登録リスト記号\") = ? COLLATE NOCASE"_s.arg(D9);
    if (shown == allListsText()) {
        if (!cn.exec(u"DELETE FROM %1"_s.arg(D9))) {
            return failed(what, cn);
        }
    } else if (!shown.isEmpty() && !cn.exec(deleteList, {shown})) {
        return failed(what, cn);
    }
    db::Statement insert =
        cn.prepare(u"INSERT INTO %1 (%2) VALUES (?%3)"_s.arg(D9, D9Columns, QString(u", ?"_s).repeated(28)));
    QString current;
    qint64 key = 0;
    int counter = 0;
    const int last = grid.lastDataRow();
    for (int r = 1; r <= last; ++r) {
        const QString symbol = trimmedCell(grid, r, 1);
        if (!symbol.isEmpty()) {
            current = symbol;
            const db::Lookup<std::optional<qint64>> stored = keyOf(cn, symbol);
            if (stored.failed()) {
                return failed(what, cn);
            }
            const std::optional<qint64> found = stored.value();
            // For example, with a largest key of 5, two symbols not yet stored get keys 6 and 7 in
            // grid order.
            key = found ? *found : ++largest;
            // A symbol stored under another list also has its stored rows replaced, even when that
            // list is not the one shown.
            if (!cn.exec(deleteList, {symbol})) {
                return failed(what, cn);
            }
            counter = 0;
        }
        if (!IsRowFilled(grid, r, current)) {
            continue;
        }
        insert.reset();
        // The detail key restarts at 1 for each symbol and counts only the rows that are saved.
        insert.bindAll(QVariantList{key, ++counter} + memberFields(grid, r, current));
        if (!insert.exec()) {
            return failed(what, cn);
        }
    }
    // The list table follows the rows: a list without rows disappears from it.
    if (!cn.exec(u"DELETE FROM %1"_s.arg(D1)) ||
        !cn.exec(u"INSERT INTO %1 (\"キー\", \"出力順キー\", \"登録リスト記号\") "
                 "SELECT \"キー\", \"キー\", substr(upper(rtrim(\"登録リスト記号\")) || '                ', "
                 "1, 16) "
                 "FROM %2 GROUP BY \"キー\", \"登録リスト記号\" ORDER BY \"キー\""_s.arg(D1, D9)) ||
        !tx.commit()) {
        return failed(what, cn);
    }
    return {};
}

StoreResult SansyoListMst_Dsp(db::Connection &cn, const QString &selection, sheets::SheetDocument &grid,
                              bool *missing)
{
    if (missing) {
        *missing = false;
    }
    const QString what = u"参照リストマスターを読み込めませんでした。"_s;
    // A blank selection gives an empty grid of EmptyRows rows without reading the store.
    if (selection.trimmed().isEmpty()) {
        grid.clearCells();
        grid.setRowCount(EmptyRows);
        return {};
    }
    QString sql = u"SELECT %1 FROM %2 "_s.arg(D9Columns, D9);
    QVariantList params;
    if (selection != allListsText()) {
        const db::Lookup<std::optional<qint64>> stored = keyOf(cn, selection);
        if (stored.failed()) {
            return failed(what, cn);
        }
        const std::optional<qint64> key = stored.value();
        // An unknown symbol leaves the grid as it was and is not reported as a failure; only
        // *missing tells it apart.
        if (!key) {
            if (missing) {
                *missing = true;
            }
            return {};
        }
        sql += u"WHERE \"キー\" = ? "_s;
        params = {*key};
    }
    sql += u"ORDER BY \"キー\", \"明細キー\""_s;
    db::Statement st = cn.prepare(sql);
    st.bindAll(params);
    QVector<QStringList> rows;
    QString previous;
    if (!st.forEachRow([&] {
            QStringList cells = cellsOf(st);
            const QString symbol = st.text(2);
            // The symbol is shown on the first row of each list only, comparing the stored text
            // exactly, blanks and case included.
            if (rows.isEmpty() || symbol != previous) {
                previous = symbol;
            } else {
                cells[0].clear();
            }
            rows.append(cells);
        })) {
        return failed(what, cn);
    }
    // The grid is cleared only after every row has been read, so a failed read leaves it
    // untouched.
    grid.clearCells();
    grid.setRowCount(int(rows.size()) + EmptyRows);
    for (int r = 0; r < rows.size(); ++r) {
        grid.setRow(r + 1, rows[r]);
    }
    return {};
}

StoreResult refListRows(db::Connection &cn, const QString &symbol, QVector<QStringList> &rows)
{
    rows.clear();
    db::Statement st = cn.prepare(
        u"SELECT %1 FROM %2 WHERE rtrim(\"登録リスト記号\") = ? COLLATE NOCASE ORDER BY \"明細キー\""_s.arg(
            D9Columns, D9));
    st.bindAll({symbol.trimmed()});
    if (!st.forEachRow([&] {
            QStringList cells = cellsOf(st);
            // Every row comes back without its symbol, so none of these rows starts a list of its
            // own.
            cells[0].clear();
            rows.append(cells);
        })) {
        // After a failed read the list is emptied rather than left partly filled.
        rows.clear();
        return failed(u"参照リストマスターを読み込めませんでした。"_s, cn);
    }
    return {};
}

std::optional<QString> SansyoListMst_Stud(const sheets::SheetDocument &grid, int row, int column,
                                          const QString &calcMasterFile)
{
    // A count is offered only for an empty column-16 cell, and it is based on the column-15 length
    // of the row above, from row 2 on.
    if (column != 16 || row < 2 || !grid.cell(row, 16).trimmed().isEmpty()) {
        return std::nullopt;
    }
    const QString lengthText = grid.cell(row - 1, 15).trimmed();
    if (!numericCell(lengthText)) {
        return std::nullopt;
    }
    // The length is first made a whole number by common::wholeTiesEven, and a value of zero or
    // less gives no count.
    const double length = double(common::wholeTiesEven(*common::numericValue(lengthText)));
    if (length <= 0) {
        return std::nullopt;
    }
    db::Connection cn;
    if (!cn.open(calcMasterFile, db::Connection::Mode::ReadOnly)) {
        return std::nullopt;
    }
    db::Statement st = cn.prepare(
        u"SELECT \"スタッド配置\", \"スタッド端数\", \"スタッドピッチ\" FROM \"画面オプション\" ORDER BY \"キー\" LIMIT 1"_s);
    switch (st.fetch()) {
    case db::Fetch::Failed:
        // The count is only offered: without the settings nothing is written into the cell.
        qCWarning(lcDb) << "stud settings not read:" << st.errorText();
        return std::nullopt;
    case db::Fetch::End:
        return std::nullopt;
    case db::Fetch::Row:
        break;
    }
    // For example, with a length of 900 and a pitch of 150, a 配置 of 0 gives 2 × 6 = 12, shown as "
    // 12"; any other 配置 gives 6.
    const int perPitch = st.integer(0) == 0 ? 2 : 1;
    const int mode = st.integer(1) == 0 ? 1 : 2;
    const double pitch = st.real(2);
    // A zero pitch would make the division meaningless, so no count is offered.
    if (pitch == 0) {
        return std::nullopt;
    }
    const qint64 count = perPitch * common::RoundByMode(length / pitch, 0, mode).truncated();
    // The count must fit the three-byte field the save writes for this column.
    if (count < 1 || count > 999) {
        return std::nullopt;
    }
    return common::fitBytesRight(QString::number(count), 3);
}

} // namespace qmz3::masters
