/*
 * Checks loadCodeNames and saveCodeNames on every code master file, a save that the database
 * refuses, and the helpers that cut names and format codes. Each master has info.rows codes: a
 * load yields exactly that many names, and a save writes one row per code.
 */
#include "masters/CodeNameMaster.h"
#include "MasterFixture.h"

#include "common/Paths.h"

using namespace Qt::StringLiterals;

namespace qmz3::masters {
namespace {

class CodeNameMasterTest : public test::MasterFixture
{
};

TEST_F(CodeNameMasterTest, EveryMasterSavesOneRowPerCodeAndReadsItBack)
{
    // Every CodeMaster from 0 through Kozo.
    for (int m = 0; m <= int(CodeMaster::Kozo); ++m) {
        const CodeMasterInfo &info = codeMasterInfo(CodeMaster(m));
        const QString path = common::mstFile(info.file);
        db::Connection cn;
        ASSERT_TRUE(cn.open(path)) << qPrintable(info.file);
        // A code above the row count is not written back.
        ASSERT_TRUE(cn.exec(u"INSERT INTO %1 (%2, %3) VALUES (?, 'x')"_s.arg(
                                db::quoteIdentifier(info.table), db::quoteIdentifier(info.codeColumn),
                                db::quoteIdentifier(info.nameColumn)),
                            {info.rows + 1}));
        cn.close();
        QStringList names;
        ASSERT_TRUE(loadCodeNames(info, path, names).ok);
        // The extra code rows+1 is not among the names.
        ASSERT_EQ(names.size(), info.rows);
        names[0] = u"O'Neil \"A\""_s;
        // An empty last name is saved and read back as a single space.
        names[info.rows - 1] = QString();
        ASSERT_TRUE(saveCodeNames(info, path, names).ok) << qPrintable(info.file);
        QStringList again;
        ASSERT_TRUE(loadCodeNames(info, path, again).ok);
        EXPECT_EQ(again[0], names[0]) << qPrintable(info.file);
        EXPECT_EQ(again[info.rows - 1], u" "_s);
        ASSERT_TRUE(cn.open(path));
        // COUNT and MAX of the codes both equal info.rows, so the extra row is gone after the
        // save.
        EXPECT_EQ(cn.scalar(u"SELECT COUNT(*) FROM %1"_s.arg(db::quoteIdentifier(info.table))).value().toInt(),
                  info.rows);
        EXPECT_EQ(cn.scalar(u"SELECT MAX(%1) FROM %2"_s.arg(db::quoteIdentifier(info.codeColumn),
                                                            db::quoteIdentifier(info.table))).value()
                      .toInt(),
                  info.rows);
        if (info.thirdColumn) {
            // Masters with a third column store 区分 '0' on every row.
            EXPECT_EQ(cn.scalar(u"SELECT COUNT(*) FROM %1 WHERE \"区分\" = '0'"_s.arg(
                                    db::quoteIdentifier(info.table))).value()
                          .toInt(),
                      info.rows);
        }
    }
}

TEST_F(CodeNameMasterTest, AFailedSaveKeepsTheTable)
{
    const CodeMasterInfo &info = codeMasterInfo(CodeMaster::Memo);
    const QString path = common::mstFile(info.file);
    QStringList before;
    ASSERT_TRUE(loadCodeNames(info, path, before).ok);
    {
        db::Connection cn;
        ASSERT_TRUE(cn.open(path));
        // The trigger refuses any insert of key 30, and the save fails on it.
        ASSERT_TRUE(cn.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON \"メモ\" WHEN NEW.\"キー\" = 30 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    }
    QStringList names = before;
    names[0] = u"変更"_s;
    EXPECT_FALSE(saveCodeNames(info, path, names).ok);
    QStringList after;
    ASSERT_TRUE(loadCodeNames(info, path, after).ok);
    // The names read back as before, so the change at index 0 is not stored either.
    EXPECT_EQ(after, before);
}

TEST_F(CodeNameMasterTest, NamesAreCutAtWholeCharacters)
{
    const CodeMasterInfo &grade = codeMasterInfo(CodeMaster::Zaisitu);
    // Grade names keep eight single-byte characters, so nine become eight.
    EXPECT_EQ(cutCodeName(grade, u"SS400ABCD"_s), u"SS400ABC"_s);
    // Seven bytes then a double-byte character: it is dropped whole.
    EXPECT_EQ(cutCodeName(grade, u"SN490B鋼"_s), u"SN490B鋼"_s);
    EXPECT_EQ(cutCodeName(grade, u"ABCDEFG鋼"_s), u"ABCDEFG"_s);
    // Yoto codes are shown zero-padded to two digits; Kozo codes are shown as plain numbers.
    EXPECT_EQ(codeMasterCodeText(codeMasterInfo(CodeMaster::Yoto), 7), u"07"_s);
    EXPECT_EQ(codeMasterCodeText(codeMasterInfo(CodeMaster::Kozo), 7), u"7"_s);
    // The form name selects the master.
    EXPECT_EQ(codeMasterOfForm(u"Frm_Mst_BUI"_s), CodeMaster::Bui);
}

} // namespace
} // namespace qmz3::masters
