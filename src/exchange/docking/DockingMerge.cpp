/*
 * Carries out runDocking. First it checks that every table and column the chosen items use exists
 * on both sides, counts what is to be written, and refuses sheet appends that would pass 9999.
 * Then, inside one transaction on the open project, it copies the comparison choices, replaces
 * 節階基準, appends take-off sheets and reference lists with their detail rows under new keys, and
 * merges the three member master tables. Each helper returns false with a message in error.
 * runDocking stops at the first false and rolls back, returning a result whose counts are all
 * zero. A shared Counter reports progress after each appended header and each reference master
 * row.
 */
#include "exchange/docking/Docking.h"

#include "common/ByteText.h"
#include "db/Sql.h"
#include "db/Statement.h"
#include "exchange/docking/DockingText.h"

#include <algorithm>
#include <QStringList>
#include <QVariantList>

namespace qmz3::exchange {

using namespace Qt::StringLiterals;

namespace {

using detail::names;
using detail::readFailure;
using detail::sideName;

// The highest key and output order a sheet can have: the sheet editor addresses 1..9999.
constexpr int MaxSheetNumber = 9999;

// The fields each appended header copies, by kind.
const QStringList &takeOffHeaderFields()
{
    // Copied as they are; キー, 出力順キー and ＳＥＱ are set by appendSheets and are not in this list.
    static const QStringList f = names({u"部位", u"節", u"階（１）", u"階（２）", u"記号", u"部分名称", u"倍数",
                                        u"加工指示", u"塗装指示", u"資料長さ", u"資料面積", u"ＳＲＣ階"});
    return f;
}

const QStringList &listHeaderFields()
{
    static const QStringList f = names({u"登録リスト記号", u"塗装指示"});
    return f;
}

// The fields each appended detail row copies besides its link key (both kinds alike).
const QStringList &detailFields()
{
    // リンクキー is not in this list: appendSheets binds the new header key in its place as the first
    // value.
    static const QStringList f = names(
        {u"明細キー",       u"メモ",         u"材質継手コード", u"材種コード",   u"サイズＡ",   u"サイズＢ",
         u"サイズＣ",       u"サイズＤ",     u"符号",           u"寸法Ｗ",       u"寸法Ｌ",     u"個所",
         u"倍数",           u"参照リスト記号", u"加工コード",   u"工現指示",     u"ＳＲＣ階",   u"超音波個所",
         u"隅肉指示",       u"分解溶接有無", u"耐火コード",     u"耐火厚",       u"耐火形状コード", u"耐火糸尺長さ",
         u"耐火寸法",       u"耐火階",       u"塗装指示",       u"塗装コード",   u"塗装長さ",   u"省略記号",
         u"塗装形状コード"});
    return f;
}

const QStringList &setsuKaiFields()
{
    // Unlike the sheet keys, キー here is copied unchanged, since replaceSetsuKai empties the open
    // table before copying.
    static const QStringList f = names({u"キー", u"階", u"階高", u"節", u"節高"});
    return f;
}

// One sheet kind: its header and detail tables, the word used in messages, and the function giving
// the header columns to copy.
struct SheetTables
{
    QString header, detail, caption;
    const QStringList &(*headerFields)();
};

SheetTables takeOffTables()
{
    return {u"拾い（Ｃ１）"_s, u"拾い（Ｃ９）"_s, u"拾いデータ"_s, &takeOffHeaderFields};
}

SheetTables listTables()
{
    return {u"登録リスト（Ｄ１）"_s, u"登録リスト（Ｄ９）"_s, u"リストデータ"_s, &listHeaderFields};
}

// key lists the columns that identify a row. fields must begin with key, because mergeMaster binds
// read.value(i) for i below key.size() into its lookup.
struct MasterTable
{
    QString table;
    QStringList key;
    QStringList fields; // the key first, then the rest
};

const QList<MasterTable> &masterTables()
{
    static const QList<MasterTable> t = {
        {u"物件材種マスター"_s, names({u"分類コード", u"材種コード"}),
         names({u"分類コード", u"材種コード", u"材種名称", u"単位コード", u"ロス率", u"標準材質コード", u"標準材質優先",
                u"出力順", u"超音波算出", u"超音波範囲", u"材種コンボ", u"ガセット"})},
        {u"物件材料マスター"_s, names({u"材種コード", u"サイズＡ", u"サイズＢ", u"サイズＣ", u"サイズＤ"}),
         names({u"材種コード", u"サイズＡ", u"サイズＢ", u"サイズＣ", u"サイズＤ", u"単位重量", u"単位面積",
                u"省略記号"})},
        {u"物件溶接マスター"_s, names({u"継手コード", u"材種コード", u"溶接サイズ"}),
         names({u"継手コード", u"材種コード", u"溶接サイズ", u"換算率"})},
    };
    return t;
}

// A table and the columns the docking uses in it, on one side; a missing one is named.
bool hasColumns(db::Connection &c, bool reference, const QString &table, const QStringList &columns,
                QString *error)
{
    // A failed lookup is reported as a read error, kept apart from a table that is simply absent.
    const db::Lookup<bool> there = c.hasTable(table);
    if (there.failed()) {
        *error = readFailure(table, reference, c.lastError(), c.lastErrorCode());
        return false;
    }
    if (!there.value()) {
        *error = sideName(reference) + u"に表「"_s + table + u"」がありません。"_s;
        return false;
    }
    const db::Lookup<QList<db::ColumnInfo>> present = c.columns(table);
    if (present.failed()) {
        *error = readFailure(table, reference, c.lastError(), c.lastErrorCode());
        return false;
    }
    for (const QString &column : columns) {
        const bool found = std::any_of(present.value().cbegin(), present.value().cend(),
                                       [&](const db::ColumnInfo &i) {
                                           // Column names match regardless of case.
                                           return i.name.compare(column, Qt::CaseInsensitive) == 0;
                                       });
        if (!found) {
            *error = sideName(reference) + u"の表「"_s + table + u"」に項目「"_s + column + u"」がありません。"_s;
            return false;
        }
    }
    return true;
}

// Every table and column the chosen items read or write, on both sides, before anything is
// written.
bool checkSchema(db::Connection &open, db::Connection &reference, const DockingItems &items, bool comparison,
                 QString *error)
{
    struct Need
    {
        QString table;
        QStringList columns;
    };
    QList<Need> needs;
    if (items.setsuKaiKijun) {
        // ＳＥＱ is written though not copied, so it must exist as well.
        needs.append({u"節階基準"_s, setsuKaiFields() + QStringList{u"ＳＥＱ"_s}});
    }
    const auto sheetNeeds = [&](const SheetTables &t) {
        needs.append({t.header, QStringList{u"キー"_s, u"出力順キー"_s, u"ＳＥＱ"_s} + t.headerFields()});
        needs.append({t.detail, QStringList{u"リンクキー"_s, u"ＳＥＱ"_s} + detailFields()});
    };
    if (items.hiroi) {
        sheetNeeds(takeOffTables());
    }
    if (items.sanshouList) {
        sheetNeeds(listTables());
    }
    if (items.buzaiMaster) {
        for (const MasterTable &m : masterTables()) {
            needs.append({m.table, m.fields});
        }
    }
    // For each table the reference side is checked first; the first missing table or column stops
    // the check with its name in error.
    for (const Need &n : needs) {
        if (!hasColumns(reference, true, n.table, n.columns, error) ||
            !hasColumns(open, false, n.table, n.columns, error)) {
            return false;
        }
    }
    // The comparison choices only update the open project, so only that side is checked for them.
    if (comparison) {
        const QList<Need> written = {
            {u"物件概要２材質"_s, names({u"材質コード", u"材質名称", u"使用区分"})},
            {u"物件概要２部位"_s, names({u"部位コード", u"部位名称", u"垂直水平区分", u"使用区分"})},
            {u"物件概要２加工"_s, names({u"加工コード", u"加工名称", u"使用区分"})},
            {u"計算情報"_s, names({u"材質基準値鋼材", u"材質基準値ボルト"})},
        };
        for (const Need &n : written) {
            if (!hasColumns(open, false, n.table, n.columns, error)) {
                return false;
            }
        }
    }
    return true;
}

// Runs one statement of the merge; on failure the error names what was being written.
bool run(db::Statement &st, const QString &what, db::Connection &c, QString *error)
{
    if (st.exec()) {
        return true;
    }
    *error = db::failureText(what + u"に書き込めませんでした。"_s,
                             st.errorText().isEmpty() ? c.lastError() : st.errorText(), c.lastErrorCode());
    return false;
}

// A count or a maximum of one table; false on a read error.
bool scalarInt(db::Connection &c, bool reference, const QString &table, const QString &sql, qint64 &value,
               QString *error)
{
    const db::Lookup<QVariant> v = c.scalar(sql);
    if (v.failed()) {
        *error = readFailure(table, reference, c.lastError(), c.lastErrorCode());
        return false;
    }
    // A Null result, as MAX gives on an empty table, counts as 0, so appended keys and orders then
    // start at 1.
    value = v.value().isNull() ? 0 : v.value().toLongLong();
    return true;
}

qint64 rowCountOf(db::Connection &c, bool reference, const QString &table, bool *ok, QString *error)
{
    qint64 n = 0;
    *ok = scalarInt(c, reference, table, u"SELECT COUNT(*) FROM "_s + db::quoteIdentifier(table), n, error);
    return n;
}

// Where the appended sheets of a kind start: the largest key and output order of the open project.
struct SheetStart
{
    qint64 key = 0;
    qint64 order = 0;
    qint64 count = 0; // headers of the reference project
};

bool sheetStart(db::Connection &open, db::Connection &reference, const SheetTables &t, SheetStart &s,
                QString *error)
{
    bool ok = false;
    // The count comes from the reference header table, the key and order maxima from the open one;
    // && stops at the first failed read, with its error already set.
    s.count = rowCountOf(reference, true, t.header, &ok, error);
    return ok &&
           scalarInt(open, false, t.header,
                     u"SELECT MAX("_s + db::quoteIdentifier(u"キー"_s) + u") FROM "_s +
                         db::quoteIdentifier(t.header),
                     s.key, error) &&
           scalarInt(open, false, t.header,
                     u"SELECT MAX("_s + db::quoteIdentifier(u"出力順キー"_s) + u") FROM "_s +
                         db::quoteIdentifier(t.header),
                     s.order, error);
}

bool fitsSheetNumbers(const SheetTables &t, const SheetStart &s, QString *error)
{
    // Key and order are tested separately, since either can be the larger. Worked case: an open
    // maximum key of 9990 with 10 reference headers gives 10000 > 9999, which is refused; with 9
    // headers, 9999 fits.
    if (s.key + s.count <= MaxSheetNumber && s.order + s.count <= MaxSheetNumber) {
        return true;
    }
    *error = u"取込物件の"_s + t.caption + u" "_s + QString::number(s.count) + u"件を加えると、"_s + t.caption +
             u"のキーまたは出力順が9999を超えます。"_s + u"\n"_s + t.caption +
             u"は9999件を超えて作成できないため、ドッキングを中止しました。"_s;
    return false;
}

// Progress of one run: the count after each header and master row.
struct Counter
{
    // Holds a reference to the caller's callback, so the Counter must not outlive it.
    const DockingProgress &report;
    // runDocking overwrites this with at least 1, so the total passed to report is never 0.
    int total = 1;
    int count = 0;
    void step()
    {
        ++count;
        if (report) {
            report(count, total);
        }
    }
};

bool replaceSetsuKai(db::Connection &open, db::Connection &reference, DockingResult &result, QString *error)
{
    const QString table = u"節階基準"_s;
    // Every row is deleted before the copy, so the criteria are replaced whole, and an empty
    // reference table leaves the open one empty.
    db::Statement del = open.prepare(u"DELETE FROM "_s + db::quoteIdentifier(table));
    if (!run(del, table, open, error)) {
        return false;
    }
    db::Statement read = reference.prepare(u"SELECT "_s + db::nameList(setsuKaiFields()) + u" FROM "_s +
                                           db::quoteIdentifier(table) + u" ORDER BY rowid"_s);
    db::Statement add =
        open.prepare(u"INSERT INTO "_s + db::quoteIdentifier(table) + u" ("_s +
                     db::nameList(setsuKaiFields()) + u", "_s + db::quoteIdentifier(u"ＳＥＱ"_s) +
                     u") VALUES ("_s + db::placeholders(setsuKaiFields().size() + 1) + u")"_s);
    for (;;) {
        switch (read.fetch()) {
        case db::Fetch::Row:
            break;
        case db::Fetch::End:
            return true;
        case db::Fetch::Failed:
            *error = readFailure(table, true, read, reference);
            return false;
        }
        add.reset();
        for (int i = 0; i < setsuKaiFields().size(); ++i) {
            add.bind(i + 1, read.value(i));
        }
        // ＳＥＱ gets five spaces, the same value appendSheets writes, instead of the reference
        // value.
        add.bind(int(setsuKaiFields().size()) + 1, QString(5, u' '));
        if (!run(add, table, open, error)) {
            return false;
        }
        ++result.setsuKaiRows;
    }
}

bool appendSheets(db::Connection &open, db::Connection &reference, const SheetTables &t, const SheetStart &start,
                  Counter &counter, int &appended, int &details, QString *error)
{
    const QStringList &hf = t.headerFields();
    const QStringList &df = detailFields();
    // Headers in the reference project's output order, with rowid breaking ties, so the appended
    // sheets keep their relative order.
    db::Statement headers =
        reference.prepare(u"SELECT "_s + db::quoteIdentifier(u"キー"_s) + u", "_s + db::nameList(hf) +
                          u" FROM "_s + db::quoteIdentifier(t.header) + u" ORDER BY "_s +
                          db::quoteIdentifier(u"出力順キー"_s) + u", rowid"_s);
    // The rows of one sheet from (old key, 0) on, in their order.
    db::Statement rows = reference.prepare(
        u"SELECT "_s + db::nameList(df) + u" FROM "_s + db::quoteIdentifier(t.detail) + u" WHERE "_s +
        db::quoteIdentifier(u"リンクキー"_s) + u" = ? AND "_s + db::quoteIdentifier(u"明細キー"_s) +
        u" >= 0 ORDER BY "_s + db::quoteIdentifier(u"明細キー"_s));
    // hf.size() + 3 placeholders: キー, 出力順キー, the header fields, then ＳＥＱ.
    db::Statement addHeader = open.prepare(
        u"INSERT INTO "_s + db::quoteIdentifier(t.header) + u" ("_s + db::quoteIdentifier(u"キー"_s) +
        u", "_s + db::quoteIdentifier(u"出力順キー"_s) + u", "_s + db::nameList(hf) + u", "_s +
        db::quoteIdentifier(u"ＳＥＱ"_s) + u") VALUES ("_s + db::placeholders(hf.size() + 3) + u")"_s);
    db::Statement addRow = open.prepare(u"INSERT INTO "_s + db::quoteIdentifier(t.detail) + u" ("_s +
                                        db::quoteIdentifier(u"リンクキー"_s) + u", "_s + db::nameList(df) +
                                        u", "_s + db::quoteIdentifier(u"ＳＥＱ"_s) + u") VALUES ("_s +
                                        db::placeholders(df.size() + 2) + u")"_s);
    const QString seq(5, u' ');
    // Numbering continues from the open project's maxima. With start key 40 and order 35, the
    // first appended header gets 41 and 36, the next 42 and 37.
    qint64 key = start.key;
    qint64 order = start.order;
    for (;;) {
        switch (headers.fetch()) {
        case db::Fetch::Row:
            break;
        case db::Fetch::End:
            return true;
        case db::Fetch::Failed:
            *error = readFailure(t.header, true, headers, reference);
            return false;
        }
        // The reference key is kept to find this sheet's detail rows, which are stored under the
        // new key.
        const QVariant oldKey = headers.value(0);
        ++key;
        ++order;
        addHeader.reset();
        addHeader.bind(1, key).bind(2, order);
        for (int i = 0; i < hf.size(); ++i) {
            addHeader.bind(i + 3, headers.value(i + 1));
        }
        addHeader.bind(int(hf.size()) + 3, seq);
        if (!run(addHeader, t.header, open, error)) {
            return false;
        }
        ++appended;
        // Progress steps once per header, before its detail rows are copied.
        counter.step();
        rows.reset();
        rows.bind(1, oldKey);
        bool written = true;
        // The callback's false stops the row loop at the first failed insert.
        if (!rows.forEachRow([&] {
                addRow.reset();
                addRow.bind(1, key);
                for (int i = 0; i < df.size(); ++i) {
                    addRow.bind(i + 2, rows.value(i));
                }
                addRow.bind(int(df.size()) + 2, seq);
                written = run(addRow, t.detail, open, error);
                if (written) {
                    ++details;
                }
                return written;
            })) {
            *error = readFailure(t.detail, true, rows, reference);
            return false;
        }
        // An insert failed; run has already put its message in error.
        if (!written) {
            return false;
        }
    }
}

bool mergeMaster(db::Connection &open, db::Connection &reference, const MasterTable &m, bool overwrite,
                 Counter &counter, DockingResult &result, QString *error)
{
    QStringList keyTest;
    for (const QString &k : m.key) {
        keyTest << db::quoteIdentifier(k) + u" = ?"_s;
    }
    QStringList assignments;
    for (const QString &f : m.fields) {
        assignments << db::quoteIdentifier(f) + u" = ?"_s;
    }
    // Reference rows in key order; each one is looked up in the open project by its key values.
    db::Statement read =
        reference.prepare(u"SELECT "_s + db::nameList(m.fields) + u" FROM "_s + db::quoteIdentifier(m.table) +
                          u" ORDER BY "_s + db::nameList(m.key));
    // When the open project holds a key more than once, only the first row by rowid is found, so
    // only that row is overwritten.
    db::Statement find = open.prepare(u"SELECT rowid FROM "_s + db::quoteIdentifier(m.table) + u" WHERE "_s +
                                      keyTest.join(u" AND "_s) + u" ORDER BY rowid LIMIT 1"_s);
    db::Statement add =
        open.prepare(u"INSERT INTO "_s + db::quoteIdentifier(m.table) + u" ("_s + db::nameList(m.fields) +
                     u") VALUES ("_s + db::placeholders(m.fields.size()) + u")"_s);
    db::Statement replace = open.prepare(u"UPDATE "_s + db::quoteIdentifier(m.table) + u" SET "_s +
                                         assignments.join(u", "_s) + u" WHERE rowid = ?"_s);
    // End clears more and continues, so the loop exits through its condition to the return below.
    for (bool more = true; more;) {
        switch (read.fetch()) {
        case db::Fetch::Row:
            break;
        case db::Fetch::End:
            more = false;
            continue;
        case db::Fetch::Failed:
            *error = readFailure(m.table, true, read, reference);
            return false;
        }
        find.reset();
        for (int i = 0; i < m.key.size(); ++i) {
            find.bind(i + 1, read.value(i));
        }
        bool found = false;
        switch (find.fetch()) {
        case db::Fetch::Row:
            found = true;
            break;
        case db::Fetch::End:
            break;
        case db::Fetch::Failed:
            *error = readFailure(m.table, false, find, open);
            return false;
        }
        // Three outcomes. A new key is inserted. An existing key has every field, key included,
        // rewritten when overwrite is set. Otherwise the open row is kept and neither count
        // changes.
        if (!found) {
            add.reset();
            for (int i = 0; i < m.fields.size(); ++i) {
                add.bind(i + 1, read.value(i));
            }
            if (!run(add, m.table, open, error)) {
                return false;
            }
            ++result.masterAdded;
        } else if (overwrite) {
            const qint64 rowid = find.integer(0);
            replace.reset();
            for (int i = 0; i < m.fields.size(); ++i) {
                replace.bind(i + 1, read.value(i));
            }
            // The rowid fills the last placeholder, after all the field values.
            replace.bind(int(m.fields.size()) + 1, rowid);
            if (!run(replace, m.table, open, error)) {
                return false;
            }
            ++result.masterOverwritten;
        }
        find.reset();
        // Every reference row steps the counter, whether added, overwritten or kept, matching the
        // row count that went into total.
        counter.step();
    }

    return true;
}

// The comparison dialog's choices written into the open project.
bool copyChoices(db::Connection &open, const Gaiyo2Comparison &g, QString *error)
{
    db::Statement material =
        open.prepare(u"UPDATE "_s + db::quoteIdentifier(u"物件概要２材質"_s) + u" SET "_s +
                     db::quoteIdentifier(u"材質名称"_s) + u" = ?, "_s + db::quoteIdentifier(u"使用区分"_s) +
                     u" = 1 WHERE "_s + db::quoteIdentifier(u"材質コード"_s) + u" = ?"_s);
    for (int i = 0; i < Gaiyo2Comparison::MaterialRows; ++i) {
        if (!g.materials[i].select) {
            continue;
        }
        // A code the open project lacks is not added: the update then changes no row.
        material.reset();
        // The reference name is fitted to 8 bytes by common::fitBytesLeft; the part and process
        // names below are written as they are.
        material.bind(1, common::fitBytesLeft(g.materials[i].reference, 8)).bind(2, Gaiyo2Comparison::materialCode(i));
        if (!run(material, u"物件概要２材質"_s, open, error)) {
            return false;
        }
    }
    const char16_t *standardFields[2] = {u"材質基準値鋼材", u"材質基準値ボルト"};
    for (int i = 0; i < 2; ++i) {
        if (!g.standards[i].select) {
            continue;
        }
        // Prepared inside the loop because the column differs between the two standards. Only the
        // first row of 計算情報 by rowid changes, the same row readStandards reads.
        db::Statement standard = open.prepare(u"UPDATE "_s + db::quoteIdentifier(u"計算情報"_s) + u" SET "_s +
                                              db::quoteIdentifier(QString::fromUtf16(standardFields[i])) +
                                              u" = ? WHERE rowid = (SELECT MIN(rowid) FROM "_s +
                                              db::quoteIdentifier(u"計算情報"_s) + u")"_s);
        standard.bind(1, g.standards[i].reference);
        if (!run(standard, u"計算情報"_s, open, error)) {
            return false;
        }
    }
    db::Statement part = open.prepare(u"UPDATE "_s + db::quoteIdentifier(u"物件概要２部位"_s) + u" SET "_s +
                                      db::quoteIdentifier(u"部位名称"_s) + u" = ?, "_s +
                                      db::quoteIdentifier(u"垂直水平区分"_s) + u" = ?, "_s +
                                      db::quoteIdentifier(u"使用区分"_s) + u" = 1 WHERE "_s +
                                      db::quoteIdentifier(u"部位コード"_s) + u" = ?"_s);
    for (int i = 0; i < Gaiyo2Comparison::PartRows; ++i) {
        if (!g.parts[i].select) {
            continue;
        }
        part.reset();
        // Grid row i holds code i + 1. The kind text goes back through kindCode, so a text it does
        // not know is written as 0.
        part.bind(1, g.parts[i].referenceName).bind(2, kindCode(g.parts[i].referenceKind)).bind(3, i + 1);
        if (!run(part, u"物件概要２部位"_s, open, error)) {
            return false;
        }
    }
    db::Statement process =
        open.prepare(u"UPDATE "_s + db::quoteIdentifier(u"物件概要２加工"_s) + u" SET "_s +
                     db::quoteIdentifier(u"加工名称"_s) + u" = ?, "_s + db::quoteIdentifier(u"使用区分"_s) +
                     u" = 1 WHERE "_s + db::quoteIdentifier(u"加工コード"_s) + u" = ?"_s);
    for (int i = 0; i < Gaiyo2Comparison::ProcessRows; ++i) {
        if (!g.processes[i].select) {
            continue;
        }
        process.reset();
        process.bind(1, g.processes[i].reference).bind(2, i + 1);
        if (!run(process, u"物件概要２加工"_s, open, error)) {
            return false;
        }
    }
    return true;
}

} // namespace

DockingResult runDocking(db::Connection &open, db::Connection &reference, const DockingItems &items,
                         const Gaiyo2Comparison *choices, const DockingProgress &progress)
{
    DockingResult result;
    QString &error = result.error;
    // With no item chosen this is a success with nothing written, even when comparison choices are
    // given.
    if (!items.any()) {
        result.ok = true;
        return result;
    }
    // With choices given, checkSchema also checks the open project's tables that copyChoices
    // updates.
    if (!checkSchema(open, reference, items, choices != nullptr, &error)) {
        return result;
    }
    // The progress total and the key limits, from what is there before the first write.
    Counter counter{progress};
    qint64 total = 0;
    SheetStart takeOff, lists;
    if (items.hiroi) {
        // Limits are tested before the transaction starts, so a refused append leaves the open
        // project untouched.
        if (!sheetStart(open, reference, takeOffTables(), takeOff, &error) ||
            !fitsSheetNumbers(takeOffTables(), takeOff, &error)) {
            return result;
        }
        total += takeOff.count;
    }
    if (items.sanshouList) {
        if (!sheetStart(open, reference, listTables(), lists, &error) ||
            !fitsSheetNumbers(listTables(), lists, &error)) {
            return result;
        }
        total += lists.count;
    }
    if (items.buzaiMaster) {
        for (const MasterTable &m : masterTables()) {
            bool ok = false;
            // Every reference master row steps the counter once, so each table's full row count
            // adds to the total.
            total += rowCountOf(reference, true, m.table, &ok, &error);
            if (!ok) {
                return result;
            }
        }
    }
    // Worked total: 12 take-off headers, 3 lists and 40 + 25 + 8 master rows give 88; with nothing
    // to count, the total is 1.
    counter.total = int(std::max<qint64>(total, 1));

    db::Transaction tx(open);
    if (!tx.isActive()) {
        error = db::failureText(u"編集物件に書き込めませんでした。"_s, open);
        return result;
    }
    // The steps run in this order, and && stops at the first failure, so no later step runs after
    // an error.
    const bool done =
        (!choices || copyChoices(open, *choices, &error)) &&
        (!items.setsuKaiKijun || replaceSetsuKai(open, reference, result, &error)) &&
        (!items.hiroi || appendSheets(open, reference, takeOffTables(), takeOff, counter, result.takeOffSheets,
                                      result.detailRows, &error)) &&
        (!items.sanshouList || appendSheets(open, reference, listTables(), lists, counter, result.referenceLists,
                                            result.detailRows, &error));
    bool merged = done;
    if (merged && items.buzaiMaster) {
        for (const MasterTable &m : masterTables()) {
            if (!mergeMaster(open, reference, m, items.overwrite, counter, result, &error)) {
                merged = false;
                break;
            }
        }
    }
    // A failed commit is treated like any failed step and rolled back.
    if (merged && !tx.commit()) {
        error = db::failureText(u"編集物件への書き込みを確定できませんでした。"_s, open);
        merged = false;
    }
    if (!merged) {
        // Nothing of the run stays: the counts say so too.
        tx.rollback();
        // A fresh result: ok is false and every count is zero, with only the error kept.
        DockingResult failed;
        failed.error = error;
        return failed;
    }
    result.ok = true;
    return result;
}

} // namespace qmz3::exchange
