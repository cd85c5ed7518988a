/*
 * Checks the decomposition settings. LoadBunkaiLists builds the list items either from the
 * project's tables or from the company master. LoadBunkaiRow and SaveBunkaiRow turn a shape's
 * stored codes into list indexes and back. The fixture fills a project with member kinds, joint
 * names, grades and one row each in 分解ＢＨ, 分解ＴＨ and 分解ＢＹ. Their codes are padded, unknown, Null or
 * out of use, so each test sees how those map. The paths root points at the test root during each
 * test and is reset after it.
 */
#include "settings/Bunkai.h"
#include "common/Paths.h"
#include "support/ProjectFixture.h"

using namespace Qt::StringLiterals;

namespace qmz3::settings {
namespace {

// A project with its member kinds, joint names, grades and the decomposition rows.
class BunkaiTest : public test::ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        common::paths().setRoot(m_root.root());
        // Class 3 kinds are welds, class 1 sections and class 2 anchors.
        const char16_t *kinds[][3] = {{u"3", u"WQ", u"隅肉溶接"},       {u"3", u"W", u"一文字溶接"},
                                      {u"3", u"WB", u"完全溶込み溶接"}, {u"1", u"H", u"Ｈ形鋼"},
                                      {u"1", u"CT", u"ＣＴ形鋼"},       {u"1", u"BH", u"溶接Ｈ形鋼"},
                                      {u"1", u"PL", u"鋼板"},           {u"2", u"AB", u"アンカー"}};
        for (const auto &k : kinds) {
            exec(
                u"INSERT INTO \"物件材種マスター\" (\"分類コード\", \"材種コード\", \"材種名称\") VALUES (?, ?, ?)"_s,
                {QString::fromUtf16(k[0]).toInt(), QString::fromUtf16(k[1]), QString::fromUtf16(k[2])});
        }
        const char16_t *joints[] = {u"なし", u"突合せ", u"かど", u"Ｔ継手"};
        for (int j = 0; j < 4; ++j) {
            exec(u"INSERT INTO \"継手コード名称\" VALUES (?, ?)"_s, {j, QString::fromUtf16(joints[j])});
        }
        const char16_t *grades[][3] = {
            {u"A", u"SS400", u"1"}, {u"B", u"SN490B", u"1"}, {u"C", u"SM490A", u"0"}, {u"X", u"", u"1"}};
        for (const auto &g : grades) {
            exec(u"INSERT INTO \"物件概要２材質\" VALUES (?, ?, ?)"_s,
                 {QString::fromUtf16(g[0]), QString::fromUtf16(g[1]), QString::fromUtf16(g[2]).toInt()});
        }
        // The ＢＨ row's weld code ends in a blank, its joint 5 has no name, and its places and memo
        // flag are Null.
        exec(
            u"INSERT INTO \"分解ＢＨ\" (\"キー\", \"分解フラグ\", \"溶接フラグ\", \"溶接材種コード\", "
            u"\"溶接継手コード\", "
            "\"溶接個所\", \"メモフラグ\", \"材質名称１\", \"材質名称２\") VALUES (1, 1, 1, 'WQ ', 5, NULL, NULL, 'B', 'C')"_s);
        // ZZ is no weld kind.
        exec(u"INSERT INTO \"分解ＴＨ\" (\"キー\", \"溶接材種コード\", \"溶接継手コード\", \"溶接個所\", "
             u"\"ＴＨ余長\") "
             "VALUES (1, 'ZZ', 2, 3, 30)"_s);
        // The ＢＹ row names BH among its section kinds and C among its grades.
        exec(u"INSERT INTO \"分解ＢＹ\" (\"キー\", \"分解フラグ\", \"溶接フラグ\", \"溶接材種コード\", "
             u"\"溶接個所鋼板\", "
             "\"溶接個所形鋼\", \"溶接個所形鋼鋼板\", \"鋼材分解パターン\", \"分解形鋼材種①\", "
             "\"分解形鋼材種②\", "
             "\"分解形鋼材種③\", \"材質名称１\", \"材質名称２\", \"材質名称３\") "
             "VALUES (1, 0, 0, 'W', 10, 2, 3, 0, 'H', 'BH', 'CT', 'A', 'X', 'C')"_s);
    }
    void TearDown() override
    {
        ProjectFixture::TearDown();
        // The paths are reset after the base teardown, so the root set in SetUp does not reach
        // other tests.
        common::paths().reset();
    }
    // Reads one expression from the table as text; each decomposition table here holds a single
    // row.
    QString row(const QString &table, const QString &fields)
    {
        return m_project.connection().scalar(u"SELECT %1 FROM \"%2\""_s.arg(fields, table)).value().toString();
    }
};

