// The export of a project to Ver.2: the warnings before it, the rows as Ver.2 receives them, the
// output name, the packed output, and what happens without a Jet writer.

#include "exchange/ver2/Ver2Export.h"

#include "support/Ver2StandIn.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "db/FaultSteps.h"
#include "exchange/lha/LhaArchive.h"
#include "exchange/ver2/Ver2Conversion.h"
#include "support/FaultRun.h"
#include "support/ScriptedDialogs.h"
#include "support/TestProject.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::exchange;
using Answer = common::Dialogs::Answer;

namespace {

// Keeps the rows given to it; writes a small file so the packing has something to pack.
class RecordingWriter : public Ver2Writer
{
public:
    // Ignores its first argument and only keeps the path, so that finish() has a file to write. It
    // never fails.
    bool create(const QString &, const QString &path) override
    {
        m_path = path;
        return true;
    }
    // Rows pile up per table in the order they arrive, so rows[table][n] is the nth row that
    // Ver2ConvCopy sent for that table. The call never refuses a row.
    bool addRow(const QString &table, const QVariantList &values) override
    {
        rows[table].append(values);
        return true;
    }
    // Writes a fixed short payload to the path remembered by create(). It fails only when that
    // file cannot be opened for writing. This gives the packing step of exportVer2 a real file to
    // archive.
    bool finish() override
    {
        QFile f(m_path);
        if (!f.open(QIODevice::WriteOnly)) {
            return false;
        }
        f.write("ver2 database");
        return true;
    }
    QString error() const override { return {}; }
    // Keyed by table name. The tests read each value list by position, using the index columnAt()
    // gives for the same table in the layout.
    QHash<QString, QList<QVariantList>> rows;

private:
    QString m_path;
};

// The constructor points common::paths() at the test project's root and installs a silent progress
// sink. The destructor clears both, so a later test neither inherits this root nor keeps a pointer
// to the progress member after it is destroyed.
struct Fixture
{
    Fixture()
    {
        common::paths().setRoot(project.root.root());
        common::setProgress(&progress);
    }
    ~Fixture()
    {
        common::setProgress(nullptr);
        common::paths().reset();
    }
    test::TestProject project;
    common::SilentProgress progress;
};

// The Ver.2 template's layout as the stand-in: this version's columns less the ones Ver.2 did
// not have.
test::Ver2StandIn ver2Layout(db::Connection &project)
{
    test::Ver2StandIn layout;
    // Only the first kConvCopiedTables entries of Ver3ConvTables() get a layout entry. The layout
    // starts from the project's own column list for each table.
    const QStringList tables = Ver3ConvTables();
    for (int i = 0; i < kConvCopiedTables; ++i) {
        QStringList names;
        for (const db::ColumnInfo &c : project.columns(tables[i]).value()) {
            names << c.name;
        }
        // Every column that ver3SetColumns() reports for the table is dropped, except ＳＲＣ階. That
        // column stays in every table, and below it is taken out of the header table alone.
        for (const SetColumn &s : ver3SetColumns(tables[i])) {
            if (s.column != QStringLiteral("ＳＲＣ階")) {
                names.removeAll(s.column);
            }
        }
        layout.add(tables[i], names);
    }
    // The Ver.2 sheet header has no floor.
    layout.find(QStringLiteral("拾い（Ｃ１）"))->columns.removeIf([](const JetColumn &c) {
        return c.name == QStringLiteral("ＳＲＣ階");
    });
    return layout;
}

// Returns the position of the column in the layout's list for that table, or -1 when absent.
// find() is dereferenced without a check, so the table must be in the layout.
int columnAt(test::Ver2StandIn &layout, const QString &table, const QString &column)
{
    const QList<JetColumn> &columns = layout.find(table)->columns;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].name == column) {
            return i;
        }
    }
    return -1;
}

