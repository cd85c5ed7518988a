// The tables, columns, keys and index names of the shipped files that the program relies on.
#include "ShippedFiles.h"

#include "db/Recordset.h"
#include "db/Statement.h"

#include <gtest/gtest.h>

using namespace qmz3;
using namespace Qt::StringLiterals;

namespace {

const QString Template = u"鉄骨空ＤＢ"_s;
const QString MemberMaster = u"鉄骨部材マスター"_s;
const QString CalcMaster = u"鉄骨計算マスター"_s;
const QString FilletMaster = u"鉄骨隅肉マスター"_s;

QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
}

QStringList columnNames(db::Connection &c, const QString &table)
{
    QStringList names;
    for (const db::ColumnInfo &col : c.columns(table).value())
        names.append(col.name);
    return names;
}

} // namespace

TEST(ShippedSchema, EveryFileOfTheMasterFolderOpensWithItsTables)
{
    struct Case
    {
        const char *stem;
        const char *tables;
    };
    const Case cases[] = {
        {"鉄骨空ＤＢ",
         "バージョン 拾い（Ｃ１） 拾い（Ｃ９） 節階基準 登録リスト（Ｄ１） 登録リスト（Ｄ９） 物件概要１ "
         "物件概要２加工 隅肉サイズ 計算情報 物件概要２材質 物件概要２部位 物件材種マスター "
         "物件材料マスター 物件溶接マスター 物件概要３塗装 物件概要３耐火 物件メモマスター 継手コード名称 "
         "節階変換 画面オプション 自動単重設定 自動単重ＴＳ 自動単重ＨＴ 自動単重ＢＮ 自動単重ＡＢ "
         "自動単重ＡＬ 自動単重ＡＲ 分解ＢＨ 分解ＢＴ 分解ＴＨ 分解ＢＢ 分解ＢＸ 分解ＢＹ 計算 アンマッチ "
         "大集計 部位別集計 加工別集計 部位別鋼材寸法集計 加工別鋼材寸法集計 部位別比較 記号別集計 "
         "記号別比較 部位別塗装集計 加工別塗装集計 耐火部位階集計 超音波集計 ＳＲＣ階集計 ＰＬ展開集計 "
         "記号別集計横軸 耐火部位階集計横軸 超音波集計横軸 部材別集計 節別集計 節別集計横軸 エラーリスト "
         "チェック用参照リスト 印刷情報"},
        {"鉄骨部材マスター", "材種マスター 材料マスター 溶接マスター 継手コード名称"},
        {"鉄骨計算マスター",
         "画面オプション 計算情報 自動単重設定 自動単重ＴＳ 自動単重ＨＴ 自動単重ＢＮ 自動単重ＡＢ "
         "自動単重ＡＬ 自動単重ＡＲ 分解ＢＨ 分解ＢＴ 分解ＴＨ 分解ＢＢ 分解ＢＸ 分解ＢＹ"},
        {"鉄骨隅肉マスター", "隅肉サイズ 隅肉機能"},
        {"鉄骨メモマスター", "メモ"},
        {"鉄骨塗装マスター", "塗装"},
        {"鉄骨耐火マスター", "耐火"},
        {"鉄骨部位マスター", "部位"},
        {"鉄骨材質マスター", "材質"},
        {"鉄骨用途ﾏｽﾀｰ", "用途ﾏｽﾀｰ"},
        {"鉄骨構造ﾏｽﾀｰ", "構造ﾏｽﾀｰ"},
        {"鉄骨参照リストマスター", "鉄骨参照リストマスター（Ｄ１） 鉄骨参照リストマスター（Ｄ９）"},
        {"鉄骨基本情報", "物件"},
        {"鉄骨エラーファイル", "エラーＦ"},
    };
    test::ShippedFiles files;
    for (const Case &k : cases) {
        db::Connection &c = files.open(QString::fromUtf8(k.stem));
        ASSERT_TRUE(c.isOpen()) << k.stem;
        for (const QString &t : words(k.tables))
            EXPECT_TRUE(c.hasTable(t).value()) << k.stem << ": " << qPrintable(t);
    }
}

