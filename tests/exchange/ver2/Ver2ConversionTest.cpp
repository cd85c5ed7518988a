// The Ver.2 project and master conversions over a stand-in of a Ver.2 database: every listed table
// copied by column name, the columns Ver.2 did not have set, the result opened and read back; and
// the failures, which leave the file that was there and nothing else.

#include "exchange/ver2/Ver2Conversion.h"

#include "support/Ver2StandIn.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "support/FaultRun.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace qmz3;
using namespace qmz3::exchange;
using test::Ver2StandIn;

namespace {

// Keeps every progress step.
class RecordingProgress : public common::SilentProgress
{
public:
    void M_Dsp(const QString &title, std::int32_t cnt) override
    {
        steps.append({title, cnt});
        SilentProgress::M_Dsp(title, cnt);
    }
    QList<std::pair<QString, int>> steps;
};

struct Fixture
{
    Fixture()
    {
        common::paths().setRoot(root.root());
        common::setProgress(&progress);
    }
    ~Fixture()
    {
        common::setProgress(nullptr);
        common::paths().reset();
    }
    test::TempRoot root;
    RecordingProgress progress;
};

QStringList columnNames(db::Connection &cn, const QString &table)
{
    QStringList names;
    for (const db::ColumnInfo &c : cn.columns(table).value()) {
        names << c.name;
    }
    return names;
}

// A Ver.2 file as the stand-in: the tables of the list with this version's columns less the ones
// the conversion sets (Ver.2 did not have them), except the loss rate of the part summary, which
// Ver.2 had.
Ver2StandIn ver2Layout(db::Connection &layout, const QStringList &tables,
                       const std::function<QList<SetColumn>(const QString &)> &setColumns)
{
    Ver2StandIn source;
    for (const QString &table : tables) {
        QStringList names = columnNames(layout, table);
        for (const SetColumn &s : setColumns(table)) {
            if (!(table == QStringLiteral("部位別集計") && s.column == QStringLiteral("ロス率"))) {
                names.removeAll(s.column);
            }
        }
        source.add(table, names);
    }
    return source;
}

Ver2StandIn ver2Project(const QString &templatePath)
{
    db::Connection layout;
    EXPECT_TRUE(layout.open(templatePath, db::Connection::Mode::ReadOnly));
    return ver2Layout(layout, Ver3ConvTables().mid(0, kConvCopiedTables), &ver3SetColumns);
}

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

QVariant valueOf(db::Connection &cn, const QString &table, const QString &column, const QString &where = {})
{
    return cn.scalar(QStringLiteral("SELECT ") + db::quoteIdentifier(column) + QStringLiteral(" FROM ") +
                     db::quoteIdentifier(table) + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where)).value();
}

int rowCount(db::Connection &cn, const QString &table)
{
    return cn.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + db::quoteIdentifier(table)).value().toInt();
}

// A small Ver.2 project: a sheet with one member row, a list, the one-row tables and summaries
// whose rows need the conversion's rules.
void fillProject(Ver2StandIn &v2)
{
    v2.set(QStringLiteral("バージョン"), 0, QStringLiteral("キー"), 1);
    v2.set(QStringLiteral("バージョン"), 0, QStringLiteral("作成メジャー"), 2);
    v2.set(QStringLiteral("物件概要１"), 0, QStringLiteral("キー"), 1);
    v2.set(QStringLiteral("拾い（Ｃ１）"), 0, QStringLiteral("キー"), 7);
    v2.set(QStringLiteral("拾い（Ｃ１）"), 0, QStringLiteral("出力順キー"), 3);
    v2.set(QStringLiteral("拾い（Ｃ１）"), 0, QStringLiteral("部位"), QStringLiteral("01"));
    v2.set(QStringLiteral("拾い（Ｃ９）"), 0, QStringLiteral("リンクキー"), 7);
    v2.set(QStringLiteral("拾い（Ｃ９）"), 0, QStringLiteral("明細キー"), 1);
    v2.set(QStringLiteral("拾い（Ｃ９）"), 0, QStringLiteral("メモ"), QStringLiteral("柱ﾒﾓ"));
    v2.set(QStringLiteral("拾い（Ｃ９）"), 1, QStringLiteral("リンクキー"), 7);
    v2.set(QStringLiteral("拾い（Ｃ９）"), 1, QStringLiteral("明細キー"), 2);
    v2.set(QStringLiteral("登録リスト（Ｄ９）"), 0, QStringLiteral("リンクキー"), 1);
    v2.set(QStringLiteral("登録リスト（Ｄ９）"), 0, QStringLiteral("明細キー"), 1);
    v2.set(QStringLiteral("物件材種マスター"), 0, QStringLiteral("分類コード"), 1);
    v2.set(QStringLiteral("物件材種マスター"), 0, QStringLiteral("材種コード"), QStringLiteral("BH"));
    v2.set(QStringLiteral("分解ＢＨ"), 0, QStringLiteral("キー"), 1);
    v2.set(QStringLiteral("分解ＢＴ"), 0, QStringLiteral("キー"), 1);
    v2.set(QStringLiteral("分解ＢＹ"), 0, QStringLiteral("キー"), 1);
    v2.set(QStringLiteral("画面オプション"), 0, QStringLiteral("キー"), 1);
    v2.set(QStringLiteral("部位別集計"), 0, QStringLiteral("キー"), 1);
    v2.set(QStringLiteral("部位別集計"), 0, QStringLiteral("ロス率"), 5.5);
    v2.set(QStringLiteral("超音波集計"), 0, QStringLiteral("キー"), 1);
    // A Ver.2 file never holds the node summary; one that did would not have it copied.
    v2.add(QStringLiteral("節別集計"), {QStringLiteral("キー")}).rows.append(QVariantList{1});
}