TEST(Ver2ExportCheck, WarnsAboutMaterialsAndDecompositionsVer2CannotHold)
{
    // what labels failures. fill seeds the project. answers are the scripted replies, one per
    // expected dialog. warnings is the number of dialogs expected. goOn is the expected return of
    // Ver2ConvChk.
    struct Case
    {
        const char *what;
        std::function<void(test::TestProject &)> fill;
        QList<Answer> answers;
        int warnings;
        bool goOn;
    };
    // Both A and R are in use. The case "material R not in use", which has no A and expects no
    // warning, shows that the R row with 使用区分 1 is what triggers the dialog.
    const auto materialR = [](test::TestProject &p) {
        p.insert(QStringLiteral("物件概要２材質"), {{u"材質コード", QStringLiteral("A")}, {u"使用区分", 1}});
        p.insert(QStringLiteral("物件概要２材質"), {{u"材質コード", QStringLiteral("R")}, {u"使用区分", 1}});
    };
    // Sets BH's standard material to A with 標準材質優先 set, and marks the BH decomposition with 分解フラグ
    // 1. Neither step alone produces a warning without bhRow.
    const auto standardBH = [](test::TestProject &p) {
        p.insert(QStringLiteral("物件材種マスター"), {{u"分類コード", 1},
                                                        {u"材種コード", QStringLiteral("BH")},
                                                        {u"標準材質優先", 1},
                                                        {u"標準材質コード", QStringLiteral("A")}});
        p.insert(QStringLiteral("分解ＢＨ"), {{u"キー", 1}, {u"分解フラグ", 1}});
    };
    const auto bhRow = [](test::TestProject &p) {
        p.insert(QStringLiteral("拾い（Ｃ９）"), {{u"リンクキー", 1},
                                                  {u"明細キー", 1},
                                                  {u"材種コード", QStringLiteral("BH")},
                                                  {u"材質継手コード", QStringLiteral(" ")}});
    };
    // Replies are used in order, and a No ends the check at that dialog. So "both, the first
    // declined" sees one warning even though two would apply, while "both accepted" needs two Yes
    // replies and sees two dialogs.
    const Case cases[] = {
        {"nothing to lose", [](test::TestProject &) {}, {}, 0, true},
        {"material R in use, declined", materialR, {Answer::No}, 1, false},
        {"material R in use, accepted", materialR, {Answer::Yes}, 1, true},
        {"material R not in use",
         [](test::TestProject &p) {
             p.insert(QStringLiteral("物件概要２材質"), {{u"材質コード", QStringLiteral("R")}, {u"使用区分", 0}});
         },
         {}, 0, true},
        {"standard material of BH with BH rows, declined",
         [&](test::TestProject &p) {
             standardBH(p);
             bhRow(p);
         },
         {Answer::No}, 1, false},
        // Whatever the member master says, no rows of the shape: no warning.
        {"standard material of BH without BH rows", standardBH, {}, 0, true},
        {"both, the first declined",
         [&](test::TestProject &p) {
             materialR(p);
             standardBH(p);
             bhRow(p);
         },
         {Answer::No}, 1, false},
        {"both accepted",
         [&](test::TestProject &p) {
             materialR(p);
             standardBH(p);
             bhRow(p);
         },
         {Answer::Yes, Answer::Yes}, 2, true},
    };
    for (const Case &c : cases) {
        // A fresh project per case keeps rows seeded by one case out of the next.
        test::TestProject p;
        ASSERT_TRUE(p.ok);
        c.fill(p);
        ASSERT_TRUE(p.errors.isEmpty()) << c.what << p.errors.join(u'\n').toStdString();
        test::ScriptedDialogs dialogs;
        for (const Answer a : c.answers) {
            dialogs.script({a});
        }
        // Ver2ConvChk returns whether the export may go on. Here that is false exactly when a
        // warning was answered No.
        EXPECT_EQ(Ver2ConvChk(p.cn.path()), c.goOn) << c.what;
        EXPECT_EQ(dialogs.messages().size(), c.warnings) << c.what;
        for (const auto &m : dialogs.messages()) {
            EXPECT_EQ(m.icon, common::Dialogs::Icon::Warning);
            EXPECT_TRUE(m.text.endsWith(QStringLiteral("続行しますか？")));
        }
    }
}

