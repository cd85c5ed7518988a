#include "ProjectFixture.h"

#include "calc/CalcRun.h"
#include "common/Progress.h"
#include "db/Statement.h"

#include <QMap>

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace qmz3;
using test::Fields;

namespace {

QString pad(const QString &s, int width)
{
    return s.leftJustified(width, u' ');
}

QString r(const QString &s, int width)
{
    return s.rightJustified(width, u' ');
}

// A small project: three sheets (by section, by floor range, neither), a reference list, a
// decomposed BH, a BT that is kept whole with its automatic weld, bolts, an anchor, a typed weld,
// plates, a pipe, a deduction, a memo row, sizes and a kind missing from the masters.
void buildGoldenProject(test::TestProject &p)
{
    using namespace Qt::StringLiterals;
    p.insert(u"自動単重設定"_s, {{u"キー", 1}});
    p.insert(u"計算情報"_s, {{u"キー", 1},
                             {u"隅肉サイズ機能", 1},
                             {u"材質基準値鋼材", u"A"_s},
                             {u"材質基準値ボルト", u"F"_s},
                             {u"首下丸めＴＳ", 0},
                             {u"首下丸めＨＴ", 0},
                             {u"首下丸めＢＮ", 0}});
    p.insert(u"画面オプション"_s, {{u"キー", 1}, {u"超音波小数", 0}});
    p.insert(u"分解ＢＨ"_s, {{u"キー", 1},
                             {u"分解フラグ", 1},
                             {u"溶接フラグ", 1},
                             {u"溶接材種コード", u"WQ"_s},
                             {u"溶接継手コード", 3},
                             {u"溶接個所", 4},
                             {u"メモフラグ", 1},
                             {u"材質名称１", u"B"_s},
                             {u"材質名称２", u" "_s}});
    p.insert(u"分解ＢＴ"_s, {{u"キー", 1},
                             {u"分解フラグ", 0},
                             {u"溶接フラグ", 1},
                             {u"溶接材種コード", u"WQ"_s},
                             {u"溶接継手コード", 3},
                             {u"溶接個所", 2},
                             {u"メモフラグ", 0}});
    for (const QString &t : {u"分解ＴＨ"_s, u"分解ＢＢ"_s, u"分解ＢＸ"_s, u"分解ＢＹ"_s}) {
        p.insert(t, {{u"キー", 1}, {u"分解フラグ", 0}, {u"溶接フラグ", 0}});
    }
    p.insert(u"隅肉サイズ"_s, {{u"キー", 1}, {u"板厚", 12}, {u"隅肉０", 7}, {u"隅肉１", 9}});
    p.insert(u"隅肉サイズ"_s, {{u"キー", 2}, {u"板厚", 9}, {u"隅肉０", 6}, {u"隅肉１", 7}});
    p.insert(u"物件概要２部位"_s, {{u"部位コード", 1}, {u"部位名称", u"柱"_s}, {u"垂直水平区分", 1}});
    p.insert(u"物件概要２部位"_s, {{u"部位コード", 2}, {u"部位名称", u"大梁"_s}, {u"垂直水平区分", 2}});
    p.insert(u"物件概要２部位"_s, {{u"部位コード", 3}, {u"部位名称", u"雑"_s}, {u"垂直水平区分", 3}});
    p.insert(u"物件概要２加工"_s, {{u"加工コード", 1}, {u"加工名称", u"工場"_s}, {u"使用区分", 0}});
    const char16_t *floors[][2] = {
        {u"B1", u" 1"}, {u" 1", u"  "}, {u" 2", u"  "}, {u" 3", u" 2"}, {u"R ", u"  "}};
    for (int i = 0; i < 5; ++i) {
        p.insert(u"節階基準"_s, {{u"キー", i + 1},
                                 {u"階", QString::fromUtf16(floors[i][0])},
                                 {u"節", QString::fromUtf16(floors[i][1])}});
    }
    struct Kind
    {
        int bunrui;
        const char16_t *code, *name, *unit, *std;
        int priority, order, ultra, range;
    } kinds[] = {
        {1, u"H", u"Ｈ形鋼", u"1", u" ", 0, 1, 0, 0},     {1, u"BH", u"ビルトＨ", u"1", u"C", 1, 2, 0, 0},
        {1, u"BT", u"ビルトＴ", u"1", u" ", 0, 3, 0, 0},  {1, u"PL", u"鋼板", u"2", u" ", 0, 5, 0, 0},
        {1, u"P", u"鋼管", u"1", u" ", 0, 6, 0, 0},       {1, u"L", u"山形鋼", u"1", u" ", 0, 7, 0, 0},
        {2, u"TS", u"トルシア", u"0", u" ", 0, 11, 0, 0}, {2, u"AB", u"アンカー", u"0", u" ", 0, 12, 0, 0},
        {3, u"WQ", u"隅肉", u"1", u" ", 0, 21, 0, 0},     {3, u"WK", u"突合せ", u"1", u" ", 0, 22, 1, 2500},
    };
    for (const Kind &k : kinds) {
        p.insert(u"物件材種マスター"_s, {{u"分類コード", k.bunrui},
                                         {u"材種コード", QString::fromUtf16(k.code)},
                                         {u"材種名称", QString::fromUtf16(k.name)},
                                         {u"単位コード", QString::fromUtf16(k.unit)},
                                         {u"標準材質コード", QString::fromUtf16(k.std)},
                                         {u"標準材質優先", k.priority},
                                         {u"出力順", k.order},
                                         {u"超音波算出", k.ultra},
                                         {u"超音波範囲", k.range}});
    }
    p.insert(u"物件材料マスター"_s, {{u"材種コード", u"H"_s},
                                     {u"サイズＡ", 400},
                                     {u"サイズＢ", 200},
                                     {u"サイズＣ", 8},
                                     {u"サイズＤ", 13},
                                     {u"単位重量", 66.0},
                                     {u"単位面積", 1.57},
                                     {u"省略記号", u"H400 "_s}});
    p.insert(u"物件材料マスター"_s, {{u"材種コード", u"H"_s},
                                     {u"サイズＡ", 300},
                                     {u"サイズＢ", 150},
                                     {u"サイズＣ", 6.5},
                                     {u"サイズＤ", 9},
                                     {u"単位重量", 36.7},
                                     {u"単位面積", 1.17}});
    p.insert(u"物件材料マスター"_s, {{u"材種コード", u"P"_s},
                                     {u"サイズＡ", 165.2},
                                     {u"サイズＢ", 5},
                                     {u"単位重量", 19.8},
                                     {u"単位面積", 0.519}});
    p.insert(u"物件溶接マスター"_s,
             {{u"継手コード", 3}, {u"材種コード", u"WQ"_s}, {u"溶接サイズ", 7}, {u"換算率", 0.3}});
    p.insert(u"物件溶接マスター"_s,
             {{u"継手コード", 1}, {u"材種コード", u"WK"_s}, {u"溶接サイズ", 12}, {u"換算率", 1.25}});
    p.insert(u"自動単重ＴＳ"_s, {{u"径", 20}, {u"首下長さ", 75}, {u"単重", 360}, {u"加える長さ", 28}});
    p.insert(u"自動単重ＴＳ"_s, {{u"径", 20}, {u"首下長さ", 80}, {u"単重", 370}, {u"加える長さ", 28}});
    p.insert(u"自動単重ＡＢ"_s, {{u"キー", 1},
                                 {u"径", 24},
                                 {u"計", 250},
                                 {u"丸鋼単重", 3.56},
                                 {u"ナット重量", 0.11},
                                 {u"ワッシャー重量", 0.05}});

    // Sheet 1: columns, taken off by section 1, multiplier 2, painted.
    p.insert(u"拾い（Ｃ１）"_s, {{u"キー", 1},
                                 {u"出力順キー", 1},
                                 {u"部位", u" 1"_s},
                                 {u"節", u" 1"_s},
                                 {u"記号", pad(u"C1"_s, 10)},
                                 {u"部分名称", pad(u"柱"_s, 9)},
                                 {u"倍数", u"  2"_s},
                                 {u"塗装指示", u"1"_s},
                                 {u"ＳＥＱ", u"    1"_s}});
    auto c9 = [&](int sheet, int line, int seq, Fields fields) {
        p.insert(u"拾い（Ｃ９）"_s,
                 {{u"リンクキー", sheet}, {u"明細キー", line}, {u"ＳＥＱ", r(QString::number(seq), 5)}});
        for (const auto &[name, value] : fields) {
            p.cn.exec(u"UPDATE "_s + db::quoteIdentifier(u"拾い（Ｃ９）"_s) + u" SET "_s +
                          db::quoteIdentifier(QString::fromUtf16(name)) +
                          u" = ? WHERE \"リンクキー\" = ? AND \"明細キー\" = ?"_s,
                      {value, sheet, line});
        }
    };
    c9(1, 1, 2,
       {{u"材種コード", u"H "_s},
        {u"サイズＡ", u" 4000"_s},
        {u"サイズＢ", u" 2000"_s},
        {u"サイズＣ", u"  80"_s},
        {u"サイズＤ", u" 130"_s},
        {u"寸法Ｌ", u"  3500"_s},
        {u"個所", u"  2"_s},
        {u"耐火厚", u" 25"_s},
        {u"耐火形状コード", u"A"_s}});
    c9(1, 2, 3,
       {{u"材種コード", u"H "_s},
        {u"省略記号", u"H400 "_s},
        {u"寸法Ｌ", u"  1000"_s},
        {u"個所", u"  1"_s},
        {u"符号", u"-"_s}});
    c9(1, 3, 4, {{u"メモ", pad(u"柱脚"_s, 14)}, {u"材種コード", u"  "_s}});
    c9(1, 4, 5,
       {{u"材種コード", u"TS"_s}, {u"サイズＡ", u"  200"_s}, {u"サイズＢ", u"  480"_s}, {u"個所", u" 16"_s}});
    c9(1, 5, 6,
       {{u"材種コード", u"AB"_s}, {u"サイズＡ", u"  240"_s}, {u"サイズＢ", u" 6000"_s}, {u"個所", u"  4"_s}});
    c9(1, 6, 7,
       {{u"材質継手コード", u"1"_s},
        {u"材種コード", u"WK"_s},
        {u"サイズＡ", u"  120"_s},
        {u"寸法Ｌ", u"   400"_s},
        {u"個所", u"  4"_s}});
    c9(1, 7, 8, {{u"参照リスト記号", pad(u"LIST-A"_s, 16)}, {u"個所", u"  3"_s}});

    // Sheet 2: girders over the floors " 2" to " 3".
    p.insert(u"拾い（Ｃ１）"_s, {{u"キー", 2},
                                 {u"出力順キー", 2},
                                 {u"部位", u" 2"_s},
                                 {u"階（１）", u" 2"_s},
                                 {u"階（２）", u" 3"_s},
                                 {u"記号", pad(u"G1"_s, 10)},
                                 {u"部分名称", pad(u"大梁"_s, 8)},
                                 {u"倍数", u"   "_s},
                                 {u"塗装指示", u" "_s},
                                 {u"ＳＥＱ", u"    9"_s}});
    c9(2, 1, 10,
       {{u"メモ", pad(u"G1"_s, 16)},
        {u"材種コード", u"BH"_s},
        {u"サイズＡ", u" 6000"_s},
        {u"サイズＢ", u" 2000"_s},
        {u"サイズＣ", u" 120"_s},
        {u"サイズＤ", u" 220"_s},
        {u"寸法Ｌ", u"  5000"_s},
        {u"個所", u"  1"_s}});
    c9(2, 2, 11,
       {{u"材種コード", u"BT"_s},
        {u"サイズＡ", u" 4000"_s},
        {u"サイズＢ", u" 2000"_s},
        {u"サイズＣ", u"  80"_s},
        {u"サイズＤ", u" 130"_s},
        {u"寸法Ｌ", u"  2000"_s},
        {u"個所", u"  1"_s}});
    c9(2, 3, 12,
       {{u"材種コード", u"PL"_s},
        {u"サイズＡ", u"   90"_s},
        {u"寸法Ｗ", u"   200"_s},
        {u"寸法Ｌ", u"   300"_s},
        {u"個所", u"  4"_s}});
    c9(2, 4, 13,
       {{u"材種コード", u"L "_s},
        {u"サイズＡ", u"  750"_s},
        {u"サイズＢ", u"  750"_s},
        {u"サイズＣ", u"  90"_s},
        {u"寸法Ｌ", u"  1500"_s},
        {u"個所", u"  2"_s}});
    c9(2, 5, 14,
       {{u"材種コード", u"P "_s},
        {u"サイズＡ", u" 1652"_s},
        {u"サイズＢ", u"   50"_s},
        {u"寸法Ｌ", u"  2000"_s},
        {u"個所", u"  1"_s},
        {u"塗装指示", u"1"_s},
        {u"塗装形状コード", u"A"_s}});

    // Sheet 3: a part taken off neither by section nor by floor.
    p.insert(u"拾い（Ｃ１）"_s, {{u"キー", 3},
                                 {u"出力順キー", 3},
                                 {u"部位", u" 3"_s},
                                 {u"記号", pad(u"M1"_s, 10)},
                                 {u"ＳＥＱ", u"   15"_s}});
    c9(3, 1, 16, {{u"材種コード", u"ZZ"_s}, {u"寸法Ｌ", u"  1000"_s}, {u"個所", u"  1"_s}});
    c9(3, 2, 17,
       {{u"材種コード", u"PL"_s},
        {u"サイズＡ", u"  120"_s},
        {u"寸法Ｗ", u"   300"_s},
        {u"寸法Ｌ", u"  2000"_s},
        {u"個所", u"  1"_s},
        {u"耐火厚", u" 20"_s},
        {u"耐火形状コード", u"D"_s}});

    p.insert(u"登録リスト（Ｄ１）"_s, {{u"キー", 1},
                                       {u"出力順キー", 1},
                                       {u"登録リスト記号", pad(u"LIST-A"_s, 16)},
                                       {u"塗装指示", u" "_s},
                                       {u"ＳＥＱ", u"    1"_s}});
    p.insert(u"登録リスト（Ｄ９）"_s,
             {{u"リンクキー", 1},
              {u"明細キー", 1},
              {u"ＳＥＱ", u"    2"_s},
              {u"材種コード", u"H "_s},
              {u"サイズＡ", u" 3000"_s},
              {u"サイズＢ", u" 1500"_s},
              {u"サイズＣ", u"  65"_s},
              {u"サイズＤ", u"  90"_s},
              {u"寸法Ｌ", u"  2000"_s},
              {u"個所", u"  2"_s},
              {u"倍数", u"  5"_s}}); // a stray multiplier in a list row counts for nothing
    p.insert(u"登録リスト（Ｄ９）"_s, {{u"リンクキー", 1},
                                       {u"明細キー", 2},
                                       {u"ＳＥＱ", u"    3"_s},
                                       {u"材種コード", u"PL"_s},
                                       {u"サイズＡ", u"   90"_s},
                                       {u"寸法Ｗ", u"   100"_s},
                                       {u"寸法Ｌ", u"   150"_s},
                                       {u"個所", u"  2"_s}});
}

QString cell(const QVariant &v)
{
    if (v.isNull()) {
        return QStringLiteral("<null>");
    }
    if (v.typeId() == QMetaType::Double) {
        return QString::number(v.toDouble(), 'g', 12);
    }
    return v.toString();
}

// "column=value;column=value" over a base of the same form.
QMap<QString, QString> spec(const QString &base, const QString &overrides)
{
    QMap<QString, QString> m;
    for (const QString &s : {base, overrides}) {
        for (const QString &item : s.split(u';', Qt::SkipEmptyParts)) {
            const qsizetype eq = item.indexOf(u'=');
            m.insert(item.left(eq), item.mid(eq + 1));
        }
    }
    return m;
}

} // namespace

