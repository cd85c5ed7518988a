// What the shipped files hold and how the program's fixed statements meet them.
#include "ShippedFiles.h"

#include "db/Statement.h"
#include "support/ReadRow.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace Qt::StringLiterals;

namespace {

// Collects the first column of every row as text. A bad query or failed step is recorded as a
// non-fatal failure and whatever rows were read are returned, so the caller's comparison fails
// too.
QStringList column(db::Connection &c, const QString &sql)
{
    QStringList values;
    db::Statement st = c.prepare(sql);
    EXPECT_TRUE(st.isValid()) << qPrintable(sql) << ": " << qPrintable(st.errorText());
    EXPECT_TRUE(st.forEachRow([&] { values.append(st.value(0).toString()); })) << qPrintable(st.errorText());
    return values;
}

// Returns only whether the statement ran, for checks where a refusal is the expected result.
bool exec(db::Connection &c, const QString &sql)
{
    return c.exec(sql);
}

} // namespace

TEST(ShippedContents, PrintSettingsRowWithOnlyItsKeyHasEveryValue)
{
    // Creation writes 82 columns; the reports read the rest too, so none may start as NULL.
    test::ShippedFiles files;
    db::Connection &c = files.open(u"鉄骨空ＤＢ"_s);
    // Only the key is given, so every other value must come from the template's column defaults.
    ASSERT_TRUE(c.exec(u"INSERT INTO \"印刷情報\" (\"キー\") VALUES (1)"_s));
    db::Statement st = c.prepare(u"SELECT * FROM \"印刷情報\""_s);
    ASSERT_TRUE(qmz3::test::readRow(st));
    for (int i = 0; i < st.columnCount(); ++i)
        EXPECT_FALSE(st.isNull(i)) << qPrintable(st.columnName(i));
    // Spot checks of single defaults, including a text of two blanks rather than an empty one.
    EXPECT_EQ(st.value(u"節別集計表Ｐ初期値"_s).toInt(), 1);
    EXPECT_EQ(st.value(u"日付タイプ"_s).toInt(), 1);
    EXPECT_EQ(st.value(u"参照リストＥ"_s).toInt(), 99999);
    EXPECT_EQ(st.value(u"溶接リストＳ"_s).toString(), u"  "_s);
}

TEST(ShippedContents, UpgradeStatementsChangeNothingInTheCurrentFiles)
{
    test::ShippedFiles files;
    db::Connection &project = files.open(u"鉄骨空ＤＢ"_s);
    // The late columns are in the template already, so the upgrade's ALTER statements fail.
    const QString alters[] = {
        u"ALTER TABLE 分解ＢＴ ADD COLUMN 材質名称１ text(1)"_s,
        u"ALTER TABLE 分解ＢＴ ADD COLUMN 材質名称２ text(1)"_s,
        u"ALTER TABLE 画面オプション ADD COLUMN ボルト所要数量 byte DEFAULT 0"_s,
        u"ALTER TABLE 物件材種マスター ADD COLUMN 標準材質優先 byte DEFAULT 0"_s,
    };
    for (const QString &sql : alters)
        EXPECT_FALSE(exec(project, sql)) << qPrintable(sql);

    // Its inserts of the grades Q..W add a row once; the key refuses it again, in any case.
    const QString insertQ =
        u"INSERT INTO 物件概要２材質(材質コード,材質名称,使用区分)VALUES('Q','        ',0)"_s;
    // The first insert succeeds only if the template lacks grade Q. The repeat and the lower-case
    // q must both be refused by the key.
    EXPECT_TRUE(exec(project, insertQ));
    EXPECT_FALSE(exec(project, insertQ));
    EXPECT_FALSE(
        exec(project, u"INSERT INTO 物件概要２材質(材質コード,材質名称,使用区分)VALUES('q','',0)"_s));

    db::Connection &catalogue = files.open(u"鉄骨エラーファイル"_s);
    const QString insertK =
        u"INSERT INTO エラーＦ(エラーNO,レベル,カラム,メッセージ,対処,項目名)VALUES('K10010','E',"
        "NULL,'[計算]-[計算条件設定]-[溶接形鋼]①の鋼板１材質エラー',"
        "'[概要２]-[部位名称設定]でﾁｪｯｸ済みの材質を選択する','溶接形鋼①鋼板１材質')"_s;
    // Both results are ignored: whether the row shipped already or the first insert added it,
    // exactly one K10010 row must remain.
    exec(catalogue, insertK);
    exec(catalogue, insertK);
    EXPECT_EQ(catalogue.scalar(u"SELECT count(*) FROM エラーＦ WHERE エラーNO = 'K10010'"_s).value().toInt(), 1);

    db::Connection &members = files.open(u"鉄骨部材マスター"_s);
    // The member master already holds the same late column, so its upgrade ALTER must fail too.
    EXPECT_FALSE(exec(members, u"ALTER TABLE 材種マスター ADD COLUMN 標準材質優先 byte DEFAULT 0"_s));
}