TEST(ShippedSchema, KeysAndNamedIndexesAreWhereTheRecordsetsSeek)
{
    struct Case
    {
        const char *stem;
        const char *table;
        const char *index;
        const char *columns;
        bool unique;
    };
    const Case cases[] = {
        // The eighteen indexed slots of the project recordsets.
        {"鉄骨空ＤＢ", "拾い（Ｃ１）", "PrimaryKey", "キー", true},
        {"鉄骨空ＤＢ", "拾い（Ｃ９）", "PrimaryKey", "リンクキー 明細キー", true},
        {"鉄骨空ＤＢ", "節階基準", "PrimaryKey", "キー", true},
        {"鉄骨空ＤＢ", "登録リスト（Ｄ１）", "PrimaryKey", "キー", true},
        {"鉄骨空ＤＢ", "登録リスト（Ｄ９）", "PrimaryKey", "リンクキー 明細キー", true},
        {"鉄骨空ＤＢ", "物件概要２加工", "PrimaryKey", "加工コード", true},
        {"鉄骨空ＤＢ", "隅肉サイズ", "PrimaryKey", "キー", true},
        {"鉄骨空ＤＢ", "計算情報", "PrimaryKey", "キー", true},
        {"鉄骨空ＤＢ", "物件概要２材質", "PrimaryKey", "材質コード", true},
        {"鉄骨空ＤＢ", "物件概要２部位", "PrimaryKey", "部位コード", true},
        {"鉄骨空ＤＢ", "物件材種マスター", "PrimaryKey", "分類コード 材種コード", true},
        {"鉄骨空ＤＢ", "物件材料マスター", "PrimaryKey", "材種コード サイズＡ サイズＢ サイズＣ サイズＤ",
         true},
        {"鉄骨空ＤＢ", "物件溶接マスター", "PrimaryKey", "継手コード 材種コード 溶接サイズ", true},
        {"鉄骨空ＤＢ", "物件概要３塗装", "PrimaryKey", "塗装コード", true},
        {"鉄骨空ＤＢ", "物件概要３耐火", "PrimaryKey", "耐火コード", true},
        {"鉄骨空ＤＢ", "物件メモマスター", "PrimaryKey", "キー", true},
        {"鉄骨空ＤＢ", "継手コード名称", "PrimaryKey", "継手コード", true},
        {"鉄骨空ＤＢ", "節階変換", "PrimaryKey", "階コード", true},
        // Second indexes; a display position may repeat while a copied sheet is inserted.
        {"鉄骨空ＤＢ", "拾い（Ｃ１）", "出力順キー", "出力順キー", false},
        {"鉄骨空ＤＢ", "登録リスト（Ｄ１）", "出力順キー", "出力順キー", false},
        {"鉄骨空ＤＢ", "拾い（Ｃ１）", "SEQ", "ＳＥＱ", false},
        {"鉄骨空ＤＢ", "拾い（Ｃ９）", "SEQ", "ＳＥＱ", false},
        {"鉄骨空ＤＢ", "登録リスト（Ｄ１）", "SEQ", "ＳＥＱ", false},
        {"鉄骨空ＤＢ", "登録リスト（Ｄ９）", "SEQ", "ＳＥＱ", false},
        {"鉄骨空ＤＢ", "登録リスト（Ｄ１）", "登録リスト記号", "登録リスト記号", false},
        {"鉄骨空ＤＢ", "節階基準", "階コード", "階", false},
        {"鉄骨空ＤＢ", "物件材種マスター", "材種コード", "材種コード", false},
        {"鉄骨空ＤＢ", "物件材料マスター", "省略キー", "材種コード 省略記号", false},
        {"鉄骨空ＤＢ", "自動単重ＴＳ", "PrimaryKey", "径 首下長さ", true},
        {"鉄骨空ＤＢ", "自動単重ＡＢ", "径", "径", false},
        {"鉄骨空ＤＢ", "隅肉サイズ", "板厚", "板厚", false},
        {"鉄骨空ＤＢ", "印刷情報", "PrimaryKey", "キー", true},
        {"鉄骨空ＤＢ", "アンマッチ", "PrimaryKey",
         "識別コード 継手コード 材種コード サイズＡ サイズＢ サイズＣ サイズＤ", true},
        {"鉄骨空ＤＢ", "大集計", "大分類コード", "大分類コード", false},
        {"鉄骨空ＤＢ", "部位別集計", "大分類コード", "大分類コード", false},
        {"鉄骨空ＤＢ", "節別集計", "大分類コード", "大分類コード", false},
        {"鉄骨空ＤＢ", "耐火部位階集計", "階集計", "耐火階コード 部位コード 横軸ＮＯ", false},
        {"鉄骨空ＤＢ", "記号別集計横軸", "Index1", "部位コード 節階コード 大分類コード 工現指示 Ｃ１記号",
         false},
        {"鉄骨空ＤＢ", "耐火部位階集計横軸", "PrimaryKey", "耐火コード 耐火厚", true},
        {"鉄骨空ＤＢ", "超音波集計横軸", "PrimaryKey", "材種コード", true},
        {"鉄骨空ＤＢ", "ＳＲＣ階集計", "PrimaryKey", "大分類コード ＳＲＣ階コード", true},
        {"鉄骨空ＤＢ", "ＳＲＣ階集計", "ＳＲＣ階コード", "ＳＲＣ階コード", false},
        {"鉄骨空ＤＢ", "部位別比較", "PrimaryKey", "部位コード", true},
        {"鉄骨空ＤＢ", "エラーリスト", "ErrNo", "区分 ＳＥＱ エラーＮＯ", false},
        {"鉄骨空ＤＢ", "チェック用参照リスト", "登録リスト記号", "登録リスト記号", false},
        {"鉄骨部材マスター", "材種マスター", "PrimaryKey", "分類コード 材種コード", true},
        {"鉄骨部材マスター", "材料マスター", "省略キー", "材種コード 省略記号", false},
        {"鉄骨部材マスター", "溶接マスター", "PrimaryKey", "継手コード 材種コード 溶接サイズ", true},
        {"鉄骨計算マスター", "自動単重ＢＮ", "PrimaryKey", "径 首下長さ", true},
        {"鉄骨計算マスター", "自動単重ＡＲ", "径", "径", false},
        {"鉄骨隅肉マスター", "隅肉サイズ", "板厚", "板厚", false},
        {"鉄骨材質マスター", "材質", "PrimaryKey", "キー", true},
        {"鉄骨参照リストマスター", "鉄骨参照リストマスター（Ｄ１）", "登録リスト記号", "登録リスト記号",
         false},
        {"鉄骨参照リストマスター", "鉄骨参照リストマスター（Ｄ９）", "PrimaryKey", "キー 明細キー", true},
        {"鉄骨エラーファイル", "エラーＦ", "PrimaryKey", "エラーNO", true},
    };
    test::ShippedFiles files;
    for (const Case &k : cases) {
        const test::IndexInfo info = test::indexInfo(files.open(QString::fromUtf8(k.stem)),
                                                     QString::fromUtf8(k.table), QString::fromUtf8(k.index));
        ASSERT_TRUE(info.found) << k.stem << ": " << k.table << '.' << k.index;
        EXPECT_EQ(info.columns, words(k.columns)) << k.table << '.' << k.index;
        EXPECT_EQ(info.unique, k.unique) << k.table << '.' << k.index;
        db::Recordset rs;
        ASSERT_TRUE(rs.open(files.open(QString::fromUtf8(k.stem)), QString::fromUtf8(k.table))) << k.table;
        EXPECT_TRUE(rs.setIndex(QString::fromUtf8(k.index))) << k.table << '.' << k.index;
    }
}

