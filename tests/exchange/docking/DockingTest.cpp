// Docking: small projects merged as tables (sheets renumbered, detail rows intact, the member
// master with and without overwrite, the node/floor criteria), the overview comparison, the key
// limit, a merge that fails half-way, a reference file lacking a table, the read-only copy.

#include "db/Connection.h"
#include "db/Statement.h"
#include "exchange/docking/Docking.h"

#include "support/FaultRun.h"
#include "support/TempRoot.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::exchange;
using namespace Qt::StringLiterals;

namespace {

// Two project files made from the staged template: the open project's work copy and a reference
// project in the DATA folder.
class Docking : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        openFile = root.path(u"QMZ3/ST/TEMP/編集.SD3"_s);
        referenceFile = root.path(u"QMZ3/ST/DATA/取込.SD3"_s);
        // The open project is placed in TEMP as a work copy and the reference in DATA, because the
        // read-only-copy tests later expect TEMP to hold nothing but 編集.SD3. Permissions are set
        // to owner read and write so both copies can be written whatever flags the template
        // carries.
        for (const QString &f : {openFile, referenceFile}) {
            ASSERT_TRUE(QFile::copy(root.path(u"QMZ3/MST/鉄骨空ＤＢ.SD3"_s), f));
            QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
        }
        ASSERT_TRUE(open.open(openFile));
        ASSERT_TRUE(reference.open(referenceFile));
    }

    // ASSERT inside a void helper returns only from the helper, not from the calling test. The
    // failure still marks the test failed, and the message carries both the connection's last
    // error and the statement that failed.
    static void exec(db::Connection &c, const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(c.exec(sql, params)) << qPrintable(c.lastError()) << " in " << qPrintable(sql);
    }

    // A take-off header with its 記号 and 部分名称 (the other copied fields follow from them).
    static void takeOffHeader(db::Connection &c, int key, const QVariant &order, const QString &kigou)
    {
        // The fixed field values make every header read " 1|  2| 200|…" in headerColumns. ＳＥＱ is
        // set to '00007' so the expected tables can tell the open project's own sheets, which keep
        // it, from copied ones, which show five spaces.
        exec(c,
             u"INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\", \"部位\", \"節\", \"階（１）\", \"階（２）\", "
             "\"記号\", \"部分名称\", \"倍数\", \"加工指示\", \"塗装指示\", \"資料長さ\", \"資料面積\", \"ＳＲＣ階\", "
             "\"ＳＥＱ\") VALUES (?, ?, ' 1', '01', '02', '03', ?, ?, '  2', '1', '2', ' 100', ' 200', '3', "
             "'00007')"_s,
             {key, order, kigou, kigou + u"名"_s});
    }
    static void listHeader(db::Connection &c, int key, int order, const QString &kigou)
    {
        // ＳＥＱ is '00009' for the same reason as in takeOffHeader. A copied list header showing
        // five spaces in ＳＥＱ shows the value was not carried over.
        exec(c,
             u"INSERT INTO \"登録リスト（Ｄ１）\" (\"キー\", \"出力順キー\", \"登録リスト記号\", \"塗装指示\", "
             "\"ＳＥＱ\") VALUES (?, ?, ?, '1', '00009')"_s,
             {key, order, kigou});
    }
    // A detail row: its material, size and length identify it in the expected tables.
    static void detail(db::Connection &c, const QString &table, int link, int row, const QString &zaisyu,
                       const QString &length)
    {
        // The table name is a parameter, so it goes through db::quoteIdentifier. ＳＥＱ '00042'
        // survives only on the open project's own detail rows; in the expected tables, copied rows
        // show five spaces there.
        exec(c,
             u"INSERT INTO "_s + db::quoteIdentifier(table) +
                 u" (\"リンクキー\", \"明細キー\", \"メモ\", \"材質継手コード\", \"材種コード\", \"サイズＡ\", "
                 "\"サイズＢ\", \"寸法Ｌ\", \"個所\", \"耐火階\", \"塗装形状コード\", \"ＳＥＱ\") VALUES (?, ?, "
                 "'ﾒﾓ', 'A', ?, ' 2000', '  100', ?, '   2', 'R', '3', '00042')"_s,
             {link, row, zaisyu, length});
    }

    // The rows of a table in the given order, fields joined by "|", Null as "~".
    static QStringList rows(db::Connection &c, const QString &table, const QString &columns, const QString &order)
    {
        QStringList out;
        // columns and order are pasted into the SQL as raw fragments. That is why callers can pass
        // "MAX(...)" as a column, "1" as an order, or "rowid LIMIT 1" as an order to add a limit.
        db::Statement st = c.prepare(u"SELECT "_s + columns + u" FROM "_s + db::quoteIdentifier(table) +
                                     u" ORDER BY "_s + order);
        // EXPECT rather than ASSERT is used because the function returns a value. On a failed
        // read, the rows gathered so far are returned and the comparison that follows fails as
        // well.
        EXPECT_TRUE(st.forEachRow([&] {
            QStringList fields;
            for (int i = 0; i < st.columnCount(); ++i) {
                // Null is written as "~" so that a Null field and an empty string give different
                // rows.
                fields << (st.isNull(i) ? u"~"_s : st.value(i).toString());
            }
            out << fields.join(u'|');
        })) << qPrintable(st.errorText());
        return out;
    }

    // Every table of the open project, row by row: what "unchanged" means.
    QStringList wholeProject()
    {
        QStringList out;
        for (const QString &table : open.listTables().value()) {
            // A "## table" line goes before each table's rows, so a row that moved from one table
            // to another still changes the list.
            out << u"## "_s + table;
            out << rows(open, table, u"*"_s, u"rowid"_s);
        }
        return out;
    }

    DockingResult dock(const DockingItems &items, const Gaiyo2Comparison *choices = nullptr)
    {
        // No progress callback is passed here; the tests that check progress call runDocking
        // themselves.
        return runDocking(open, reference, items, choices);
    }

    test::TempRoot root;
    QString openFile, referenceFile;
    db::Connection open, reference;
};

