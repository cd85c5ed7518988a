#include "support/ShellFixture.h"

#include "common/Paths.h"
#include "db/Connection.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "project/Upgrade.h"
#include "shell/CreateBukkenData.h"
#include "shell/ShellState.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>

using namespace qmz3;
using namespace qmz3::test;

namespace {

class CreateBukkenDataTest : public ShellTree
{
protected:
    QString work() const { return temp(QStringLiteral("新築.SD3")); }
    bool create() { return shell::CreateBukkenData(QStringLiteral("新築.SD3")); }
    QVariant q(const QString &sql) const { return scalar(work(), sql); }
};

TEST_F(CreateBukkenDataTest, EmptyMastersGiveEveryFixedRowAndCodedDefault)
{
    ASSERT_TRUE(create());
    EXPECT_EQ(project::projectState().WorkFile, work());
    EXPECT_EQ(progress.label6, QStringLiteral("新規ファイル作成中"));
    EXPECT_FALSE(progress.cancelVisible);
    EXPECT_EQ(progress.value, 100);

    // Each empty master table is named once, in the order of the steps.
    EXPECT_EQ(dialogs.texts(),
              QStringList({QStringLiteral("部材マスター（材種）にはデータがありません。"),
                           QStringLiteral("部材マスター（材料）にはデータがありません。"),
                           QStringLiteral("部材マスター（溶接）にはデータがありません。"),
                           QStringLiteral("メモマスターにはデータがありません。"),
                           QStringLiteral("隅肉マスターにはデータがありません。"),
                           QStringLiteral("部材マスター（継手名称）にはデータがありません。"),
                           QStringLiteral("計算マスター（計算情報）にはデータがありません。"),
                           QStringLiteral("計算マスター（自動単重設定）にはデータがありません。"),
                           QStringLiteral("計算マスター（自動単重ＴＳ）にはデータがありません。"),
                           QStringLiteral("計算マスター（自動単重ＨＴ）にはデータがありません。"),
                           QStringLiteral("計算マスター（自動単重ＢＮ）にはデータがありません。"),
                           QStringLiteral("計算マスター（自動単重ＡＢ）にはデータがありません。"),
                           QStringLiteral("計算マスター（自動単重ＡＬ）にはデータがありません。"),
                           QStringLiteral("計算マスター（自動単重ＡＲ）にはデータがありません。"),
                           QStringLiteral("計算マスター（分解ＢＨ）にはデータがありません。"),
                           QStringLiteral("計算マスター（分解ＢＴ）にはデータがありません。"),
                           QStringLiteral("計算マスター（分解ＴＨ）にはデータがありません。"),
                           QStringLiteral("計算マスター（分解ＢＢ）にはデータがありません。"),
                           QStringLiteral("計算マスター（分解ＢＸ）にはデータがありません。"),
                           QStringLiteral("計算マスター（分解ＢＹ）にはデータがありません。"),
                           QStringLiteral("計算マスター（画面オプション）にはデータがありません。")}));

    struct Expect
    {
        const char *what;
        QString sql;
        QVariant value;
    };
    const QString b8(8, u' ');
    const Expect expects[] = {
        {"version row",
         QStringLiteral(
             "SELECT group_concat(v) FROM (SELECT \"キー\"||','||\"作成メジャー\"||\"作成マイナ\"||"
             "\"作成リビジョン\"||','||\"運用メジャー\"||\"運用マイナ\"||\"運用リビジョン\"||','||"
             "\"計算終了年\"||\"計算終了月\"||\"計算終了日\"||\"計算終了時\"||\"計算終了分\"||','||"
             "\"チェック計算フラグ\" AS v FROM \"バージョン\")"),
         QStringLiteral("1,309,309,00000,0")},
        {"overview 1 keeps its defaults", QStringLiteral("SELECT \"キー\"||\"物件名称\" FROM \"物件概要１\""),
         QStringLiteral("1未入力")},
        {"grades A..W then X",
         QStringLiteral("SELECT group_concat(\"材質コード\",'') FROM \"物件概要２材質\""),
         QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX")},
        {"only X in use",
         QStringLiteral("SELECT group_concat(\"材質コード\") FROM \"物件概要２材質\" WHERE \"使用区分\"=1"),
         QStringLiteral("X")},
        {"grade names blank", QStringLiteral("SELECT count(*) FROM \"物件概要２材質\" WHERE \"材質名称\"=?1"),
         24},
        {"parts 1..16",
         QStringLiteral(
             "SELECT count(*)||'/'||sum(\"部位コード\") FROM \"物件概要２部位\" WHERE \"部位名称\"="
             "'                ' AND \"垂直水平区分\"=0 AND \"使用区分\"=0"),
         QStringLiteral("16/136")},
        {"processes 1..16",
         QStringLiteral("SELECT count(*)||'/'||sum(\"加工コード\") FROM \"物件概要２加工\" WHERE "
                        "length(\"加工名称\")=16 AND \"使用区分\"=0"),
         QStringLiteral("16/136")},
        {"paintings 1..9",
         QStringLiteral("SELECT count(*)||'/'||sum(\"塗装コード\") FROM \"物件概要３塗装\" WHERE "
                        "length(\"塗装名称\")=16 AND \"使用区分\"=0"),
         QStringLiteral("9/45")},
        {"fireproofings 1..9",
         QStringLiteral("SELECT count(*)||'/'||sum(\"耐火コード\") FROM \"物件概要３耐火\" WHERE "
                        "length(\"耐火名称\")=16 AND \"使用区分\"=0"),
         QStringLiteral("9/45")},
        {"member copies stay empty",
         QStringLiteral(
             "SELECT (SELECT count(*) FROM \"物件材種マスター\")+(SELECT count(*) FROM \"物件材料マスター\")+"
             "(SELECT count(*) FROM \"物件溶接マスター\")+(SELECT count(*) FROM \"物件メモマスター\")"),
         0},
        {"four blank joint names",
         QStringLiteral("SELECT group_concat(\"継手コード\"||length(\"継手名称\")) FROM \"継手コード名称\""),
         QStringLiteral("08,18,28,38")},
        {"fillet sizes 1..30 at 0",
         QStringLiteral(
             "SELECT count(*)||'/'||sum(\"キー\")||'/'||sum(\"板厚\"+\"隅肉０\"+\"隅肉１\"+\"隅肉２\") FROM "
             "\"隅肉サイズ\""),
         QStringLiteral("30/465/0.0")},
        {"calc info defaults",
         QStringLiteral("SELECT "
                        "\"キー\"||\"隅肉サイズ機能\"||'['||\"材質基準値鋼材\"||\"材質基準値ボルト\"||']'||"
                        "\"首下丸めＴＳ\"||"
                        "\"首下丸めＨＴ\"||\"首下丸めＢＮ\" FROM \"計算情報\""),
         QStringLiteral("10[  ]111")},
        {"unit-weight settings defaults",
         QStringLiteral("SELECT "
                        "\"キー\"||\"ＢＨフラグ\"||\"ＡＲフラグ\"||','||\"ＢＨ比重\"||','||\"ＰＬ比重\"||','|"
                        "|\"ＴＨ余長\"||','||"
                        "\"ＢＢ塗装計算式\" FROM \"自動単重設定\""),
         QStringLiteral("100,7.85,7.85,30,0")},
        {"BN: 500 rows", QStringLiteral("SELECT count(*) FROM \"自動単重ＢＮ\""), 500},
        {"BN: diameters 12 to 30 at lengths 5 to 250",
         QStringLiteral("SELECT group_concat(\"径\"||'x'||\"首下長さ\") FROM \"自動単重ＢＮ\" WHERE rowid IN "
                        "(1,50,51,500)"),
         QStringLiteral("12x5,12x250,13x5,30x250")},
        {"TS and HT alike",
         QStringLiteral(
             "SELECT (SELECT count(*) FROM \"自動単重ＴＳ\")+(SELECT count(*) FROM \"自動単重ＨＴ\")"),
         1000},
        {"AR: eleven diameters",
         QStringLiteral("SELECT group_concat(\"キー\"||':'||\"径\") FROM \"自動単重ＡＲ\""),
         QStringLiteral("1:6,2:10,3:12,4:16,5:20,6:22,7:24,8:30,9:36,10:42,11:48")},
        {"AB hook 0", QStringLiteral("SELECT count(*) FROM \"自動単重ＡＢ\" WHERE \"フック\"=0 AND \"計\"=0"),
         11},
        {"AL L-part 0", QStringLiteral("SELECT count(*) FROM \"自動単重ＡＬ\" WHERE \"Ｌ部\"=0"), 11},
        {"BH decomposition",
         QStringLiteral("SELECT "
                        "\"キー\"||\"分解フラグ\"||\"溶接フラグ\"||\"溶接材種コード\"||\"溶接継手コード\"||"
                        "\"溶接個所\"||"
                        "\"メモフラグ\" FROM \"分解ＢＨ\""),
         QStringLiteral("111WQ020")},
        {"BT one weld place", QStringLiteral("SELECT \"溶接材種コード\"||\"溶接個所\" FROM \"分解ＢＴ\""),
         QStringLiteral("WQ1")},
        {"TH with extra length",
         QStringLiteral("SELECT \"溶接材種コード\"||\"溶接個所\"||','||\"ＴＨ余長\" FROM \"分解ＴＨ\""),
         QStringLiteral("WB2,30")},
        {"BB four weld places", QStringLiteral("SELECT \"溶接材種コード\"||\"溶接個所\" FROM \"分解ＢＢ\""),
         QStringLiteral("WB4")},
        {"BX",
         QStringLiteral(
             "SELECT \"溶接個所鋼板\"||\"溶接個所形鋼\"||\"溶接個所形鋼鋼板\"||\"鋼材分解パターン\"||"
             "\"分解形鋼材種①\"||\"分解形鋼材種②\"||\"分解形鋼材種③\" FROM \"分解ＢＸ\""),
         QStringLiteral("8240HCTH")},
        {"BY",
         QStringLiteral("SELECT \"溶接個所鋼板\"||\"溶接個所形鋼\"||\"溶接個所形鋼鋼板\" FROM \"分解ＢＹ\""),
         QStringLiteral("412")},
        {"screen options",
         QStringLiteral("SELECT \"キー\"||','||\"スタッドピッチ\"||','||(\"スタッド配置\"+\"スタッド端数\"+"
                        "\"超音波小数\"+\"スクラップ数量\"+\"スクラップ数量割合\"+\"ボルト所要数量\") FROM "
                        "\"画面オプション\""),
         QStringLiteral("1,200,0")},
    };
    for (const Expect &e : expects) {
        const QVariant got = e.sql.contains(QStringLiteral("?1")) ? scalar(work(), e.sql, {b8}) : q(e.sql);
        EXPECT_EQ(got.toString(), e.value.toString()) << e.what;
    }

    // The print settings: start and end values, first pages 1, every other written flag 0, and
    // the columns the creation does not write keep the template's defaults.
    const QStringList cols = printColumns();
    for (const QString &col : cols) {
        const QVariant v =
            q(QStringLiteral("SELECT ") + db::quoteIdentifier(col) + QStringLiteral(" FROM \"印刷情報\""));
        QVariant want = 0;
        if (col == u"キー" || col == u"日付タイプ" || col.endsWith(QStringLiteral("Ｐ初期値")) ||
            col == u"プルーフリストＳ" || col == u"参照リストＳ") {
            want = 1;
        } else if (col == u"プルーフリストＥ" || col == u"参照リストＥ") {
            want = 99999;
        } else if (col.endsWith(QStringLiteral("リストＳ")) || col.endsWith(QStringLiteral("リストＥ"))) {
            want = QStringLiteral("  ");
        }
        EXPECT_EQ(v.toString(), want.toString()) << col.toStdString();
    }
    EXPECT_EQ(q(QStringLiteral("SELECT \"節別集計表Ｐ初期値\" FROM \"印刷情報\"")).toInt(), 7);

    // What the next step of the program does with it: the project connection opens.
    ASSERT_TRUE(project::BukkenDB_Open(work())) << project::bukken().lastError().toStdString();
    project::BukkenDB_Close();
}

TEST_F(CreateBukkenDataTest, FilledMastersAreCopiedAndOneRowTablesTakeTheFirstRow)
{
    ASSERT_NO_FATAL_FAILURE(fillMasters());
    ASSERT_TRUE(create());
    struct Expect
    {
        const char *what;
        QString sql;
        QString value;
    };
    const Expect expects[] = {
        {"kinds with their optional columns",
         QStringLiteral(
             "SELECT "
             "group_concat(\"分類コード\"||\"材種コード\"||\"材種名称\"||\"単位コード\"||\"ロス率\"||"
             "\"標準材質コード\""
             "||\"出力順\"||\"超音波算出\"||\"材種コンボ\"||\"ガセット\"||ifnull(\"標準材質優先\",'-')) FROM "
             "\"物件材種マスター\""),
         QStringLiteral("1HＨ形鋼10.05A11H10,2TSﾄﾙｼｱ00.02B20TS00")},
        {"materials",
         QStringLiteral("SELECT group_concat(\"省略記号\"||'='||\"単位重量\") FROM \"物件材料マスター\""),
         QStringLiteral("H400=66,H300=36.7")},
        {"welds",
         QStringLiteral(
             "SELECT group_concat(\"継手コード\"||\"材種コード\"||\"換算率\") FROM \"物件溶接マスター\""),
         QStringLiteral("1WQ1,3WB2.25")},
        {"memo keys kept with their gaps",
         QStringLiteral("SELECT group_concat(\"キー\"||\"メモ\") FROM \"物件メモマスター\""),
         QStringLiteral("3柱脚,7仮設")},
        {"joint names",
         QStringLiteral("SELECT group_concat(\"継手コード\"||\"継手名称\") FROM \"継手コード名称\""),
         QStringLiteral("0なし,1突合せ")},
        {"fillet sizes", QStringLiteral("SELECT group_concat(\"キー\"||':'||\"板厚\") FROM \"隅肉サイズ\""),
         QStringLiteral("1:6.0,2:9.0")},
        {"calc info: fillet switch from its own master, no reference grade, rounding from the first row",
         QStringLiteral("SELECT "
                        "count(*)||':'||\"キー\"||\"隅肉サイズ機能\"||'['||\"材質基準値鋼材\"||"
                        "\"材質基準値ボルト\"||']'||"
                        "\"首下丸めＴＳ\"||\"首下丸めＨＴ\"||\"首下丸めＢＮ\" FROM \"計算情報\""),
         QStringLiteral("1:11[  ]010")},
        {"screen options: first row under key 1",
         QStringLiteral(
             "SELECT count(*)||':'||\"キー\"||','||\"スタッドピッチ\"||','||\"スクラップ数量割合\" FROM "
             "\"画面オプション\""),
         QStringLiteral("1:1,150,4")},
        {"decomposition copied, key 1",
         QStringLiteral(
             "SELECT \"キー\"||\"分解フラグ\"||\"溶接材種コード\"||\"溶接個所\" FROM \"分解ＢＨ\""),
         QStringLiteral("10WB3")},
        {"bolt rows copied",
         QStringLiteral(
             "SELECT group_concat(\"径\"||'x'||\"首下長さ\"||'='||\"単重\") FROM \"自動単重ＴＳ\""),
         QStringLiteral("16x40=250,16x45=270")},
    };
    for (const Expect &e : expects) {
        EXPECT_EQ(q(e.sql).toString(), e.value) << e.what;
    }
    EXPECT_FALSE(dialogs.texts().contains(QStringLiteral("部材マスター（材種）にはデータがありません。")));
    EXPECT_FALSE(
        dialogs.texts().contains(QStringLiteral("計算マスター（計算情報）にはデータがありません。")));
}

TEST_F(CreateBukkenDataTest, ASwitchedOnFilletMasterDoesNotSurviveAnEmptyCalculationMaster)
{
    ASSERT_TRUE(exec(mst(QStringLiteral("鉄骨隅肉マスター.SD3")),
                     QStringLiteral("INSERT INTO \"隅肉機能\" VALUES (1)")));
    ASSERT_TRUE(create());
    EXPECT_EQ(q(QStringLiteral("SELECT \"隅肉サイズ機能\" FROM \"計算情報\"")).toInt(), 0);
}

TEST_F(CreateBukkenDataTest, AFailureLeavesNoHalfProjectAndKeepsTheOldWorkCopy)
{
    // A leftover work copy the user chose to replace, and a master that has gone missing.
    ASSERT_FALSE(makeProjectFile(work(), 42).isEmpty());
    ASSERT_TRUE(QFile::remove(mst(QStringLiteral("鉄骨メモマスター.SD3"))));
    EXPECT_FALSE(create());
    EXPECT_EQ(markerOf(work()), 42);
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialogs.messages().last().text.startsWith(QStringLiteral("新築.SD3の作成に失敗しました。")));
    EXPECT_TRUE(dialogs.messages().last().text.contains(QStringLiteral("鉄骨メモマスター.SD3がありません")));
    EXPECT_EQ(QDir(temp({})).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("新築.SD3")});
}