TEST(ShippedSchema, ProjectCopiesCarryTheColumnsOfTheirMasters)
{
    // New-project creation copies these tables column by column, by name.
    struct Case
    {
        QString stem;
        const char *master;
        const char *project;
    };
    const Case cases[] = {
        {MemberMaster, "材種マスター", "物件材種マスター"},
        {MemberMaster, "材料マスター", "物件材料マスター"},
        {MemberMaster, "溶接マスター", "物件溶接マスター"},
        {MemberMaster, "継手コード名称", "継手コード名称"},
        {FilletMaster, "隅肉サイズ", "隅肉サイズ"},
        {u"鉄骨メモマスター"_s, "メモ", "物件メモマスター"},
    };
    test::ShippedFiles files;
    db::Connection &project = files.open(Template);
    for (const Case &k : cases) {
        const QString master = QString::fromUtf8(k.master);
        const QString copy = QString::fromUtf8(k.project);
        const auto masterColumns = files.open(k.stem).columns(master).value();
        ASSERT_FALSE(masterColumns.isEmpty()) << k.master;
        for (const db::ColumnInfo &col : masterColumns) {
            ASSERT_TRUE(project.hasColumn(copy, col.name).value()) << k.project << '.' << qPrintable(col.name);
        }
    }
    // The calculation settings have one schema in both stores.
    db::Connection &calc = files.open(CalcMaster);
    for (const QString &t : calc.listTables().value()) {
        const auto a = calc.columns(t).value();
        const auto b = project.columns(t).value();
        ASSERT_EQ(a.size(), b.size()) << qPrintable(t);
        for (qsizetype i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].name, b[i].name) << qPrintable(t);
            EXPECT_EQ(a[i].declaredType, b[i].declaredType) << qPrintable(t) << '.' << qPrintable(a[i].name);
        }
    }
}