// The flags are positional, in the order node/floor criteria, take-off sheets, reference lists,
// member master. For example, only(false, true, false, false) docks the take-off sheets alone.
DockingItems only(bool setsuKai, bool hiroi, bool list, bool master, bool overwrite = true)
{
    DockingItems items;
    items.setsuKaiKijun = setsuKai;
    items.hiroi = hiroi;
    items.sanshouList = list;
    items.buzaiMaster = master;
    items.overwrite = overwrite;
    return items;
}

const QString headerColumns = u"\"キー\", \"出力順キー\", \"記号\", \"部分名称\", \"部位\", \"倍数\", \"資料面積\", \"ＳＥＱ\""_s;
const QString detailColumns = u"\"リンクキー\", \"明細キー\", \"材種コード\", \"寸法Ｌ\", \"メモ\", \"耐火階\", "
                              "\"塗装形状コード\", \"ＳＥＱ\""_s;

TEST_F(Docking, TakeOffSheetsFollowTheOpenProjectsUnderNewKeysAndOrders)
{
    // Keys with a gap (1, 2, 7) and a largest output order of 12: the new sheets get 8, 9, ... and
    // 13, 14, ...; the open project's own sheets and rows stay as they are.
    takeOffHeader(open, 1, 1, u"C1"_s);
    takeOffHeader(open, 2, 12, u"C2"_s);
    takeOffHeader(open, 7, 3, u"C7"_s);
    detail(open, u"拾い（Ｃ９）"_s, 7, 1, u"H"_s, u"  1000"_s);
    // The reference sheets are taken in output order, not key order; a sheet without rows comes
    // alone, rows whose sheet does not exist are not taken.
    takeOffHeader(reference, 5, 2, u"G5"_s);
    takeOffHeader(reference, 3, 1, u"G3"_s);
    takeOffHeader(reference, 9, 3, u"G9"_s);
    detail(reference, u"拾い（Ｃ９）"_s, 5, 2, u"L"_s, u"  5002"_s);
    detail(reference, u"拾い（Ｃ９）"_s, 5, 1, u"L"_s, u"  5001"_s);
    detail(reference, u"拾い（Ｃ９）"_s, 3, 4, u"P"_s, u"  3004"_s);
    detail(reference, u"拾い（Ｃ９）"_s, 4, 1, u"X"_s, u"  4001"_s); // no header 4

    // Worked trace: the largest key is 7, so the new keys run 8, 9, 10, and the largest order is
    // 12, so the new orders run 13, 14, 15. In output order the reference sheets come as G3 (1),
    // G5 (2), G9 (3), giving G3→8, G5→9, G9→10. Detail link 3 becomes 8, link 5 becomes 9, and
    // link 4 is dropped.
    const DockingResult r = dock(only(false, true, false, false));
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(r.takeOffSheets, 3);
    // Three, not four: the row linked to the missing header 4 is neither copied nor counted. G9 is
    // counted as a sheet even though it has no rows.
    EXPECT_EQ(r.detailRows, 3);

    EXPECT_EQ(rows(open, u"拾い（Ｃ１）"_s, headerColumns, u"\"キー\""_s),
              (QStringList{
                  u"1|1|C1|C1名| 1|  2| 200|00007"_s,
                  u"2|12|C2|C2名| 1|  2| 200|00007"_s,
                  u"7|3|C7|C7名| 1|  2| 200|00007"_s,
                  u"8|13|G3|G3名| 1|  2| 200|     "_s,
                  u"9|14|G5|G5名| 1|  2| 200|     "_s,
                  u"10|15|G9|G9名| 1|  2| 200|     "_s,
              }));
    // The sort by link and row key means this check does not show in which order the reference's
    // rows 5/2 and 5/1 were written.
    EXPECT_EQ(rows(open, u"拾い（Ｃ９）"_s, detailColumns, u"\"リンクキー\", \"明細キー\""_s),
              (QStringList{
                  u"7|1|H|  1000|ﾒﾓ|R|3|00042"_s,
                  u"8|4|P|  3004|ﾒﾓ|R|3|     "_s,
                  u"9|1|L|  5001|ﾒﾓ|R|3|     "_s,
                  u"9|2|L|  5002|ﾒﾓ|R|3|     "_s,
              }));
    // The reference project is only read.
    EXPECT_EQ(rows(reference, u"拾い（Ｃ１）"_s, u"\"キー\""_s, u"rowid"_s), (QStringList{u"5"_s, u"3"_s, u"9"_s}));
}

