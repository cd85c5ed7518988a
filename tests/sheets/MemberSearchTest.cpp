/*
 * Tests the member search over take-off sheets. SetUp empties and reseeds the code tables for
 * parts, processes, materials and fire-proofing, plus the floor/node table. It then adds three
 * sheet headers and four detail rows, reopens the project and loads the search code lists into
 * m_lists. Every test that calls searchRun passes those lists and depends on the rows seeded here.
 * The tests identify hits as "link:detail" keys and cover criteria, list contents, hit cells, jump
 * targets, replacement, refusal checks and entry-key movement.
 */
#include "support/ProjectFixture.h"

#include "sheets/MemberSearch.h"

using namespace qmz3;
using namespace qmz3::sheets;

namespace {

// Three sheets over a building B1, 1..3, P1, R:
//   key 1, part 柱, floors B1..2: rows 3 (H 300, no process, SEQ blank) and 7 (H 400, process 1)
//   key 2, part 梁, floors 1..P1: row 1 (H 300, process 2)
//   key 3, part 梁, floor R:      row 4 (L 300)
class MemberSearchTest : public test::ProjectFixture
{
protected:
    // The order matters: tables are emptied before each insert so only these codes exist. The
    // lists are loaded last, after the inserts and the reopen, so they reflect exactly these rows.
    void SetUp() override
    {
        ProjectFixture::SetUp();
        // Part 3 has usage flag 0, and the list test expects it absent from m_lists.bui. So only
        // codes with flag 1 are offered.
        exec(QStringLiteral("DELETE FROM \"物件概要２部位\""));
        exec(QStringLiteral(
            "INSERT INTO \"物件概要２部位\" (\"部位コード\", \"部位名称\", \"使用区分\") VALUES "
            "(1, '柱', 1), (2, '梁', 1), (3, '間柱', 0)"));
        exec(QStringLiteral("DELETE FROM \"物件概要２加工\""));
        exec(QStringLiteral(
            "INSERT INTO \"物件概要２加工\" (\"加工コード\", \"加工名称\", \"使用区分\") VALUES "
            "(1, '切断', 1), (2, '孔明', 1), (3, '開先', 0)"));
        // Material X has an empty name. The list test expects a substituted name for it rather
        // than a blank.
        exec(QStringLiteral("DELETE FROM \"物件概要２材質\""));
        exec(QStringLiteral(
            "INSERT INTO \"物件概要２材質\" (\"材質コード\", \"材質名称\", \"使用区分\") VALUES "
            "('A', 'SS400', 1), ('X', '', 1)"));
        exec(QStringLiteral("DELETE FROM \"物件概要３耐火\""));
        exec(QStringLiteral(
            "INSERT INTO \"物件概要３耐火\" (\"耐火コード\", \"耐火名称\", \"使用区分\") VALUES "
            "(1, '吹付', 1)"));
        // The key column fixes the building order B1, 1, 2, 3, P1, R used by floor criteria.
        // Floors are padded to two characters. Nodes follow the keys as 1,1,2,2,1,1, which the
        // list test expects to collapse to " 1", " 2", " 1".
        exec(QStringLiteral("DELETE FROM \"節階基準\""));
        exec(QStringLiteral(
            "INSERT INTO \"節階基準\" (\"キー\", \"階\", \"節\") VALUES (1, 'B1', ' 1'), "
            "(2, ' 1', ' 1'), (3, ' 2', ' 2'), (4, ' 3', ' 2'), (5, 'P1', ' 1'), (6, 'R ', ' 1')"));
        // Sheet 3 has a blank second floor, so its range is floor R alone. The display numbers
        // 1..3 give the hit order.
        addSheet(1, 1, QStringLiteral(" 1"), QStringLiteral("B1"), QStringLiteral(" 2"));
        addSheet(2, 2, QStringLiteral(" 2"), QStringLiteral(" 1"), QStringLiteral("P1"));
        addSheet(3, 3, QStringLiteral(" 2"), QStringLiteral("R "), QStringLiteral("  "));
        // Row 1:3 has a blank process and a blank SEQ. Later tests rely on it giving a "  :"
        // process cell and seqBlank true.
        addRow(1, 3, QStringLiteral("H "), QStringLiteral(" 300 "), QStringLiteral("  "),
               QStringLiteral("     "));
        addRow(1, 7, QStringLiteral("H "), QStringLiteral(" 400 "), QStringLiteral(" 1"),
               QStringLiteral("    2"));
        addRow(2, 1, QStringLiteral("H "), QStringLiteral(" 300 "), QStringLiteral(" 2"),
               QStringLiteral("    1"));
        addRow(3, 4, QStringLiteral("L "), QStringLiteral(" 300 "), QStringLiteral("  "),
               QStringLiteral("    3"));
        reopen();
        searchCodeListsLoad(m_project, m_lists);
    }