TEST(ShippedSchema, ColumnsTheWritersNameExistInOrder)
{
    // Tables read by position (the pivot summaries) and tables written by a fixed list of
    // columns. Each row: the table, then the columns expected from position `from` on.
    struct Case
    {
        const char *table;
        int from;
        const char *columns;
        int count; // total number of columns
    };
    const Case cases[] = {
        {"計算", 0,
         "キー 部位コード 節コード 階コード 垂直水平コード Ｃ１記号 Ｃ１部分名称 Ｃ１倍数 Ｃ１ＳＥＱＮＯ "
         "Ｃ９ＳＥＱＮＯ "
         "大分類コード 加工コード 工現指示 ＳＲＣ階コード Ｄ１ＳＥＱＮＯ Ｄ９ＳＥＱＮＯ 材種出力順ＮＯ メモ "
         "材質継手コード "
         "材種コード サイズＡ サイズＢ サイズＣ サイズＤ 符号 寸法Ｗ 寸法Ｌ 個所 倍数 個所倍数 数量 "
         "単位コード 単重換算率 "
         "重量溶接長 塗装コード 単位面積 塗装面積 耐火コード 耐火厚 耐火糸尺長さ 耐火寸法 耐火面積 "
         "耐火階コード 超音波数量 "
         "超音波節階コード 参照リスト記号 省略記号 分解前材種 塗装有重量",
         49},
        {"部位別集計", 19,
         "部位加工コード1 数量1 重量ｔ1 重量㎏1 所要数量1 所要重量ｔ1 所要重量ｋｇ1 部位加工コード2", 131},
        {"加工別集計", 124,
         "部位加工コード16 数量16 重量ｔ16 重量㎏16 所要数量16 所要重量ｔ16 所要重量ｋｇ16", 131},
        {"部位別鋼材寸法集計", 17, "部位加工コード1 個所1 数量1 重量㎏1 重量ｔ1", 97},
        {"加工別鋼材寸法集計", 93, "個所16", 97},
        {"部位別塗装集計", 12, "部位加工コード1 塗装面積1 部位加工コード2 塗装面積2", 44},
        {"加工別塗装集計", 43, "塗装面積16", 44},
        {"ＳＲＣ階集計", 0, "大分類コード ＳＲＣ階コード ＳＲＣ階 設計重量 部位コード1 重量1", 36},
        {"ＳＲＣ階集計", 35, "重量16", 36},
        {"バージョン", 0,
         "キー 作成メジャー 作成マイナ 作成リビジョン 運用メジャー 運用マイナ 運用リビジョン 計算終了年 "
         "計算終了月 "
         "計算終了日 計算終了時 計算終了分 チェック計算フラグ",
         13},
    };
    test::ShippedFiles files;
    db::Connection &c = files.open(Template);
    for (const Case &k : cases) {
        const QStringList names = columnNames(c, QString::fromUtf8(k.table));
        EXPECT_EQ(names.size(), k.count) << k.table;
        const QStringList expected = words(k.columns);
        EXPECT_EQ(names.mid(k.from, expected.size()), expected) << k.table << " from " << k.from;
    }
}