TEST(ShippedContents, KindTableHoldsTheSpecialKindsInTheirClasses)
{
    test::ShippedFiles files;
    db::Connection &m = files.open(u"鉄骨部材マスター"_s);
    struct Case
    {
        const char *codes;
        int klass;
    };
    const Case cases[] = {{"BH BT TH BB BX BY PL", 1}, {"TS HT BN AB AL AR", 2}, {"WQ WB WP", 3}};
    for (const Case &k : cases) {
        for (const QString &code : QString::fromUtf8(k.codes).split(u' ')) {
            const QStringList classes =
                column(m, u"SELECT 分類コード FROM 材種マスター WHERE 材種コード = '%1'"_s.arg(code));
            // Each code must appear exactly once, with its class as text; for example, BH gives
            // the list {1}.
            EXPECT_EQ(classes, QStringList{QString::number(k.klass)}) << qPrintable(code);
        }
    }
    EXPECT_EQ(column(m, u"SELECT DISTINCT 単位コード FROM 材種マスター WHERE 分類コード = 3"_s),
              QStringList{u"1"_s});
    // Counting distinct upper-cased codes means codes that differ only in case, such as Ab and AB,
    // count as duplicates.
    EXPECT_EQ(m.scalar(u"SELECT count(*) - count(DISTINCT upper(材種コード)) FROM 材種マスター"_s).value().toInt(), 0)
        << "a kind code is unique across the three classes";
    // Names are measured in CP932 width, so a name of ten full-width characters already reaches
    // the limit of 20.
    for (const QString &name : column(m, u"SELECT 材種名称 FROM 材種マスター"_s))
        EXPECT_LE(test::cp932Width(name), 20) << qPrintable(name);
    EXPECT_EQ(column(m, u"SELECT 継手コード FROM 継手コード名称 ORDER BY 継手コード"_s),
              (QStringList{u"0"_s, u"1"_s, u"2"_s, u"3"_s}));
}

TEST(ShippedContents, TheGussetCalculatorOffersTheHSectionsTheMasterHoldsSizesFor)
{
    // The calculator stiffens an H-section: its list holds the sizes of H, HY, BH and LH, and of
    // no other kind.
    test::ShippedFiles files;
    db::Connection &m = files.open(u"鉄骨部材マスター"_s);
    const QStringList flagged =
        column(m, u"SELECT 材種コード FROM 材種マスター WHERE 分類コード = 1 AND ガセット = 1 ORDER BY 材種コード"_s);
    const QStringList hSectionsWithSizes =
        column(m, u"SELECT 材種コード FROM 材種マスター k WHERE 分類コード = 1 AND 材種コード IN ('H', 'HY', "
                  "'BH', 'LH') AND EXISTS (SELECT 1 FROM 材料マスター s WHERE s.材種コード = k.材種コード) "
                  "ORDER BY 材種コード"_s);
    // Without this check an empty flag list would match an empty size list and the test would pass
    // on nothing.
    EXPECT_FALSE(hSectionsWithSizes.isEmpty());
    // The ordered lists must be equal, so a flagged kind without sizes fails, and so does an H
    // kind with sizes left unflagged.
    EXPECT_EQ(flagged, hSectionsWithSizes);
}