TEST(Ver2ProjectConversion, CopiesEveryListedTableAndSetsTheColumnsVer2DidNotHave)
{
    Fixture f;
    const QString templ = f.root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3"));
    Ver2StandIn v2 = ver2Project(templ);
    fillProject(v2);
    const QString target = common::dataDir() + QStringLiteral("/物件A.SD3");
    const QStringList before = filesIn(common::dataDir());
    QString error;
    ASSERT_TRUE(convertVer2Project(v2, templ, target, &error)) << error.toStdString();
    EXPECT_EQ(filesIn(common::dataDir()), before + QStringList{QStringLiteral("物件A.SD3")});

    db::Connection cn;
    ASSERT_TRUE(cn.open(target, db::Connection::Mode::ReadOnly));
    const QStringList tables = Ver3ConvTables();
    for (int i = 0; i < kConvCopiedTables; ++i) {
        EXPECT_EQ(rowCount(cn, tables[i]), v2.find(tables[i])->rows.size()) << tables[i].toStdString();
    }
    EXPECT_EQ(rowCount(cn, QStringLiteral("節別集計")), 0);
    EXPECT_EQ(rowCount(cn, QStringLiteral("節別集計横軸")), 0);

    // Keys and texts as they were; Null stays Null.
    EXPECT_EQ(valueOf(cn, QStringLiteral("拾い（Ｃ１）"), QStringLiteral("出力順キー")).toInt(), 3);
    EXPECT_TRUE(valueOf(cn, QStringLiteral("拾い（Ｃ１）"), QStringLiteral("記号")).isNull());
    EXPECT_EQ(valueOf(cn, QStringLiteral("拾い（Ｃ９）"), QStringLiteral("メモ"), QStringLiteral("明細キー = 1")),
              QVariant(QStringLiteral("柱ﾒﾓ")));
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT COUNT(*) FROM \"拾い（Ｃ９）\" WHERE リンクキー = 7")).value().toInt(), 2);
    EXPECT_EQ(valueOf(cn, QStringLiteral("バージョン"), QStringLiteral("作成メジャー")).toInt(), 2);

    // The columns Ver.2 did not have.
    const struct
    {
        const char16_t *table;
        const char16_t *column;
        QVariant value;
    } set[] = {
        {u"拾い（Ｃ１）", u"ＳＲＣ階", QStringLiteral("  ")},
        {u"拾い（Ｃ９）", u"塗装形状コード", QStringLiteral(" ")},
        {u"登録リスト（Ｄ９）", u"塗装形状コード", QStringLiteral(" ")},
        {u"物件材種マスター", u"ガセット", 0},
        {u"分解ＢＨ", u"材質名称３", QStringLiteral("        ")},
        {u"分解ＢＴ", u"材質名称２", QStringLiteral(" ")},
        {u"分解ＢＹ", u"材質名称５", QStringLiteral("        ")},
        {u"画面オプション", u"超音波小数", 1},
        {u"画面オプション", u"ボルト所要数量", 0},
        // A Ver.2 column of a set name takes the set value.
        {u"部位別集計", u"ロス率", 0},
        {u"部位別集計", u"所要重量ｋｇ16", 0},
        {u"超音波集計", u"工現指示", 0},
    };
    for (const auto &s : set) {
        const QVariant v = valueOf(cn, QString::fromUtf16(s.table), QString::fromUtf16(s.column));
        if (s.value.typeId() == QMetaType::QString) {
            EXPECT_EQ(v.toString(), s.value.toString()) << QString::fromUtf16(s.column).toStdString();
        } else {
            EXPECT_EQ(v.toInt(), s.value.toInt()) << QString::fromUtf16(s.column).toStdString();
        }
    }
    for (int n = 1; n <= 16; ++n) {
        EXPECT_EQ(valueOf(cn, QStringLiteral("部位別集計"), QStringLiteral("所要数量") + QString::number(n)).toInt(), 0);
    }

    // Progress at every sixth table, 10 % to 100 %.
    ASSERT_EQ(f.progress.steps.size(), 10);
    EXPECT_EQ(f.progress.steps.first(), std::make_pair(QStringLiteral("物件概要１"), 10));
    EXPECT_EQ(f.progress.steps.last(), std::make_pair(QStringLiteral("ＳＲＣ階集計"), 100));
}