TEST_F(Docking, ReferenceListsStartAtOneInAnEmptyProjectAndCopyEveryDetailField)
{
    listHeader(reference, 4, 7, u"LA"_s);
    // In an empty project the new keys and orders start at 1. LB (order 3) comes before LA (order
    // 7), so LB becomes 1|1 and LA becomes 2|2, and LA's detail link 4 becomes 2.
    listHeader(reference, 2, 3, u"LB"_s);
    // Every copied field of a detail row arrives, as in the reference project.
    QStringList fieldNames = {u"メモ"_s, u"材質継手コード"_s, u"材種コード"_s, u"サイズＡ"_s, u"サイズＢ"_s,
                              u"サイズＣ"_s, u"サイズＤ"_s, u"符号"_s, u"寸法Ｗ"_s, u"寸法Ｌ"_s, u"個所"_s, u"倍数"_s,
                              u"参照リスト記号"_s, u"加工コード"_s, u"工現指示"_s, u"ＳＲＣ階"_s, u"超音波個所"_s,
                              u"隅肉指示"_s, u"分解溶接有無"_s, u"耐火コード"_s, u"耐火厚"_s, u"耐火形状コード"_s,
                              u"耐火糸尺長さ"_s, u"耐火寸法"_s, u"耐火階"_s, u"塗装指示"_s, u"塗装コード"_s,
                              u"塗装長さ"_s, u"省略記号"_s, u"塗装形状コード"_s};
    QStringList quoted, marksList;
    // The row starts with link 4 and row key 3, then one distinct value v0, v1, … per field, so a
    // field copied into the wrong column would show up.
    QVariantList values{4, 3};
    for (int i = 0; i < fieldNames.size(); ++i) {
        quoted << db::quoteIdentifier(fieldNames[i]);
        marksList << u"?"_s;
        values << u"v%1"_s.arg(i);
    }
    exec(reference,
         u"INSERT INTO \"登録リスト（Ｄ９）\" (\"リンクキー\", \"明細キー\", "_s + quoted.join(u", "_s) +
             u") VALUES (?, ?, "_s + marksList.join(u", "_s) + u")"_s,
         values);

    const DockingResult r = dock(only(false, false, true, false));
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(rows(open, u"登録リスト（Ｄ１）"_s, u"\"キー\", \"出力順キー\", \"登録リスト記号\", \"塗装指示\", \"ＳＥＱ\""_s,
                   u"\"キー\""_s),
              (QStringList{u"1|1|LB|1|     "_s, u"2|2|LA|1|     "_s}));
    QStringList expected{u"2"_s, u"3"_s};
    for (int i = 0; i < fieldNames.size(); ++i) {
        expected << u"v%1"_s.arg(i);
    }
    // The trailing ＳＥＱ column of the copied row is expected to be five spaces.
    expected << u"     "_s;
    EXPECT_EQ(rows(open, u"登録リスト（Ｄ９）"_s, u"\"リンクキー\", \"明細キー\", "_s + quoted.join(u", "_s) + u", \"ＳＥＱ\""_s,
                   u"rowid"_s),
              QStringList{expected.join(u'|')});
    // Only the lists were chosen.
    EXPECT_TRUE(rows(open, u"拾い（Ｃ１）"_s, u"*"_s, u"rowid"_s).isEmpty());
}

