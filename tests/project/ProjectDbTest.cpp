#include "support/ProjectFixture.h"

#include "project/Upgrade.h"

#include <QFile>

using namespace qmz3;
using namespace qmz3::project;

namespace {

class ProjectDbTest : public test::ProjectFixture
{
protected:
    // An old project: the late columns are missing and only some of the letters Q..W exist.
    void makeOldProject()
    {
        m_project.close();
        db::Connection c;
        ASSERT_TRUE(c.open(m_file));
        ASSERT_TRUE(c.exec(QStringLiteral("ALTER TABLE \"分解ＢＴ\" DROP COLUMN \"材質名称１\"")));
        ASSERT_TRUE(c.exec(QStringLiteral("ALTER TABLE \"分解ＢＴ\" DROP COLUMN \"材質名称２\"")));
        ASSERT_TRUE(c.exec(QStringLiteral("ALTER TABLE \"画面オプション\" DROP COLUMN \"ボルト所要数量\"")));
        ASSERT_TRUE(c.exec(QStringLiteral("ALTER TABLE \"物件材種マスター\" DROP COLUMN \"標準材質優先\"")));
        ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM \"分解ＢＴ\"")));
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO \"分解ＢＴ\" (\"キー\") VALUES (1)")));
        ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM \"画面オプション\"")));
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO \"画面オプション\" (\"キー\") VALUES (1)")));
        ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM \"物件材種マスター\"")));
        ASSERT_TRUE(c.exec(QStringLiteral(
            "INSERT INTO \"物件材種マスター\" (\"分類コード\", \"材種コード\") VALUES (1, 'H ')")));
        ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM \"物件概要２材質\" WHERE \"材質コード\" >= 'Q'")));
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO \"物件概要２材質\" VALUES ('S', 'SN490B  ', 1)")));
    }
};

TEST_F(ProjectDbTest, OpensTwentySlotsWithTheirIndexes)
{
    for (int i = 0; i < SlotCount; ++i) {
        const Slot slot = Slot(i);
        EXPECT_TRUE(m_project.rs(slot).isOpen()) << i;
        const QString expected =
            (slot == Slot::Version || slot == Slot::Gaiyou1) ? QString() : QStringLiteral("PrimaryKey");
        EXPECT_EQ(m_project.rs(slot).index(), expected) << i;
    }
    EXPECT_FALSE(m_project.open(m_file)) << "opening twice fails and leaves the slots alone";
    EXPECT_TRUE(m_project.rs(Slot::C1).isOpen());

    // A reopen resets a header slot that the sheet engine had switched to display order.
    ASSERT_TRUE(m_project.rs(Slot::C1).setIndex(QStringLiteral("出力順キー")));
    EXPECT_TRUE(m_project.close());
    EXPECT_FALSE(m_project.close()) << "closing twice reports the failure";
    ASSERT_TRUE(m_project.open(m_file));
    EXPECT_EQ(m_project.rs(Slot::C1).index(), QStringLiteral("PrimaryKey"));
}

TEST_F(ProjectDbTest, FileWithoutOneOfTheTablesDoesNotOpen)
{
    exec(QStringLiteral("DROP TABLE \"継手コード名称\""));
    m_project.close();
    EXPECT_FALSE(m_project.open(m_file));
    EXPECT_FALSE(m_project.isOpen());
    EXPECT_FALSE(m_project.open(m_root.path(QStringLiteral("QMZ3/ST/TEMP/none.SD3"))));
}

TEST_F(ProjectDbTest, UpgradeOfAnOldProjectIsIdempotent)
{
    makeOldProject();
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(m_project.open(m_file)) << run;
        db::Connection &c = m_project.connection();
        EXPECT_EQ(
            c.scalar(QStringLiteral("SELECT \"材質名称１\" || \"材質名称２\" FROM \"分解ＢＴ\"")).value().toString(),
            QStringLiteral("  "));
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT \"ボルト所要数量\" FROM \"画面オプション\"")).value().toInt(), 0);
        EXPECT_TRUE(c.scalar(QStringLiteral("SELECT \"標準材質優先\" FROM \"物件材種マスター\"")).value().isNull())
            << "rows already there stay without a value";
        EXPECT_EQ(
            c.scalar(QStringLiteral("SELECT group_concat(\"材質コード\" || ':' || \"使用区分\", ',') FROM "
                                    "(SELECT * FROM \"物件概要２材質\" WHERE \"材質コード\" >= 'Q' "
                                    "ORDER BY \"材質コード\")")).value()
                .toString(),
            QStringLiteral("Q:0,R:0,S:1,T:0,U:0,V:0,W:0"));
        EXPECT_EQ(
            c.scalar(QStringLiteral("SELECT \"材質名称\" FROM \"物件概要２材質\" WHERE \"材質コード\" = 'Q'")).value()
                .toString(),
            QString(8, u' '));
        m_project.close();
    }
}

