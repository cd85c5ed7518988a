// The card import: every card type's fields from byte-exact card images, the closing steps, an OCR
// file and a record stream becoming a project compared row by row, cancel in the middle, malformed
// records and short lines.

#include "common/ByteText.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "exchange/cards/CardImport.h"

#include "support/FaultRun.h"
#include "support/ReadRow.h"
#include "support/TempRoot.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

using namespace qmz3;
using namespace qmz3::exchange;
using namespace Qt::StringLiterals;

namespace {

// A card image: texts placed at their columns (1-based, bytes of the Shift-JIS form), blanks
// elsewhere; 80 bytes unless the card is cut short.
QByteArray card(const char *type, std::initializer_list<std::pair<int, QString>> fields, int length = 80)
{
    // Columns are 1-based, so a field at column 10 lands at index 9. Texts become Shift-JIS bytes
    // first, so a column counts bytes, not characters: 柱Ｃ fills four columns.
    QByteArray bytes(80, ' ');
    bytes.replace(0, 2, type);
    for (const auto &[column, text] : fields) {
        const QByteArray b = common::toCp932(text);
        bytes.replace(column - 1, b.size(), b);
    }
    // A field running past column 80 makes the array longer, so left(80) cuts it back first; a
    // smaller length then cuts the card short, as the 45-byte line in the OCR test does.
    return bytes.left(80).left(length);
}

// A new project as creation leaves it: the overview rows, the code rows, the one-row settings and
// the decomposition and fillet rows; the sheets empty.
const char *const FreshProject = R"SQL(
INSERT INTO "物件概要１" ("キー") VALUES (1);
INSERT INTO "計算情報" ("キー", "隅肉サイズ機能", "材質基準値鋼材", "材質基準値ボルト") VALUES (1, 0, ' ', ' ');
INSERT INTO "自動単重設定" ("キー") VALUES (1);
INSERT INTO "分解ＢＨ" ("キー") VALUES (1);
INSERT INTO "分解ＢＴ" ("キー") VALUES (1);
INSERT INTO "分解ＴＨ" ("キー") VALUES (1);
INSERT INTO "物件材種マスター" ("分類コード", "材種コード", "材種名称", "単位コード") VALUES
  (1, 'BH', 'ビルトＨ', '1'), (2, 'TS', 'ＴＳ', '0'), (1, 'H', 'Ｈ形鋼', '1'), (2, 'HB', '高力', '0'), (3, 'FW', '隅肉', '1');
INSERT INTO "物件材料マスター" ("材種コード", "サイズＡ", "サイズＢ", "サイズＣ", "サイズＤ", "単位重量", "単位面積", "省略記号")
  VALUES ('H', 200, 100, 5.5, 8, 21.3, 0.8, '     ');
)SQL";

// Each test works on its own copy of the empty master database, filled as creation would fill it,
// with the silent progress installed as the global one.
class Cards : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        work = root.path(u"QMZ3/ST/TEMP/新規.SD3"_s);
        ASSERT_TRUE(QFile::copy(root.path(u"QMZ3/MST/鉄骨空ＤＢ.SD3"_s), work));
        // Gives the copy owner read and write so the import can write to it, whatever the master
        // file's permissions are.
        QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner);
        db::Connection cn;
        ASSERT_TRUE(cn.open(work));
        ASSERT_TRUE(cn.execScript(QString::fromUtf8(FreshProject))) << qPrintable(cn.lastError());
        for (int i = 0; i < 24; ++i) {
            ASSERT_TRUE(cn.exec(u"INSERT INTO \"物件概要２材質\" VALUES (?, '        ', 0)"_s, {QString(QChar(u'A' + i))}));
        }
        // Part and process rows 1 to 16, unnamed and unused, so the A4 and A5 cards have rows to
        // update.
        for (int i = 1; i <= 16; ++i) {
            ASSERT_TRUE(cn.exec(u"INSERT INTO \"物件概要２部位\" VALUES (?, '', 0, 0)"_s, {i}));
            ASSERT_TRUE(cn.exec(u"INSERT INTO \"物件概要２加工\" VALUES (?, '', 0)"_s, {i}));
        }
        // Fillet rows keyed 1 to 30; the fillet test reads keys 1, 2 and 18.
        for (int i = 1; i <= 30; ++i) {
            ASSERT_TRUE(cn.exec(u"INSERT INTO \"隅肉サイズ\" (\"キー\") VALUES (?)"_s, {i}));
        }
        // The import reports through this global, so TearDown clears it before the fixture's
        // progress member is destroyed.
        common::setProgress(&progress);
    }
    void TearDown() override { common::setProgress(nullptr); }

    // Opens a new connection, so it sees only what the import committed. Rows come in rowid order
    // as fields joined by '|', with NULL shown as '~'; the default where "1" keeps every row.
    QStringList rows(const QString &table, const QString &columns, const QString &where = u"1"_s)
    {
        db::Connection cn;
        EXPECT_TRUE(cn.open(work));
        QStringList out;
        db::Statement st =
            cn.prepare(u"SELECT "_s + columns + u" FROM "_s + db::quoteIdentifier(table) + u" WHERE "_s + where + u" ORDER BY rowid"_s);
        EXPECT_TRUE(st.forEachRow([&] {
            QStringList f;
            for (int i = 0; i < st.columnCount(); ++i) {
                f << (st.isNull(i) ? u"~"_s : st.value(i).toString());
            }
            out << f.join(u'|');
        })) << qPrintable(st.errorText());
        return out;
    }

    // Each call writes the same OCRDATA1.TXT under the root, ending every line with CR LF; an
    // empty list leaves an empty file.
    QString ocrFile(const QList<QByteArray> &lines)
    {
        const QString path = root.path(u"OCRDATA1.TXT"_s);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QByteArray &l : lines) {
            f.write(l + "\r\n");
        }
        return path;
    }

    // Temporary tree that holds the master database under QMZ3/MST and the project copy under
    // QMZ3/ST/TEMP.
    test::TempRoot root;
    QString work;
    common::SilentProgress progress;
};

// --- the card writers, one card at a time ---