TEST(ShippedContents, SettingsNameKindsTheMemberMasterHolds)
{
    test::ShippedFiles files;
    db::Connection &calc = files.open(u"鉄骨計算マスター"_s);
    db::Connection &m = files.open(u"鉄骨部材マスター"_s);
    // Kinds that may not serve as the shape kinds of the 分解ＢＸ and 分解ＢＹ rows.
    const QSet<QString> special{u"BH"_s, u"BT"_s, u"TH"_s, u"BB"_s, u"BX"_s, u"BY"_s, u"PL"_s,
                                u"TS"_s, u"HT"_s, u"BN"_s, u"AB"_s, u"AL"_s, u"AR"_s};
    const QStringList oneRow{u"画面オプション"_s, u"計算情報"_s, u"自動単重設定"_s,
                             u"分解ＢＨ"_s,       u"分解ＢＴ"_s, u"分解ＴＨ"_s,
                             u"分解ＢＢ"_s,       u"分解ＢＸ"_s, u"分解ＢＹ"_s};
    // Each settings table ships a single row with key 1, and every 分解 table's weld kind must be a
    // class 3 kind.
    for (const QString &t : oneRow) {
        EXPECT_EQ(column(calc, u"SELECT キー FROM \"%1\""_s.arg(t)), QStringList{u"1"_s}) << qPrintable(t);
        if (!t.startsWith(u"分解"))
            continue;
        const QString weld = calc.scalar(u"SELECT 溶接材種コード FROM \"%1\""_s.arg(t)).value().toString();
        EXPECT_EQ(m.scalar(u"SELECT 分類コード FROM 材種マスター WHERE 材種コード = ?1"_s, {weld}).value().toInt(), 3)
            << qPrintable(t) << " welds with " << qPrintable(weld);
    }
    for (const QString &t : {u"分解ＢＸ"_s, u"分解ＢＹ"_s}) {
        for (const QString &c : {u"分解形鋼材種①"_s, u"分解形鋼材種②"_s, u"分解形鋼材種③"_s}) {
            const QString kind = calc.scalar(u"SELECT \"%1\" FROM \"%2\""_s.arg(c, t)).value().toString();
            EXPECT_FALSE(special.contains(kind)) << qPrintable(t) << '.' << qPrintable(c);
            EXPECT_EQ(
                m.scalar(u"SELECT 分類コード FROM 材種マスター WHERE 材種コード = ?1"_s, {kind}).value().toInt(), 1)
                << qPrintable(t) << '.' << qPrintable(c) << " = " << qPrintable(kind);
        }
    }
    // Counts weld master rows whose kind is not class 3 or whose joint code has no name; the count
    // must be zero.
    EXPECT_EQ(m.scalar(u"SELECT count(*) FROM 溶接マスター w WHERE NOT EXISTS (SELECT 1 FROM 材種マスター k "
                       "WHERE k.分類コード = 3 AND k.材種コード = w.材種コード) OR NOT EXISTS (SELECT 1 FROM "
                       "継手コード名称 j WHERE j.継手コード = w.継手コード)"_s).value()
                  .toInt(),
              0)
        << "every weld size belongs to a weld kind and a named joint";
}

TEST(ShippedContents, WeldConversionRatesCountInSixMillimetreFillets)
{
    test::ShippedFiles files;
    db::Connection &m = files.open(u"鉄骨部材マスター"_s);
    // The reference point: a 6 mm weld of kind WQ on joint 0 converts at rate 1.0.
    EXPECT_DOUBLE_EQ(
        m.scalar(
             u"SELECT 換算率 FROM 溶接マスター WHERE 継手コード = 0 AND 材種コード = 'WQ' AND 溶接サイズ = 6"_s).value()
            .toDouble(),
        1.0);
    // Within one joint and kind a larger weld never converts to a shorter fillet length.
    db::Statement st = m.prepare(u"SELECT 継手コード, 材種コード, 溶接サイズ, 換算率 FROM 溶接マスター "
                                 "ORDER BY 継手コード, 材種コード, 溶接サイズ"_s);
    // Rows arrive grouped by joint and kind with sizes rising. The key joins the joint and kind
    // codes, so joint 0 and WQ give 0WQ.
    QString previousKey;
    double previousRate = 0;
    EXPECT_TRUE(st.forEachRow([&] {
        const QString key = st.value(0).toString() + st.value(1).toString();
        const double rate = st.value(3).toDouble();
        EXPECT_GT(rate, 0.0) << qPrintable(key) << ' ' << st.value(2).toDouble();
        // Rates are compared only within one group. The first row of a group has a new key, so the
        // starting previousRate of 0 is never compared.
        if (key == previousKey) {
            EXPECT_GT(rate, previousRate) << qPrintable(key) << ' ' << st.value(2).toDouble();
        }
        previousKey = key;
        previousRate = rate;
    })) << qPrintable(st.errorText());
}