TEST(Ver2ProjectConversion, AFailureNamesWhatFailedAndLeavesTheOldFileAlone)
{
    const struct
    {
        const char *what;
        std::function<void(Ver2StandIn &)> spoil;
        QStringList named;
    } cases[] = {
        {"a missing table", [](Ver2StandIn &v2) { v2.remove(QStringLiteral("計算")); }, {QStringLiteral("計算")}},
        {"a column the target lacks",
         [](Ver2StandIn &v2) { v2.find(QStringLiteral("物件概要１"))->columns.append({QStringLiteral("旧列")}); },
         {QStringLiteral("物件概要１"), QStringLiteral("旧列")}},
        {"a row that cannot be written",
         [](Ver2StandIn &v2) { v2.set(QStringLiteral("印刷情報"), 0, QStringLiteral("キー"), QVariant()); },
         {QStringLiteral("印刷情報")}},
    };
    for (const auto &c : cases) {
        Fixture f;
        const QString templ = f.root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3"));
        Ver2StandIn v2 = ver2Project(templ);
        fillProject(v2);
        c.spoil(v2);
        const QString target = common::dataDir() + QStringLiteral("/物件A.SD3");
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        const QStringList before = filesIn(common::dataDir());
        QString error;
        EXPECT_FALSE(convertVer2Project(v2, templ, target, &error)) << c.what;
        for (const QString &name : c.named) {
            EXPECT_TRUE(error.contains(name)) << c.what << ": " << error.toStdString();
        }
        EXPECT_EQ(filesIn(common::dataDir()), before) << c.what;
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("old")) << c.what;
    }
}

// Every statement of a conversion failed in turn: a table or column of the target that could not be
// looked for is told as a failed read, never as one the target lacks.
TEST(Ver2ProjectConversion, AFailedLookUpIsNeverATableOrColumnTheTargetLacks)
{
    Fixture f;
    const QString templ = f.root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3"));
    Ver2StandIn v2 = ver2Project(templ);
    fillProject(v2);
    const QString target = common::dataDir() + QStringLiteral("/物件A.SD3");
    const auto convert = [&](qint64 step, QString *error) {
        QFile::remove(target);
        return test::withStatementFailed(step, [&] { return convertVer2Project(v2, templ, target, error); });
    };
    QString error;
    ASSERT_TRUE(convert(0, &error)) << error.toStdString();
    const qint64 statements = db::faults::statementsRun();
    for (qint64 k = 1; k <= statements; ++k) {
        error.clear();
        if (!convert(k, &error)) {
            EXPECT_FALSE(error.isEmpty()) << "statement " << k;
            EXPECT_FALSE(error.contains(QStringLiteral("ありません"))) << "statement " << k << ": " << error.toStdString();
        }
    }
}

TEST(Ver2ProjectConversion, ASourceThatIsNotAVer2ProjectIsReportedAndWritesNothing)
{
    Fixture f;
    const QString notJet = f.root.path(QStringLiteral("QMZ3/ST/TEMP/物件.SD2"));
    QFile text(notJet);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray(4096, 'a'));
    text.close();
    const struct
    {
        QString source;
        QString named;
    } cases[] = {
        {notJet, QStringLiteral("Jetデータベースではありません")},
        // A real Jet file of another program: its first missing table is named.
        {test::fixturePath(QStringLiteral("jet/nwind-jet3.mdb")), QStringLiteral("物件概要１")},
    };
    for (const auto &c : cases) {
        test::ScriptedDialogs dialogs;
        const QString target = common::dataDir() + QStringLiteral("/物件B.SD3");
        const QStringList before = filesIn(common::dataDir());
        EXPECT_EQ(Ver3Conv(c.source, target), 1);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].contains(c.named)) << dialogs.texts()[0].toStdString();
        EXPECT_EQ(dialogs.messages()[0].icon, common::Dialogs::Icon::Critical);
        EXPECT_EQ(filesIn(common::dataDir()), before);
    }
}