struct WriterCase
{
    const char *name;
    // Cards are handed to the writer in list order, so a later card can update a row an earlier
    // one wrote.
    QList<QByteArray> cards; // handed to the writer of their type, in order
    QString table;
    QString columns;
    QString where;
    // Rows in the form rows() gives; an empty where reads the whole table.
    QStringList expected;
};

// Sends the card to the writer method named by its first two bytes. A D9 card goes to C9 as well,
// with the reference-list sheet chosen instead of take-off. A card of any other type writes
// nothing, and ok stays true. The MemberRows test reads link key 1, detail key 1 and SEQ "    2"
// back from the C9 calls.
void write(CardWriter &w, const QByteArray &bytes, CardSource source = CardSource::Ver20, qint64 key = 1)
{
    const Card c(bytes);
    const QByteArray t = c.type();
    bool ok = true;
    if (t == "A1") {
        ok = w.A1(c);
    } else if (t == "A2") {
        ok = w.A2(c);
    } else if (t == "A3") {
        w.A3(c);
    } else if (t == "A4") {
        ok = w.A4(c);
    } else if (t == "A5") {
        ok = w.A5(c);
    } else if (t == "A6") {
        ok = w.A6(c);
    } else if (t == "A7") {
        ok = w.A7(c);
    } else if (t == "A8") {
        ok = w.A8(c);
    } else if (t == "A9") {
        ok = w.A9(c);
    } else if (t == "B1") {
        ok = w.B1(c);
    } else if (t == "C1") {
        ok = w.C1(key, 1, c);
    } else if (t == "D1") {
        ok = w.D1(1, 1, c);
    } else if (t == "C9") {
        ok = w.C9(source, CardSheet::TakeOff, 1, 1, 2, c);
    } else if (t == "D9") {
        ok = w.C9(source, CardSheet::ReferenceList, 1, 1, 2, c);
    }
    EXPECT_TRUE(ok) << qPrintable(w.error());
}