    // Every sheet gets node ' 1', symbol C1 and an empty part name. Only the key, display number,
    // part and floor range vary.
    void addSheet(int key, int dspNo, const QString &bui, const QString &kai1, const QString &kai2)
    {
        exec(QStringLiteral(
                 "INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\", \"部位\", \"節\", \"階（１）\", "
                 "\"階（２）\", \"記号\", \"部分名称\") VALUES (?1, ?2, ?3, ' 1', ?4, ?5, 'C1', '')"),
             {key, dspNo, bui, kai1, kai2});
    }
    // Sizes B, C and D and the other codes are fixed, so rows differ only in link, detail, kind,
    // size A, process and SEQ. Size texts put the integer part before a single tenth digit, as "
    // 300 " shows.
    void addRow(int link, int detail, const QString &zaisyu, const QString &sizeA, const QString &kakou,
                const QString &seq)
    {
        exec(QStringLiteral(
                 "INSERT INTO \"拾い（Ｃ９）\" (\"リンクキー\", \"明細キー\", \"材質継手コード\", "
                 "\"材種コード\", "
                 "\"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\", \"加工コード\", \"工現指示\", "
                 "\"分解溶接有無\", \"耐火コード\", \"塗装指示\", \"ＳＥＱ\") "
                 "VALUES (?1, ?2, 'A', ?3, ?4, ' 200 ', ' 12 ', ' 19 ', ?5, '1', '2', '1', '9', ?6)"),
             {link, detail, zaisyu, sizeA, kakou, seq});
    }
    // Hits are joined in the order searchRun returns them, so each comparison checks order as well
    // as membership.
    static QString keysOf(const QVector<SearchHit> &hits)
    {
        QStringList keys;
        for (const SearchHit &h : hits) {
            keys << QStringLiteral("%1:%2").arg(h.linkKey).arg(h.detailKey);
        }
        return keys.join(u' ');
    }
    // The raw padded columns are joined with '|', so assertions on it check spacing as well as
    // values.
    QString member(int link, int detail)
    {
        return m_project.connection()
            .scalar(QStringLiteral(
                        "SELECT \"材種コード\" || '|' || \"サイズＡ\" || '|' || \"サイズＢ\" || '|' || "
                        "\"サイズＣ\" || '|' || \"サイズＤ\" FROM \"拾い（Ｃ９）\" "
                        "WHERE \"リンクキー\" = ?1 AND \"明細キー\" = ?2"),
                    {link, detail}).value()
            .toString();
    }

