/*
 * Table-driven tests of the master sheet checks. sheetOf builds sheets from rows of cells, and
 * each case feeds kind sheets to CheckZaisyuSheets, a material sheet to CheckZairyoSheet or
 * CheckBuzaiSheet, or a single row to IsBlankBuzaiRow. Every case compares both ok and the exact
 * message. Messages name rows by NO from 1, and duplicate messages list each row involved. A last
 * test checks which popup items popupItemEnabled allows with and without whole rows.
 */
#include "masters/BuzaiChecks.h"
#include "masters/BuzaiCommands.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qmz3::masters {
namespace {

// A sheet from rows given as cells from column 1; a row of one empty cell stands for a blank row.
BuzaiSheet sheetOf(BuzaiMode mode, const QList<QStringList> &rows)
{
    // Rows are numbered from 1 in the order given.
    BuzaiSheet s(mode);
    int r = 0;
    for (const QStringList &cells : rows) {
        s.setRow(++r, cells);
    }
    // Twenty rows beyond the last given one are added, so each sheet also holds trailing blank
    // rows, and an empty list gives a sheet of 20 of them.
    s.setRowCount(r + 20);
    return s;
}

struct KindCase
{
    const char *name;
    QList<QStringList> steel;
    QList<QStringList> bolts;
    QList<QStringList> welds;
    QString message; // empty: passes
};

TEST(BuzaiChecks, KindSheetsAsATable)
{
    const QStringList steelH = {u"H"_s, u"Ｈ形鋼"_s, u"ｍ"_s};
    // A single empty cell is a blank row; blank rows between filled ones do not break the
    // numbering, as the case naming rows 2 and 6 shows.
    const QStringList blank = {QString()};
    const KindCase cases[] = {
        {"valid sheets pass", {steelH}, {{u"TS"_s, QString(), u"個"_s}}, {{u"WQ"_s, u"隅肉"_s}}, {}},
        {"steel TS names the bolt sheet",
         {steelH,
          blank,
          steelH.mid(0, 0) + QStringList{u"C"_s, QString(), u"ｍ"_s},
          {u"TS"_s, QString(), u"個"_s}},
         {},
         {},
         u"特殊材種｢TS｣はボルトに入力して下さい。 NO = 4"_s},
        {"weld PL names the steel sheet",
         {},
         {},
         {{u"WQ"_s}, {u"PL"_s}},
         u"特殊材種｢PL｣は鋼材に入力して下さい。 NO = 2"_s},
        {"weld AB names the bolt sheet",
         {},
         {},
         {{u"AB"_s}},
         u"特殊材種｢AB｣はボルトに入力して下さい。 NO = 1"_s},
        {"bolt BH names the steel sheet",
         {},
         {{u"BH"_s, QString(), u"個"_s}},
         {},
         u"特殊材種｢BH｣は鋼材に入力して下さい。 NO = 1"_s},
        {"steel code missing",
         {{QString(), u"名前"_s, u"ｍ"_s}},
         {},
         {},
         u"材種 鋼材：材種ｺｰﾄﾞが未入力の明細があります。 NO = 1"_s},
        {"bolt code missing",
         {},
         {blank, {QString(), QString(), u"個"_s}},
         {},
         u"材種 ﾎﾞﾙﾄ：材種ｺｰﾄﾞが未入力の明細があります。 NO = 2"_s},
        {"weld code missing",
         {},
         {},
         {{QString(), u"名前"_s}},
         u"材種 溶接：材種ｺｰﾄﾞが未入力の明細があります。 NO = 1"_s},
        {"steel unit missing",
         {{u"H"_s, u"Ｈ"_s}},
         {},
         {},
         u"材種 鋼材：単位が未入力の明細があります。 NO = 1"_s},
        {"bolt unit missing", {}, {{u"TS"_s}}, {}, u"材種 ﾎﾞﾙﾄ：単位が未入力の明細があります。 NO = 1"_s},
        {"a bolt row with only an output order is blank",
         {},
         {{QString(), QString(), QString(), QString(), QString(), u"5"_s}},
         {},
         {}},
        {"same code on steel row 3 and bolt row 1",
         {steelH, {u"C"_s, QString(), u"ｍ"_s}, {u"ZZ"_s, QString(), u"ｍ"_s}},
         {{u"ZZ"_s, QString(), u"個"_s}},
         {},
         u"材種 鋼材：NO = 3\r材種 ボルト：NO = 1\r\rの材種ｺｰﾄﾞが重複しています。"_s},
        {"same code twice on the steel sheet, rows 2 and 6",
         {steelH, {u"ZZ"_s, QString(), u"ｍ"_s}, blank, blank, blank, {u"ZZ"_s, QString(), u"ｍ"_s}},
         {},
         {},
         u"材種 鋼材：NO = 2\r材種 鋼材：NO = 6\r\rの材種ｺｰﾄﾞが重複しています。"_s},
        {"codes that differ only in case are one code",
         {{u"ab"_s, QString(), u"ｍ"_s}},
         {},
         {{u"Ab"_s}},
         u"材種 鋼材：NO = 1\r材種 溶接：NO = 1\r\rの材種ｺｰﾄﾞが重複しています。"_s},
    };
    for (const KindCase &c : cases) {
        const BuzaiSheet steel = sheetOf(BuzaiMode::SteelKinds, c.steel);
        const BuzaiSheet bolts = sheetOf(BuzaiMode::BoltKinds, c.bolts);
        const BuzaiSheet welds = sheetOf(BuzaiMode::WeldKinds, c.welds);
        // The three sheets always go in steel, bolt, weld order, so duplicate messages name them
        // in that order.
        const CheckResult result = CheckZaisyuSheets({&steel, &bolts, &welds});
        EXPECT_EQ(result.ok, c.message.isEmpty()) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
    }
}

struct MaterialCase
{
    const char *name;
    int sheet;
    QList<QStringList> rows;
    QString message;
};

TEST(BuzaiChecks, MaterialSheetsAsATable)
{
    // Sheet index 0 is steel, 1 bolt and 2 weld, as the messages show. Cases 8.25 and 8.3 collide
    // because both give the same text in the one-decimal size pattern.
    const MaterialCase cases[] = {
        {"distinct sizes pass", 0, {{u"H"_s, u"100"_s, u"50"_s}, {u"H"_s, u"100"_s, u"60"_s}}, {}},
        {"equal sizes fail",
         0,
         {{u"H"_s, u"400"_s, u"200"_s, u"8"_s, u"13"_s}, {u"H"_s, u"400"_s, u"200"_s, u"8"_s, u"13"_s}},
         u"材種 鋼材：NO = 2\r\rのｺｰﾄﾞ･ｻｲｽﾞが重複しています。"_s},
        {"blank sizes count as zero",
         1,
         {{u"TS"_s, u"400"_s, u"200"_s}, {u"TS"_s, u"400"_s, u"200"_s, u"0"_s, u"0"_s}},
         u"材種 ボルト：NO = 2\r\rのｺｰﾄﾞ･ｻｲｽﾞが重複しています。"_s},
        {"8.25 and 8.3 are one size in the pattern",
         0,
         {{u"PL"_s, u"8.25"_s}, {u"PL"_s, u"8.3"_s}},
         u"材種 鋼材：NO = 2\r\rのｺｰﾄﾞ･ｻｲｽﾞが重複しています。"_s},
        {"weld rows 9 and 10 name row 9, the later as text",
         2,
         {{}, {}, {}, {}, {}, {}, {}, {}, {u"WQ"_s, u"6"_s}, {u"WQ"_s, u"6"_s}},
         u"材種 溶接：NO = 9\r\rのｺｰﾄﾞ･ｻｲｽﾞが重複しています。"_s},
        {"empty abbreviations are no duplicate",
         0,
         {{u"H"_s, u"100"_s, {}, {}, {}, {}, {}, {}}, {u"H"_s, u"200"_s, {}, {}, {}, {}, {}, u""_s}},
         {}},
        {"an abbreviation twice fails",
         0,
         {{u"H"_s, u"100"_s, {}, {}, {}, {}, {}, u"A1"_s}, {u"H"_s, u"200"_s, {}, {}, {}, {}, {}, u"A1"_s}},
         u"材種 鋼材：NO = 2\r\rの省略記号が重複しています。"_s},
        {"a row with only a unit weight is blank",
         0,
         {{u"H"_s, u"100"_s},
          {u"H"_s, QString(), {}, {}, {}, u"12"_s},
          {u"H"_s, QString(), {}, {}, {}, u"13"_s}},
         {}},
    };
    for (const MaterialCase &c : cases) {
        // materialMode maps the case's sheet index to the matching sheet layout.
        const BuzaiSheet sheet = sheetOf(materialMode(c.sheet), c.rows);
        const CheckResult result = CheckZairyoSheet(c.sheet, sheet);
        EXPECT_EQ(result.ok, c.message.isEmpty()) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
    }
}

TEST(BuzaiChecks, WeldSheetComparesStoredNumbers)
{
    // Equal in the "0000.0" pattern, different as numbers.
    const BuzaiSheet close = sheetOf(BuzaiMode::WeldSizes, {{u"WQ"_s, u"8.25"_s}, {u"WQ"_s, u"8.3"_s}});
    // CheckBuzaiSheet compares the stored numbers, so 8.25 and 8.3 pass there but fail
    // CheckZairyoSheet's pattern.
    EXPECT_TRUE(CheckBuzaiSheet(close).ok);
    EXPECT_FALSE(CheckZairyoSheet(2, close).ok);
    const BuzaiSheet same =
        sheetOf(BuzaiMode::WeldSizes, {{u"WQ"_s, u"6"_s}, {u"WQ"_s, u"abc"_s}, {u"WQ"_s, u"6.0"_s}});
    // 6 and 6.0 are equal as numbers, and the "abc" row counts as blank, so the duplicate is
    // reported at row 3.
    const CheckResult result = CheckBuzaiSheet(same);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, u"材料 溶接：ｺｰﾄﾞ･ｻｲｽﾞが重複しています。 NO = 3"_s);
}