// Names are measured in Shift JIS bytes with a limit of 40. A full-width 物 takes two bytes, so 20
// of them fit (40) and 21 do not (42). An ASCII letter takes one byte, so 40 fit and 41 do not.
// Empty and all-blank names are refused.
TEST(Ver2ExportCheck, OutputNamesAreCheckedInShiftJisBytes)
{
    const struct
    {
        QString name;
        bool accepted;
    } cases[] = {
        {QString(20, u'物'), true},
        {QString(21, u'物'), false},
        {QString(40, u'a'), true},
        {QString(41, u'a'), false},
        {QStringLiteral("物件A"), true},
        {QString(), false},
        {QStringLiteral("   "), false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ver2OutputNameProblem(c.name).isEmpty(), c.accepted) << c.name.toStdString();
    }
    // Too long and empty each have their own message. These same texts come back in the name
    // dialog's OK check.
    EXPECT_EQ(ver2OutputNameProblem(QString(21, u'物')), QStringLiteral("ファイル名を４０バイト以内で入力し直してください。"));
    EXPECT_EQ(ver2OutputNameProblem(QString()), QStringLiteral("出力ファイル名を入力してください。"));
    // Matches the copy test below: of A, P, R, X and Z, only A, P and X reach the writer. A null
    // value is not kept.
    EXPECT_FALSE(keepsVer2Material(QStringLiteral("Q")));
    EXPECT_TRUE(keepsVer2Material(QStringLiteral("P")));
    EXPECT_TRUE(keepsVer2Material(QStringLiteral("X")));
    EXPECT_FALSE(keepsVer2Material(QVariant()));
}

TEST(Ver2ExportCopy, RowsAreCutAndFilledAsVer2NeedsThem)
{
    Fixture f;
    test::TestProject &p = f.project;
    ASSERT_TRUE(p.ok);
    // All five materials are marked in use, so only keepsVer2Material decides which ones are
    // copied.
    for (const char16_t *code : {u"A", u"P", u"R", u"X", u"Z"}) {
        p.insert(QStringLiteral("物件概要２材質"), {{u"材質コード", QString::fromUtf16(code)}, {u"使用区分", 1}});
    }
    // The sheet header carries floor 2F. Member 1 of that sheet has a blank floor and comes out as
    // 2F. Member 2 has its own floor 3F and keeps it.
    p.insert(QStringLiteral("拾い（Ｃ１）"), {{u"キー", 1}, {u"ＳＲＣ階", QStringLiteral("2F")}});
    // Text is cut to what Ver.2 holds. Ten full-width digits become four, 一二三四, which is 8 bytes.
    // The nine ASCII digits become 12345678, also 8 bytes. The symbol ABCDEFG becomes ABCDE.
    p.insert(QStringLiteral("拾い（Ｃ９）"), {{u"リンクキー", 1},
                                              {u"明細キー", 1},
                                              {u"メモ", QStringLiteral("一二三四五六七八九十")},
                                              {u"参照リスト記号", QStringLiteral("ABCDEFG")},
                                              {u"ＳＲＣ階", QStringLiteral("  ")}});
    p.insert(QStringLiteral("拾い（Ｃ９）"), {{u"リンクキー", 1},
                                              {u"明細キー", 2},
                                              {u"メモ", QStringLiteral("123456789")},
                                              {u"ＳＲＣ階", QStringLiteral("3F")}});
    // A member row whose sheet is gone.
    p.insert(QStringLiteral("拾い（Ｃ９）"), {{u"リンクキー", 9}, {u"明細キー", 1}});
    // Ｇ１Ａ is 6 bytes and comes out as Ｇ１ (4 bytes) at position 2. The nine half-width kana of the
    // memo, one byte each, come out as the first eight.
    p.insert(QStringLiteral("登録リスト（Ｄ１）"), {{u"キー", 1}, {u"登録リスト記号", QStringLiteral("Ｇ１Ａ")}});
    p.insert(QStringLiteral("物件メモマスター"), {{u"キー", 1}, {u"メモ", QStringLiteral("ﾊﾝｶｸﾒﾓﾃﾞｽ")}});
    p.insert(QStringLiteral("節別集計"), {{u"キー", 1}});
    ASSERT_TRUE(p.errors.isEmpty()) << p.errors.join(u'\n').toStdString();

    test::Ver2StandIn layout = ver2Layout(p.cn);
    RecordingWriter writer;
    QString error;
    ASSERT_TRUE(Ver2ConvCopy(p.cn, layout, writer, &error)) << error.toStdString();

    QStringList materials;
    for (const QVariantList &row : writer.rows.value(QStringLiteral("物件概要２材質"))) {
        materials << row[0].toString();
    }
    EXPECT_EQ(materials, (QStringList{QStringLiteral("A"), QStringLiteral("P"), QStringLiteral("X")}));

    const QString c9 = QStringLiteral("拾い（Ｃ９）");
    const QList<QVariantList> members = writer.rows.value(c9);
    ASSERT_EQ(members.size(), 3);
    const int memo = columnAt(layout, c9, QStringLiteral("メモ"));
    const int symbol = columnAt(layout, c9, QStringLiteral("参照リスト記号"));
    const int floor = columnAt(layout, c9, QStringLiteral("ＳＲＣ階"));
    EXPECT_EQ(members[0][memo], QVariant(QStringLiteral("一二三四")));
    EXPECT_EQ(members[1][memo], QVariant(QStringLiteral("12345678")));
    EXPECT_EQ(members[0][symbol], QVariant(QStringLiteral("ABCDE")));
    EXPECT_EQ(members[0][floor], QVariant(QStringLiteral("2F")));
    EXPECT_EQ(members[1][floor], QVariant(QStringLiteral("3F")));
    EXPECT_EQ(members[2][floor], QVariant(QStringLiteral("  ")));
    EXPECT_TRUE(members[2][memo].isNull());

    EXPECT_EQ(writer.rows.value(QStringLiteral("登録リスト（Ｄ１）"))[0][2], QVariant(QStringLiteral("Ｇ１")));
    EXPECT_EQ(writer.rows.value(QStringLiteral("物件メモマスター"))[0][1], QVariant(QStringLiteral("ﾊﾝｶｸﾒﾓﾃﾞ")));
    EXPECT_EQ(writer.rows.value(QStringLiteral("拾い（Ｃ１）")).size(), 1);
    // The 節別集計 row is never handed to the writer. The C1 header row is written once.
    EXPECT_FALSE(writer.rows.contains(QStringLiteral("節別集計")));
}