// Every case runs in a transaction that is rolled back, so each one starts from the same fresh
// project.
TEST_F(Cards, EachCardTypeWritesItsFields)
{
    // Numbers are read with implied decimals. A8 sizes keep one: " 2000" gives 200, "  55" gives
    // 5.5. Its weights keep three: "0021500" gives 21.5, "0000790" gives 0.79. A9's "001250" gives
    // 1.25. A1's name field is 40 bytes: 16 bytes of 山田ビル新築工事 plus 24 blanks. Blank A1 areas read
    // as 1. A C1 field cut inside a double-byte character keeps the broken bytes.
    const WriterCase cases[] = {
        {"A1 overview with use and structure names",
         {card("A1", {{3, u"24"_s}, {5, u"03"_s}, {7, u"15"_s}, {9, u"2"_s}, {10, u"山田ビル新築工事"_s}, {51, u"02"_s},
                      {53, u"1"_s}, {54, u"  120"_s}, {59, u"   480"_s}, {70, u"  1500"_s}})},
         u"物件概要１"_s,
         u"\"工事NO年\", \"工事NO月\", \"工事NO日\", \"工事NO棟\", \"工事名称\", \"用途コード\", \"用途名称\", \"構造コード\", "
         "\"構造名称\", \"建築面積\", \"延床面積\", \"延容積\""_s,
         {},
         {u"  24|03|15|2|山田ビル新築工事"_s + QString(24, u' ') + u"|2|店舗|1|鉄骨造|120|480|1500"_s}},
        {"A1 blank areas stand for not entered; an unknown use has a blank name",
         {card("A1", {{10, u"工事"_s}, {51, u"00"_s}})},
         u"物件概要１"_s,
         u"\"用途コード\", \"用途名称\", \"建築面積\", \"延床面積\", \"延容積\""_s,
         {},
         {u"0|"_s + QString(24, u' ') + u"|1|1|1"_s}},
        {"A2 floors, decomposition without split, one material name",
         {card("A2", {{4, u"1"_s}, {5, u"12"_s}, {8, u"2"_s}, {9, u"1"_s}, {10, u"SS400"_s}})},
         u"物件概要２材質"_s,
         u"\"材質コード\", \"材質名称\", \"使用区分\""_s,
         u"\"材質コード\" IN ('A', 'B', 'I', 'X')"_s,
         {u"A|SS400   |1"_s, u"B|        |0"_s, u"I|        |0"_s, u"X|        |0"_s}},
        {"A2 writes the decomposition rows",
         {card("A2", {{5, u"03"_s}})},
         u"分解ＴＨ"_s,
         u"\"分解フラグ\", \"溶接フラグ\", \"溶接材種コード\", \"溶接継手コード\", \"溶接個所\", \"メモフラグ\", \"ＴＨ余長\""_s,
         {},
         {u"1|1|WB|0|2|0|30"_s}},
        {"A4 part names and kinds; an unknown code writes nothing",
         {card("A4", {{3, u" 2"_s}, {5, u"大梁"_s}, {21, u"2"_s}}), card("A4", {{3, u"17"_s}, {5, u"無し"_s}}),
          card("A4", {{3, u" 3"_s}, {5, u"小梁"_s}, {21, u"7"_s}})},
         u"物件概要２部位"_s,
         u"\"部位コード\", \"部位名称\", \"垂直水平区分\", \"使用区分\""_s,
         u"\"部位コード\" <= 3"_s,
         {u"1||0|0"_s, u"2|大梁            |2|1"_s, u"3|小梁            |3|1"_s}},
        {"A5 old process codes raised by one; 10 is no old code",
         {card("A5", {{3, u" 9"_s}, {5, u"溶接"_s}}), card("A5", {{3, u"10"_s}, {5, u"無理"_s}}),
          card("A5", {{3, u"  "_s}, {5, u"切断"_s}})},
         u"物件概要２加工"_s,
         u"\"加工コード\", \"加工名称\", \"使用区分\""_s,
         u"\"使用区分\" = 1"_s,
         {u"1|切断            |1"_s, u"10|溶接            |1"_s}},
        {"A6 node/floor rows numbered in order",
         {card("A6", {{3, u" 1"_s}, {5, u" 1"_s}}), card("A6", {{3, u" 1"_s}, {5, u" 2"_s}})},
         u"節階基準"_s,
         u"\"キー\", \"節\", \"階\", \"階高\", \"節高\", \"ＳＥＱ\""_s,
         {},
         {u"1| 1| 1|     |     |    1"_s, u"2| 1| 2|     |     |    2"_s}},
        {"A7 kinds: special and other-class codes write nothing, an existing kind is updated",
         {card("A7", {{3, u"1"_s}, {4, u"10"_s}, {6, u"BH"_s}, {8, u"特殊"_s}}),
          card("A7", {{3, u"2"_s}, {4, u"11"_s}, {6, u"H "_s}, {8, u"別分類"_s}}),
          card("A7", {{3, u"1"_s}, {4, u"05"_s}, {6, u"H "_s}, {8, u"Ｈ形鋼改"_s}, {30, u" 3"_s}}),
          card("A7", {{3, u"3"_s}, {4, u"07"_s}, {6, u"WR"_s}, {8, u"レ形"_s}, {30, u" 1"_s}})},
         u"物件材種マスター"_s,
         u"\"分類コード\", \"材種コード\", \"材種名称\", \"出力順\", \"ロス率\", \"単位コード\", \"標準材質コード\""_s,
         u"\"材種コード\" IN ('BH', 'H', 'WR')"_s,
         {u"1|BH|ビルトＨ|0|0|1| "_s, u"1|H|Ｈ形鋼改        "_s + QString(4, u' ') + u"|5|3|1| "_s,
          u"3|WR|レ形"_s + QString(12 + 4, u' ') + u"|7|1|1| "_s}},
        {"A8 materials: all sizes blank writes nothing, an existing size gets its weights",
         {card("A8", {{3, u"H "_s}, {25, u"0002200"_s}}),
          card("A8", {{3, u"H "_s}, {5, u" 2000"_s}, {10, u" 1000"_s}, {15, u"  55"_s}, {19, u"  80"_s}, {25, u"0021500"_s},
                      {32, u"0000790"_s}}),
          card("A8", {{3, u"L "_s}, {5, u"  650"_s}, {10, u"  650"_s}, {15, u"  60"_s}, {25, u"0005830"_s}})},
         u"物件材料マスター"_s,
         u"\"材種コード\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\", \"単位重量\", \"単位面積\", \"省略記号\""_s,
         {},
         {u"H|200|100|5.5|8|21.5|0.79|     "_s, u"L|65|65|6|0|5.83|0|     "_s}},
        {"A9 weld sizes; B1 abbreviations of an existing material",
         {card("A9", {{3, u"1"_s}, {4, u"FW"_s}, {6, u"  60"_s}, {10, u"001250"_s}}),
          card("A9", {{3, u"7"_s}, {4, u"FW"_s}, {6, u"  60"_s}, {10, u"001250"_s}}),
          card("B1", {{3, u"H "_s}, {5, u"H200 "_s}, {10, u" 2000"_s}, {15, u" 1000"_s}, {20, u"  55"_s}, {24, u"  80"_s}})},
         u"物件溶接マスター"_s,
         u"\"継手コード\", \"材種コード\", \"溶接サイズ\", \"換算率\""_s,
         {},
         {u"1|FW|6|1.25"_s}},
        {"B1 abbreviation written",
         {card("B1", {{3, u"H "_s}, {5, u"H200 "_s}, {10, u" 2000"_s}, {15, u" 1000"_s}, {20, u"  55"_s}, {24, u"  80"_s}})},
         u"物件材料マスター"_s,
         u"\"省略記号\""_s,
         {},
         {u"H200 "_s}},
        {"C1 take-off header: double-byte texts, one cut across the 記号 and 部分名称 columns",
         {card("C1", {{8, u" 1"_s}, {10, u" 1"_s}, {12, u" 1"_s}, {14, u" 2"_s}, {16, u"柱Ｃ"_s}, {22, u"ab"_s},
                      {24, u"北側通り"_s}, {32, u"  3000"_s}, {38, u"x.5  "_s}, {43, u"  2"_s}, {46, u"1"_s}}),
          card("C1", {{16, u"abcdefg柱"_s}, {25, u"端部"_s}})},
         u"拾い（Ｃ１）"_s,
         u"\"キー\", \"出力順キー\", \"部位\", \"節\", \"階（１）\", \"階（２）\", \"記号\", \"部分名称\", \"資料長さ\", \"資料面積\", "
         "\"倍数\", \"塗装指示\", \"加工指示\", \"ＳＥＱ\""_s,
         {},
         {u"1|1| 1| 1| 1| 2|柱Ｃ  ab  |北側通り  |  3000|     |  2|1|  |    1"_s,
          // The range after the cut starts on the second byte of 柱, which pairs with the next
          // byte as Shift-JIS would: the bytes are read as they stand.
          u"2|2|  |  |  |  |abcdefg?  |健[部     |      |     |   | |  |    1"_s}},
        {"C1 reference-list header",
         {card("D1", {{3, u"G1A  "_s}, {8, u"xx"_s}})},
         u"登録リスト（Ｄ１）"_s,
         u"\"キー\", \"出力順キー\", \"登録リスト記号\", \"塗装指示\", \"ＳＥＱ\""_s,
         {},
         {u"1|1|G1A  | |    1"_s}},
    };
    for (const WriterCase &c : cases) {
        SCOPED_TRACE(c.name);
        db::Connection cn;
        ASSERT_TRUE(cn.open(work));
        {
            db::Transaction undo(cn);
            CardWriter w(cn, root.path(u"QMZ3/MST"_s));
            ASSERT_TRUE(w.open()) << qPrintable(w.error());
            qint64 key = 0;
            // Keys count up from 1 per card, so the two C1 cards become header keys 1 and 2.
            for (const QByteArray &b : c.cards) {
                write(w, b, CardSource::Ver20, ++key);
            }
            db::Statement st = cn.prepare(u"SELECT "_s + c.columns + u" FROM "_s + db::quoteIdentifier(c.table) + u" WHERE "_s +
                                          (c.where.isEmpty() ? u"1"_s : c.where) + u" ORDER BY rowid"_s);
            QStringList got;
            EXPECT_TRUE(st.forEachRow([&] {
                QStringList f;
                for (int i = 0; i < st.columnCount(); ++i) {
                    f << (st.isNull(i) ? u"~"_s : st.value(i).toString());
                }
                got << f.join(u'|');
            })) << qPrintable(st.errorText());
            EXPECT_EQ(got, c.expected);
            // Rolling back inside the block keeps this case's rows out of the next case.
            undo.rollback();
        }
    }
}