TEST_F(Docking, MemberMasterRowsAreAddedAndOverwrittenOnlyByChoice)
{
    // Only the kind's code and name, the material's unit weight and the weld's rate vary between
    // the two projects. The material key (H 200 100 5.5 8) and the weld key (1 FW 6) are the same
    // on both sides, so each pair of rows matches.
    const auto fill = [](db::Connection &c, const QString &code, const QString &name, double weight, double rate) {
        exec(c,
             u"INSERT INTO \"物件材種マスター\" (\"分類コード\", \"材種コード\", \"材種名称\", \"単位コード\", \"ロス率\", "
             "\"標準材質コード\", \"標準材質優先\", \"出力順\", \"超音波算出\", \"超音波範囲\", \"材種コンボ\", "
             "\"ガセット\") VALUES (1, ?, ?, '1', 3, 'A', 1, 2, 1, 4.5, 1, 0)"_s,
             {code, name});
        exec(c,
             u"INSERT INTO \"物件材料マスター\" (\"材種コード\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\", "
             "\"単位重量\", \"単位面積\", \"省略記号\") VALUES ('H', 200, 100, 5.5, 8, ?, 0.8, 'H1')"_s,
             {weight});
        exec(c,
             u"INSERT INTO \"物件溶接マスター\" (\"継手コード\", \"材種コード\", \"溶接サイズ\", \"換算率\") VALUES (1, "
             "'FW', 6, ?)"_s,
             {rate});
    };
    // Text keys compare without case, as the sheets and the checks compare them: "h" finds "H".
    fill(open, u"H"_s, u"編集Ｈ"_s, 21.3, 1);
    fill(reference, u"h"_s, u"取込Ｈ"_s, 22.0, 2);
    // Rows only the reference project has.
    exec(reference, u"INSERT INTO \"物件材種マスター\" (\"分類コード\", \"材種コード\", \"材種名称\") VALUES (1, 'L', '山形')"_s);
    exec(reference, u"INSERT INTO \"物件材料マスター\" (\"材種コード\", \"サイズＡ\", \"単位重量\") VALUES ('h', 250, 30)"_s);
    exec(reference, u"INSERT INTO \"物件溶接マスター\" (\"継手コード\", \"材種コード\", \"溶接サイズ\", \"換算率\") VALUES (2, 'FW', 6, 3)"_s);

    const struct
    {
        const char *name;
        bool overwrite;
        QStringList kinds, materials, welds;
        int added, overwritten;
    } cases[] = {
        {"overwrite",
         true,
         {u"1|h|取込Ｈ"_s, u"1|L|山形"_s},
         {u"H|200|100|5.5|8|22"_s, u"h|250|0|0|0|30"_s},
         {u"1|FW|6|2"_s, u"2|FW|6|3"_s},
         3,
         3},
        {"keep",
         false,
         {u"1|H|編集Ｈ"_s, u"1|L|山形"_s},
         {u"H|200|100|5.5|8|21.3"_s, u"h|250|0|0|0|30"_s},
         {u"1|FW|6|1"_s, u"2|FW|6|3"_s},
         3,
         0},
    };
    const QStringList before = wholeProject();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The docking runs inside this transaction on the open project. Rolling it back discards
        // the docking's writes, and the check against `before` proves that.
        db::Transaction undo(open); // each case starts from the same project
        const DockingResult r = dock(only(false, false, false, true, c.overwrite));
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        EXPECT_EQ(r.masterAdded, c.added);
        EXPECT_EQ(r.masterOverwritten, c.overwritten);
        EXPECT_EQ(rows(open, u"物件材種マスター"_s, u"\"分類コード\", \"材種コード\", \"材種名称\""_s, u"rowid"_s), c.kinds);
        EXPECT_EQ(rows(open, u"物件材料マスター"_s,
                       u"\"材種コード\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\", \"単位重量\""_s, u"rowid"_s),
                  c.materials);
        EXPECT_EQ(rows(open, u"物件溶接マスター"_s, u"\"継手コード\", \"材種コード\", \"溶接サイズ\", \"換算率\""_s,
                       u"rowid"_s),
                  c.welds);
        undo.rollback();
        ASSERT_EQ(wholeProject(), before);
    }
    // Every field of an overwritten kind row comes from the reference project.
    const DockingResult r = dock(only(false, false, false, true, true));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(rows(open, u"物件材種マスター"_s, u"*"_s, u"rowid LIMIT 1"_s),
              rows(reference, u"物件材種マスター"_s, u"*"_s, u"rowid LIMIT 1"_s));
}

TEST_F(Docking, NodeFloorCriteriaAreReplacedWhole)
{
    exec(open, u"INSERT INTO \"節階基準\" (\"キー\", \"階\", \"節\", \"階高\", \"節高\", \"ＳＥＱ\") VALUES (1, 'B1', '1', ' 3000', ' 3000', '00001')"_s);
    exec(open, u"INSERT INTO \"節階基準\" (\"キー\", \"階\", \"節\", \"階高\", \"節高\", \"ＳＥＱ\") VALUES (2, '1F', '1', ' 4000', ' 4000', '00002')"_s);
    {
        // An empty node/floor table in the reference project empties the open project's.
        const DockingResult r = dock(only(true, false, false, false));
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
        EXPECT_TRUE(rows(open, u"節階基準"_s, u"*"_s, u"rowid"_s).isEmpty());
    }
    // The reference rows are inserted with key 2 first. The copy keeps that rowid order and the
    // keys as given, and ＳＥＱ comes out blank even where the reference had '00003'.
    exec(reference, u"INSERT INTO \"節階基準\" (\"キー\", \"階\", \"節\", \"階高\", \"節高\", \"ＳＥＱ\") VALUES (2, '2F', '2', ' 3500', ' 7000', '00003')"_s);
    exec(reference, u"INSERT INTO \"節階基準\" (\"キー\", \"階\", \"節\", \"階高\", \"節高\") VALUES (1, '1F', '1', ' 4000', ' 4000')"_s);
    const DockingResult r = dock(only(true, false, false, false));
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(r.setsuKaiRows, 2);
    EXPECT_EQ(rows(open, u"節階基準"_s, u"\"キー\", \"階\", \"節\", \"階高\", \"節高\", \"ＳＥＱ\""_s, u"rowid"_s),
              (QStringList{u"2|2F|2| 3500| 7000|     "_s, u"1|1F|1| 4000| 4000|     "_s}));
}