// Every new project carries a number of its own in its header (two projects made alike are told
// apart by it, as the log check needs), and the number is not the template's.
TEST_F(CreateBukkenDataTest, EveryNewProjectCarriesANumberOfItsOwn)
{
    ASSERT_TRUE(create());
    const qint64 first = q(QStringLiteral("PRAGMA user_version")).toLongLong();
    ASSERT_TRUE(create());
    const qint64 second = q(QStringLiteral("PRAGMA user_version")).toLongLong();
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(scalar(mst(QStringLiteral("鉄骨空ＤＢ.SD3")), QStringLiteral("PRAGMA user_version")).toLongLong(), 0);
}

// A master that is there but held by another program is told as unreadable, with the reason,
// never as missing; nothing is made.
TEST_F(CreateBukkenDataTest, AMasterHeldByAnotherProgramIsToldAsUnreadableNotAsMissing)
{
    const QString master = mst(QStringLiteral("鉄骨計算マスター.SD3"));
    int locked[2];
    int done[2];
    ASSERT_EQ(::pipe(locked), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(locked[0]);
        ::close(done[1]);
        db::Connection c;
        const char byte = c.open(master) && c.execScript(QStringLiteral("BEGIN EXCLUSIVE")) ? 1 : 0;
        (void)!::write(locked[1], &byte, 1);
        char end = 0;
        (void)!::read(done[0], &end, 1);
        ::_exit(0);
    }
    ::close(locked[1]);
    ::close(done[0]);
    char byte = 0;
    ASSERT_EQ(::read(locked[0], &byte, 1), 1);
    ::close(locked[0]);
    ASSERT_EQ(byte, 1);

    EXPECT_FALSE(create());
    ::close(done[1]);
    ::waitpid(holder, nullptr, 0);
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.messages().last().text,
              QStringLiteral("新築.SD3の作成に失敗しました。\n鉄骨計算マスター.SD3を読み込めませんでした。\n"
                             "ファイルが他のプログラムで使用中です。"));
    EXPECT_FALSE(QFileInfo::exists(work()));
}