struct RowCase
{
    const char *name;
    CardSource source;
    bool takeOff;
    QByteArray card;
    // The columns in select order, joined by '|'; the key columns read first are checked apart
    // from these.
    QString expected; // 材質継手コード|材種コード|サイズＡ|省略記号|寸法Ｗ|寸法Ｌ|個所|倍数|加工コード|塗装指示|参照リスト記号|メモ|分解溶接有無
};

// Traced cases: a Ver.2 card raises process " 4" to " 5" and turns WH with material digit 2 into
// BH and C, while OCR keeps both. Bolt digit 4 becomes M, and 9 becomes X. On a reference list,
// count 12 times multiplier 3 gives 36. Count 50 times multiplier 30 gives 1500, which is held at
// 999. A count of "AB" leaves the multiplier 4 alone.
TEST_F(Cards, MemberRowsConvertTheOldCodes)
{
    const QString columns = u"\"材質継手コード\", \"材種コード\", \"サイズＡ\", \"省略記号\", \"寸法Ｗ\", \"寸法Ｌ\", \"個所\", \"倍数\", "
                            "\"加工コード\", \"塗装指示\", \"参照リスト記号\", \"メモ\", \"分解溶接有無\""_s;
    const RowCase cases[] = {
        {"Ver.2 WH with material 2 becomes BH and C", CardSource::Ver20, true,
         card("C9", {{3, u"ME1"_s}, {6, u"G1   "_s}, {11, u"H"_s}, {12, u"2"_s}, {13, u"WH"_s}, {15, u" 4000"_s},
                     {34, u"  1200"_s}, {40, u"  5000"_s}, {46, u" 2"_s}, {48, u"  3"_s}, {51, u" 4"_s}, {55, u"0"_s}}),
         u"C|BH| 4000|     |  1200|  5000|  2|  3| 5|2|G1   |ME1     |1"_s},
        {"OCR keeps the digit and the process code", CardSource::Ocr, true,
         card("C9", {{12, u"2"_s}, {13, u"WH"_s}, {15, u" 4000"_s}, {40, u"  5000"_s}, {46, u" 2"_s}, {51, u" 4"_s}}),
         u"2|BH| 4000|     |      |  5000|  2|   | 4| |     |        | "_s},
        {"bolt digits become J to M, 9 becomes X", CardSource::Ver20, true,
         card("C9", {{12, u"4"_s}, {13, u"HB"_s}, {15, u"M22  "_s}, {40, u"    75"_s}, {46, u"16"_s}}),
         u"M|HB|     |M22  |      |    75| 16|   |  | |     |        | "_s},
        {"a kind the project lacks keeps the digit; 9 is X", CardSource::Ver20, true,
         card("C9", {{12, u"1"_s}, {13, u"ZZ"_s}, {34, u"   300"_s}}),
         u"1|ZZ|     |     |      |   300|   |   |  | |     |        | "_s},
        {"9 becomes X", CardSource::Ver20, true, card("C9", {{12, u"9"_s}, {13, u"PL"_s}, {15, u"  120"_s}}),
         u"X|PL|  120|     |      |      |   |   |  | |     |        | "_s},
        {"reference list: count times multiplier", CardSource::Ver20, false,
         card("C9", {{6, u"G1   "_s}, {12, u"1"_s}, {13, u"H "_s}, {46, u"12"_s}, {48, u"  3"_s}, {51, u"12"_s}, {55, u"1"_s}}),
         u"B|H |     |     |      |      | 36|   |12| |     |        | "_s},
        {"reference list: a product above 999", CardSource::Ver20, false,
         card("C9", {{13, u"H "_s}, {46, u"50"_s}, {48, u" 30"_s}}), u" |H |     |     |      |      |999|   |  | |     |        | "_s},
        {"reference list: multiplier 1 keeps the count", CardSource::Ver20, false,
         card("C9", {{13, u"H "_s}, {46, u"12"_s}, {48, u"  1"_s}}), u" |H |     |     |      |      | 12|   |  | |     |        | "_s},
        {"reference list: only the multiplier is a number", CardSource::Ocr, false,
         card("C9", {{13, u"H "_s}, {46, u"AB"_s}, {48, u"  4"_s}, {51, u" 3"_s}}),
         u" |H |     |     |      |      |  4|   |  | |     |        | "_s},
    };
    // One connection for all cases. Each case's rollback leaves its sheet table empty again, so
    // the unfiltered select reads only the row this case wrote.
    db::Connection cn;
    ASSERT_TRUE(cn.open(work));
    for (const RowCase &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction undo(cn);
        CardWriter w(cn, QString());
        ASSERT_TRUE(w.open());
        // Every case card is built as C9; swapping the first two bytes picks the sheet through
        // write()'s dispatch.
        write(w, (c.takeOff ? QByteArray("C9") : QByteArray("D9")) + c.card.mid(2), c.source);
        const QString table = c.takeOff ? u"拾い（Ｃ９）"_s : u"登録リスト（Ｄ９）"_s;
        db::Statement st = cn.prepare(u"SELECT \"リンクキー\", \"明細キー\", \"ＳＥＱ\", "_s + columns + u" FROM "_s +
                                      db::quoteIdentifier(table));
        ASSERT_TRUE(qmz3::test::readRow(st)) << qPrintable(st.errorText());
        QStringList f;
        // Starts at 3, past リンクキー, 明細キー and ＳＥＱ, which are checked on their own below.
        for (int i = 3; i < st.columnCount(); ++i) {
            f << st.value(i).toString();
        }
        EXPECT_EQ(f.join(u'|'), c.expected);
        EXPECT_EQ(st.value(0).toInt(), 1);
        EXPECT_EQ(st.value(1).toInt(), 1);
        EXPECT_EQ(st.value(2).toString(), u"    2"_s);
        undo.rollback();
    }
}