Ver2StandIn ver2Master(const QString &masterPath, int kind)
{
    db::Connection layout;
    EXPECT_TRUE(layout.open(masterPath, db::Connection::Mode::ReadOnly));
    return ver2Layout(layout, Ver3MstConvTables(kind), [kind](const QString &table) {
        return kind == 6 ? ver3MstSetColumns(table) : QList<SetColumn>();
    });
}

TEST(Ver2MasterConversion, RefillsTheCalculationMasterWithTheVer2Rows)
{
    Fixture f;
    const QString master = common::mstFile(QStringLiteral("鉄骨計算マスター.SD3"));
    const QStringList filesBefore = filesIn(common::mstDir());
    Ver2StandIn v2 = ver2Master(master, 6);
    v2.set(QStringLiteral("画面オプション"), 0, QStringLiteral("キー"), 1);
    // Ver.2 had this one; the master conversion writes 0 over it (the project conversion 1).
    v2.set(QStringLiteral("画面オプション"), 0, QStringLiteral("超音波小数"), 3);
    v2.set(QStringLiteral("分解ＢＨ"), 0, QStringLiteral("キー"), 1);
    v2.set(QStringLiteral("分解ＢＨ"), 1, QStringLiteral("キー"), 2);
    v2.set(QStringLiteral("分解ＢＹ"), 0, QStringLiteral("キー"), 1);
    QString error;
    ASSERT_TRUE(convertVer2Master(v2, master, 6, &error)) << error.toStdString();

    db::Connection cn;
    ASSERT_TRUE(cn.open(master, db::Connection::Mode::ReadOnly));
    for (const QString &table : Ver3MstConvTables(6)) {
        // Exactly the Ver.2 rows: an empty Ver.2 table empties the master's.
        EXPECT_EQ(rowCount(cn, table), v2.find(table)->rows.size()) << table.toStdString();
    }
    EXPECT_EQ(valueOf(cn, QStringLiteral("画面オプション"), QStringLiteral("超音波小数")).toInt(), 0);
    EXPECT_EQ(valueOf(cn, QStringLiteral("分解ＢＨ"), QStringLiteral("材質名称１"), QStringLiteral("キー = 2")),
              QVariant(QStringLiteral("        ")));
    EXPECT_EQ(valueOf(cn, QStringLiteral("分解ＢＹ"), QStringLiteral("材質名称５")), QVariant(QStringLiteral("        ")));
    EXPECT_EQ(filesIn(common::mstDir()), filesBefore);

    // 7 % from the first to the fourteenth table, 100 % at the last.
    ASSERT_EQ(f.progress.steps.size(), 15);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(f.progress.steps[i].second, 7) << i;
    }
    EXPECT_EQ(f.progress.steps[14], std::make_pair(QStringLiteral("分解ＴＨ"), 100));
}

TEST(Ver2MasterConversion, OtherKindsCopyColumnsAlone)
{
    Fixture f;
    const QString master = common::mstFile(QStringLiteral("鉄骨用途ﾏｽﾀｰ.SD3"));
    Ver2StandIn v2 = ver2Master(master, 9);
    v2.set(QStringLiteral("用途ﾏｽﾀｰ"), 0, QStringLiteral("用途ｺｰﾄﾞ"), 42);
    {
        db::Connection shipped;
        ASSERT_TRUE(shipped.open(master, db::Connection::Mode::ReadOnly));
        ASSERT_GT(rowCount(shipped, QStringLiteral("用途ﾏｽﾀｰ")), 1);
    }
    QString error;
    ASSERT_TRUE(convertVer2Master(v2, master, 9, &error)) << error.toStdString();
    db::Connection cn;
    ASSERT_TRUE(cn.open(master, db::Connection::Mode::ReadOnly));
    EXPECT_EQ(rowCount(cn, QStringLiteral("用途ﾏｽﾀｰ")), 1);
    EXPECT_EQ(valueOf(cn, QStringLiteral("用途ﾏｽﾀｰ"), QStringLiteral("用途ｺｰﾄﾞ")).toInt(), 42);
    ASSERT_EQ(f.progress.steps.size(), 1);
    EXPECT_EQ(f.progress.steps[0].second, 100);
}

TEST(Ver2MasterConversion, AFailureKeepsTheCurrentMasterWhole)
{
    Fixture f;
    const QString master = common::mstFile(QStringLiteral("鉄骨部材マスター.SD3"));
    QFile file(master);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const QStringList filesBefore = filesIn(common::mstDir());
    Ver2StandIn v2 = ver2Master(master, 1);
    // The first two tables are emptied and refilled in the work copy before the third is missed.
    v2.remove(QStringLiteral("材料マスター"));
    QString error;
    EXPECT_FALSE(convertVer2Master(v2, master, 1, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("材料マスター"))) << error.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(filesIn(common::mstDir()), filesBefore);
}

} // namespace
