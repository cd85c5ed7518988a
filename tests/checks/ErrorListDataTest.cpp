#include "support/QtPrinters.h"

#include "checks/ErrorListData.h"
#include "checks/FindingLocation.h"
#include "checks/UnmatchList.h"
#include "db/Connection.h"
#include "support/TempRoot.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::checks;

namespace {

class ErrorListDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        const QString file = m_root.path(QStringLiteral("QMZ3/ST/TEMP/試験.SD3"));
        ASSERT_TRUE(QFile::copy(m_root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3")), file));
        ASSERT_TRUE(m_project.open(file));
    }
    void sql(const char *statements)
    {
        ASSERT_TRUE(m_project.execScript(QString::fromUtf8(statements)))
            << m_project.lastError().toStdString();
    }
    ErrorListData load(bool errorsOnly)
    {
        ErrorListData data;
        EXPECT_TRUE(
            data.load(m_project, m_root.path(QStringLiteral("QMZ3/MST/鉄骨エラーファイル.SD3")), errorsOnly));
        return data;
    }
    static QStringList codes(const ErrorListData &data)
    {
        QStringList out;
        for (const auto &e : data.entries()) {
            out << e.code;
        }
        return out;
    }

    test::TempRoot m_root;
    db::Connection m_project;
};

} // namespace

TEST_F(ErrorListDataTest, ListedInKeyOrderWithCatalogueTexts)
{
    sql(R"SQL(INSERT INTO "エラーリスト" VALUES
        ('K1', '     ', 'K10010', ' '), ('C9', '   12', 'C95565', '1'), ('A7', '     ', 'A75070', ' '),
        ('C1', '    3', 'C10041', '0'), ('A5', '    2', 'A50010', ' '), ('C9', '   12', 'C99999', NULL);)SQL");
    const ErrorListData all = load(false);
    EXPECT_EQ(codes(all).join(u' '), QStringLiteral("A50010 A75070 C10041 C95565 C99999 K10010"));
    const auto &unknown = all.entries()[4];
    EXPECT_EQ(unknown.level, QStringLiteral("E"));
    EXPECT_TRUE(unknown.itemName.isEmpty() && unknown.remedy.isEmpty());
    EXPECT_FALSE(unknown.ticked);
    EXPECT_TRUE(all.entries()[3].ticked);
    EXPECT_EQ(all.entries()[3].level, QStringLiteral("W"));
    EXPECT_EQ(all.entries()[5].kbnName, QStringLiteral("計算条件"));

    // Group options land on the first listed row of their group, wherever その他 rows are listed.
    EXPECT_EQ(all.firstRow(ErrorListData::SetsuKai), 0);
    EXPECT_EQ(all.firstRow(ErrorListData::Other), 1);
    EXPECT_EQ(all.firstRow(ErrorListData::Hiroi), 2);
    EXPECT_EQ(all.firstRow(ErrorListData::Sanshou), 5);
    EXPECT_EQ(all.untickedCount(ErrorListData::Hiroi), 2);
    EXPECT_EQ(all.untickedCount(ErrorListData::Other), 2);

    EXPECT_EQ(codes(load(true)).join(u' '), QStringLiteral("A50010 A75070 C10041 C99999 K10010"));
}

// A group without findings lands where its findings would be listed, not on the last row.
// A read that fails is told: never a finding of an unknown code, never a list that ends early.
TEST_F(ErrorListDataTest, AReadThatFailsIsToldNotListed)
{
    sql(R"SQL(INSERT INTO "エラーリスト" VALUES ('A5', '    2', 'A50010', ' '), ('C1', '    3', 'C10041', '0');)SQL");
    const QString catalogue = m_root.path(QStringLiteral("QMZ3/MST/鉄骨エラーファイル.SD3"));
    ErrorListData data;
    db::faults::failStatement(0);
    ASSERT_TRUE(data.load(m_project, catalogue, false));
    const qint64 statements = db::faults::statementsRun();
    for (qint64 k = 1; k <= statements; ++k) {
        db::faults::failStatement(k);
        EXPECT_FALSE(data.load(m_project, catalogue, false)) << "statement " << k;
        db::faults::failStatement(0);
        EXPECT_FALSE(data.error().isEmpty()) << "statement " << k;
    }
}