// Every step of the writer's opening failed in turn: a table that could not be looked for is told
// as a failed read, never as one the new project lacks.
TEST_F(Cards, AWriterThatCannotLookForItsTablesNeverSaysOneIsMissing)
{
    db::Connection cn;
    ASSERT_TRUE(cn.open(work));
    // Each call builds a fresh writer on the same connection and lets withStepFailed fail the
    // given step of its open; the writer's error is handed back whether or not the open worked.
    const auto openWriter = [&](qint64 step, QString *error) {
        CardWriter w(cn, root.path(u"QMZ3/MST"_s));
        const bool opened = test::withStepFailed(step, [&] { return w.open(); });
        *error = w.error();
        return opened;
    };
    QString error;
    // Step 0 has to open. The count stepsRun gives after that run bounds the loop, which fails
    // each step from 1 to that count in turn.
    ASSERT_TRUE(openWriter(0, &error)) << qPrintable(error);
    const qint64 steps = db::faults::stepsRun();
    for (qint64 k = 1; k <= steps; ++k) {
        if (!openWriter(k, &error)) {
            // Only failed opens are checked, and their message must not contain ありません; an open
            // that survives a failed step passes.
            EXPECT_FALSE(error.contains(u"ありません"_s)) << "step " << k << ": " << qPrintable(error);
        }
    }
}

TEST_F(Cards, TheFilletTableNeedsRowsOneAndTwoAndRowThreeBeforeFour)
{
    // Builds 17 four-byte values: the given first value, then 20, 30 and so on up to 170, each
    // right-justified to four bytes.
    const auto values = [](const QString &first) {
        QString body = first;
        for (int j = 2; j <= 17; ++j) {
            body += QString::number(j * 10).rightJustified(4, u' ');
        }
        return body;
    };
    const struct
    {
        const char *name;
        QList<int> rows; // A3 rows given
        int function;
        QStringList fillet; // キー 1, 2 and 18 after the closing step: 板厚|隅肉０|隅肉１|隅肉２
    } cases[] = {
        {"rows 1, 2 and 4 without 3", {1, 2, 4}, 0, {u"0|0|0|0"_s, u"0|0|0|0"_s, u"0|0|0|0"_s}},
        {"rows 1, 2 and 3", {1, 2, 3}, 1, {u"0.5|0.5|0.5|0"_s, u"2|2|2|0"_s, u"0|0|0|0"_s}},
    };
    db::Connection cn;
    ASSERT_TRUE(cn.open(work));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db::Transaction undo(cn);
        CardWriter w(cn, QString());
        ASSERT_TRUE(w.open());
        for (int r : c.rows) {
            // The two bytes at column 3 pick the A3 row: "1 ", "2 ", "31" or "42" for rows 1 to 4.
            const QString chooser = r == 1 ? u"1 "_s : r == 2 ? u"2 "_s : r == 3 ? u"31"_s : u"42"_s;
            w.A3(Card(card("A3", {{3, chooser}, {5, values(u"   5"_s)}})));
        }
        // The closing step: with rows 1, 2 and 3 it sets the function to 1 and keeps the values.
        // Row 4 without row 3 leaves the function 0 and the table all zero.
        ASSERT_TRUE(w.CnvSumiSize()) << qPrintable(w.error());
        EXPECT_EQ(cn.scalar(u"SELECT \"隅肉サイズ機能\" FROM \"計算情報\""_s).value().toInt(), c.function);
        QStringList got;
        for (int key : {1, 2, 18}) {
            db::Statement st = cn.prepare(u"SELECT \"板厚\", \"隅肉０\", \"隅肉１\", \"隅肉２\" FROM \"隅肉サイズ\" WHERE \"キー\" = ?"_s);
            st.bind(1, key);
            ASSERT_TRUE(qmz3::test::readRow(st));
            got << QStringList{st.value(0).toString(), st.value(1).toString(), st.value(2).toString(), st.value(3).toString()}.join(u'|');
        }
        EXPECT_EQ(got, c.fillet);
        undo.rollback();
    }
}

// --- whole files ---

// A record of the Ver.2.0 file: 16 card places after a 9-byte head, an 11-byte tail.
QByteArray record(const QList<QByteArray> &cards)
{
    // 9 + 16 × 80 + 11 gives 1300 bytes, the length the short-record case reports as required;
    // unused places hold blank cards.
    QByteArray r(9, 'h');
    for (int k = 0; k < 16; ++k) {
        r += k < cards.size() ? cards[k] : QByteArray(80, ' ');
    }
    r += QByteArray(11, 't');
    return r;
}

// The record manager's answers from a list of records; statuses may be scripted.
class RecordList : public BtrieveFile
{
public:
    // Stands in for the record manager: records are handed out from the list, and each status
    // comes from the public fields below.
    explicit RecordList(QList<QByteArray> records) : m_records(std::move(records)) {}
    int open(const QString &) override { return openStatus; }
    // Rewinds to the first record, so the failAt and end-of-file checks apply to it as well.
    int getFirst(QByteArray &r) override
    {
        m_next = 0;
        return getNext(r);
    }
    int getNext(QByteArray &r) override
    {
        // Checked before the end test: failAt 0 fails the first read and failAt 1 fails the
        // second, even when that would be past the last record.
        if (m_next == failAt) {
            return failStatus;
        }
        if (m_next >= m_records.size()) {
            return EndOfFile;
        }
        r = m_records[m_next++];
        return 0;
    }
    // Counts calls so tests can check that the import resets and stops the manager exactly once,
    // failure or not.
    int reset() override
    {
        ++resets;
        return resetStatus;
    }
    int stop() override
    {
        ++stops;
        return stopStatus;
    }
    // A nonzero status makes that call fail; failAt -1 never matches an index, so reads fail only
    // when a test sets it.
    int openStatus = 0, resetStatus = 0, stopStatus = 0, failAt = -1, failStatus = 0;
    int resets = 0, stops = 0;

private:
    QList<QByteArray> m_records;
    int m_next = 0;
};