TEST(ShippedContents, ProofListLinesFollowTheSheetsAndTheirSeqRange)
{
    test::ShippedFiles files;
    db::Connection &c = files.open(u"鉄骨空ＤＢ"_s);
    // Seeds one level row, two sheets whose display order (C1 first) reverses their keys, and
    // three detail rows: two for sheet 1 (G1) and one for sheet 2 (C1).
    ASSERT_TRUE(c.execScript(u"INSERT INTO 節階基準 (キー, 階, 節, ＳＥＱ) VALUES (1, 'B1', ' 1', '    1');"
                             "INSERT INTO \"拾い（Ｃ１）\" (キー, 出力順キー, 記号, ＳＥＱ) VALUES (1, 2, "
                             "'G1', '    3'), (2, 1, 'C1', '    1');"
                             "INSERT INTO \"拾い（Ｃ９）\" (リンクキー, 明細キー, 材種コード, ＳＥＱ) VALUES "
                             "(1, 5, 'PL', '    5'), (2, 1, 'H ', '    2'), (1, 2, 'H ', '    4');"_s));
    // The sequence 1 to 5 must follow C1's header and row, then G1's header and its two rows.
    EXPECT_EQ(column(c, u"SELECT trim(ＳＥＱ) || 区分 FROM プルーフリスト WHERE 分類 = 2"_s),
              (QStringList{u"1C1"_s, u"2C1"_s, u"3G1"_s, u"4G1"_s, u"5G1"_s}))
        << "each sheet's header before its rows, sheets in display order";
    EXPECT_EQ(column(c, u"SELECT count(*) FROM プルーフリスト WHERE 分類 = 1"_s), QStringList{u"1"_s});

    // The print takes a SEQ range to the 条件FLD of its first and last lines.
    const QString lower =
        c.scalar(u"SELECT 条件FLD FROM プルーフリスト WHERE ＳＥＱ >= '    2' AND trim(ＳＥＱ) <> '' "
                 "AND 分類 = 2 ORDER BY ＳＥＱ"_s).value()
            .toString();
    const QString upper =
        c.scalar(u"SELECT 条件FLD FROM プルーフリスト WHERE ＳＥＱ <= '    4' AND trim(ＳＥＱ) <> '' "
                 "AND 分類 = 2 ORDER BY ＳＥＱ DESC"_s).value()
            .toString();
    // The lower bound is the key of the first line with SEQ 2 or more, and the upper bound is the
    // key of the last line with SEQ 4 or less. The five-character right-aligned SEQ texts compare
    // in numeric order, and a key is 16 characters long.
    EXPECT_EQ(lower.size(), 16);
    // Every line whose key lies between the two bounds must be exactly SEQ 2 to 4, so keys sort in
    // SEQ order.
    EXPECT_EQ(
        column(
            c,
            u"SELECT trim(ＳＥＱ) FROM プルーフリスト WHERE 分類 = 2 AND 条件FLD >= '%1' AND 条件FLD <= '%2'"_s
                .arg(lower, upper)),
        (QStringList{u"2"_s, u"3"_s, u"4"_s}));
}

TEST(ShippedContents, MasterReferenceLinesSelectWholeListsBySymbol)
{
    test::ShippedFiles files;
    db::Connection &c = files.open(u"鉄骨参照リストマスター"_s);
    // Two lists: B with one detail, and A with two. Symbols are padded to 16 characters, and A has
    // list key 2.
    ASSERT_TRUE(c.execScript(
        u"INSERT INTO \"鉄骨参照リストマスター（Ｄ１）\" VALUES (1, 1, 'B               '), (2, 2, 'A        "
        u"       ');"
        "INSERT INTO \"鉄骨参照リストマスター（Ｄ９）\" (キー, 明細キー, 登録リスト記号, 材種コード) VALUES "
        "(1, 1, 'B               ', 'PL'), (2, 1, 'A               ', 'H '), (2, 2, 'A               ', 'PL');"_s));
    // MIN picks A's padded symbol, which is then bound unchanged so the padding matches.
    const QString first = c.scalar(u"SELECT MIN(リスト記号) FROM 参照マスター"_s).value().toString();
    EXPECT_EQ(first.trimmed(), u"A"_s);
    const QString lower =
        c.scalar(u"SELECT 条件FLD FROM 参照マスター WHERE リスト記号 = ?1 AND 分類 = 1 ORDER BY 明細キー"_s,
                 {first}).value()
            .toString();
    // Both bounds are the key of A's class 1 line, so every line sharing that key is returned: all
    // three of A's lines and none of B's.
    EXPECT_EQ(
        column(c,
               u"SELECT trim(区分) || 明細キー FROM 参照マスター WHERE 条件FLD >= '%1' AND 条件FLD <= '%1'"_s
                   .arg(lower)),
        (QStringList{u"A0"_s, u"A1"_s, u"A2"_s}));
}
