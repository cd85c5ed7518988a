/*
 * Tests the general calculation settings. LoadKeisanSettings turns stored flags into option
 * indices and SaveKeisanSettings writes them back. Other tests check the scrap-rate and
 * specific-gravity boxes, load and save the Hijyu fields of each kind, and save back or discard
 * KeisanMaster's work copy of the company master. SettingsFixture gives each test its own copy of
 * the calculation master as m_cn. Tests write raw values with exec, go through load and save, and
 * read the tables back with one(); after failWrites makes a save fail, no table may have changed.
 */
#include "settings/KeisanSettings.h"
#include "SettingsFixture.h"
#include "common/Paths.h"
#include "settings/Hijyu.h"
#include "settings/KeisanMaster.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qmz3::settings {
namespace {

using test::SettingsFixture;
using KeisanSettingsTest = SettingsFixture;

// What a stored value shows as: the option conventions of the general settings.
TEST_F(KeisanSettingsTest, StoredValuesShowAsTheirOptionButtons)
{
    struct Case
    {
        const char *what;
        QVariant stored;
        int bunkai;     // 分解フラグ: first option = 1
        int ultrasonic; // 超音波小数: first option = 1
        int stud;       // スタッド配置: first option = 0
    };
    // Worked values: for 分解フラグ and 超音波小数, only a stored 1 shows as option 0, while 0, 7 and NULL
    // show as 1. For スタッド配置, only a stored 0 shows as option 0.
    const Case cases[] = {
        {"zero", 0, 1, 1, 0},
        {"one", 1, 0, 0, 1},
        {"other value", 7, 1, 1, 1},
        {"null", QVariant(), 1, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(u"UPDATE \"分解ＢＸ\" SET \"分解フラグ\" = ?, \"溶接フラグ\" = ?"_s, {c.stored, c.stored});
        exec(u"UPDATE \"画面オプション\" SET \"超音波小数\" = ?, \"スタッド配置\" = ?"_s,
             {c.stored, c.stored});
        KeisanSettings s;
        QString error;
        ASSERT_TRUE(LoadKeisanSettings(m_cn, s, &error)) << qPrintable(error);
        // Index 4 is 分解ＢＸ, the fifth table in the save order checked below; its weld box is ticked
        // exactly when the stored flag is 1.
        EXPECT_EQ(s.bunkai[4], c.bunkai);
        EXPECT_EQ(s.welds[4], c.bunkai == 0);
        EXPECT_EQ(s.ultrasonic, c.ultrasonic);
        EXPECT_EQ(s.studLayout, c.stud);
    }
}

// What the window writes: every choice as 0 or 1 by its convention, the boxes as whole numbers
// (a blank box as 0, never as text).
TEST_F(KeisanSettingsTest, SavingWritesChoicesAsZeroOrOneAndBoxesAsNumbers)
{
    // Odd stored values show that the save writes 0 or 1 rather than what it read. The 5 loads as
    // stud layout 1, and the 3 loads as ultrasonic option 1.
    exec(u"UPDATE \"画面オプション\" SET \"スタッド配置\" = 5, \"超音波小数\" = 3"_s);
    KeisanSettings s;
    QString error;
    ASSERT_TRUE(LoadKeisanSettings(m_cn, s, &error));
    s.bunkai = {0, 1, 0, 1, 0, 1};
    s.welds = {true, false, true, false, false, true};
    s.tanjyu = {1, 0, 0, 0, 0, 0, 1, 0, 0, 1};
    s.studPitch = QString();
    s.scrap = 1;
    s.scrapRate = u"15"_s;
    s.boltRounding = 1;
    ASSERT_TRUE(SaveKeisanSettings(m_cn, s, &error)) << qPrintable(error);

    // Each value is 分解フラグ × 10 + 溶接フラグ, and option 0 writes 分解フラグ 1. So BH (option 0, welds on)
    // gives 11, BX (option 0, welds off) gives 10 and BY (option 1, welds on) gives 1.
    const std::pair<const char16_t *, int> bunkai[] = {{u"分解ＢＨ", 11}, {u"分解ＢＴ", 0},
                                                       {u"分解ＴＨ", 11}, {u"分解ＢＢ", 0},
                                                       {u"分解ＢＸ", 10}, {u"分解ＢＹ", 1}};
    for (const auto &[table, flags] : bunkai) {
        SCOPED_TRACE(QString::fromUtf16(table).toStdString());
        EXPECT_EQ(
            one(u"SELECT \"分解フラグ\" * 10 + \"溶接フラグ\" FROM \"%1\""_s.arg(QString::fromUtf16(table)))
                .toInt(),
            flags);
    }
    EXPECT_EQ(
        one(u"SELECT \"ＢＨフラグ\" || \"ＢＴフラグ\" || \"ＰＬフラグ\" || \"ＡＲフラグ\" FROM \"自動単重設定\""_s)
            .toString(),
        u"1011"_s);
    // スタッド配置 1 and 超音波小数 0 come from the 5 and 3 stored above, both read as option 1; ultrasonic
    // option 1 writes 0.
    EXPECT_EQ(
        one(u"SELECT \"スタッド配置\" || \"超音波小数\" || \"スクラップ数量\" || \"ボルト所要数量\" FROM \"画面オプション\""_s)
            .toString(),
        u"1011"_s);
    // typeof is part of the text, so a real or text value would fail even with the same digits.
    EXPECT_EQ(one(u"SELECT typeof(\"スタッドピッチ\") || ' ' || \"スタッドピッチ\" FROM \"画面オプション\""_s)
                  .toString(),
              u"integer 0"_s);
    EXPECT_EQ(
        one(u"SELECT typeof(\"スクラップ数量割合\") || ' ' || \"スクラップ数量割合\" FROM \"画面オプション\""_s)
            .toString(),
        u"integer 15"_s);
    // The save updates the single row rather than adding another.
    EXPECT_EQ(one(u"SELECT count(*) FROM \"画面オプション\""_s).toInt(), 1);
}

TEST_F(KeisanSettingsTest, AFailedSaveLeavesEveryTableAsItWas)
{
    KeisanSettings s;
    QString error;
    ASSERT_TRUE(LoadKeisanSettings(m_cn, s, &error));
    s.bunkai.fill(1);
    s.tanjyu.fill(1);
    // Only the update of 画面オプション aborts. The 分解ＢＨ and 自動単重設定 values that fill(1) would change must
    // still read 1 and 0, so the whole save is undone.
    failWrites(u"画面オプション"_s, u"UPDATE"_s);
    EXPECT_FALSE(SaveKeisanSettings(m_cn, s, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(one(u"SELECT \"分解フラグ\" FROM \"分解ＢＨ\""_s).toInt(), 1);
    EXPECT_EQ(one(u"SELECT \"ＢＨフラグ\" FROM \"自動単重設定\""_s).toInt(), 0);
}

TEST(ScrapRate, ChecksOnlyWhenPrinted)
{
    struct Case
    {
        Store store;
        int option;
        QString typed;
        QString message;
        QString after;
    };
    // Option 0 leaves the text alone, even when it is blank or over 100, while option 1 turns a
    // blank into "0". Values over 100 and malformed text are refused in both stores with different
    // wording, but a negative rate is refused only for Project.
    const Case cases[] = {
        {Store::Project, 0, u"150"_s, {}, u"150"_s},
        {Store::Project, 0, u""_s, {}, u""_s},
        {Store::Project, 1, u"  "_s, {}, u"0"_s},
        {Store::Project, 1, u"100"_s, {}, u"100"_s},
        {Store::Project, 1, u"150"_s, u"スクラップ数量割合には１００以下を入力してください。"_s, u"150"_s},
        {Store::Company, 1, u"150"_s, u"１００以下を入力してください。"_s, u"150"_s},
        {Store::Project, 1, u"-1"_s, u"スクラップ数量割合には０以上を入力してください。"_s, u"-1"_s},
        {Store::Company, 1, u"-1"_s, {}, u"-1"_s},
        {Store::Company, 1, u"1.2.3"_s, u"スクラップ数量割合を正しく入力してください。"_s, u"1.2.3"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString text = c.typed;
        EXPECT_EQ(ScrapRateMessage(c.store, c.option, text), c.message);
        // text is passed by reference, and a refused value is left as typed.
        EXPECT_EQ(text, c.after);
    }
}

using HijyuTest = SettingsFixture;

TEST(HijyuCheck, GravityBox)
{
    // The limit is 99.99 inclusive and extra decimals are accepted (7.855); an empty box, a lone
    // dot and two dots are refused as malformed.
    const std::pair<QString, QString> cases[] = {
        {u"7.85"_s, {}},
        {u"99.99"_s, {}},
        {u"0"_s, {}},
        {u"7.855"_s, {}},
        {u"100"_s, u"９９．９９以下を入力してください。"_s},
        {u"99.991"_s, u"９９．９９以下を入力してください。"_s},
        {u"."_s, u"比重を正しく入力してください。"_s},
        {u"1.2.3"_s, u"比重を正しく入力してください。"_s},
        {u""_s, u"比重を正しく入力してください。"_s},
    };
    for (const auto &[typed, message] : cases) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(HijyuMessage(typed), message);
    }
}

TEST_F(HijyuTest, LoadsAndSavesTheKindsFields)
{
    exec(u"UPDATE \"自動単重設定\" SET \"ＢＨ比重\" = NULL, \"ＢＢ塗装計算式\" = 5, \"ＴＨ余長\" = NULL, "
         "\"ＢＴ比重\" = 7.9"_s);
    Hijyu h;
    QString error;
    ASSERT_TRUE(LoadHijyu(m_cn, HijyuKind::BH, h, &error));
    // A NULL 比重 shows as "0", while 7.9 shows with two decimals as "7.90".
    EXPECT_EQ(h.gravity, u"0"_s);
    ASSERT_TRUE(LoadHijyu(m_cn, HijyuKind::BT, h, &error));
    EXPECT_EQ(h.gravity, u"7.90"_s);
    ASSERT_TRUE(LoadHijyu(m_cn, HijyuKind::TH, h, &error));
    EXPECT_EQ(h.thExtra, u"0"_s);
    ASSERT_TRUE(LoadHijyu(m_cn, HijyuKind::BB, h, &error));
    // A stored ＢＢ塗装計算式 of 5 shows as 2, and the BB save below writes that 2 back rather than the
    // 5.
    EXPECT_EQ(h.bbFormula, 2);

    ASSERT_TRUE(SaveHijyu(m_cn, HijyuKind::BB, h, &error));
    EXPECT_EQ(one(u"SELECT \"ＢＢ塗装計算式\" FROM \"自動単重設定\""_s).toInt(), 2);
    h.gravity = u"7.855"_s;
    h.thExtra = QString();
    ASSERT_TRUE(SaveHijyu(m_cn, HijyuKind::TH, h, &error));
    // 7.855 is stored as a real without rounding to the two decimals shown on load, and the blank
    // 余長 becomes integer 0.
    EXPECT_EQ(
        one(u"SELECT typeof(\"ＴＨ比重\") || ' ' || \"ＴＨ比重\" || ' ' || typeof(\"ＴＨ余長\") || ' ' || "
            "\"ＴＨ余長\" FROM \"自動単重設定\""_s)
            .toString(),
        u"real 7.855 integer 0"_s);
}

} // namespace
} // namespace qmz3::settings

namespace qmz3::settings {
namespace {

// The company master's work copy: saved back whole, or dropped with everything written to it.
class KeisanMasterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        common::paths().setRoot(m_root.root());
        // Paths now resolve inside the temp root, and the work copy starts as a copy of the master
        // file.
        ASSERT_TRUE(QFile::copy(KeisanMaster::masterPath(), KeisanMaster::workPath()));
    }
    // Restores the global paths so the temp root does not carry over into later tests.
    void TearDown() override { common::paths().reset(); }

    // Opens its own read-only connection on the master file, so it sees what is on disk rather
    // than the work copy.
    static int masterPitch()
    {
        db::Connection cn;
        EXPECT_TRUE(cn.open(KeisanMaster::masterPath(), db::Connection::Mode::ReadOnly));
        return cn.scalar(u"SELECT \"スタッドピッチ\" FROM \"画面オプション\""_s).value().toInt();
    }
    static void writePitch(KeisanMaster &m, int pitch)
    {
        ASSERT_TRUE(
            m.KeisanMstConn().exec(u"UPDATE \"画面オプション\" SET \"スタッドピッチ\" = ?"_s, {pitch}));
    }

    test::TempRoot m_root;
};

TEST_F(KeisanMasterTest, SaveBackReplacesTheMasterAndRemovesTheWorkCopy)
{
    KeisanMaster m;
    QString error;
    ASSERT_TRUE(m.open(&error)) << qPrintable(error);
    writePitch(m, 150);
    // Writes go to the work copy only, so the master keeps its 200 until saveBack.
    EXPECT_EQ(masterPitch(), 200);
    ASSERT_TRUE(m.saveBack(&error)) << qPrintable(error);
    EXPECT_EQ(masterPitch(), 150);
    EXPECT_FALSE(QFile::exists(KeisanMaster::workPath()));
}

TEST_F(KeisanMasterTest, DiscardDropsWhatTheWorkCopyHeld)
{
    KeisanMaster m;
    QString error;
    ASSERT_TRUE(m.open(&error));
    writePitch(m, 150);
    m.discard();
    EXPECT_EQ(masterPitch(), 200);
    EXPECT_FALSE(QFile::exists(KeisanMaster::workPath()));
}

TEST_F(KeisanMasterTest, AFailedSaveBackKeepsTheWorkCopyOpen)
{
    KeisanMaster m;
    QString error;
    ASSERT_TRUE(m.open(&error));
    writePitch(m, 150);
    // A master that cannot be replaced (here a folder in its place).
    ASSERT_TRUE(QFile::remove(KeisanMaster::masterPath()));
    // A folder with the master's name makes the replace fail. saveBack must report it and leave
    // both the folder and the open work copy holding 150.
    ASSERT_TRUE(QDir().mkdir(KeisanMaster::masterPath()));
    EXPECT_FALSE(m.saveBack(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(KeisanMaster::masterPath()).isDir());
    ASSERT_TRUE(m.KeisanMstConn().isOpen());
    EXPECT_EQ(m.KeisanMstConn().scalar(u"SELECT \"スタッドピッチ\" FROM \"画面オプション\""_s).value().toInt(), 150);
}

} // namespace
} // namespace qmz3::settings