TEST_F(Cards, AnOcrFileBecomesTheSheetsOfTheProject)
{
    // Traced: the A1 is ignored. The C9 before any header gets a blank take-off header, key 1, SEQ
    // 1. The first C1 becomes key 2, SEQ 3. The short C9 is row 2 under it, with WT read as BT and
    // 個所 blank because the line ends before column 46. The three marked lines write nothing. "L1"
    // at column 3 starts a reference list, whose row gets 3 × 2 = 6.
    const QString path = ocrFile({
        card("A1", {{10, u"無視される工事"_s}}),
        card("C9", {{12, u"1"_s}, {13, u"H "_s}, {15, u" 2000"_s}, {40, u"  3000"_s}, {46, u" 2"_s}}), // before any header
        card("C1", {{8, u" 1"_s}, {16, u"C1"_s}}),
        card("C9", {{12, u"1"_s}, {13, u"WT"_s}, {15, u"  150"_s}, {40, u"  1000"_s}, {46, u" 4"_s}}, 45), // short line
        card("C9", {{13, u"H "_s}, {62, u"X"_s}}),                                                       // skipped
        card("C1", {{16, u"G9"_s}, {47, u"X"_s}}),                                                        // skipped
        card("C9", {{13, u"H "_s}, {80, u"X"_s}}),                                                       // skipped
        card("C1", {{3, u"L1   "_s}}),
        card("C9", {{13, u"H "_s}, {46, u" 3"_s}, {48, u"  2"_s}, {51, u" 5"_s}}),
        QByteArray(""),
    });
    const CardImportResult r = OcrConv(path, work);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(rows(u"拾い（Ｃ１）"_s, u"\"キー\", \"出力順キー\", \"部位\", \"記号\", \"ＳＥＱ\""_s),
              (QStringList{u"1|1|  |"_s + QString(10, u' ') + u"|    1"_s, u"2|2| 1|C1        |    3"_s}));
    EXPECT_EQ(rows(u"拾い（Ｃ９）"_s, u"\"リンクキー\", \"明細キー\", \"材質継手コード\", \"材種コード\", \"サイズＡ\", \"寸法Ｌ\", \"個所\", \"ＳＥＱ\""_s),
              (QStringList{u"1|1|1|H | 2000|  3000|  2|    2"_s, u"2|1|1|BT|  150|  1000|   |    4"_s}));
    EXPECT_EQ(rows(u"登録リスト（Ｄ１）"_s, u"\"キー\", \"登録リスト記号\", \"ＳＥＱ\""_s), QStringList{u"1|L1   |    1"_s});
    EXPECT_EQ(rows(u"登録リスト（Ｄ９）"_s, u"\"リンクキー\", \"明細キー\", \"個所\", \"加工コード\", \"ＳＥＱ\""_s),
              QStringList{u"1|1|  6|  |    2"_s});
    // Only sheets: the overview stays as created.
    EXPECT_EQ(rows(u"物件概要１"_s, u"\"工事名称\""_s), QStringList{QString()});
    // The only notice is the short line's; the headerless row and the marked lines add none.
    ASSERT_EQ(r.notices.size(), 1);
    EXPECT_TRUE(r.notices[0].contains(u"行4"_s)) << qPrintable(r.notices[0]);
    EXPECT_TRUE(r.notices[0].contains(u"45桁"_s)) << qPrintable(r.notices[0]);
    EXPECT_EQ(progress.maximum, 9); // 9 lines of 82 bytes but one short one, by 80
}

// Hands its bytes up to failAt, then fails every read as a device with an I/O error does.
class FailingDevice : public QIODevice
{
public:
    // Opened read-only at once, so OcrConv can read it as a device that is already open.
    FailingDevice(QByteArray bytes, qint64 failAt) : m_bytes(std::move(bytes)), m_failAt(failAt)
    {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return m_bytes.size(); }

protected:
    // The read that reaches failAt returns only the bytes before it; every read after that returns
    // -1 with an error string, as a failing disk would.
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_at >= m_failAt) {
            setErrorString(u"I/O error"_s);
            return -1;
        }
        const qint64 n = std::min(maxSize, m_failAt - m_at);
        std::memcpy(data, m_bytes.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    // Writing is refused; the device only feeds reads.
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_failAt;
    qint64 m_at = 0;
};

