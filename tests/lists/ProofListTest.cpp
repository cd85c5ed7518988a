/*
 * Tests the proof-list report. proofListQuery turns a ProofRange into SQL plus bound parameters
 * over rows the fixture inserts. selected runs that SQL and compares the ＳＥＱ values it returns,
 * while run builds the whole report so its pages can be checked. sheet and list insert headers and
 * detail rows whose SEQs rise across them, and the range cases depend on that order. Further tests
 * cover range texts reaching the database only as parameters, the page break after 39 lines with
 * repeated labels, byte-width column positions of a fully filled row, and rulerLine.
 */
#include "ListsFixture.h"

#include "common/ByteText.h"
#include "db/Statement.h"
#include "lists/ProofListReport.h"
#include "print/PrintSettings.h"

using namespace qmz3;
using namespace qmz3::lists;
using namespace qmz3::print;
using namespace Qt::StringLiterals;

namespace {

// Pads n on the left with spaces to width 5, the form the SEQ columns hold; for example, 7 becomes
// "    7". A number longer than five digits comes back whole, since rightJustified does not
// truncate by default.
QString seq(int n)
{
    return QString::number(n).rightJustified(5, u' ');
}

class ProofListTest : public test::ListsTest
{
protected:
    // A take-off sheet with its head at SEQ `head` and one row per entry of `rows` (0: no SEQ).
    void sheet(int key, const QString &kigou, int head, std::initializer_list<int> rows)
    {
        // The header stores key in both key columns, so headers inserted with rising keys also
        // keep that order in the second key.
        insert(u"拾い（Ｃ１）"_s, {{u"キー", key}, {u"出力順キー", key}, {u"記号", kigou}, {u"ＳＥＱ", seq(head)}});
        // Detail keys restart at 1 for each sheet and count up with each row.
        int detail = 0;
        for (int r : rows) {
            // Each row links to its header through key. A row value of 0 stores five spaces as
            // SEQ, which selected reports as "-", and its memo still reads "m0".
            insert(u"拾い（Ｃ９）"_s, {{u"リンクキー", key},
                                    {u"明細キー", ++detail},
                                    {u"メモ", u"m%1"_s.arg(r)},
                                    {u"ＳＥＱ", r ? seq(r) : u"     "_s}});
        }
    }
    // Inserts a reference-list header at SEQ head, then rows with detail keys 1..rows and
    // consecutive SEQs from firstRowSeq. For example, list(1, "L1", 10, 2, 11) gives a header at
    // 10 and rows at 11 and 12, and rows 0 inserts the header alone.
    void list(int key, const QString &kigou, int head, int rows, int firstRowSeq)
    {
        insert(u"登録リスト（Ｄ１）"_s,
               {{u"キー", key}, {u"出力順キー", key}, {u"登録リスト記号", kigou}, {u"ＳＥＱ", seq(head)}});
        for (int i = 1; i <= rows; ++i) {
            insert(u"登録リスト（Ｄ９）"_s, {{u"リンクキー", key},
                                       {u"明細キー", i},
                                       {u"メモ", u"d%1"_s.arg(i)},
                                       {u"ＳＥＱ", seq(firstRowSeq + i - 1)}});
        }
    }
    // ＳＥＱ (trimmed, "-" when blank) of the lines a selection gives, in order.
    QStringList selected(const ListQuery &q)
    {
        // An invalid statement fails the check and shows the SQL text in the message.
        db::Statement st = cn.prepare(q.sql);
        EXPECT_TRUE(st.isValid()) << q.sql.toStdString();
        st.bindAll(q.params);
        QStringList out;
        EXPECT_TRUE(st.forEachRow([&] {
            // The second result column, index 1, is read as the SEQ text; a blank SEQ trims to
            // empty and becomes "-".
            const QString s = st.text(1).trimmed();
            out << (s.isEmpty() ? u"-"_s : s);
        })) << qPrintable(st.errorText());
        return out;
    }
    std::vector<PageModel> run(int proofKbn)
    {
        // The tests pass 1 after inserting take-off sheets and 2 after inserting reference lists.
        return runReport(*proofListReport(proofKbn));
    }
};

// The ranges of the print settings as selections of the stored lines.
TEST_F(ProofListTest, SeqRangesSelectTheirLines)
{
    // These criteria rows have SEQ 1 and 2. The whole case lists them before every sheet, and
    // class 1 selects only among them.
    insert(u"節階基準"_s, {{u"キー", 1}, {u"階", u"1"_s}, {u"節", u"1"_s}, {u"ＳＥＱ", seq(1)}});
    insert(u"節階基準"_s, {{u"キー", 2}, {u"階", u"2"_s}, {u"節", u"1"_s}, {u"ＳＥＱ", seq(2)}});
    // Across the three sheets the SEQs run 1 to 8, and sheet 3 ends with a row without SEQ.
    sheet(1, u"S1"_s, 1, {2, 3});
    sheet(2, u"S2"_s, 4, {5, 6});
    sheet(3, u"S3"_s, 7, {8, 0});

    struct Case
    {
        const char *name;
        bool whole;
        int from, to, cls;
        QStringList lines;
    };
    // Traced from the expectations: a to below from, such as 4 to 0, sets no upper bound. The
    // blank row follows its header's SEQ 7, so the range 7..99999 keeps it.
    const Case cases[] = {
        {"whole", true, 1, 99999, 0, {u"1"_s, u"2"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"-"_s}},
        {"class alone", false, 1, 99999, 2, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"-"_s}},
        {"one sheet", false, 4, 6, 2, {u"4"_s, u"5"_s, u"6"_s}},
        {"from beyond every SEQ", false, 100, 99999, 2, {}},
        {"to below every SEQ runs to the end", false, 4, 0, 2, {u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"-"_s}},
        {"a line without SEQ prints inside its range", false, 7, 99999, 2, {u"7"_s, u"8"_s, u"-"_s}},
        {"criteria class", false, 2, 3, 1, {u"2"_s}},
    };
    // The fields go in order whole, from, to, class; the case name is printed when a comparison
    // fails.
    for (const Case &c : cases) {
        ProofRange r{c.whole, c.from, c.to, c.cls};
        EXPECT_EQ(selected(proofListQuery(cn, 1, r)), c.lines) << c.name;
    }