TEST_F(ErrorListDataTest, EmptyGroupLandsWhereItWouldStart)
{
    struct Case
    {
        const char *name;
        const char *rows;
        ErrorListData::Group group;
        int expected;
    } cases[] = {
        {"noReferenceListBeforeK1", "('A5','1','A50010',' '),('C1','2','C10041',' '),('K1',' ','K10010',' ')",
         ErrorListData::Sanshou, 2},
        {"noFloorBeforeA7", "('A7',' ','A75070',' '),('D9','4','D95565',' ')", ErrorListData::SetsuKai, 0},
        {"noTakeOffBeforeD9", "('A7',' ','A75070',' '),('D9','4','D95565',' ')", ErrorListData::Hiroi, 1},
        {"noOtherStartsTheList", "('C9','1','C90070',' '),('D9','4','D95565',' ')", ErrorListData::Other, 0},
        {"beyondTheLastRow", "('A5','1','A50010',' '),('C9','2','C90070',' ')", ErrorListData::Sanshou, 1},
    };
    for (const Case &c : cases) {
        sql("DELETE FROM \"エラーリスト\";");
        sql(("INSERT INTO \"エラーリスト\" VALUES " + std::string(c.rows) + ";").c_str());
        EXPECT_EQ(load(false).firstRow(c.group), c.expected) << c.name;
    }
}

TEST_F(ErrorListDataTest, WarningsOnlyFilteredLeaveNothing)
{
    sql(R"SQL(INSERT INTO "エラーリスト" VALUES ('C9', '    2', 'C95565', ' '), ('D9', '    4', 'D95565', ' ');)SQL");
    const ErrorListData errors = load(true);
    EXPECT_TRUE(errors.entries().isEmpty());
    for (int g = 0; g < ErrorListData::GroupCount; ++g) {
        EXPECT_EQ(ErrorListData::countText(errors.untickedCount(ErrorListData::Group(g))),
                  QStringLiteral("    "));
    }
    EXPECT_EQ(errors.firstRow(ErrorListData::Hiroi), -1);
}

TEST_F(ErrorListDataTest, TicksAreWrittenThrough)
{
    sql(R"SQL(INSERT INTO "エラーリスト" VALUES ('C1', '    3', 'C10041', ' '), ('C9', '    4', 'C90070', ' ');)SQL");
    ErrorListData data = load(false);
    EXPECT_EQ(ErrorListData::countText(data.untickedCount(ErrorListData::Hiroi)), QStringLiteral("   2"));
    ASSERT_TRUE(data.setTicked(m_project, 0, true));
    EXPECT_EQ(data.untickedCount(ErrorListData::Hiroi), 1);
    EXPECT_EQ(m_project.scalar(QStringLiteral(
                  "SELECT \"チェック\" FROM \"エラーリスト\" WHERE \"エラーＮＯ\" = 'C10041'")).value(),
              QVariant(QStringLiteral("1")));
    ASSERT_TRUE(data.setTicked(m_project, 0, false));
    EXPECT_EQ(data.untickedCount(ErrorListData::Hiroi), 2);
    EXPECT_EQ(load(false).entries()[0].ticked, false);
}

TEST_F(ErrorListDataTest, UnmatchListsHoldAnyCount)
{
    UnmatchList empty;
    ASSERT_TRUE(empty.ErrTan_Read(m_project));
    for (const auto &list : empty.lists) {
        EXPECT_TRUE(list.isEmpty());
    }
    db::Transaction transaction(m_project);
    db::Statement insert =
        m_project.prepare(QStringLiteral("INSERT INTO \"アンマッチ\" VALUES (?, ?, ?, ?, 0, 0, 0, ?)"));
    for (int i = 0; i < 300; ++i) {
        insert.reset();
        insert.bindAll({2, 0, QStringLiteral("H"), i + 1, QStringLiteral("Ｈ形鋼")});
        ASSERT_TRUE(insert.exec());
    }
    insert.reset();
    insert.bindAll({1, 3, QStringLiteral("WP"), 6, QStringLiteral("溶接")});
    ASSERT_TRUE(insert.exec());
    insert.reset();
    insert.bindAll({7, 0, QStringLiteral("X"), 1, QString()});
    ASSERT_TRUE(insert.exec());
    ASSERT_TRUE(transaction.commit());

    UnmatchList list;
    ASSERT_TRUE(list.ErrTan_Read(m_project));
    EXPECT_TRUE(list.lists[UnmatchList::UnitWeight].isEmpty());
    ASSERT_EQ(list.lists[UnmatchList::ConversionRate].size(), 1);
    EXPECT_EQ(list.lists[UnmatchList::ConversionRate][0].joint, QStringLiteral("3"));
    ASSERT_EQ(list.lists[UnmatchList::PaintingFactor].size(), 300);
    EXPECT_EQ(list.lists[UnmatchList::PaintingFactor][0].joint, QStringLiteral(" "));
    EXPECT_EQ(list.lists[UnmatchList::PaintingFactor][299].sizes[0].toString(), QStringLiteral("300"));

    // A read that fails is told, never shown as the whole list.
    db::faults::failStatement(1);
    UnmatchList unread;
    EXPECT_FALSE(unread.ErrTan_Read(m_project));
    db::faults::failStatement(0);
}

