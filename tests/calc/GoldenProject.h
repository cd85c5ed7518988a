#pragma once

#include "support/TestProject.h"

#include "db/Connection.h"

namespace qmz3::test {

inline QString pad(const QString &s, int width)
{
    return s.leftJustified(width, u' ');
}

inline QString r(const QString &s, int width)
{
    return s.rightJustified(width, u' ');
}

// A small project that passes the input check (with one warning: a size missing from the member
// master): three sheets (by section, by floor range, neither), a reference list, a decomposed BH,
// a BT that is kept whole with its automatic weld, bolts, an anchor, a typed weld, plates, a pipe,
// a deduction and a memo row.
inline void buildGoldenProject(test::TestProject &p)
{
    using namespace Qt::StringLiterals;
    db::Transaction tx(p.cn);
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
    p.insert(u"隅肉サイズ"_s, {{u"キー", 3}, {u"板厚", 8}, {u"隅肉０", 6}, {u"隅肉１", 6}});
    p.insert(u"物件概要２部位"_s,
             {{u"部位コード", 1}, {u"部位名称", u"柱"_s}, {u"垂直水平区分", 1}, {u"使用区分", 1}});
    p.insert(u"物件概要２部位"_s,
             {{u"部位コード", 2}, {u"部位名称", u"大梁"_s}, {u"垂直水平区分", 2}, {u"使用区分", 1}});
    p.insert(u"物件概要２部位"_s,
             {{u"部位コード", 3}, {u"部位名称", u"雑"_s}, {u"垂直水平区分", 3}, {u"使用区分", 1}});
    p.insert(u"物件概要３塗装"_s, {{u"塗装コード", 1}, {u"塗装名称", u"錆止め"_s}, {u"使用区分", 1}});
    p.insert(u"物件概要３耐火"_s, {{u"耐火コード", 1}, {u"耐火名称", u"吹付け"_s}, {u"使用区分", 1}});
    for (const QString &grade : {u"A"_s, u"B"_s, u"C"_s, u"F"_s}) {
        p.insert(u"物件概要２材質"_s,
                 {{u"材質コード", grade}, {u"材質名称", grade + u"材"_s}, {u"使用区分", 1}});
    }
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
        {1, u"H", u"Ｈ形鋼", u"1", u" ", 0, 1, 0, 0},
        {1, u"BH", u"ビルトＨ", u"1", u"C", 1, 2, 0, 0},
        {1, u"BT", u"ビルトＴ", u"1", u" ", 0, 3, 0, 0},
        {1, u"PL", u"鋼板", u"2", u" ", 0, 5, 0, 0},
        {1, u"P", u"鋼管", u"1", u" ", 0, 6, 0, 0},
        {1, u"L", u"山形鋼", u"1", u" ", 0, 7, 0, 0},
        {2, u"TS", u"トルシア", u"0", u" ", 0, 11, 0, 0},
        {2, u"AB", u"アンカー", u"0", u" ", 0, 12, 0, 0},
        {3, u"WQ", u"隅肉", u"1", u" ", 0, 21, 0, 0},
        {3, u"WK", u"突合せ", u"1", u" ", 0, 22, 1, 2500},
        // Kinds every project has, unused here.
        {1, u"TH", u"ＴＨ形鋼", u"1", u" ", 0, 31, 0, 0},
        {1, u"BB", u"ビルトＢＯＸ", u"1", u" ", 0, 32, 0, 0},
        {1, u"BX", u"ボックスＸ", u"1", u" ", 0, 33, 0, 0},
        {1, u"BY", u"ボックスＹ", u"1", u" ", 0, 34, 0, 0},
        {2, u"HT", u"高力六角", u"0", u" ", 0, 35, 0, 0},
        {2, u"BN", u"普通ボルト", u"0", u" ", 0, 36, 0, 0},
        {2, u"AL", u"アンカーＬ", u"0", u" ", 0, 37, 0, 0},
        {2, u"AR", u"アンカーＲ", u"0", u" ", 0, 38, 0, 0},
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
             {{u"継手コード", 3}, {u"材種コード", u"WQ"_s}, {u"溶接サイズ", 6}, {u"換算率", 0.2}});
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
            if (!p.cn.exec(u"UPDATE "_s + db::quoteIdentifier(u"拾い（Ｃ９）"_s) + u" SET "_s +
                              db::quoteIdentifier(QString::fromUtf16(name)) +
                              u" = ? WHERE \"リンクキー\" = ? AND \"明細キー\" = ?"_s,
                          {value, sheet, line})) {
                p.errors << p.cn.lastError();
            }
        }
    };
    c9(1, 1, 2,
       {{u"材種コード", u"H"_s},
        {u"サイズＡ", u" 4000"_s},
        {u"サイズＢ", u" 2000"_s},
        {u"サイズＣ", u"  80"_s},
        {u"サイズＤ", u" 130"_s},
        {u"寸法Ｌ", u"  3500"_s},
        {u"個所", u"  2"_s},
        {u"耐火厚", u" 25"_s},
        {u"耐火形状コード", u"A"_s}});
    c9(1, 2, 3,
       {{u"材種コード", u"H"_s},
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
       {{u"材種コード", u"L"_s},
        {u"サイズＡ", u"  750"_s},
        {u"サイズＢ", u"  750"_s},
        {u"サイズＣ", u"  90"_s},
        {u"寸法Ｌ", u"  1500"_s},
        {u"個所", u"  2"_s}});
    c9(2, 5, 14,
       {{u"材種コード", u"P"_s},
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
    c9(3, 2, 17,
       {{u"材種コード", u"PL"_s},
        {u"サイズＡ", u"  120"_s},
        {u"寸法Ｗ", u"   300"_s},
        {u"寸法Ｌ", u"  2000"_s},
        {u"個所", u"  1"_s},
        {u"耐火厚", u" 20"_s},
        {u"耐火糸尺長さ", u" 104"_s},
        {u"耐火階", u" 1"_s}});

    p.insert(u"登録リスト（Ｄ１）"_s, {{u"キー", 1},
                                       {u"出力順キー", 1},
                                       {u"登録リスト記号", pad(u"LIST-A"_s, 16)},
                                       {u"塗装指示", u" "_s},
                                       {u"ＳＥＱ", u"    1"_s}});
    p.insert(u"登録リスト（Ｄ９）"_s,
             {{u"リンクキー", 1},
              {u"明細キー", 1},
              {u"ＳＥＱ", u"    2"_s},
              {u"材種コード", u"H"_s},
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
    if (!tx.commit()) {
        p.errors << p.cn.lastError();
    }
}

} // namespace qmz3::test
