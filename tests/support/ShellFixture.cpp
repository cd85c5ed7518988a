/*
 * Builds a throwaway program tree for the shell tests. It creates a template database and five
 * master databases with only the tables and columns the shell reads, then runs the master upgrade
 * and points the shell state, progress and recent list at the tree. Every helper that reads or
 * writes a file opens its own connection for that one statement, so tests can inspect files
 * between shell actions. Table layouts come from `calcTables` and the column helpers, which are
 * shared so template and masters agree by name.
 */
#include "support/ShellFixture.h"

#include "common/Paths.h"
#include "db/Connection.h"
#include "project/Upgrade.h"
#include "shell/CreateBukkenData.h"
#include "shell/RecentFiles.h"
#include "shell/ShellState.h"

#include <QDir>

namespace qmz3::test {

namespace {

// One table to create: `name` is quoted when the table is created, while `columns` is pasted
// verbatim between the parentheses, so it must already be valid SQL with quoted names.
struct Table
{
    QString name;
    QString columns; // column definitions, comma-separated
    // Split on bare commas with no trimming, so a key written as "a, b" would quote " b" with its
    // leading space.
    QString key;     // primary-key columns, empty for none
};

// Turns a UTF-16 literal into a QString, so the Japanese table and column names stay exact.
QString t(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// Gives every name the same type, each name quoted by `db::quoteIdentifier`, joined with ", ": two
// names and "INTEGER" give two "name INTEGER" definitions. An empty list gives an empty string.
QString defs(const QStringList &names, const QString &type)
{
    QStringList out;
    for (const QString &n : names) {
        out << db::quoteIdentifier(n) + u' ' + type;
    }
    return out.join(QStringLiteral(", "));
}

QStringList list(std::initializer_list<const char16_t *> names)
{
    QStringList out;
    for (const char16_t *n : names) {
        out << t(n);
    }
    return out;
}

// Issues CREATE TABLE name(columns[, PRIMARY KEY(k1,k2)]): for key "径,首下長さ" each part is quoted
// separately and joined with commas. Returns what the connection's exec reports, so a clash with
// an existing table or bad column text shows up as false.
bool create(db::Connection &c, const Table &table)
{
    QString sql = QStringLiteral("CREATE TABLE ") + db::quoteIdentifier(table.name) + u'(' + table.columns;
    if (!table.key.isEmpty()) {
        QStringList keys;
        for (const QString &k : table.key.split(u',')) {
            keys << db::quoteIdentifier(k);
        }
        sql += QStringLiteral(", PRIMARY KEY(") + keys.join(u',') + u')';
    }
    return c.exec(sql + u')');
}

// Tables that the template and the masters share by name.
QList<Table> calcTables()
{
    // Every list below is built once and reused: the three bolt tables and the three anchor tables
    // share their column sets, and only the leading key columns differ.
    const QString i = QStringLiteral("INTEGER");
    const QStringList bolt = list({u"径", u"首下長さ", u"単重", u"加える長さ"});
    const QStringList anchor = list({u"径", u"余長", u"ナット", u"ワッシャー", u"ＰＬ", u"モルタル", u"計",
                                     u"丸鋼単重", u"ナット重量", u"ワッシャー重量"});
    const QStringList decomp =
        list({u"分解フラグ", u"溶接フラグ", u"溶接継手コード", u"溶接個所", u"メモフラグ"});
    const QStringList box = list({u"分解フラグ", u"溶接フラグ", u"溶接継手コード", u"溶接個所鋼板",
                                  u"溶接個所形鋼", u"溶接個所形鋼鋼板", u"メモフラグ", u"鋼材分解パターン"});
    const QString kinds =
        defs(list({u"分解形鋼材種①", u"分解形鋼材種②", u"分解形鋼材種③"}), QStringLiteral("TEXT"));
    const QString weldKind = QStringLiteral("\"溶接材種コード\" TEXT, ");
    return {
        {t(u"自動単重設定"),
         QStringLiteral("\"キー\" INTEGER, ") +
             defs(list({u"ＢＨフラグ", u"ＢＴフラグ", u"ＴＨフラグ", u"ＢＢフラグ", u"ＢＸフラグ",
                        u"ＢＹフラグ", u"ＰＬフラグ", u"ＡＢフラグ", u"ＡＬフラグ", u"ＡＲフラグ",
                        u"ＴＨ余長", u"ＢＢ塗装計算式"}),
                  i) +
             QStringLiteral(", ") +
             defs(list({u"ＢＨ比重", u"ＢＴ比重", u"ＴＨ比重", u"ＢＢ比重", u"ＢＸ比重", u"ＢＹ比重",
                        u"ＰＬ比重"}),
                  QStringLiteral("REAL")),
         t(u"キー")},
        {t(u"自動単重ＴＳ"), defs(bolt, i), t(u"径,首下長さ")},
        {t(u"自動単重ＨＴ"), defs(bolt, i), t(u"径,首下長さ")},
        {t(u"自動単重ＢＮ"), defs(bolt, i), t(u"径,首下長さ")},
        {t(u"自動単重ＡＢ"), QStringLiteral("\"キー\" INTEGER, \"フック\" INTEGER, ") + defs(anchor, i),
         t(u"キー")},
        {t(u"自動単重ＡＬ"), QStringLiteral("\"キー\" INTEGER, \"Ｌ部\" INTEGER, ") + defs(anchor, i),
         t(u"キー")},
        {t(u"自動単重ＡＲ"), QStringLiteral("\"キー\" INTEGER, ") + defs(anchor, i), t(u"キー")},
        {t(u"分解ＢＨ"), QStringLiteral("\"キー\" INTEGER, ") + weldKind + defs(decomp, i), t(u"キー")},
        {t(u"分解ＢＴ"), QStringLiteral("\"キー\" INTEGER, ") + weldKind + defs(decomp, i), t(u"キー")},
        {t(u"分解ＴＨ"),
         QStringLiteral("\"キー\" INTEGER, \"ＴＨ余長\" INTEGER, ") + weldKind + defs(decomp, i), t(u"キー")},
        {t(u"分解ＢＢ"), QStringLiteral("\"キー\" INTEGER, ") + weldKind + defs(decomp, i), t(u"キー")},
        {t(u"分解ＢＸ"),
         QStringLiteral("\"キー\" INTEGER, ") + weldKind + defs(box, i) + QStringLiteral(", ") + kinds,
         t(u"キー")},
        {t(u"分解ＢＹ"),
         QStringLiteral("\"キー\" INTEGER, ") + weldKind + defs(box, i) + QStringLiteral(", ") + kinds,
         t(u"キー")},
        // Without ボルト所要数量: the creation's first step adds it.
        {t(u"画面オプション"),
         QStringLiteral("\"キー\" INTEGER, ") +
             defs(list({u"スタッド配置", u"スタッド端数", u"スタッドピッチ", u"超音波小数", u"スクラップ数量",
                        u"スクラップ数量割合"}),
                  i),
         t(u"キー")},
        {t(u"隅肉サイズ"),
         QStringLiteral("\"キー\" INTEGER, ") +
             defs(list({u"板厚", u"隅肉０", u"隅肉１", u"隅肉２"}), QStringLiteral("REAL")),
         t(u"キー")},
        {t(u"計算情報"),
         QStringLiteral("\"キー\" INTEGER, \"隅肉サイズ機能\" INTEGER, \"材質基準値鋼材\" TEXT, "
                        "\"材質基準値ボルト\" TEXT, ") +
             defs(list({u"首下丸めＴＳ", u"首下丸めＨＴ", u"首下丸めＢＮ"}), i),
         t(u"キー")},
    };
}

// Columns of the kind master, used both for the template's 物件材種マスター and the master file's 材種マスター,
// so the two stay column-for-column identical.
QString kindColumns()
{
    return QStringLiteral(
        "\"分類コード\" INTEGER, \"材種コード\" TEXT COLLATE NOCASE, \"材種名称\" TEXT, \"単位コード\" "
        "INTEGER, \"ロス率\" CURRENCY, \"標準材質コード\" TEXT, \"出力順\" INTEGER, \"超音波算出\" "
        "INTEGER, \"超音波範囲\" INTEGER, \"材種コンボ\" TEXT, \"ガセット\" INTEGER");
}

// Columns of the material master. The template's 物件材料マスター and the master file's 材料マスター both use
// them, under the same key `kMaterialKey`.
QString materialColumns()
{
    return QStringLiteral(
        "\"材種コード\" TEXT COLLATE NOCASE, \"サイズＡ\" CURRENCY, \"サイズＢ\" CURRENCY, \"サイズＣ\" "
        "CURRENCY, \"サイズＤ\" CURRENCY, \"単位重量\" CURRENCY, \"単位面積\" CURRENCY, \"省略記号\" TEXT");
}

// Columns of the weld master, keyed by `kWeldKey` in both the template and the master file.
QString weldColumns()
{
    return QStringLiteral("\"継手コード\" INTEGER, \"材種コード\" TEXT COLLATE NOCASE, \"溶接サイズ\" "
                          "CURRENCY, \"換算率\" CURRENCY");
}

// Comma-separated key lists, written with no spaces because `create` splits them on bare commas.
const QString kMaterialKey = QStringLiteral("材種コード,サイズＡ,サイズＢ,サイズＣ,サイズＤ");
const QString kWeldKey = QStringLiteral("継手コード,材種コード,溶接サイズ");

// Writes the empty project template, the file `makeProjectFile` copies: the project tables, then
// every table from `calcTables`, then two indexes. Returns false at the first statement that
// fails. Tables already made stay in the file.
bool buildTemplate(const QString &path)
{
    // Mode::Create lets the file be made from nothing.
    db::Connection c;
    if (!c.open(path, db::Connection::Mode::Create)) {
        return false;
    }
    // Head sheets are keyed by キー alone, while row sheets are keyed by (リンクキー, キー), so one head
    // can own many rows.
    const QString sheetHead = QStringLiteral("\"キー\" INTEGER, \"出力順キー\" INTEGER, \"ＳＥＱ\" TEXT");
    const QString sheetRow = QStringLiteral("\"キー\" INTEGER, \"リンクキー\" INTEGER, \"ＳＥＱ\" TEXT");
    QList<Table> tables = {
        {t(u"バージョン"),
         defs(list({u"キー", u"作成メジャー", u"作成マイナ", u"作成リビジョン", u"運用メジャー",
                    u"運用マイナ", u"運用リビジョン", u"計算終了年", u"計算終了月", u"計算終了日",
                    u"計算終了時", u"計算終了分", u"チェック計算フラグ"}),
              QStringLiteral("INTEGER")),
         {}},
        {t(u"拾い（Ｃ１）"), sheetHead, t(u"キー")},
        {t(u"拾い（Ｃ９）"), sheetRow, t(u"リンクキー,キー")},
        {t(u"節階基準"), QStringLiteral("\"キー\" INTEGER, \"節\" TEXT, \"階\" TEXT"), t(u"キー")},
        {t(u"登録リスト（Ｄ１）"), sheetHead, t(u"キー")},
        {t(u"登録リスト（Ｄ９）"), sheetRow, t(u"リンクキー,キー")},
        {t(u"物件概要１"), QStringLiteral("\"キー\" INTEGER, \"物件名称\" TEXT DEFAULT '未入力'"), {}},
        {t(u"物件概要２加工"),
         QStringLiteral("\"加工コード\" INTEGER, \"加工名称\" TEXT, \"使用区分\" INTEGER"), t(u"加工コード")},
        {t(u"物件概要２材質"),
         QStringLiteral("\"材質コード\" TEXT COLLATE NOCASE, \"材質名称\" TEXT, \"使用区分\" INTEGER"),
         t(u"材質コード")},
        {t(u"物件概要２部位"),
         QStringLiteral(
             "\"部位コード\" INTEGER, \"部位名称\" TEXT, \"垂直水平区分\" INTEGER, \"使用区分\" INTEGER"),
         t(u"部位コード")},
        {t(u"物件材種マスター"), kindColumns(), t(u"分類コード,材種コード")},
        {t(u"物件材料マスター"), materialColumns(), kMaterialKey},
        {t(u"物件溶接マスター"), weldColumns(), kWeldKey},
        {t(u"物件概要３塗装"),
         QStringLiteral("\"塗装コード\" INTEGER, \"塗装名称\" TEXT, \"使用区分\" INTEGER"), t(u"塗装コード")},
        {t(u"物件概要３耐火"),
         QStringLiteral("\"耐火コード\" INTEGER, \"耐火名称\" TEXT, \"使用区分\" INTEGER"), t(u"耐火コード")},
        {t(u"物件メモマスター"), QStringLiteral("\"キー\" INTEGER, \"メモ\" TEXT"), t(u"キー")},
        {t(u"継手コード名称"), QStringLiteral("\"継手コード\" INTEGER, \"継手名称\" TEXT"), t(u"継手コード")},
        {t(u"節階変換"), QStringLiteral("\"階コード\" INTEGER, \"階\" TEXT, \"節コード\" INTEGER"),
         t(u"階コード")},
        {t(u"アンマッチ"), QStringLiteral("\"キー\" INTEGER"), t(u"キー")},
    };
    // 印刷情報: the written columns, and one the creation leaves to its default.
    tables.append({t(u"印刷情報"),
                   QStringLiteral("\"キー\" INTEGER, ") +
                       defs(ShellTreeColumns::print().mid(1), QStringLiteral("INTEGER")) +
                       QStringLiteral(", \"節別集計表Ｐ初期値\" INTEGER DEFAULT 7"),
                   t(u"キー")});
    // The template carries all of `calcTables`, including 隅肉サイズ, which the masters split between
    // the fillet and calculation files.
    tables.append(calcTables());
    // Stops at the first table that cannot be created, so a wrong column text fails `SetUp` at
    // once.
    for (const Table &table : tables) {
        if (!create(c, table)) {
            return false;
        }
    }
    // Both indexes are on 出力順キー and are named "table.column". The second runs only if the first
    // succeeded.
    return c.exec(QStringLiteral(
               "CREATE INDEX \"拾い（Ｃ１）.出力順キー\" ON \"拾い（Ｃ１）\"(\"出力順キー\")")) &&
           c.exec(QStringLiteral(
               "CREATE INDEX \"登録リスト（Ｄ１）.出力順キー\" ON \"登録リスト（Ｄ１）\"(\"出力順キー\")"));
}

// Creates a master file holding only the given tables, in order. False on a failed open or on the
// first failed CREATE.
bool buildMaster(const QString &path, const QList<Table> &tables)
{
    db::Connection c;
    if (!c.open(path, db::Connection::Mode::Create)) {
        return false;
    }
    for (const Table &table : tables) {
        if (!create(c, table)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Forwards to the shell's own list of print-settings columns, so the template's 印刷情報 table is
// built from the same names the shell writes.
QStringList ShellTreeColumns::print()
{
    return shell::printSettingsColumns();
}

// `ASSERT_TRUE` returns from `SetUp` at its first failure, so every later step relies on the
// folders and files made before it.
void ShellTree::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    // `mkpath` also creates the parent folders QMZ3 and QMZ3/ST.
    for (const char *sub : {"QMZ3/MST", "QMZ3/ST/DATA", "QMZ3/ST/TEMP", "QMZ3/ST/SYSTEM"}) {
        ASSERT_TRUE(QDir().mkpath(root() + u'/' + QLatin1String(sub)));
    }
    // The template is built first, under the name `makeProjectFile` copies from.
    ASSERT_TRUE(buildTemplate(mst(QStringLiteral("鉄骨空ＤＢ.SD3"))));
    ASSERT_TRUE(
        buildMaster(mst(QStringLiteral("鉄骨部材マスター.SD3")),
                    {{t(u"材種マスター"), kindColumns(), t(u"分類コード,材種コード")},
                     {t(u"材料マスター"), materialColumns(), kMaterialKey},
                     {t(u"溶接マスター"), weldColumns(), kWeldKey},
                     {t(u"継手コード名称"), QStringLiteral("\"継手コード\" INTEGER, \"継手名称\" TEXT"),
                      t(u"継手コード")}}));
    ASSERT_TRUE(buildMaster(mst(QStringLiteral("鉄骨メモマスター.SD3")),
                            {{t(u"メモ"), QStringLiteral("\"キー\" INTEGER, \"メモ\" TEXT"), t(u"キー")}}));
    // Index 14 of `calcTables` is 隅肉サイズ, and the calculation master below drops that same index.
    // Reordering `calcTables` changes which table moves to the fillet master.
    ASSERT_TRUE(buildMaster(
        mst(QStringLiteral("鉄骨隅肉マスター.SD3")),
        {calcTables().at(14), {t(u"隅肉機能"), QStringLiteral("\"隅肉サイズ機能\" INTEGER"), {}}}));
    // A fresh copy, so removing 隅肉サイズ here leaves the lists used elsewhere intact.
    QList<Table> calc = calcTables();
    calc.removeAt(14);
    ASSERT_TRUE(buildMaster(mst(QStringLiteral("鉄骨計算マスター.SD3")), calc));
    ASSERT_TRUE(buildMaster(mst(QStringLiteral("鉄骨基本情報.SD3")),
                            {{t(u"物件"), QStringLiteral("\"物件場所\" TEXT"), {}}}));

    // As the launcher does before anything reads the masters.
    project::UpgradeMasterFiles(root() + QStringLiteral("/QMZ3/MST"));
    // The state is reset only after the upgrade, so it starts from the finished masters.
    shell::resetShellState(root());
    // The fixture's own `progress` member is handed over by address. `TearDown` clears it before
    // the member goes away.
    common::setProgress(&progress);
    // The recent list is kept in a scratch ini file inside the temporary tree, and ownership
    // passes to the shell.
    auto settings = std::make_unique<QSettings>(root() + QStringLiteral("/recent.ini"), QSettings::IniFormat);
    shell::setRecentFiles(std::make_unique<shell::RecentFiles>(std::move(settings)));
}

// Undoes `SetUp`'s global settings so that the next test starts with no progress window, reset
// paths and no recent list.
void ShellTree::TearDown()
{
    common::setProgress(nullptr);
    common::paths().reset();
    shell::setRecentFiles(nullptr);
}

// Must run after `SetUp`. The inserts without a column list depend on the exact column counts
// created there.
void ShellTree::fillMasters()
{
    const QString kinds = mst(QStringLiteral("鉄骨部材マスター.SD3"));
    // Names every column and adds two kinds: H with loss 0.05 and gusset 1, TS with loss 0.02 and
    // gusset 0.
    ASSERT_TRUE(exec(
        kinds, QStringLiteral(
                   "INSERT INTO "
                   "\"材種マスター\"(\"分類コード\",\"材種コード\",\"材種名称\",\"単位コード\",\"ロス率\","
                   "\"標準材質コード\",\"出力順\",\"超音波算出\",\"超音波範囲\",\"材種コンボ\",\"ガセット\") "
                   "VALUES (1,'H','Ｈ形鋼',1,0.05,'A',1,1,0,'H',1),"
                   "(2,'TS','ﾄﾙｼｱ',0,0.02,'B',2,0,0,'TS',0)")));
    // The two H rows differ in サイズＡ to サイズＤ, so they stay distinct under the five-column material
    // key.
    ASSERT_TRUE(
        exec(kinds, QStringLiteral("INSERT INTO \"材料マスター\" VALUES ('H',400,200,8,13,66,1.57,'H400'),"
                                   "('H',300,150,6.5,9,36.7,1.17,'H300')")));
    ASSERT_TRUE(
        exec(kinds, QStringLiteral("INSERT INTO \"溶接マスター\" VALUES (1,'WQ',6,1),(3,'WB',9,2.25)")));
    ASSERT_TRUE(exec(kinds, QStringLiteral("INSERT INTO \"継手コード名称\" VALUES (0,'なし'),(1,'突合せ')")));
    ASSERT_TRUE(exec(mst(QStringLiteral("鉄骨メモマスター.SD3")),
                     QStringLiteral("INSERT INTO \"メモ\" VALUES (3,'柱脚'),(7,'仮設')")));
    const QString fillet = mst(QStringLiteral("鉄骨隅肉マスター.SD3"));
    // Rows with キー 1 and 2, each holding 板厚 and the three 隅肉 sizes.
    ASSERT_TRUE(exec(fillet, QStringLiteral("INSERT INTO \"隅肉サイズ\" VALUES (1,6,4,5,6),(2,9,5,6,7)")));
    ASSERT_TRUE(exec(fillet, QStringLiteral("INSERT INTO \"隅肉機能\" VALUES (1)")));
    const QString calc = mst(QStringLiteral("鉄骨計算マスター.SD3"));
    // Two rows in the one-row tables: only the first may reach a project.
    ASSERT_TRUE(exec(
        calc, QStringLiteral("INSERT INTO \"計算情報\" VALUES (5,1,'B','C',0,1,0),(6,0,'D','E',1,1,1)")));
    // Eight values per row against the seven columns declared in `calcTables`. Because no columns
    // are named, this succeeds only once the table has gained its extra column during `SetUp`.
    ASSERT_TRUE(exec(
        calc, QStringLiteral("INSERT INTO \"画面オプション\" VALUES (4,1,1,150,2,3,4,1),(9,0,0,0,0,0,0,0)")));
    // Seven values match キー, 溶接材種コード and the five decomposition columns.
    ASSERT_TRUE(exec(calc, QStringLiteral("INSERT INTO \"分解ＢＨ\" VALUES (3,'WB',0,0,1,3,1)")));
    // Both rows share 径 16 but differ in 首下長さ, which the (径, 首下長さ) key allows.
    ASSERT_TRUE(
        exec(calc, QStringLiteral("INSERT INTO \"自動単重ＴＳ\" VALUES (16,40,250,30),(16,45,270,30)")));
}

// Returns an empty string when the copy fails, which includes a path that already exists, since
// `QFile::copy` does not overwrite. The results of the two inserts are not checked.
QString ShellTree::makeProjectFile(const QString &path, int marker)
{
    if (!QFile::copy(mst(QStringLiteral("鉄骨空ＤＢ.SD3")), path)) {
        return {};
    }
    // Fills only キー and チェック計算フラグ. The other version columns are left Null.
    exec(path, QStringLiteral("INSERT INTO \"バージョン\"(\"キー\",\"チェック計算フラグ\") VALUES (1,0)"));
    // The marker goes into キー through ?1, and the fixed name 'marker' is what `markerOf` searches
    // for.
    exec(path, QStringLiteral("INSERT INTO \"物件概要１\"(\"キー\",\"物件名称\") VALUES (?1,'marker')"),
         {marker});
    return path;
}

// Gives -1 whenever `scalar` yields an invalid value, as it does when the file cannot be opened.
int ShellTree::markerOf(const QString &file)
{
    const QVariant v =
        scalar(file, QStringLiteral("SELECT \"キー\" FROM \"物件概要１\" WHERE \"物件名称\"='marker'"));
    return v.isValid() ? v.toInt() : -1;
}

// A failed read gives an invalid variant, which `toLongLong` turns into 0. A missing table
// therefore counts as empty.
qint64 ShellTree::rowCount(const QString &file, const QString &table)
{
    return scalar(file, QStringLiteral("SELECT count(*) FROM ") + db::quoteIdentifier(table)).toLongLong();
}

// Opens the file read-only for this one query. An open failure gives an invalid QVariant.
QVariant ShellTree::scalar(const QString &file, const QString &sql, const QVariantList &params)
{
    db::Connection c;
    if (!c.open(file, db::Connection::Mode::ReadOnly)) {
        return {};
    }
    return c.scalar(sql, params).value();
}

// Uses the connection's default open mode. The statement runs only if the open succeeds.
bool ShellTree::exec(const QString &file, const QString &sql, const QVariantList &params)
{
    db::Connection c;
    return c.open(file) && c.exec(sql, params);
}

// Queues the answers in the given order, scripting each one separately.
void ShellTree::answer(const QList<common::Dialogs::Answer> &answers)
{
    for (const common::Dialogs::Answer a : answers) {
        dialogs.script({a});
    }
}

// Gives tests the same list `buildTemplate` used for 印刷情報.
QStringList ShellTree::printColumns()
{
    return ShellTreeColumns::print();
}

} // namespace qmz3::test