TEST_F(ErrorListDataTest, FindingsLeadToTheirSheetRows)
{
    sql(R"SQL(
INSERT INTO "拾い（Ｃ１）" ("キー", "ＳＥＱ") VALUES (4, '    1'), (7, '    5');
INSERT INTO "拾い（Ｃ９）" ("リンクキー", "明細キー", "ＳＥＱ") VALUES (7, 1, '    6'), (7, 2, '    7'), (9, 1, '    8');
INSERT INTO "登録リスト（Ｄ１）" ("キー", "ＳＥＱ") VALUES (2, '    3');
INSERT INTO "登録リスト（Ｄ９）" ("リンクキー", "明細キー", "ＳＥＱ") VALUES (2, 1, '    4');
)SQL");
    using project::SheetKind;
    struct Case
    {
        const char *kbn, *seq;
        std::optional<SheetKind> sheet;
        qint64 key;
        const char *row;
    } cases[] = {
        {"C1", "    5", SheetKind::TakeOff, 7, ""},
        {"C9", "    7", SheetKind::TakeOff, 7, "7"},
        {"C9", "    8", SheetKind::TakeOff, 0, ""}, // a member row whose sheet is gone
        {"C9", "   99", SheetKind::TakeOff, 0, ""},
        {"D1", "3", SheetKind::ReferenceList, 2, ""},
        {"D9", "    4", SheetKind::ReferenceList, 2, "4"},
        {"A5", "    1", std::nullopt, 0, ""},
        {"K1", "     ", std::nullopt, 0, ""},
    };
    for (const Case &c : cases) {
        const FindingLocation where =
            locateFinding(m_project, QString::fromLatin1(c.kbn), QString::fromLatin1(c.seq));
        EXPECT_EQ(where.sheet, c.sheet) << c.kbn << c.seq;
        EXPECT_EQ(where.headerKey, c.key) << c.kbn << c.seq;
        EXPECT_EQ(where.rowSeq, QString::fromLatin1(c.row)) << c.kbn << c.seq;
        EXPECT_TRUE(where.error.isEmpty()) << c.kbn << c.seq;
    }
    // A read that fails is no answer: it never reads as "no such sheet".
    for (const Case &c : cases) {
        for (qint64 k = 1; k <= 2; ++k) {
            db::faults::failStatement(k);
            const FindingLocation where =
                locateFinding(m_project, QString::fromLatin1(c.kbn), QString::fromLatin1(c.seq));
            const bool reached = db::faults::statementsRun() >= k;
            db::faults::failStatement(0);
            if (reached) {
                EXPECT_FALSE(where.error.isEmpty()) << c.kbn << c.seq << " statement " << k;
            }
        }
    }
}

// A count that fails is no answer either: the error list never reads as empty then.
TEST_F(ErrorListDataTest, AnUncountedListIsNotAnEmptyOne)
{
    EXPECT_EQ(errorListIsEmpty(m_project), true);
    sql(R"SQL(INSERT INTO "エラーリスト" ("区分", "ＳＥＱ", "エラーＮＯ") VALUES ('C9', '    1', 'C90010');)SQL");
    EXPECT_EQ(errorListIsEmpty(m_project), false);
    db::faults::failStatement(1);
    EXPECT_EQ(errorListIsEmpty(m_project), std::nullopt);
    db::faults::failStatement(0);
}