    // The reference list's range keeps no class condition in its final selection.
    list(1, u"L1"_s, 10, 2, 11);
    // L2 puts its header at 13 and its row at 14. The range 11..13 therefore takes both rows of L1
    // and only L2's header.
    list(2, u"L2"_s, 13, 1, 14);
    // Class 1 is given here, yet the resulting query binds only the two bounds and its SQL holds
    // no class condition.
    ProofRange ref{false, 11, 13, 1};
    const ListQuery q = proofListQuery(cn, 2, ref);
    EXPECT_EQ(selected(q), (QStringList{u"11"_s, u"12"_s, u"13"_s}));
    EXPECT_EQ(q.params.size(), 2);
    EXPECT_FALSE(q.sql.contains(u"WHERE \"分類\""_s));

    // A bound of the range that cannot be read is no range: the query says so, at either bound.
    for (int k = 1; k <= 2; ++k) {
        // k picks which statement the fault hook fails, one for each bound read.
        SCOPED_TRACE(k);
        db::faults::failStatement(k);
        const ListQuery unread = proofListQuery(cn, 2, ref);
        // The hook is reset to 0 straight after the call so the fault cannot reach the next
        // iteration or later queries.
        db::faults::failStatement(0);
        EXPECT_TRUE(unread.unread);
    }
    // With no fault the same range is read, so the unread flag above came from the fault alone.
    EXPECT_FALSE(proofListQuery(cn, 2, ref).unread);
}