TEST_F(ProjectDbTest, AnUpgradeThatCannotReadWhatTheFileHoldsDoesNotOpenIt)
{
    // Every statement of the upgrade of an old project failed in turn: it upgrades the file whole
    // or says it could not. A look-up that failed is never taken for a column or row to leave out.
    makeOldProject();
    const QString old = m_root.path(QStringLiteral("old.SD3"));
    ASSERT_TRUE(QFile::copy(m_file, old));
    const auto restore = [&] { return QFile::remove(m_file) && QFile::copy(old, m_file); };
    qint64 opening = 0;
    qint64 statements = 0;
    {
        db::Connection c;
        db::faults::failStatement(0);
        ASSERT_TRUE(c.open(m_file));
        opening = db::faults::statementsRun();
        db::faults::failStatement(0);
        ASSERT_TRUE(project::UpgradeBukkenFile(c));
        statements = db::faults::statementsRun();
    }
    for (qint64 k = 1; k <= statements; ++k) {
        ASSERT_TRUE(restore());
        db::Connection c;
        ASSERT_TRUE(c.open(m_file));
        db::faults::failStatement(k);
        const bool upgraded = project::UpgradeBukkenFile(c);
        db::faults::failStatement(0);
        if (!upgraded) {
            EXPECT_FALSE(c.lastError().isEmpty()) << "statement " << k;
            continue;
        }
        for (const auto &[table, column] : {std::pair{u"分解ＢＴ", u"材質名称１"}, std::pair{u"分解ＢＴ", u"材質名称２"},
                                            std::pair{u"画面オプション", u"ボルト所要数量"},
                                            std::pair{u"物件材種マスター", u"標準材質優先"}}) {
            EXPECT_TRUE(c.hasColumn(QString::fromUtf16(table), QString::fromUtf16(column)).value())
                << "statement " << k << ": " << qPrintable(QString::fromUtf16(column));
        }
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM \"物件概要２材質\" WHERE \"材質コード\" >= 'Q'"))
                      .value()
                      .toInt(),
                  7)
            << "statement " << k;
    }
    // The project's opening refuses a file its upgrade could not read.
    ASSERT_TRUE(restore());
    db::faults::failStatement(opening + 1);
    const bool opened = m_project.open(m_file);
    db::faults::failStatement(0);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(m_project.isOpen());
}

TEST(UpgradeMasters, AddsTheFourCatalogueRowsOnceAndPassesOverMissingFiles)
{
    test::TempRoot root;
    ASSERT_TRUE(root.isValid());
    const QString mst = root.path(QStringLiteral("QMZ3/MST"));
    {
        db::Connection c;
        ASSERT_TRUE(c.open(mst + QStringLiteral("/鉄骨エラーファイル.SD3")));
        ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM \"エラーＦ\" WHERE \"エラーNO\" LIKE 'K100%'")));
    }
    project::UpgradeMasterFiles(mst);
    project::UpgradeMasterFiles(mst);
    db::Connection c;
    ASSERT_TRUE(c.open(mst + QStringLiteral("/鉄骨エラーファイル.SD3")));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM \"エラーＦ\" WHERE \"エラーNO\" IN "
                                      "('K10010','K10020','K10030','K10040')")).value()
                  .toInt(),
              4);
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT \"項目名\" FROM \"エラーＦ\" WHERE \"エラーNO\" = 'K10030'")).value()
                  .toString(),
              QStringLiteral("溶接形鋼②鋼板１材質"));
    project::UpgradeMasterFiles(root.path(QStringLiteral("no/such/folder"))); // no message, no crash
}

} // namespace