TEST(Ver2ExportCopy, AVer2ColumnOrTableTheProjectLacksIsNamed)
{
    Fixture f;
    ASSERT_TRUE(f.project.ok);
    {
        test::Ver2StandIn layout = ver2Layout(f.project.cn);
        // A layout column the project lacks, such as 旧計算列 in 計算, fails the copy with an error
        // naming both the column and the table.
        layout.find(QStringLiteral("計算"))->columns.append({QStringLiteral("旧計算列")});
        RecordingWriter writer;
        QString error;
        EXPECT_FALSE(Ver2ConvCopy(f.project.cn, layout, writer, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("旧計算列")) && error.contains(QStringLiteral("計算")))
            << error.toStdString();
    }
    {
        test::Ver2StandIn layout = ver2Layout(f.project.cn);
        // Taking 印刷情報 out of the layout also fails the copy, and the error names that table.
        layout.remove(QStringLiteral("印刷情報"));
        RecordingWriter writer;
        QString error;
        EXPECT_FALSE(Ver2ConvCopy(f.project.cn, layout, writer, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("印刷情報"))) << error.toStdString();
    }
}

// Look-ups of the copy failed in turn (the first and others spread over the run, all taking the
// same path): a column that could not be looked for is told as a failed read, never as one the
// project lacks.
TEST(Ver2ExportCopy, AFailedLookUpIsNeverAColumnTheProjectLacks)
{
    Fixture f;
    ASSERT_TRUE(f.project.ok);
    test::Ver2StandIn layout = ver2Layout(f.project.cn);
    // test::withStatementFailed makes statement number step fail during the copy. Step 0 serves as
    // the clean run that is recorded below.
    const auto copy = [&](qint64 step, QString *error) {
        RecordingWriter writer;
        return test::withStatementFailed(step, [&] { return Ver2ConvCopy(f.project.cn, layout, writer, error); });
    };
    QString error;
    db::faults::recordStatements(true);
    ASSERT_TRUE(copy(0, &error)) << error.toStdString();
    db::faults::recordStatements(false);
    const QByteArrayList texts = db::faults::recordedStatements();
    std::vector<qint64> all;
    for (qint64 k = 1; k <= texts.size(); ++k) {
        if (texts[k - 1].contains("pragma_table_info")) {
            all.push_back(k);
        }
    }
    ASSERT_FALSE(all.empty());
    const std::size_t lookups = std::min<std::size_t>(all.size(), 12);
    for (std::size_t i = 0; i < lookups; ++i) {
        // Up to 12 look-ups are spread evenly from the first to the last. With 30 look-ups, i=0
        // picks all[0] and i=11 picks all[11*29/11] = all[29]. With a single look-up, the divisor
        // max(0,1) = 1 keeps the index at 0.
        const qint64 k = all[i * (all.size() - 1) / std::max<std::size_t>(lookups - 1, 1)];
        error.clear();
        // A copy that still succeeds is accepted. One that fails must give a non-empty error that
        // lacks ありません, the wording used for a column the project lacks.
        if (!copy(k, &error)) {
            EXPECT_FALSE(error.isEmpty()) << "statement " << k;
            EXPECT_FALSE(error.contains(QStringLiteral("ありません"))) << "statement " << k << ": " << error.toStdString();
        }
    }
}