TEST(BuzaiChecks, BlankRows)
{
    struct Case
    {
        BuzaiMode mode;
        QStringList cells;
        bool blank;
    };
    // Traced from the cases: zeros or a lone output order leave a kind row blank. A size row with
    // size 0 or non-numeric sizes is blank whatever weight or abbreviation it holds, while one
    // real value such as 0.1 is not.
    const Case cases[] = {
        {BuzaiMode::SteelKinds, {QString(), QString(), QString(), QString(), QString(), u"1"_s}, true},
        {BuzaiMode::SteelKinds,
         {QString(), QString(), QString(), QString(), QString(), QString(), QString(), u"0"_s, u"0"_s},
         true},
        {BuzaiMode::SteelKinds,
         {QString(), QString(), QString(), QString(), QString(), QString(), QString(), u"1"_s},
         false},
        // A cleared reference box of the bolt sheet stands in the steel layout's order column.
        {BuzaiMode::BoltKinds,
         {QString(), QString(), QString(), QString(), QString(), QString(), u"0"_s},
         false},
        {BuzaiMode::BoltKinds, {QString(), QString(), QString(), QString(), QString(), u"3"_s}, true},
        {BuzaiMode::WeldKinds, {QString(), QString(), u"0"_s, QString(), QString(), u"0"_s}, true},
        {BuzaiMode::WeldKinds, {QString(), QString(), u"1"_s}, false},
        {BuzaiMode::SteelSizes,
         {u"H"_s, u"0"_s, u"x"_s, QString(), QString(), u"12"_s, u"1"_s, u"AB"_s},
         true},
        {BuzaiMode::SteelSizes, {u"H"_s, QString(), QString(), QString(), u"0.1"_s}, false},
        {BuzaiMode::WeldSizes, {u"WQ"_s, u"abc"_s, u"1"_s}, true},
        {BuzaiMode::WeldSizes, {u"WQ"_s, u"6"_s}, false},
    };
    for (const Case &c : cases) {
        BuzaiSheet s(c.mode);
        s.setRow(1, c.cells);
        EXPECT_EQ(IsBlankBuzaiRow(s, 1), c.blank) << c.cells.join(u',').toStdString();
    }
}

} // namespace
} // namespace qmz3::masters

namespace qmz3::masters {
namespace {

TEST(BuzaiCommands, RowCommandsNeedWholeRows)
{
    // The entry for each item is its expected state with only cells selected. Items 3, 4, 6 and 9
    // need whole rows, and all ten are enabled when whole rows are selected.
    const bool cellsOnly[] = {true, true, true, false, false, true, false, true, true, false};
    for (int item = 0; item <= 9; ++item) {
        EXPECT_EQ(popupItemEnabled(item, false), cellsOnly[item]) << item;
        EXPECT_TRUE(popupItemEnabled(item, true)) << item;
    }
}

} // namespace
} // namespace qmz3::masters