TEST_F(ProofListTest, RangeTextsReachTheDatabaseAsParameters)
{
    sheet(1, u"S1"_s, 1, {2});
    ProofRange r{false, 1, 2, 2};
    const ListQuery q = proofListQuery(cn, 1, r);
    // The three parameters are from, to and class, and no quoted bound appears in the SQL text.
    EXPECT_EQ(q.params.size(), 3);
    EXPECT_FALSE(q.sql.contains(u"'2"_s));

    // The first range text carries a quote and an OR clause. The checks below expect it to be
    // bound as one of two parameters and never spliced into the SQL.
    MasterRange m{true, u"A' OR '1'='1"_s, u"Z"_s, u"A"_s, u"Z"_s};
    db::Connection master;
    ASSERT_TRUE(master.open(root.path(u"QMZ3/MST/鉄骨参照リストマスター.SD3"_s), db::Connection::Mode::ReadOnly));
    const ListQuery mq = masterListQuery(master, m);
    EXPECT_FALSE(mq.sql.contains(u"OR '1'"_s));
    EXPECT_EQ(mq.params.size(), 2);
}

// 39 lines a page: the 40th opens a second page; the label prints once per run of equal labels
// and again at the top of every page.
TEST_F(ProofListTest, ThirtyNineLinesAPage)
{
    // A header at SEQ 1 plus 38 rows at SEQ 2..39 makes 39 lines, one page with the label printed
    // once.
    list(1, u"L1"_s, 1, 38, 2); // 39 lines
    std::vector<PageModel> pages = run(2);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(count(pages, u"L1"_s), 1);
    EXPECT_TRUE(pages[0].contains(u"（鉄骨　参照リスト）"_s));

    list(2, u"L1"_s, 40, 0, 0); // a 40th line with the same label
    pages = run(2);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[1].contains(seq(40)));
    EXPECT_TRUE(pages[1].contains(u"L1"_s)) << "the label again at the top of the page";
    EXPECT_EQ(pages[1].printedNumber, 2);
    EXPECT_TRUE(pages[1].contains(u"PAGE-2   "_s));
}