TEST(Ver2Export, TheOutputIsTheArchiveOfTheVer2FileAtTheRoot)
{
    Fixture f;
    ASSERT_TRUE(f.project.ok);
    test::ScriptedDialogs dialogs;
    test::Ver2StandIn layout = ver2Layout(f.project.cn);
    RecordingWriter writer;
    // The archive's single member takes its base name from the output and its extension from .SD2.
    // Packing must leave no files behind in the temp directory and must show no dialog.
    const QString output = common::paths().root() + QStringLiteral("/物件A.001");
    const QStringList tempBefore = QDir(common::tempDir()).entryList(QDir::Files);
    QString error;
    ASSERT_TRUE(exportVer2(f.project.cn.path(), output, layout, writer, &error)) << error.toStdString();
    QList<LhaMember> members;
    ASSERT_TRUE(listLhaArchive(output, &members));
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members[0].name, QStringLiteral("物件A.SD2"));
    EXPECT_TRUE(checkLhaArchive(output));
    EXPECT_EQ(QDir(common::tempDir()).entryList(QDir::Files), tempBefore);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST(Ver2Export, WithoutAJetWriterNothingIsWrittenAndTheUserIsTold)
{
    Fixture f;
    ASSERT_TRUE(f.project.ok);
    const QString output = common::paths().root() + QStringLiteral("/物件A.001");
    {
        // Without the Ver.2 template.
        test::ScriptedDialogs dialogs;
        // With no template under QMZ3's root, Ver2Conv returns 1 and shows only the message naming
        // 鉄骨空ＤＢ.SD2.
        EXPECT_EQ(Ver2Conv(f.project.cn.path(), output), 1);
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Ver2変換ファイル 鉄骨空ＤＢ.SD2が存在しません。")});
    }
    ASSERT_TRUE(QDir().mkpath(common::paths().root() + QStringLiteral("/QMZ2/MST")));
    // A Jet 3 database copied in as the template gets past that check. The run still returns 1,
    // with one critical dialog saying 物件A.SD2 cannot be made.
    ASSERT_TRUE(QFile::copy(test::fixturePath(QStringLiteral("jet/nwind-jet3.mdb")),
                            common::paths().root() + QStringLiteral("/QMZ2/MST/鉄骨空ＤＢ.SD2")));
    const QStringList tempBefore = QDir(common::tempDir()).entryList(QDir::Files);
    {
        test::ScriptedDialogs dialogs;
        EXPECT_EQ(Ver2Conv(f.project.cn.path(), output), 1);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("物件A.SD2を作成できません")))
            << dialogs.texts()[0].toStdString();
        EXPECT_EQ(dialogs.messages()[0].icon, common::Dialogs::Icon::Critical);
    }
    // A failed run writes no output and leaves the temp directory's file list as it was.
    EXPECT_FALSE(QFile::exists(output));
    EXPECT_EQ(QDir(common::tempDir()).entryList(QDir::Files), tempBefore);
}

} // namespace