QStringList texts(const QVector<ListItem> &items)
{
    QStringList t;
    for (const ListItem &i : items) {
        t << i.text;
    }
    return t;
}

TEST_F(BunkaiTest, ProjectListsComeFromTheProjectsTables)
{
    BunkaiLists lists;
    QString error;
    ASSERT_TRUE(LoadBunkaiLists(Store::Project, m_project.connection(), lists, &error)) << qPrintable(error);
    // Weld kinds in key order, one-letter codes padded to two.
    EXPECT_EQ(texts(lists.weldKinds),
              (QStringList{u"W :一文字溶接"_s, u"WB:完全溶込み溶接"_s, u"WQ:隅肉溶接"_s}));
    // Joint 0 shows as （なし）.
    EXPECT_EQ(texts(lists.joints), (QStringList{u"0:（なし）"_s, u"1:突合せ"_s, u"2:かど"_s, u"3:Ｔ継手"_s}));
    // Of class 1, only H and CT are offered; BH and PL are not.
    EXPECT_EQ(texts(lists.sections), (QStringList{u"CT:ＣＴ形鋼"_s, u"H :Ｈ形鋼"_s}));
    // A blank first item, then the grades in use: C is left out and X's empty name shows as 材質無し.
    EXPECT_EQ(texts(lists.materials), (QStringList{u" "_s, u"A:SS400"_s, u"B:SN490B"_s, u"X:材質無し"_s}));
}

TEST_F(BunkaiTest, CompanyListsComeFromTheCompanyMemberMaster)
{
    BunkaiLists lists;
    QString error;
    ASSERT_TRUE(LoadBunkaiLists(Store::Company, m_project.connection(), lists, &error)) << qPrintable(error);
    // From the company master, the weld kinds start with WQ, there are no grades and BH is no
    // section.
    EXPECT_EQ(texts(lists.weldKinds).first(), u"WQ:隅肉溶接"_s);
    EXPECT_TRUE(lists.materials.isEmpty());
    EXPECT_FALSE(texts(lists.sections).join(u'|').contains(u"BH"_s));
    EXPECT_EQ(lists.joints.size(), 4);
}