// A take-off row with every field filled: each column starts at its ruler position, double-byte
// texts cut to their width in bytes.
TEST_F(ProofListTest, RowColumnsStandAtTheirRulerPositions)
{
    // This is only the header. Its detail row is inserted below by hand-built SQL so that every
    // column can be filled.
    insert(u"拾い（Ｃ１）"_s, {{u"キー", 1}, {u"出力順キー", 1}, {u"記号", u"C1"_s}, {u"ＳＥＱ", seq(1)}});
    struct Column
    {
        const char16_t *name;
        int width;
        QString value;
        QString printed;
    };
    // Widths are in bytes. The memo keeps "鉄骨鋼材" (4 double-byte characters, 8 bytes) plus eight
    // letters for 16 bytes. The reference label keeps seven double-byte characters (14 bytes) plus
    // "12".
    const std::vector<Column> columns = {
        {u"メモ", 16, u"鉄骨鋼材ABCDEFGHIJKL"_s, u"鉄骨鋼材ABCDEFGH"_s},
        {u"材質継手コード", 1, u"A"_s, u"A"_s},
        {u"材種コード", 2, u"BH"_s, u"BH"_s},
        {u"サイズＡ", 5, u"12345"_s, u"12345"_s},
        {u"サイズＢ", 5, u"23456"_s, u"23456"_s},
        {u"サイズＣ", 4, u"3456"_s, u"3456"_s},
        {u"サイズＤ", 4, u"4567"_s, u"4567"_s},
        {u"符号", 1, u"-"_s, u"-"_s},
        {u"寸法Ｗ", 6, u"123456"_s, u"123456"_s},
        {u"寸法Ｌ", 6, u"654321"_s, u"654321"_s},
        {u"個所", 3, u"999"_s, u"999"_s},
        {u"倍数", 3, u"888"_s, u"888"_s},
        {u"参照リスト記号", 16, u"参照リストＡＢ1234567890"_s, u"参照リストＡＢ12"_s},
        {u"加工コード", 2, u"12"_s, u"12"_s},
        {u"ＳＲＣ階", 2, u"3F"_s, u"3F"_s},
        {u"工現指示", 1, u"1"_s, u"1"_s},
        {u"超音波個所", 3, u"777"_s, u"777"_s},
        {u"隅肉指示", 1, u"2"_s, u"2"_s},
        {u"分解溶接有無", 1, u"1"_s, u"1"_s},
        {u"耐火コード", 1, u"3"_s, u"3"_s},
        {u"耐火厚", 3, u"250"_s, u"250"_s},
        {u"耐火形状コード", 1, u"4"_s, u"4"_s},
        {u"耐火糸尺長さ", 4, u"1200"_s, u"1200"_s},
        {u"耐火寸法", 6, u"300300"_s, u"300300"_s},
        {u"塗装指示", 1, u"1"_s, u"1"_s},
        {u"塗装コード", 1, u"5"_s, u"5"_s},
        {u"塗装形状コード", 1, u"6"_s, u"6"_s},
        {u"塗装長さ", 6, u"111111"_s, u"111111"_s},
        {u"省略記号", 5, u"ABCDE"_s, u"ABCDE"_s},
        {u"耐火階", 2, u"B1"_s, u"B1"_s},
    };
    // The link key, detail key and SEQ are fixed at 1, 1 and SEQ 2. Each column then adds its
    // quoted name, a placeholder and its value in the same position.
    QStringList names{u"\"リンクキー\""_s, u"\"明細キー\""_s, u"\"ＳＥＱ\""_s};
    QStringList marks{u"?"_s, u"?"_s, u"?"_s};
    QVariantList values{1, 1, seq(2)};
    for (const Column &c : columns) {
        names << db::quoteIdentifier(QString::fromUtf16(c.name));
        marks << u"?"_s;
        values << c.value;
    }
    exec(u"INSERT INTO \"拾い（Ｃ９）\" ("_s + names.join(u',') + u") VALUES ("_s + marks.join(u',') + u")"_s, values);

    const std::vector<PageModel> pages = run(1);
    ASSERT_EQ(pages.size(), 1u);
    QString line;
    for (const PageText &t : pages[0].texts) {
        // The row line is recognised by its memo's start; if several texts match, the last one is
        // kept.
        if (t.text.startsWith(u"鉄骨鋼材"_s)) {
            line = t.text;
        }
    }
    ASSERT_FALSE(line.isEmpty());
    // Each column starts one past the previous column's end. For example, the memo sits at 1, the
    // next column at 18, and the one after at 20.
    int at = 1; // ruler positions from 1
    for (const Column &c : columns) {
        // MidByte cuts by bytes from position at, and trimming drops the padding of values shorter
        // than their width.
        EXPECT_EQ(common::MidByte(line, at, c.width).trimmed(), c.printed)
            << QString::fromUtf16(c.name).toStdString() << " at " << at;
        at += c.width + 1;
    }
}

TEST(ProofRuler, LinesOfOtherShapesPrintAsTheyAre)
{
    // A short plain line comes back unchanged. The 16-character double-byte line is cut to its
    // first eight characters, 16 bytes, and keeps its trailing " 1" when it has one.
    EXPECT_EQ(rulerLine(u"abc"_s, 2), u"abc"_s);
    EXPECT_EQ(rulerLine(u"鉄骨柱一二三四五六七八九十壱弐参 1"_s, 3), u"鉄骨柱一二三四五 1"_s);
    EXPECT_EQ(rulerLine(u"鉄骨柱一二三四五六七八九十壱弐参"_s, 3), u"鉄骨柱一二三四五"_s);
}

} // namespace