TEST(GoldenProject, calculatesToTheHandWorkedRows)
{
    using namespace Qt::StringLiterals;
    test::TestProject p;
    ASSERT_TRUE(p.ok);
    buildGoldenProject(p);
    ASSERT_TRUE(p.errors.isEmpty()) << p.errors.join(u'\n').toStdString();
    test::RecordingDialogs dialogs;
    common::setDialogs(&dialogs);
    common::SilentProgress progress;
    common::setProgress(&progress);

    const calc::CalcResult result = calc::CalcMain(p.cn);
    common::setDialogs(nullptr);
    common::setProgress(nullptr);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_FALSE(result.cancelled);
    EXPECT_TRUE(dialogs.texts.isEmpty());
    EXPECT_EQ(progress.maximum, 3);

    // Every column of a cleared row, then the header of each sheet and pass.
    const QString cleared =
        u"Ｃ９ＳＥＱＮＯ=0;大分類コード=0;加工コード=0;工現指示=0;ＳＲＣ階コード=0;Ｄ１ＳＥＱＮＯ=0;"
        u"Ｄ９ＳＥＱＮＯ=0;材種出力順ＮＯ=0;メモ=                ;材質継手コード= ;材種コード=  ;"
        u"サイズＡ=0;サイズＢ=0;サイズＣ=0;サイズＤ=0;符号= ;寸法Ｗ=0;寸法Ｌ=0;個所=0;倍数=0;"
        u"個所倍数=0;数量=0;単位コード=0;単重換算率=0;重量溶接長=0;塗装コード=0;単位面積=0;"
        u"塗装面積=0;耐火コード=0;耐火厚=0;耐火糸尺長さ=0;耐火寸法=0;耐火面積=0;耐火階コード=0;"
        u"超音波数量=0;超音波節階コード=0;参照リスト記号=                ;省略記号=     ;"
        u"分解前材種=  ;塗装有重量=0;"_s;
    const QString sheet1 = cleared +
                           u"部位コード=1;節コード=1;階コード=0;垂直水平コード=1;Ｃ１記号=C1        ;"
                           u"Ｃ１部分名称=柱        ;Ｃ１倍数=2;Ｃ１ＳＥＱＮＯ=1;"_s;
    auto sheet2 = [&](int kai, int setsu) {
        return cleared +
               u"部位コード=2;垂直水平コード=2;Ｃ１記号=G1        ;Ｃ１部分名称=大梁      ;"
               u"Ｃ１倍数=1;Ｃ１ＳＥＱＮＯ=9;階コード="_s +
               QString::number(kai) + u";節コード="_s + QString::number(setsu) + u";"_s;
    };
    const QString sheet3 = cleared +
                           u"部位コード=3;節コード=0;階コード=0;垂直水平コード=3;Ｃ１記号=M1        ;"
                           u"Ｃ１部分名称=          ;Ｃ１倍数=1;Ｃ１ＳＥＱＮＯ=15;"_s;

    // Worked by hand from the rules of the calculation.
    QList<QMap<QString, QString>> expected = {
        // H 400×200×8×13, 3.5 m, 2 places × sheet 2: painted by the sheet from the master's
        // area, fire-proofed by code A (2·400 + 3·200 − 2·8 + 2·25 = 1434 mm).
        spec(sheet1, u"Ｃ９ＳＥＱＮＯ=2;大分類コード=1;ＳＲＣ階コード=1;材種出力順ＮＯ=1;材質継手コード=A;"
                     u"材種コード=H;サイズＡ=400;サイズＢ=200;サイズＣ=8;サイズＤ=13;寸法Ｌ=3.5;個所=2;"
                     u"倍数=2;個所倍数=4;数量=14;単位コード=1;単重換算率=66;重量溶接長=924;塗装コード=1;"
                     u"単位面積=1.57;塗装面積=21.98;耐火コード=1;耐火厚=25;耐火糸尺長さ=1.434;"
                     u"耐火寸法=3.5;耐火面積=20.08;耐火階コード=1;塗装有重量=924"_s),
        // The same size by its abbreviation, as a deduction.
        spec(sheet1, u"Ｃ９ＳＥＱＮＯ=3;大分類コード=1;ＳＲＣ階コード=1;材種出力順ＮＯ=1;材質継手コード=A;"
                     u"材種コード=H;サイズＡ=400;サイズＢ=200;サイズＣ=8;サイズＤ=13;符号=-;寸法Ｌ=1;"
                     u"個所=1;倍数=2;個所倍数=2;数量=-2;単位コード=1;単重換算率=66;重量溶接長=-132;"
                     u"塗装コード=1;単位面積=1.57;塗装面積=-3.14;省略記号=H400 ;塗装有重量=-132"_s),
        // The memo row.
        spec(sheet1, u"Ｃ９ＳＥＱＮＯ=4;メモ=柱脚            "_s),
        // TS M20 under the head 48: 48 + 28 = 76, up to 80 mm, 370 g a set; 16 × 2 sets.
        spec(sheet1, u"Ｃ９ＳＥＱＮＯ=5;大分類コード=2;工現指示=2;ＳＲＣ階コード=1;材種出力順ＮＯ=11;"
                     u"材質継手コード=F;材種コード=TS;サイズＡ=20;サイズＢ=80;個所=16;倍数=2;個所倍数=32;"
                     u"数量=32;単重換算率=0.37;重量溶接長=11.84"_s),
        // Anchor M24 × 600: (600 + 250) × 3.56 / 1000 + 0.11 + 0.05 = 3.186 kg a set.
        spec(sheet1, u"Ｃ９ＳＥＱＮＯ=6;大分類コード=2;工現指示=2;ＳＲＣ階コード=1;材種出力順ＮＯ=12;"
                     u"材質継手コード=F;材種コード=AB;サイズＡ=24;サイズＢ=600;個所=4;倍数=2;個所倍数=8;"
                     u"数量=8;単重換算率=3.186;重量溶接長=25.49"_s),
        // A typed butt weld, joint 1, 0.4 m × 8: one test per 2.5 m, at least one a line.
        spec(sheet1, u"Ｃ９ＳＥＱＮＯ=7;大分類コード=3;工現指示=1;材種出力順ＮＯ=22;材質継手コード=1;"
                     u"材種コード=WK;サイズＡ=12;寸法Ｌ=0.4;個所=4;倍数=2;個所倍数=8;数量=3.2;単位コード=1;"
                     u"単重換算率=1.25;重量溶接長=4;超音波数量=8;超音波節階コード=1"_s),
        // The list: its rows with the places of the naming row (2 × 3) and the sheet's multiplier.
        spec(sheet1, u"Ｃ９ＳＥＱＮＯ=2;Ｄ１ＳＥＱＮＯ=1;Ｄ９ＳＥＱＮＯ=2;大分類コード=1;ＳＲＣ階コード=1;"
                     u"材種出力順ＮＯ=1;材質継手コード=A;材種コード=H;サイズＡ=300;サイズＢ=150;サイズＣ=6.5;"
                     u"サイズＤ=9;寸法Ｌ=2;個所=6;倍数=2;個所倍数=12;数量=24;単位コード=1;単重換算率=36.7;"
                     u"重量溶接長=880.8;塗装コード=1;単位面積=1.17;塗装面積=28.08;"
                     u"参照リスト記号=LIST-A          ;塗装有重量=880.8"_s),
        // PL 9: 0.1 × 0.15 × 12 = 0.18 ㎡ at 9 × 7.85 = 70.65 kg/㎡, painted both faces.
        spec(sheet1, u"Ｃ９ＳＥＱＮＯ=3;Ｄ１ＳＥＱＮＯ=1;Ｄ９ＳＥＱＮＯ=3;大分類コード=1;ＳＲＣ階コード=1;"
                     u"材種出力順ＮＯ=5;材質継手コード=A;材種コード=PL;サイズＡ=9;寸法Ｗ=0.1;寸法Ｌ=0.15;"
                     u"個所=6;倍数=2;個所倍数=12;数量=0.18;単位コード=2;単重換算率=70.65;"
                     u"重量溶接長=12.72;塗装コード=1;単位面積=2;塗装面積=0.36;"
                     u"参照リスト記号=LIST-A          ;塗装有重量=12.72"_s),
    };
    for (int pass = 0; pass < 2; ++pass) {
        const QString s = sheet2(3 + pass, 1 + pass);
        const QString src = u"ＳＲＣ階コード="_s + QString::number(3 + pass) + u";"_s;
        expected += {
            // BH 600×200×12×22 in plates: flanges 2 × 0.2 m wide (grade of 材質名称１), web
            // (600 − 44) mm wide (the BH standard grade wins), and the weld 4 × 5 m of leg 7.
            spec(s, src + u"Ｃ９ＳＥＱＮＯ=10;大分類コード=1;材種出力順ＮＯ=5;メモ=FLG;材質継手コード=B;"
                          u"材種コード=PL;サイズＡ=22;寸法Ｗ=0.2;寸法Ｌ=5;個所=2;倍数=1;個所倍数=2;数量=2;"
                          u"単位コード=2;単重換算率=172.7;重量溶接長=345.4;分解前材種=BH"_s),
            spec(s, src + u"Ｃ９ＳＥＱＮＯ=10;大分類コード=1;材種出力順ＮＯ=5;メモ=WEB;材質継手コード=C;"
                          u"材種コード=PL;サイズＡ=12;寸法Ｗ=0.556;寸法Ｌ=5;個所=1;倍数=1;個所倍数=1;"
                          u"数量=2.78;単位コード=2;単重換算率=94.2;重量溶接長=261.88;分解前材種=BH"_s),
            spec(s, u"Ｃ９ＳＥＱＮＯ=10;大分類コード=3;工現指示=1;材種出力順ＮＯ=21;メモ=WEL;"
                    u"材質継手コード=3;材種コード=WQ;サイズＡ=7;寸法Ｌ=5;個所=4;倍数=1;個所倍数=4;"
                    u"数量=20;単位コード=1;単重換算率=0.3;重量溶接長=6;分解前材種=BH"_s),
            // BT kept whole (44.714 kg/m) with its automatic weld of 2 × 2 m, whose size 8 has
            // no conversion rate.
            spec(s, src + u"Ｃ９ＳＥＱＮＯ=11;大分類コード=1;材種出力順ＮＯ=3;材質継手コード=A;"
                          u"材種コード=BT;サイズＡ=400;サイズＢ=200;サイズＣ=8;サイズＤ=13;寸法Ｌ=2;個所=1;"
                          u"倍数=1;個所倍数=1;数量=2;単位コード=1;単重換算率=44.714;重量溶接長=89.43"_s),
            spec(s, u"Ｃ９ＳＥＱＮＯ=11;大分類コード=3;工現指示=1;材種出力順ＮＯ=21;材質継手コード=3;"
                    u"材種コード=WQ;サイズＡ=8;寸法Ｌ=2;個所=2;倍数=1;個所倍数=2;数量=4;単位コード=1"_s),
            spec(s, src + u"Ｃ９ＳＥＱＮＯ=12;大分類コード=1;材種出力順ＮＯ=5;材質継手コード=A;"
                          u"材種コード=PL;サイズＡ=9;寸法Ｗ=0.2;寸法Ｌ=0.3;個所=4;倍数=1;個所倍数=4;"
                          u"数量=0.24;単位コード=2;単重換算率=70.65;重量溶接長=16.96"_s),
            // An angle size missing from the master: weighed 0.
            spec(s, src + u"Ｃ９ＳＥＱＮＯ=13;大分類コード=1;材種出力順ＮＯ=7;材質継手コード=A;"
                          u"材種コード=L;サイズＡ=75;サイズＢ=75;サイズＣ=9;寸法Ｌ=1.5;個所=2;倍数=1;"
                          u"個所倍数=2;数量=3;単位コード=1"_s),
            // A pipe painted by the row on its outer surface: 165.2 × 3.14 / 1000 ㎡/m.
            spec(s, src + u"Ｃ９ＳＥＱＮＯ=14;大分類コード=1;材種出力順ＮＯ=6;材質継手コード=A;"
                          u"材種コード=P;サイズＡ=165.2;サイズＢ=5;寸法Ｌ=2;個所=1;倍数=1;個所倍数=1;"
                          u"数量=2;単位コード=1;単重換算率=19.8;重量溶接長=39.6;塗装コード=1;"
                          u"単位面積=0.518728;塗装面積=1.04;塗装有重量=39.6"_s),
        };
    }
    expected += {
        // A kind the master does not know: counted in pieces of class 0, weighed 0.
        spec(sheet3, u"Ｃ９ＳＥＱＮＯ=16;材種コード=ZZ;寸法Ｌ=1;個所=1;倍数=1;個所倍数=1;数量=1"_s),
        // PL 12 fire-proofed by code D: 2·12 + 4·20 = 104 mm, floor 1 for a part of neither kind.
        spec(sheet3, u"Ｃ９ＳＥＱＮＯ=17;大分類コード=1;材種出力順ＮＯ=5;材質継手コード=A;材種コード=PL;"
                     u"サイズＡ=12;寸法Ｗ=0.3;寸法Ｌ=2;個所=1;倍数=1;個所倍数=1;数量=0.6;単位コード=2;"
                     u"単重換算率=94.2;重量溶接長=56.52;耐火コード=1;耐火厚=20;耐火糸尺長さ=0.104;"
                     u"耐火寸法=2;耐火面積=0.21;耐火階コード=1"_s),
    };

    db::Statement st = p.cn.prepare(u"SELECT * FROM \"計算\" ORDER BY \"キー\""_s);
    int row = 0;
    while (st.next()) {
        ASSERT_LT(row, expected.size()) << "more rows than expected";
        EXPECT_EQ(st.value(0).toLongLong(), row + 1);
        const QMap<QString, QString> &e = expected[row];
        EXPECT_EQ(st.columnCount(), 49);
        for (int c = 1; c < st.columnCount(); ++c) {
            const QString name = st.columnName(c);
            ASSERT_TRUE(e.contains(name)) << name.toStdString();
            EXPECT_EQ(cell(st.value(c)), e.value(name))
                << "row " << row + 1 << " column " << name.toStdString();
        }
        ++row;
    }
    EXPECT_EQ(row, expected.size());
    EXPECT_EQ(result.keisanRows, expected.size());

    // Each missing key once, although the girder repeats on two floors.
    QStringList unmatch;
    db::Statement u = p.cn.prepare(u"SELECT * FROM \"アンマッチ\" ORDER BY rowid"_s);
    while (u.next()) {
        QStringList cells;
        for (int c = 0; c < u.columnCount(); ++c) {
            cells << cell(u.value(c));
        }
        unmatch << cells.join(u'|');
    }
    EXPECT_EQ(unmatch, (QStringList{u"1|3|WQ|8|0|0|0|隅肉"_s, u"0|0|L|75|75|9|0|山形鋼"_s,
                                    u"0|0|ZZ|0|0|0|0|                    "_s}));

    // The floors, bottom to top, with the section carried up.
    QStringList floors;
    db::Statement f = p.cn.prepare(u"SELECT * FROM \"節階変換\" ORDER BY 1"_s);
    while (f.next()) {
        floors << cell(f.value(0)) + u'|' + cell(f.value(1)) + u'|' + cell(f.value(2));
    }
    EXPECT_EQ(floors, (QStringList{u"1|B1|1"_s, u"2| 1|1"_s, u"3| 2|1"_s, u"4| 3|2"_s, u"5|R |2"_s}));
}