// Stored values each window shows, and what closing writes back.
TEST_F(BunkaiTest, LoadAndSaveReplaceWhatNoItemMatches)
{
    BunkaiLists lists;
    QString error;
    ASSERT_TRUE(LoadBunkaiLists(Store::Project, m_project.connection(), lists, &error));

    BunkaiRow bh;
    ASSERT_TRUE(LoadBunkaiRow(m_project.connection(), Store::Project, BunkaiShape::BH, lists, bh, &error))
        << qPrintable(error);
    EXPECT_EQ(bh.weldKind, 2); // "WQ " finds WQ
    EXPECT_EQ(bh.joint, 0);    // 5 is no joint
    EXPECT_EQ(bh.places[0], u"0"_s);
    EXPECT_EQ(bh.memo, 1); // Null memo flag: the second option
    EXPECT_EQ(bh.materials[0], 2);
    EXPECT_EQ(bh.materials[1], 0); // C is not in use
    // Save writes codes back from the indexes. The weld code is WQ without its blank, and the
    // unmatched 5 becomes joint 0. The Null places and memo become 0 and 1, and the out-of-use C
    // becomes a blank. 分解フラグ stays 1.
    ASSERT_TRUE(SaveBunkaiRow(m_project.connection(), Store::Project, BunkaiShape::BH, lists, bh, &error));
    EXPECT_EQ(
        row(u"分解ＢＨ"_s,
            u"\"溶接材種コード\" || '|' || \"溶接継手コード\" || '|' || \"溶接個所\" || '|' || "
            "\"メモフラグ\" || '|' || \"材質名称１\" || '|' || \"材質名称２\" || '|' || \"分解フラグ\""_s),
        u"WQ|0|0|1|B| |1"_s);

    BunkaiRow th;
    ASSERT_TRUE(LoadBunkaiRow(m_project.connection(), Store::Project, BunkaiShape::TH, lists, th, &error));
    EXPECT_EQ(th.weldKind, 0); // an unknown kind shows the first item
    EXPECT_EQ(th.joint, 2);
    EXPECT_EQ(th.thExtra, u"30"_s);
    th.thExtra = QString();
    th.weldKind = -1; // an empty list: the shape's default
    // The emptied ＴＨ余長 is stored as the integer 0, and index -1 as WB.
    ASSERT_TRUE(SaveBunkaiRow(m_project.connection(), Store::Project, BunkaiShape::TH, lists, th, &error));
    EXPECT_EQ(row(u"分解ＴＨ"_s, u"\"溶接材種コード\" || '|' || typeof(\"ＴＨ余長\") || \"ＴＨ余長\""_s),
              u"WB|integer0"_s);
}

TEST_F(BunkaiTest, PatternsOfBYKeepMaterialsOnlyForTheStoredPattern)
{
    BunkaiLists lists;
    QString error;
    ASSERT_TRUE(LoadBunkaiLists(Store::Project, m_project.connection(), lists, &error));
    BunkaiRow by;
    ASSERT_TRUE(LoadBunkaiRow(m_project.connection(), Store::Project, BunkaiShape::BY, lists, by, &error));
    EXPECT_EQ(by.weldKind, 0);
    EXPECT_EQ(by.places, (std::array<QString, 3>{u"10"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(by.sections, (std::array<int, 3>{1, 0, 0})); // BH is no section kind: the first item
    // Save writes H, CT, CT from the indexes, keeps A and X, and blanks C and the unused 材質名称４ and
    // ５.
    ASSERT_TRUE(SaveBunkaiRow(m_project.connection(), Store::Project, BunkaiShape::BY, lists, by, &error));
    EXPECT_EQ(
        row(u"分解ＢＹ"_s,
            u"\"分解形鋼材種①\" || \"分解形鋼材種②\" || \"分解形鋼材種③\" || '|' || \"材質名称１\" || "
            "\"材質名称２\" || \"材質名称３\" || \"材質名称４\" || \"材質名称５\" || '|' || \"溶接個所鋼板\""_s),
        u"HCTCT|AX   |10"_s);

    ASSERT_TRUE(LoadBunkaiRow(m_project.connection(), Store::Project, BunkaiShape::BY, lists, by, &error));
    by.pattern = 2;
    ASSERT_TRUE(SaveBunkaiRow(m_project.connection(), Store::Project, BunkaiShape::BY, lists, by, &error));
    EXPECT_EQ(
        row(u"分解ＢＹ"_s,
            u"\"鋼材分解パターン\" || '|' || \"材質名称１\" || \"材質名称２\" || \"材質名称３\" || '|'"_s),
        u"2|   |"_s);

    // A Null pattern loads as pattern 0.
    exec(u"UPDATE \"分解ＢＹ\" SET \"鋼材分解パターン\" = NULL"_s);
    ASSERT_TRUE(LoadBunkaiRow(m_project.connection(), Store::Project, BunkaiShape::BY, lists, by, &error));
    EXPECT_EQ(by.pattern, 0);
}

} // namespace
} // namespace qmz3::settings