TEST(ShippedSchema, ColumnsNamedByTheOtherWritersExist)
{
    struct Case
    {
        const char *stem;
        const char *table;
        const char *columns;
    };
    const Case cases[] = {
        {"鉄骨空ＤＢ", "物件概要１",
         "キー 工事NO年 工事NO月 工事NO日 工事NO棟 工事名称 用途コード 用途名称 構造コード 構造名称 "
         "階構成地下 階構成一般 "
         "階構成ペント 建築面積 延床面積 延容積"},
        {"鉄骨空ＤＢ", "拾い（Ｃ１）",
         "キー 出力順キー 部位 節 階（１） 階（２） 記号 部分名称 資料長さ 資料面積 倍数 "
         "塗装指示 加工指示 ＳＲＣ階 ＳＥＱ"},
        {"鉄骨空ＤＢ", "登録リスト（Ｄ９）",
         "リンクキー 明細キー メモ 材質継手コード 材種コード サイズＡ サイズＢ サイズＣ サイズＤ 符号 寸法Ｗ "
         "寸法Ｌ 個所 "
         "工現指示 超音波個所 隅肉指示 分解溶接有無 耐火コード 耐火厚 耐火形状コード 耐火糸尺長さ 耐火寸法 "
         "塗装コード "
         "塗装形状コード 塗装長さ 省略記号 ＳＥＱ"},
        {"鉄骨空ＤＢ", "分解ＢＴ", "材質名称１ 材質名称２"},
        {"鉄骨空ＤＢ", "画面オプション", "ボルト所要数量"},
        {"鉄骨空ＤＢ", "物件材種マスター", "標準材質優先 出力順 超音波算出 超音波範囲 材種コンボ ガセット"},
        {"鉄骨空ＤＢ", "記号別比較",
         "キー データ区分 部位コード 部位名称 節階区分 節コード 階コード 節 階 Ｃ１記号 Ｃ１部分名称 "
         "Ｃ１倍数 Ｃ１長さ "
         "Ｃ１面積 鋼材重量ｔ 鋼材重量㎏ ボルト重量ｔ ボルト重量㎏ 鋼材ボルト重量ｔ 鋼材ボルト重量㎏ 溶接長 "
         "鋼材ｍ当り "
         "鋼材㎡当り 溶接ｔ当り"},
        {"鉄骨空ＤＢ", "部材別集計",
         "キー 部材コード 材料名称 規格名称上段 規格名称下段 単位 設計数量 単重換算率 設計重量 ロス率 "
         "所要重量 所要数量"},
        {"鉄骨空ＤＢ", "エラーリスト", "区分 ＳＥＱ エラーＮＯ チェック"},
        {"鉄骨エラーファイル", "エラーＦ", "エラーNO レベル カラム メッセージ 対処 項目名"},
        {"鉄骨隅肉マスター", "隅肉機能", "キー 隅肉サイズ機能"},
        {"鉄骨塗装マスター", "塗装", "キー 塗装名称"},
        {"鉄骨用途ﾏｽﾀｰ", "用途ﾏｽﾀｰ", "用途ｺｰﾄﾞ 用途名称"},
        {"鉄骨構造ﾏｽﾀｰ", "構造ﾏｽﾀｰ", "構造ｺｰﾄﾞ 構造名称"},
        {"鉄骨基本情報", "物件", "物件場所"},
    };
    test::ShippedFiles files;
    for (const Case &k : cases) {
        db::Connection &c = files.open(QString::fromUtf8(k.stem));
        for (const QString &col : words(k.columns))
            EXPECT_TRUE(c.hasColumn(QString::fromUtf8(k.table), col).value()) << k.table << '.' << qPrintable(col);
    }
}