TEST_F(Docking, SheetsBeyondKeyOrOutputOrder9999AreRefusedBeforeAnythingIsWritten)
{
    const struct
    {
        const char *name;
        int openKey, openOrder, referenceSheets;
        bool fits;
    } cases[] = {
        {"keys fill up to 9999", 9997, 5, 2, true},
        {"one key too many", 9998, 5, 2, false},
        {"one output order too many", 5, 9998, 2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both projects are rolled back after each case, so each case starts with only its own
        // rows.
        db::Transaction undoOpen(open);
        db::Transaction undoReference(reference);
        takeOffHeader(open, c.openKey, c.openOrder, u"C"_s);
        for (int i = 1; i <= c.referenceSheets; ++i) {
            takeOffHeader(reference, i, i, u"G"_s);
            detail(reference, u"拾い（Ｃ９）"_s, i, 1, u"H"_s, u"  1000"_s);
        }
        // The node/floor criteria would come first: they are not written either.
        exec(reference, u"INSERT INTO \"節階基準\" (\"キー\", \"階\") VALUES (1, '1F')"_s);
        // `before` already holds the open project's node/floor criteria. An unchanged project
        // after a refusal therefore shows the limit is checked before the criteria, which come
        // first, are replaced.
        const QStringList before = wholeProject();
        const DockingResult r = dock(only(true, true, false, false));
        EXPECT_EQ(r.ok, c.fits) << qPrintable(r.error);
        if (!c.fits) {
            EXPECT_TRUE(r.error.contains(u"9999"_s)) << qPrintable(r.error);
            EXPECT_EQ(wholeProject(), before);
        } else {
            EXPECT_EQ(rows(open, u"拾い（Ｃ１）"_s, u"MAX(\"キー\")"_s, u"1"_s), QStringList{u"9999"_s});
        }
        undoOpen.rollback();
        undoReference.rollback();
    }
    // Reference lists count on their own.
    listHeader(open, 9999, 1, u"L"_s);
    listHeader(reference, 1, 1, u"M"_s);
    const DockingResult r = dock(only(false, false, true, false));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(u"リストデータ"_s)) << qPrintable(r.error);
}

TEST_F(Docking, AFailureHalfWayLeavesTheProjectAsItWas)
{
    exec(open, u"INSERT INTO \"節階基準\" (\"キー\", \"階\") VALUES (1, 'B1')"_s);
    takeOffHeader(open, 1, 1, u"C1"_s);
    exec(reference, u"INSERT INTO \"節階基準\" (\"キー\", \"階\") VALUES (1, '1F')"_s);
    takeOffHeader(reference, 1, 1, u"G1"_s);
    detail(reference, u"拾い（Ｃ９）"_s, 1, 1, u"H"_s, u"  1000"_s);
    listHeader(reference, 1, 1, u"L1"_s);
    exec(reference, u"INSERT INTO \"物件材種マスター\" (\"分類コード\", \"材種コード\") VALUES (1, 'H')"_s);
    exec(reference, u"INSERT INTO \"物件溶接マスター\" (\"継手コード\", \"材種コード\", \"溶接サイズ\") VALUES (1, 'FW', 6)"_s);
    // The last table of the run refuses its row, after everything else has been written.
    exec(open, u"CREATE TRIGGER refuse BEFORE INSERT ON \"物件溶接マスター\" BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    const QStringList before = wholeProject();
    int reported = 0;
    const DockingResult r = runDocking(open, reference, only(true, true, true, true), nullptr,
                                       [&](int count, int) { reported = count; });
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(u"物件溶接マスター"_s)) << qPrintable(r.error);
    EXPECT_EQ(reported, 3); // the two headers and the kind row were written before the failure
    EXPECT_EQ(wholeProject(), before);
    // The failed result reports no sheets, although one sheet was written before the rollback.
    EXPECT_EQ(r.takeOffSheets, 0);
}

TEST_F(Docking, AReferenceFileLackingATableOrColumnIsReportedAndNothingIsWritten)
{
    takeOffHeader(reference, 1, 1, u"G1"_s);
    exec(reference, u"INSERT INTO \"節階基準\" (\"キー\", \"階\") VALUES (1, '1F')"_s);
    // `before` is taken from the open project only, so changing the reference's schema afterwards
    // does not alter it.
    const QStringList before = wholeProject();
    exec(reference, u"ALTER TABLE \"物件溶接マスター\" DROP COLUMN \"換算率\""_s);
    DockingResult r = dock(only(false, false, false, true));
    EXPECT_FALSE(r.ok);
    // The missing column is found before any master row is written. The message names both the
    // table and the column.
    EXPECT_EQ(r.error, u"取込物件の表「物件溶接マスター」に項目「換算率」がありません。"_s);
    EXPECT_EQ(wholeProject(), before);

    exec(reference, u"DROP VIEW IF EXISTS \"プルーフリスト\""_s);
    exec(reference, u"DROP TABLE \"拾い（Ｃ９）\""_s);
    // The reference still has a node/floor row and a header, but none of it reaches the open
    // project, because the missing table is reported first.
    r = dock(only(true, true, false, false));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, u"取込物件に表「拾い（Ｃ９）」がありません。"_s);
    EXPECT_EQ(wholeProject(), before);
}