// A card file that cannot be read whole is told, and nothing of it is imported: the cards read
// before the failure are no whole file.
TEST_F(Cards, AnOcrFileThatCannotBeReadWholeImportsNothing)
{
    QByteArray bytes;
    for (int i = 0; i < 3; ++i) {
        bytes += card("C1", {{16, u"C%1"_s.arg(i)}}) + "\r\n" + card("C9", {{13, u"H "_s}}) + "\r\n";
    }
    // 164 bytes, one C1 and C9 pair with their line ends.
    const qint64 twoCards = 2 * 82;
    struct Case
    {
        const char *name;
        std::function<CardImportResult(QString &path)> import;
    } const cases[] = {
        {"a file the system cannot read (an I/O error at the first read)",
         [&](QString &path) {
             // Per the case's name, reading this file fails at the first read; the error names the
             // path as given.
             path = u"/proc/self/mem"_s;
             return OcrConv(path, work);
         }},
        {"cards, then a read that fails",
         [&](QString &path) {
             path = u"OCRDATA1.TXT"_s;
             // Fails at 328 bytes, right after two whole pairs, so whole cards were read but not
             // the file.
             FailingDevice device(bytes, 2 * twoCards);
             return OcrConv(device, path, work);
         }},
        {"a read that fails within a card",
         [&](QString &path) {
             path = u"OCRDATA1.TXT"_s;
             // Fails at 204 bytes, 40 bytes into the third line, inside a card.
             FailingDevice device(bytes, twoCards + 40);
             return OcrConv(device, path, work);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString path;
        const CardImportResult r = c.import(path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, path + u" を読めませんでした。"_s);
        // Neither sheet table gets a row, not even the headers read before the failure.
        EXPECT_TRUE(rows(u"拾い（Ｃ１）"_s, u"*"_s).isEmpty());
        EXPECT_TRUE(rows(u"拾い（Ｃ９）"_s, u"*"_s).isEmpty());
    }
    // The whole of the same bytes imports its three sheets.
    FailingDevice whole(bytes, bytes.size());
    const CardImportResult r = OcrConv(whole, u"OCRDATA1.TXT"_s, work);
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(rows(u"拾い（Ｃ１）"_s, u"\"記号\""_s),
              (QStringList{u"C0        "_s, u"C1        "_s, u"C2        "_s}));
}

TEST_F(Cards, AnEmptyOcrFileLeavesAProjectWithoutSheets)
{
    // An empty file still succeeds; there are just no cards to write.
    const CardImportResult r = OcrConv(ocrFile({}), work);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(rows(u"拾い（Ｃ１）"_s, u"*"_s).isEmpty());
}

TEST_F(Cards, ARecordStreamBecomesTheWholeProject)
{
    const QByteArray a7 = card("A7", {{3, u"1"_s}, {4, u"03"_s}, {6, u"LL"_s}, {8, u"山形鋼"_s}, {30, u" 5"_s}});
    // The first record holds A1 to A8, then a blank card, a card with a blank type and an
    // all-blank C9. None of the last three writes rows or notices. The second record alternates
    // take-off and reference-list headers.
    RecordList file({
        record({card("A1", {{10, u"倉庫"_s}, {51, u"05"_s}}), card("A2", {{10, u"SS400"_s}, {16, u"F10T"_s}}),
                card("A4", {{3, u" 1"_s}, {5, u"柱"_s}, {21, u"1"_s}}), card("A5", {{3, u" 1"_s}, {5, u"孔明"_s}}),
                card("A6", {{3, u" 1"_s}, {5, u" 1"_s}}), a7,
                card("A8", {{3, u"LL"_s}, {5, u"  650"_s}, {10, u"  650"_s}, {15, u"  60"_s}, {25, u"0000583"_s}}),
                QByteArray(80, ' '), card("  ", {{3, u"orphan body"_s}}), QByteArray("C9") + QByteArray(78, ' ')}),
        record({card("C1", {{16, u"C1"_s}}), card("C9", {{12, u"1"_s}, {13, u"LL"_s}, {15, u"  650"_s}, {40, u"  2000"_s}}),
                card("C1", {{3, u"G1   "_s}}), card("C9", {{12, u"2"_s}, {13, u"LL"_s}, {46, u" 2"_s}, {48, u"  5"_s}}),
                card("C1", {{16, u"C2"_s}}), card("C9", {{12, u"9"_s}, {13, u"LL"_s}, {51, u" 1"_s}})}),
    });
    const CardImportResult r = BtrConv(u"ABCSS.BTR"_s, file, work, root.path(u"QMZ3/MST"_s));
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_TRUE(r.notices.isEmpty()) << qPrintable(r.notices.join(u'\n'));
    EXPECT_EQ(file.resets, 1);
    EXPECT_EQ(file.stops, 1);
    // A1 use 05 gives 工場, and the blank area reads 1; 倉庫 is padded to the 40-byte field.
    EXPECT_EQ(rows(u"物件概要１"_s, u"\"工事名称\", \"用途名称\", \"建築面積\""_s), QStringList{u"倉庫"_s + QString(36, u' ') + u"|工場|1"_s});
    // A2's name at column 10 goes to A and the one at column 16 goes to I.
    EXPECT_EQ(rows(u"物件概要２材質"_s, u"\"材質コード\", \"材質名称\", \"使用区分\""_s, u"\"使用区分\" = 1"_s),
              (QStringList{u"A|SS400   |1"_s, u"I|F10T    |1"_s}));
    EXPECT_EQ(rows(u"物件概要２部位"_s, u"\"部位名称\", \"使用区分\""_s, u"\"部位コード\" = 1"_s),
              QStringList{u"柱              |1"_s});
    // The A5 card's process " 1" is raised by one to 2.
    EXPECT_EQ(rows(u"物件概要２加工"_s, u"\"加工コード\", \"使用区分\""_s, u"\"使用区分\" = 1"_s), QStringList{u"2|1"_s});
    EXPECT_EQ(rows(u"拾い（Ｃ１）"_s, u"\"キー\", \"記号\", \"ＳＥＱ\""_s),
              (QStringList{u"1|C1        |    1"_s, u"2|C2        |    3"_s}));
    // Digit 1 with LL gives B. The second take-off header gets key 2 and SEQ 3, and its row with
    // digit 9 gives X and process " 1" raised to " 2".
    EXPECT_EQ(rows(u"拾い（Ｃ９）"_s, u"\"リンクキー\", \"明細キー\", \"材質継手コード\", \"加工コード\", \"ＳＥＱ\""_s),
              (QStringList{u"1|1|B|  |    2"_s, u"2|1|X| 2|    4"_s}));
    // Digit 2 with LL gives C, and count 2 times multiplier 5 gives 10.
    EXPECT_EQ(rows(u"登録リスト（Ｄ９）"_s, u"\"リンクキー\", \"明細キー\", \"材質継手コード\", \"個所\", \"ＳＥＱ\""_s),
              QStringList{u"1|1|C| 10|    2"_s});
    // The closing defaults: the rounding of bolt lengths off, the automatic unit weights set.
    EXPECT_EQ(rows(u"計算情報"_s, u"\"首下丸めＴＳ\", \"材質基準値鋼材\", \"材質基準値ボルト\", \"隅肉サイズ機能\""_s),
              QStringList{u"0|A|I|0"_s});
    // Fresh values with the closing step's defaults written.
    EXPECT_EQ(rows(u"自動単重設定"_s, u"\"ＢＢフラグ\", \"ＡＬフラグ\", \"ＡＢフラグ\", \"ＴＨ余長\""_s), QStringList{u"1|1|0|30"_s});
}

TEST_F(Cards, RowsBeforeTheFirstHeaderNeverJoinAnEarlierImportsSheetKind)
{
    // An import whose last header began a take-off sheet, then one that starts with a row.
    RecordList first({record({card("C1", {{16, u"C1"_s}})})});
    // The first import's last header starts a take-off sheet.
    ASSERT_TRUE(BtrConv(u"ONESS.BTR"_s, first, work, QString()).ok);
    RecordList second({record({card("C9", {{13, u"H "_s}, {40, u"  1000"_s}})})});
    const CardImportResult r = BtrConv(u"TWOSS.BTR"_s, second, work, QString());
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    EXPECT_EQ(rows(u"拾い（Ｃ９）"_s, u"\"リンクキー\""_s).size(), 0);
    // The headerless row of the second import goes to the reference list with link key 0, not
    // under the first import's take-off header.
    EXPECT_EQ(rows(u"登録リスト（Ｄ９）"_s, u"\"リンクキー\", \"明細キー\""_s), QStringList{u"0|1"_s});
    ASSERT_EQ(r.notices.size(), 1);
    EXPECT_TRUE(r.notices[0].contains(u"C1カードより前"_s)) << qPrintable(r.notices[0]);
}

// Sets the cancel flag at the nth chance to press 中止.
class CancellingProgress : public common::SilentProgress
{
public:
    explicit CancellingProgress(int at) : m_at(at) {}
    void processEvents() override
    {
        // Sets CancelFlag on exactly the m_at-th call and does nothing on the others.
        if (++m_calls == m_at) {
            CancelFlag = 1;
        }
    }

private:
    int m_at;
    int m_calls = 0;
};

TEST_F(Cards, CancelInTheMiddleLeavesNothingWritten)
{
    QList<QByteArray> lines;
    for (int i = 0; i < 5; ++i) {
        lines << card("C1", {{16, u"C%1"_s.arg(i)}}) << card("C9", {{13, u"H "_s}});
    }
    // Cancels at the fourth chance, partway through the ten lines.
    CancellingProgress cancelling(4);
    common::setProgress(&cancelling);
    const CardImportResult ocr = OcrConv(ocrFile(lines), work);
    EXPECT_FALSE(ocr.ok);
    EXPECT_TRUE(ocr.cancelled);
    EXPECT_TRUE(ocr.error.isEmpty());
    EXPECT_TRUE(rows(u"拾い（Ｃ１）"_s, u"*"_s).isEmpty());

    CancellingProgress again(2);
    common::setProgress(&again);
    // Three records of one C1 and C9 pair each, cancelled at the second chance.
    RecordList file({record({lines[0], lines[1]}), record({lines[2], lines[3]}), record({lines[4], lines[5]})});
    const CardImportResult btr = BtrConv(u"ABCSS.BTR"_s, file, work, QString());
    EXPECT_TRUE(btr.cancelled);
    // The manager is still reset once after a cancel.
    EXPECT_EQ(file.resets, 1);
    EXPECT_TRUE(rows(u"拾い（Ｃ１）"_s, u"*"_s).isEmpty());
    // A cancelled import runs no closing step.
    EXPECT_EQ(rows(u"計算情報"_s, u"\"首下丸めＴＳ\""_s), QStringList{u"1"_s});
}

TEST_F(Cards, RecordManagerFailuresAndMalformedRecordsAreReported)
{
    const QByteArray good = record({card("C1", {{16, u"C1"_s}})});
    const struct
    {
        const char *name;
        std::function<void(RecordList &)> setup;
        QList<QByteArray> records;
        QString error;
    } cases[] = {
        {"manager not running", [](RecordList &f) { f.openStatus = 20; }, {good}, u"Error Opening file! 20"_s},
        {"open fails", [](RecordList &f) { f.openStatus = 12; }, {good}, u"Error Opening file! 12"_s},
        {"get first fails", [](RecordList &f) { f.failAt = 0, f.failStatus = 9; }, {good}, u"Error on BGETFIRST. 9"_s},
        {"get next fails", [](RecordList &f) { f.failAt = 1, f.failStatus = 2; }, {good, good}, u"Error on BGETNEXT. 2"_s},
        {"reset and stop fail after an error",
         [](RecordList &f) { f.openStatus = 12, f.resetStatus = 3, f.stopStatus = -4; },
         {good},
         u"Error Opening file! 12\nError on B-Reset! 3\nError on B-Stop! -4"_s},
        {"a short record", [](RecordList &) {}, {good, good.left(700)},
         u"ABCSS.BTR のレコード2 の長さが700バイトで、1300バイトではありません。"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RecordList file(c.records);
        c.setup(file);
        const CardImportResult r = BtrConv(u"ABCSS.BTR"_s, file, work, QString());
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.cancelled);
        EXPECT_EQ(r.error, c.error);
        // Reset and stop each run once whatever failed, and the take-off table stays empty.
        EXPECT_EQ(file.resets, 1);
        EXPECT_EQ(file.stops, 1);
        EXPECT_TRUE(rows(u"拾い（Ｃ１）"_s, u"*"_s).isEmpty());
    }
}

TEST_F(Cards, AWriteThatFailsNamesTheFileRecordAndCard)
{
    {
        db::Connection cn;
        ASSERT_TRUE(cn.open(work));
        // Aborts every insert of a take-off row, so the import fails at its first C9. The block
        // closes the connection before the import opens the file.
        ASSERT_TRUE(cn.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON \"拾い（Ｃ９）\" BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    }
    RecordList file({record({card("C1", {{16, u"C1"_s}})}), record({card("A6", {{3, u" 1"_s}}), card("C9", {{13, u"H "_s}})})});
    const CardImportResult r = BtrConv(u"ABCSS.BTR"_s, file, work, QString());
    EXPECT_FALSE(r.ok);
    // Record and card are counted from 1: the C9 is card 2 of record 2, after the A6.
    EXPECT_TRUE(r.error.startsWith(u"ABCSS.BTR のレコード2 のカード2（C9カード）"_s)) << qPrintable(r.error);
    EXPECT_TRUE(rows(u"拾い（Ｃ１）"_s, u"*"_s).isEmpty());
    // The header from record 1 and the A6 row are gone too, so the failed import is undone as a
    // whole.
    EXPECT_TRUE(rows(u"節階基準"_s, u"*"_s).isEmpty());

    // The trigger is still on the file, so the OCR import fails at its second line, the C9.
    const CardImportResult ocr = OcrConv(ocrFile({card("C1", {{16, u"C1"_s}}), card("C9", {{13, u"H "_s}})}), work);
    EXPECT_FALSE(ocr.ok);
    EXPECT_TRUE(ocr.error.startsWith(u"OCRDATA1.TXT の行2（C9カード）"_s)) << qPrintable(ocr.error);
}

TEST_F(Cards, BytesThatAreNoShiftJisAreReported)
{
    QByteArray broken = card("C1", {{16, u"C1"_s}});
    // Index 20 is column 21, in the blank run after "C1" at columns 16 and 17.
    broken[20] = char(0x81); // a lead byte followed by a blank
    const CardImportResult r = OcrConv(ocrFile({broken}), work);
    // The bad bytes give a notice, and the import still succeeds.
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.notices.size(), 1);
    EXPECT_TRUE(r.notices[0].contains(u"シフトJIS"_s));
}

} // namespace