    // Filled once in SetUp and passed unchanged to every searchRun.
    SearchCodeLists m_lists;
};

TEST_F(MemberSearchTest, CriteriaFindTheirRows)
{
    struct Case
    {
        const char *shows;
        SearchCriteria criteria;
        const char *hits;
    };
    auto s = [](const char16_t *text) { return QString::fromUtf16(text); };
    SearchCriteria blankProcess;
    // Two spaces in a criterion count as no criterion, so all four rows are found.
    blankProcess.SearchKakou = s(u"  ");
    SearchCriteria process1;
    process1.SearchKakou = s(u" 1");
    SearchCriteria floor1;
    floor1.SearchKai = s(u" 1");
    SearchCriteria floorB1;
    floorB1.SearchKai = s(u"B1");
    SearchCriteria floorP1;
    floorP1.SearchKai = s(u"P1");
    SearchCriteria floor2;
    floor2.SearchKai = s(u" 2");
    SearchCriteria partAndMember;
    partAndMember.SearchBui = s(u" 2");
    // A lowercase "h " still matches the stored "H ". Combined with part 2, this leaves only row
    // 2:1, even though 1:3 is also H 300.
    partAndMember.SearchZaisyu = s(u"h ");
    partAndMember.SearchSizeA = s(u" 300 ");
    SearchCriteria blankSize;
    blankSize.SearchZaisyu = s(u"L ");
    blankSize.SearchSizeA = s(u"     ");
    // Expected keys follow the display number and then the detail key. Floor cases compare by the
    // floor table's key order, not by text. For example, "B1" sorts after " 1" as text, yet B1
    // (key 1) lies below 1..P1 (keys 2..5), so sheet 2 is not hit.
    const Case cases[] = {
        {"no criterion finds every row in display order", {}, "1:3 1:7 2:1 3:4"},
        {"a blank process is no criterion", blankProcess, "1:3 1:7 2:1 3:4"},
        {"a process finds only its rows", process1, "1:7"},
        {"floor 1 lies in B1..2 and is the first floor of 1..P1", floor1, "1:3 1:7 2:1"},
        {"floor 2 lies in B1..2 and in 1..P1", floor2, "1:3 1:7 2:1"},
        {"B1 is below 1..P1 although it sorts after it as text", floorB1, "1:3 1:7"},
        {"P1 is the top of 1..P1 and above B1..2", floorP1, "2:1"},
        {"part and member, the member case-blind", partAndMember, "2:1"},
        {"a blank size is no criterion", blankSize, "3:4"},
    };
    // Each case runs a fresh search with the same lists. The shows text labels a failing case.
    for (const Case &c : cases) {
        EXPECT_EQ(keysOf(searchRun(m_project, c.criteria, m_lists)), QString::fromUtf8(c.hits)) << c.shows;
    }
}

TEST_F(MemberSearchTest, FloorsOutsideTheListFollowTheBuildingOrder)
{
    // A default FloorOrder holds no floors, so matches must rely on its own ordering of floor
    // names.
    const FloorOrder empty;
    struct Case
    {
        const char16_t *floor, *first, *last;
        bool expected;
    };
    // The cases show basements counting downward (B2 lies in B3..1), 10 lying between 9 and P1,
    // and PR between P1 and R. A blank last floor makes a one-floor range, so M1 matches M1..blank
    // but not B1..R.
    const Case cases[] = {
        {u"B2", u"B3", u" 1", true}, {u"B3", u"B2", u" 1", false}, {u"10", u" 9", u"P1", true},
        {u"PR", u"P1", u"R ", true}, {u"R ", u"P1", u"PR", false}, {u"M1", u"B1", u"R ", false},
        {u"M1", u"M1", u"  ", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(empty.matches(QString::fromUtf16(c.floor), QString::fromUtf16(c.first),
                                QString::fromUtf16(c.last)),
                  c.expected)
            << qPrintable(QString::fromUtf16(c.floor) + u' ' + QString::fromUtf16(c.first) +
                          QStringLiteral("..") + QString::fromUtf16(c.last));
    }
}

TEST_F(MemberSearchTest, ListsOfferUsedCodesAndDistinctMembers)
{
    // Each item is shown as code:name. The blank first item therefore appears as a bare ":".
    auto codes = [](const QVector<CodeName> &list) {
        QStringList out;
        for (const CodeName &c : list) {
            out << c.code + u':' + c.name;
        }
        return out.join(u',');
    };
    // Parts and processes start with an empty item and leave out the flag-0 code 3.
    EXPECT_EQ(codes(m_lists.bui), QStringLiteral(":, 1:柱, 2:梁"));
    EXPECT_EQ(codes(m_lists.kakou), QStringLiteral(":, 1:切断, 2:孔明"));
    // Only the first three material items are compared, so any further items do not affect the
    // test.
    EXPECT_EQ(codes(m_lists.zaisitu).section(u',', 0, 2), QStringLiteral(":,A:SS400,X:材質無し"));
    // Consecutive repeats of a node give one item; the node again after another gives a second.
    EXPECT_EQ(m_lists.setsu,
              (QStringList{QString(), QStringLiteral(" 1"), QStringLiteral(" 2"), QStringLiteral(" 1")}));
    // Members are distinct kind and size combinations after one blank entry. Rows 1:3 and 2:1 are
    // both H 300 200 12 19, so they give a single line.
    QStringList members;
    for (const MemberLine &m : m_lists.members) {
        members << m.text();
    }
    EXPECT_EQ(members, (QStringList{QStringLiteral("||||"), QStringLiteral("H | 300 | 200 | 12 | 19 "),
                                    QStringLiteral("H | 400 | 200 | 12 | 19 "),
                                    QStringLiteral("L | 300 | 200 | 12 | 19 ")}));
}

TEST_F(MemberSearchTest, HitRowsShowCodesWithTheirNames)
{
    const QVector<SearchHit> hits = searchRun(m_project, {}, m_lists);
    ASSERT_EQ(hits.size(), 4);
    // Cells are zero-based while the case columns are one-based, hence value(column - 1). value
    // returns an empty string past the end instead of failing.
    const QStringList &c = hits[1].cells; // 1:7
    struct Case
    {
        int column;
        const char16_t *text;
    };
    const Case cases[] = {
        {2, u"柱"},   {4, u"B1"}, {8, u"A:SS400"},  {9, u"H "},      {10, u" 400"}, {11, u" "},
        {14, u" 12"}, {15, u" "}, {24, u" 1:切断"}, {25, u"1:工場"}, {29, u"なし"}, {30, u"1:吹付"},
        {36, u"9"},   {47, u"2"}, {48, u"1"},       {49, u"7"},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(c.value(k.column - 1), QString::fromUtf16(k.text)) << "column " << k.column;
    }
    // Row 1:3 has a blank process. Its cell keeps the colon with an empty name, giving "  :".
    EXPECT_EQ(hits[0].cells.value(23), QStringLiteral("  :"));
    EXPECT_TRUE(hits[0].seqBlank);
    EXPECT_FALSE(hits[1].seqBlank);
}

TEST_F(MemberSearchTest, JumpFindsTheRowByItsKeysEvenWithoutSeq)
{
    const QVector<SearchHit> hits = searchRun(m_project, {}, m_lists);
    // Sheet 1 shows its rows 3 and 7 as grid rows 1 and 2.
    const auto first = searchJumpTarget(m_project, hits[0]);
    // The jump row is the grid position within the sheet, not the detail key: details 3 and 7 of
    // sheet 1 become rows 1 and 2.
    const auto second = searchJumpTarget(m_project, hits[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->key, 1);
    EXPECT_EQ(first->row, 1);
    EXPECT_EQ(second->row, 2);
    // The hit is kept from before the delete, so the jump target must be looked up again in the
    // table. A vanished row gives no target.
    exec(QStringLiteral("DELETE FROM \"拾い（Ｃ９）\" WHERE \"リンクキー\" = 1 AND \"明細キー\" = 7"));
    EXPECT_FALSE(searchJumpTarget(m_project, hits[1]));
}

TEST_F(MemberSearchTest, ReplaceChangesOnlyTheChosenPartsAndCountsSkippedRows)
{
    const QVector<SearchHit> hits = searchRun(m_project, {}, m_lists);
    // useZaisyu stays false here, so the typed kind BH is ignored. Only size B, given as 250 and
    // 5, replaces " 200 " with "2505".
    ReplaceInput input;
    input.zaisyu = QStringLiteral("BH");
    input.sizeInt[1] = QStringLiteral("250");
    input.sizeTenth[1] = QStringLiteral("5");
    input.useSize[1] = true;
    // Since the search: row 1:7 was saved with another member, row 2:1 was deleted.
    exec(QStringLiteral(
        "UPDATE \"拾い（Ｃ９）\" SET \"材種コード\" = 'C ' WHERE \"リンクキー\" = 1 AND \"明細キー\" = 7"));
    // Row 1:7 now differs from its hit and row 2:1 no longer exists. Both count as skipped rather
    // than changed, leaving changed 1 and skipped 2.
    exec(QStringLiteral("DELETE FROM \"拾い（Ｃ９）\" WHERE \"リンクキー\" = 2"));
    const ReplaceResult result = searchReplace(m_project, {hits[0], hits[1], hits[2]}, input);
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.changed, 1);
    EXPECT_EQ(result.skipped, 2);
    EXPECT_EQ(member(1, 3), QStringLiteral("H | 300 | 2505| 12 | 19 "));
    EXPECT_EQ(member(1, 7), QStringLiteral("C | 400 | 200 | 12 | 19 "));
    EXPECT_EQ(member(3, 4), QStringLiteral("L | 300 | 200 | 12 | 19 "));

    // hits[3] still matches row 3:4 because it was not in the first replace. Choosing D with
    // nothing typed writes four spaces.
    input.useZaisyu = true;
    input.useSize[1] = false;
    input.useSize[3] = true; // D typed nothing: it becomes blank
    EXPECT_EQ(searchReplace(m_project, {hits[3]}, input).changed, 1);
    EXPECT_EQ(member(3, 4), QStringLiteral("BH| 300 | 200 | 12 |    "));
}

TEST_F(MemberSearchTest, ReplaceInputIsCheckedBeforeAnythingIsWritten)
{
    struct Case
    {
        const char *shows;
        bool jumped;
        int chosen;
        const char16_t *zaisyu, *sizeA, *tenthA;
        const char16_t *firstLine; // empty: no refusal
    };
    const Case cases[] = {
        {"after a jump", true, 1, u"H", u"300", u"", u"拾い画面を開いた後は置換画面を開けません."},
        {"nothing chosen", false, 0, u"H", u"300", u"", u"置換対象のデータを１件以上選択してください."},
        {"no member kind", false, 1, u" ", u"300", u"", u"材種を入力してください."},
        {"no size at all", false, 1, u"H", u"", u"", u"サイズABCDのうち１個は入力してください。"},
        {"a tenth alone is a size", false, 1, u"H", u"", u"5", u""},
    };
    for (const Case &c : cases) {
        ReplaceInput input;
        input.zaisyu = QString::fromUtf16(c.zaisyu);
        input.sizeInt[0] = QString::fromUtf16(c.sizeA);
        input.sizeTenth[0] = QString::fromUtf16(c.tenthA);
        // Each case has a single problem, so the first refusal line identifies it. A kind of only
        // a space is refused, while a tenth with no integer part counts as a size.
        const auto refusal = replaceCheck(c.jumped, c.chosen, input);
        EXPECT_EQ(refusal ? refusal->lines.value(0) : QString(), QString::fromUtf16(c.firstLine)) << c.shows;
    }
    // Index 0..3 are sizes A..D. The expected texts show an integer and tenth joined into one
    // padded size text (300 gives " 300 ", tenth 5 alone gives "    5"). A size with neither part
    // becomes four spaces.
    ReplaceInput sizes;
    sizes.sizeInt[0] = QStringLiteral("300");
    sizes.sizeTenth[1] = QStringLiteral("5");
    sizes.sizeInt[2] = QStringLiteral("12");
    EXPECT_EQ(replaceSizes(sizes), (QStringList{QStringLiteral(" 300 "), QStringLiteral("    5"),
                                                QStringLiteral(" 12 "), QStringLiteral("    ")}));
}

TEST(ReplaceEntryKeys, EnterAndDotWalkTheMemberParts)
{
    struct Case
    {
        int column, enter, shiftEnter, dot;
    };
    // Enter steps over tenth columns (2 to 4 to 6 to 8) and wraps from 8 or 9 to 1. Shift+Enter
    // walks back, with 1 going to 9. Dot moves an integer column to the tenth column after it, and
    // gives 0 elsewhere.
    const Case cases[] = {
        {1, 2, 9, 0}, {2, 4, 1, 3}, {3, 4, 2, 0}, {4, 6, 2, 5}, {5, 6, 4, 0},
        {6, 8, 4, 7}, {7, 8, 6, 0}, {8, 1, 6, 9}, {9, 1, 8, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(replaceEntryMove(c.column, false), c.enter) << c.column;
        EXPECT_EQ(replaceEntryMove(c.column, true), c.shiftEnter) << c.column;
        EXPECT_EQ(replaceEntryDot(c.column), c.dot) << c.column;
    }
}

} // namespace