TEST_F(Docking, ProgressCountsHeadersAndMasterRowsOfTheReferenceProject)
{
    takeOffHeader(reference, 1, 1, u"G1"_s);
    takeOffHeader(reference, 2, 2, u"G2"_s);
    listHeader(reference, 1, 1, u"L1"_s);
    exec(reference, u"INSERT INTO \"物件材種マスター\" (\"分類コード\", \"材種コード\") VALUES (1, 'H')"_s);
    QList<QPair<int, int>> steps;
    const DockingResult r = runDocking(open, reference, only(true, true, true, true), nullptr,
                                       [&](int count, int total) { steps.append({count, total}); });
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    // Worked count: 2 take-off headers + 1 list header + 1 kind row = 4. Each is reported once, in
    // turn, out of that total.
    EXPECT_EQ(steps, (QList<QPair<int, int>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
}

// --- the overview comparison ---

class DockingOverview : public Docking
{
protected:
    void SetUp() override
    {
        Docking::SetUp();
        for (db::Connection *c : {&open, &reference}) {
            // Both sides get the same 24 materials A to X with eight-space names, parts and
            // processes 1 to 16, and standards A/B, so the base state compares as Agree.
            for (int i = 0; i < 24; ++i) {
                exec(*c, u"INSERT INTO \"物件概要２材質\" (\"材質コード\", \"材質名称\", \"使用区分\") VALUES (?, ?, 0)"_s,
                     {QString(QChar(u'A' + i)), u"        "_s});
            }
            for (int i = 1; i <= 16; ++i) {
                exec(*c, u"INSERT INTO \"物件概要２部位\" (\"部位コード\", \"部位名称\", \"垂直水平区分\", \"使用区分\") VALUES (?, '', 0, 0)"_s,
                     {i});
                exec(*c, u"INSERT INTO \"物件概要２加工\" (\"加工コード\", \"加工名称\", \"使用区分\") VALUES (?, '', 0)"_s, {i});
            }
            exec(*c, u"INSERT INTO \"計算情報\" (\"キー\", \"材質基準値鋼材\", \"材質基準値ボルト\") VALUES (1, 'A', 'B')"_s);
        }
    }
};

TEST_F(DockingOverview, AgreementTestFindsEachKindOfDifference)
{
    const struct
    {
        const char *name;
        const char16_t *sql; // run on the reference project
        Gaiyo2Result expected;
    } cases[] = {
        {"equal", u"SELECT 1", Gaiyo2Result::Agree},
        {"material name", u"UPDATE \"物件概要２材質\" SET \"材質名称\" = 'SS400   ' WHERE \"材質コード\" = 'C'",
         Gaiyo2Result::Differ},
        {"material in use only", u"UPDATE \"物件概要２材質\" SET \"使用区分\" = 1", Gaiyo2Result::Agree},
        {"null name agrees", u"UPDATE \"物件概要２材質\" SET \"材質名称\" = NULL WHERE \"材質コード\" = 'C'",
         Gaiyo2Result::Agree},
        {"extra material row", u"INSERT INTO \"物件概要２材質\" (\"材質コード\") VALUES ('Y')", Gaiyo2Result::Differ},
        {"part kind", u"UPDATE \"物件概要２部位\" SET \"垂直水平区分\" = 2 WHERE \"部位コード\" = 16",
         Gaiyo2Result::Differ},
        {"process name", u"UPDATE \"物件概要２加工\" SET \"加工名称\" = '溶接' WHERE \"加工コード\" = 1",
         Gaiyo2Result::Differ},
        {"one process row fewer", u"DELETE FROM \"物件概要２加工\" WHERE \"加工コード\" = 16", Gaiyo2Result::Differ},
        {"standard bolt material", u"UPDATE \"計算情報\" SET \"材質基準値ボルト\" = 'C'", Gaiyo2Result::Differ},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case's change to the reference is rolled back before the next case. "SELECT 1"
        // changes nothing.
        db::Transaction undo(reference);
        exec(reference, QString::fromUtf16(c.sql));
        QString error;
        EXPECT_EQ(Gaiyo2Match(open, reference, &error), c.expected) << qPrintable(error);
        undo.rollback();
    }
}

TEST_F(DockingOverview, ComparisonPresetsTheCodesOnlyTheReferenceProjectUsesAndCopiesTheChosenRows)
{
    exec(open, u"UPDATE \"物件概要２材質\" SET \"材質名称\" = 'SS400   ', \"使用区分\" = 1 WHERE \"材質コード\" = 'A'"_s);
    exec(reference, u"UPDATE \"物件概要２材質\" SET \"材質名称\" = 'SN490B  ', \"使用区分\" = 1 WHERE \"材質コード\" IN ('A', 'B')"_s);
    exec(open, u"UPDATE \"物件概要２部位\" SET \"部位名称\" = '柱', \"垂直水平区分\" = 1, \"使用区分\" = 1 WHERE \"部位コード\" = 1"_s);
    exec(reference, u"UPDATE \"物件概要２部位\" SET \"部位名称\" = '大梁', \"垂直水平区分\" = 2, \"使用区分\" = 1 WHERE \"部位コード\" IN (1, 2)"_s);
    exec(reference, u"UPDATE \"物件概要２加工\" SET \"加工名称\" = '溶接', \"使用区分\" = 1 WHERE \"加工コード\" = 3"_s);
    exec(reference, u"UPDATE \"計算情報\" SET \"材質基準値鋼材\" = 'B'"_s);
    // The two sides differ in names, kinds and the steel standard, so comparing at all is needed.
    ASSERT_EQ(Gaiyo2Match(open, reference, nullptr), Gaiyo2Result::Differ);

    Gaiyo2Comparison g;
    QString error;
    ASSERT_TRUE(loadGaiyo2Comparison(open, reference, g, &error)) << qPrintable(error);
    EXPECT_EQ(g.materials[0].open, u"SS400   "_s);
    EXPECT_EQ(g.materials[0].reference, u"SN490B  "_s);
    // Presets: A is used on both sides, so it is not ticked; B is used only by the reference, so
    // it is ticked; C is used by neither.
    EXPECT_FALSE(g.materials[0].select); // both use A
    EXPECT_TRUE(g.materials[1].select);  // only the reference project uses B
    EXPECT_FALSE(g.materials[2].select);
    EXPECT_EQ(g.standards[0].open, u"A"_s);
    EXPECT_EQ(g.standards[0].reference, u"B"_s);
    // The standards differ (A against B), yet the difference alone does not tick them.
    EXPECT_FALSE(g.standards[0].select);
    // Kind 1 reads 節拾い and kind 2 reads 階拾い, as kindText maps them below.
    EXPECT_EQ(g.parts[0].openKind, u"節拾い"_s);
    EXPECT_EQ(g.parts[0].referenceKind, u"階拾い"_s);
    EXPECT_FALSE(g.parts[0].select);
    EXPECT_TRUE(g.parts[1].select);
    EXPECT_FALSE(g.parts[2].select); // used by neither
    EXPECT_TRUE(g.processes[2].select);
    EXPECT_FALSE(g.processes[0].select);

    // The user also takes the steel standard; the choices are written with the docking.
    g.standards[0].select = true;
    // Index 22 is 'A' + 22, i.e. "W".
    g.materials[23 - 1].select = true; // "W": present on both sides, blank name
    const DockingResult r = dock(only(false, true, false, false), &g);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    // A keeps the open project's SS400 because it was not ticked. B takes the reference's name and
    // in-use flag, and C is untouched.
    EXPECT_EQ(rows(open, u"物件概要２材質"_s, u"\"材質コード\", \"材質名称\", \"使用区分\""_s, u"\"材質コード\" LIMIT 3"_s),
              (QStringList{u"A|SS400   |1"_s, u"B|SN490B  |1"_s, u"C|        |0"_s}));
    EXPECT_EQ(rows(open, u"物件概要２部位"_s, u"\"部位コード\", \"部位名称\", \"垂直水平区分\", \"使用区分\""_s, u"\"部位コード\" LIMIT 3"_s),
              (QStringList{u"1|柱|1|1"_s, u"2|大梁|2|1"_s, u"3||0|0"_s}));
    EXPECT_EQ(rows(open, u"物件概要２加工"_s, u"\"加工コード\", \"加工名称\", \"使用区分\""_s, u"\"加工コード\" LIMIT 3"_s),
              (QStringList{u"1||0"_s, u"2||0"_s, u"3|溶接|1"_s}));
    // Only the ticked steel standard changes, to B. The bolt standard was already B on both sides.
    EXPECT_EQ(rows(open, u"計算情報"_s, u"\"材質基準値鋼材\", \"材質基準値ボルト\""_s, u"rowid"_s), QStringList{u"B|B"_s});
}

TEST_F(DockingOverview, ChoicesAreUndoneWithAFailedDocking)
{
    exec(reference, u"UPDATE \"物件概要２材質\" SET \"材質名称\" = 'SN490B  ', \"使用区分\" = 1 WHERE \"材質コード\" = 'B'"_s);
    takeOffHeader(reference, 1, 1, u"G1"_s);
    // The docking fails at the first take-off header. The overview choices written in the same run
    // must then be undone too.
    exec(open, u"CREATE TRIGGER refuse BEFORE INSERT ON \"拾い（Ｃ１）\" BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    Gaiyo2Comparison g;
    ASSERT_TRUE(loadGaiyo2Comparison(open, reference, g, nullptr));
    ASSERT_TRUE(g.materials[1].select);
    const QStringList before = wholeProject();
    EXPECT_FALSE(dock(only(false, true, false, false), &g).ok);
    EXPECT_EQ(wholeProject(), before);
}

TEST(DockingKinds, TextAndCodeOfTheNodeFloorKind)
{
    const struct
    {
        int code;
        const char16_t *text;
        int back;
    } cases[] = {{1, u"節拾い", 1}, {2, u"階拾い", 2}, {3, u"なし", 3}, {0, u"", 0}, {7, u"", 0}};
    for (const auto &c : cases) {
        EXPECT_EQ(kindText(c.code), QString::fromUtf16(c.text)) << c.code;
        EXPECT_EQ(kindCode(QString::fromUtf16(c.text)), c.back) << c.code;
    }
}

// --- the reference file ---

QByteArray digest(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty digest.
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

TEST_F(Docking, TheReferenceFileIsReadOnACopyThatGoesAfterwards)
{
    takeOffHeader(reference, 1, 1, u"G1"_s);
    // An older project without the columns later releases added.
    exec(reference, u"ALTER TABLE \"物件材種マスター\" DROP COLUMN \"標準材質優先\""_s);
    exec(reference, u"INSERT INTO \"バージョン\" (\"キー\") VALUES (1)"_s);
    // The reference is closed before DockingSource reads it.
    reference.close();
    const QByteArray before = digest(referenceFile);
    const QDateTime stamp = QFileInfo(referenceFile).lastModified();
    const QString tempDir = root.path(u"QMZ3/ST/TEMP"_s);
    {
        DockingSource source;
        ASSERT_TRUE(source.open(referenceFile, tempDir)) << qPrintable(source.error());
        EXPECT_TRUE(QFileInfo::exists(source.copyPath()));
        EXPECT_NE(source.copyPath(), referenceFile);
        // The reference had 標準材質優先 dropped, yet the connection DockingSource provides reports it.
        EXPECT_TRUE(source.cn().hasColumn(u"物件材種マスター"_s, u"標準材質優先"_s).value());
        // Read-only: nothing can be written through it.
        EXPECT_FALSE(source.cn().exec(u"DELETE FROM \"拾い（Ｃ１）\""_s));
        const DockingResult r = runDocking(open, source.cn(), only(false, true, false, true), nullptr);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
    }
    // Leaving the block destroys `source`. Afterwards the reference file's bytes and modified time
    // are unchanged.
    EXPECT_EQ(digest(referenceFile), before);
    EXPECT_EQ(QFileInfo(referenceFile).lastModified(), stamp);
    // Only the open project's work copy is left in TEMP.
    EXPECT_EQ(QDir(tempDir).entryList(QDir::Files), QStringList{u"編集.SD3"_s});
}

// Every statement of opening the reference file and of the docking failed in turn: what could not be
// read is told so, never as a file that is no project or a table or column it lacks; nothing is
// written.
TEST_F(Docking, AFailedLookUpIsToldAsAFailedReadNeverAsSomethingMissing)
{
    takeOffHeader(reference, 1, 1, u"G1"_s);
    exec(reference, u"INSERT INTO \"バージョン\" (\"キー\") VALUES (1)"_s);
    reference.close();
    const QString tempDir = root.path(u"QMZ3/ST/TEMP"_s);
    const auto run = [&](qint64 statement, QString *error) {
        DockingSource source;
        // Statement number `statement` is made to fail while the source is opened and the docking
        // runs; 0 makes none fail. The error text comes from whichever of the two steps failed.
        return test::withStatementFailed(statement, [&] {
            if (!source.open(referenceFile, tempDir)) {
                *error = source.error();
                return false;
            }
            const DockingResult r = runDocking(open, source.cn(), only(true, true, false, true), nullptr);
            *error = r.error;
            return r.ok;
        });
    };
    QString error;
    ASSERT_TRUE(run(0, &error)) << qPrintable(error);
    // The failure-free run counts how many statements a whole run needs. Each of them is then
    // failed in turn.
    const qint64 statements = db::faults::statementsRun();
    int told = 0;
    for (qint64 k = 1; k <= statements; ++k) {
        SCOPED_TRACE(k);
        // A run that still succeeds with statement k failed is skipped. Only runs that report a
        // failure are checked.
        if (run(k, &error)) {
            continue;
        }
        ++told;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.contains(u"ありません"_s)) << qPrintable(error);
        EXPECT_FALSE(error.contains(u"物件ファイルではありません"_s)) << qPrintable(error);
    }
    // At least one injected failure must have reached the caller as an error.
    EXPECT_GT(told, 0);
}

// A file that is no database is called no project; a damaged project is called damaged, and the
// user is sent to the repair, never told it is another kind of file.
TEST_F(Docking, AFileThatIsNoProjectIsRefused)
{
    reference.close();
    QFile junk(root.path(u"QMZ3/ST/DATA/文書.SD3"_s));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all, just text");
    junk.close();
    // The catalogue damaged: the first page's tree, past the file header.
    QFile damaged(referenceFile);
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    ASSERT_TRUE(damaged.seek(100));
    // 400 bytes of 0xA5 are written from offset 100, just past SQLite's 100-byte file header, over
    // page 1's b-tree that holds the schema.
    damaged.write(QByteArray(400, '\xA5'));
    damaged.close();
    const QString tempDir = root.path(u"QMZ3/ST/TEMP"_s);
    const struct
    {
        QString file;
        QString told;
    } cases[] = {
        {junk.fileName(), junk.fileName() + u" は物件ファイルではありません。"_s},
        {root.path(u"QMZ3/ST/DATA/無い.SD3"_s),
         root.path(u"QMZ3/ST/DATA/無い.SD3"_s) + u" が見つかりません。"_s},
        {referenceFile,
         referenceFile + u" を読めませんでした。\nファイルが壊れています。修復してください。"_s},
    };
    for (const auto &c : cases) {
        DockingSource source;
        EXPECT_FALSE(source.open(c.file, tempDir)) << qPrintable(c.file);
        EXPECT_EQ(source.error(), c.told);
    }
    // None of the three failed opens leaves a copy behind in TEMP.
    EXPECT_EQ(QDir(tempDir).entryList(QDir::Files), QStringList{u"編集.SD3"_s});
}

} // namespace