TEST_F(CreateBukkenDataTest, ALeftoverWorkCopyIsReplacedWhenTheCreationSucceeds)
{
    ASSERT_FALSE(makeProjectFile(work(), 42).isEmpty());
    ASSERT_TRUE(create());
    EXPECT_EQ(markerOf(work()), -1);
    EXPECT_EQ(rowCount(work(), QStringLiteral("物件概要２材質")), 24);
}

} // namespace

namespace {

TEST(CreateFromShippedFiles, TheStagedTemplateAndMastersMakeAProjectThatOpens)
{
    TempRoot tree;
    ASSERT_TRUE(tree.isValid());
    ScriptedDialogs dialogs;
    common::SilentProgress progress;
    common::setProgress(&progress);
    shell::resetShellState(tree.root());
    project::UpgradeMasterFiles(tree.path(QStringLiteral("QMZ3/MST")));
    const bool created = shell::CreateBukkenData(QStringLiteral("P.SD3"));
    common::setProgress(nullptr);
    common::paths().reset();
    ASSERT_TRUE(created) << dialogs.texts().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.texts().isEmpty())
        << "the shipped masters hold rows: " << dialogs.texts().join(u'\n').toStdString();
    const QString work = tree.path(QStringLiteral("QMZ3/ST/TEMP/P.SD3"));
    ASSERT_TRUE(project::BukkenDB_Open(work)) << project::bukken().lastError().toStdString();
    EXPECT_EQ(project::bukken().rs(project::Slot::Zaisitu).recordCount().value(), 24);
    EXPECT_EQ(project::bukken().rs(project::Slot::Version).recordCount().value(), 1);
    project::BukkenDB_Close();
}

} // namespace
