#include "GoldenProject.h"

#include "calc/CalcMain.h"
#include "checks/InputCheck.h"
#include "common/Paths.h"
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
QMap<QString, QString> expectedRow(const QString &base, const QString &overrides)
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
    test::buildGoldenProject(p);
    ASSERT_TRUE(p.errors.isEmpty()) << p.errors.join(u'\n').toStdString();
    test::RecordingDialogs dialogs;
    common::setDialogs(&dialogs);
    common::SilentProgress progress;
    common::setProgress(&progress);

    // The project is sound input: the check the run does first finds nothing.
    common::paths().setRoot(p.root.root());
    ASSERT_TRUE(checks::emptyCheckTables(p.cn));
    const checks::CheckResult checked = checks::InputCheck(p.cn).ChkMain();
    common::paths().reset();
    EXPECT_EQ(checked.verdict, checks::CheckVerdict::Clean) << checked.error.toStdString();
    // Only the warning for the angle size the member master lacks.
    QStringList findings;
    db::Statement e = p.cn.prepare(u"SELECT \"区分\", \"ＳＥＱ\", \"エラーＮＯ\" FROM \"エラーリスト\""_s);
    EXPECT_TRUE(e.forEachRow([&] {
        findings << e.value(0).toString() + e.value(1).toString() + u' ' + e.value(2).toString();
    })) << qPrintable(e.errorText());
    EXPECT_EQ(findings, QStringList{u"C9   13 C95565"_s});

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
        expectedRow(sheet1,
                    u"Ｃ９ＳＥＱＮＯ=2;大分類コード=1;ＳＲＣ階コード=1;材種出力順ＮＯ=1;材質継手コード=A;"
                    u"材種コード=H;サイズＡ=400;サイズＢ=200;サイズＣ=8;サイズＤ=13;寸法Ｌ=3.5;個所=2;"
                    u"倍数=2;個所倍数=4;数量=14;単位コード=1;単重換算率=66;重量溶接長=924;塗装コード=1;"
                    u"単位面積=1.57;塗装面積=21.98;耐火コード=1;耐火厚=25;耐火糸尺長さ=1.434;"
                    u"耐火寸法=3.5;耐火面積=20.08;耐火階コード=1;塗装有重量=924"_s),
        // The same size by its abbreviation, as a deduction.
        expectedRow(sheet1,
                    u"Ｃ９ＳＥＱＮＯ=3;大分類コード=1;ＳＲＣ階コード=1;材種出力順ＮＯ=1;材質継手コード=A;"
                    u"材種コード=H;サイズＡ=400;サイズＢ=200;サイズＣ=8;サイズＤ=13;符号=-;寸法Ｌ=1;"
                    u"個所=1;倍数=2;個所倍数=2;数量=-2;単位コード=1;単重換算率=66;重量溶接長=-132;"
                    u"塗装コード=1;単位面積=1.57;塗装面積=-3.14;省略記号=H400 ;塗装有重量=-132"_s),
        // The memo row.
        expectedRow(sheet1, u"Ｃ９ＳＥＱＮＯ=4;メモ=柱脚            "_s),
        // TS M20 under the head 48: 48 + 28 = 76, up to 80 mm, 370 g a set; 16 × 2 sets.
        expectedRow(sheet1,
                    u"Ｃ９ＳＥＱＮＯ=5;大分類コード=2;工現指示=2;ＳＲＣ階コード=1;材種出力順ＮＯ=11;"
                    u"材質継手コード=F;材種コード=TS;サイズＡ=20;サイズＢ=80;個所=16;倍数=2;個所倍数=32;"
                    u"数量=32;単重換算率=0.37;重量溶接長=11.84"_s),
        // Anchor M24 × 600: (600 + 250) × 3.56 / 1000 + 0.11 + 0.05 = 3.186 kg a set.
        expectedRow(sheet1,
                    u"Ｃ９ＳＥＱＮＯ=6;大分類コード=2;工現指示=2;ＳＲＣ階コード=1;材種出力順ＮＯ=12;"
                    u"材質継手コード=F;材種コード=AB;サイズＡ=24;サイズＢ=600;個所=4;倍数=2;個所倍数=8;"
                    u"数量=8;単重換算率=3.186;重量溶接長=25.49"_s),
        // A typed butt weld, joint 1, 0.4 m × 8: one test per 2.5 m, at least one a line.
        expectedRow(sheet1,
                    u"Ｃ９ＳＥＱＮＯ=7;大分類コード=3;工現指示=1;材種出力順ＮＯ=22;材質継手コード=1;"
                    u"材種コード=WK;サイズＡ=12;寸法Ｌ=0.4;個所=4;倍数=2;個所倍数=8;数量=3.2;単位コード=1;"
                    u"単重換算率=1.25;重量溶接長=4;超音波数量=8;超音波節階コード=1"_s),
        // The list: its rows with the places of the naming row (2 × 3) and the sheet's multiplier.
        expectedRow(sheet1,
                    u"Ｃ９ＳＥＱＮＯ=2;Ｄ１ＳＥＱＮＯ=1;Ｄ９ＳＥＱＮＯ=2;大分類コード=1;ＳＲＣ階コード=1;"
                    u"材種出力順ＮＯ=1;材質継手コード=A;材種コード=H;サイズＡ=300;サイズＢ=150;サイズＣ=6.5;"
                    u"サイズＤ=9;寸法Ｌ=2;個所=6;倍数=2;個所倍数=12;数量=24;単位コード=1;単重換算率=36.7;"
                    u"重量溶接長=880.8;塗装コード=1;単位面積=1.17;塗装面積=28.08;"
                    u"参照リスト記号=LIST-A          ;塗装有重量=880.8"_s),
        // PL 9: 0.1 × 0.15 × 12 = 0.18 ㎡ at 9 × 7.85 = 70.65 kg/㎡, painted both faces.
        expectedRow(sheet1,
                    u"Ｃ９ＳＥＱＮＯ=3;Ｄ１ＳＥＱＮＯ=1;Ｄ９ＳＥＱＮＯ=3;大分類コード=1;ＳＲＣ階コード=1;"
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
            expectedRow(
                s, src + u"Ｃ９ＳＥＱＮＯ=10;大分類コード=1;材種出力順ＮＯ=5;メモ=FLG;材質継手コード=B;"
                         u"材種コード=PL;サイズＡ=22;寸法Ｗ=0.2;寸法Ｌ=5;個所=2;倍数=1;個所倍数=2;数量=2;"
                         u"単位コード=2;単重換算率=172.7;重量溶接長=345.4;分解前材種=BH"_s),
            expectedRow(s, src +
                               u"Ｃ９ＳＥＱＮＯ=10;大分類コード=1;材種出力順ＮＯ=5;メモ=WEB;材質継手コード=C;"
                               u"材種コード=PL;サイズＡ=12;寸法Ｗ=0.556;寸法Ｌ=5;個所=1;倍数=1;個所倍数=1;"
                               u"数量=2.78;単位コード=2;単重換算率=94.2;重量溶接長=261.88;分解前材種=BH"_s),
            expectedRow(s, u"Ｃ９ＳＥＱＮＯ=10;大分類コード=3;工現指示=1;材種出力順ＮＯ=21;メモ=WEL;"
                           u"材質継手コード=3;材種コード=WQ;サイズＡ=7;寸法Ｌ=5;個所=4;倍数=1;個所倍数=4;"
                           u"数量=20;単位コード=1;単重換算率=0.3;重量溶接長=6;分解前材種=BH"_s),
            // BT kept whole (44.714 kg/m) with its automatic weld of 2 × 2 m, leg 6 for 8 mm.
            expectedRow(
                s, src + u"Ｃ９ＳＥＱＮＯ=11;大分類コード=1;材種出力順ＮＯ=3;材質継手コード=A;"
                         u"材種コード=BT;サイズＡ=400;サイズＢ=200;サイズＣ=8;サイズＤ=13;寸法Ｌ=2;個所=1;"
                         u"倍数=1;個所倍数=1;数量=2;単位コード=1;単重換算率=44.714;重量溶接長=89.43"_s),
            expectedRow(s, u"Ｃ９ＳＥＱＮＯ=11;大分類コード=3;工現指示=1;材種出力順ＮＯ=21;材質継手コード=3;"
                           u"材種コード=WQ;サイズＡ=6;寸法Ｌ=2;個所=2;倍数=1;個所倍数=2;数量=4;単位コード=1;"
                           u"単重換算率=0.2;重量溶接長=0.8"_s),
            expectedRow(s, src + u"Ｃ９ＳＥＱＮＯ=12;大分類コード=1;材種出力順ＮＯ=5;材質継手コード=A;"
                                 u"材種コード=PL;サイズＡ=9;寸法Ｗ=0.2;寸法Ｌ=0.3;個所=4;倍数=1;個所倍数=4;"
                                 u"数量=0.24;単位コード=2;単重換算率=70.65;重量溶接長=16.96"_s),
            // An angle size missing from the master: weighed 0.
            expectedRow(s, src + u"Ｃ９ＳＥＱＮＯ=13;大分類コード=1;材種出力順ＮＯ=7;材質継手コード=A;"
                                 u"材種コード=L;サイズＡ=75;サイズＢ=75;サイズＣ=9;寸法Ｌ=1.5;個所=2;倍数=1;"
                                 u"個所倍数=2;数量=3;単位コード=1"_s),
            // A pipe painted by the row on its outer surface: 165.2 × 3.14 / 1000 ㎡/m.
            expectedRow(s, src + u"Ｃ９ＳＥＱＮＯ=14;大分類コード=1;材種出力順ＮＯ=6;材質継手コード=A;"
                                 u"材種コード=P;サイズＡ=165.2;サイズＢ=5;寸法Ｌ=2;個所=1;倍数=1;個所倍数=1;"
                                 u"数量=2;単位コード=1;単重換算率=19.8;重量溶接長=39.6;塗装コード=1;"
                                 u"単位面積=0.518728;塗装面積=1.04;塗装有重量=39.6"_s),
        };
    }
    expected += {
        // PL 12 fire-proofed by a typed girth of 104 mm on the floor " 1" typed with it.
        expectedRow(sheet3,
                    u"Ｃ９ＳＥＱＮＯ=17;大分類コード=1;材種出力順ＮＯ=5;材質継手コード=A;材種コード=PL;"
                    u"サイズＡ=12;寸法Ｗ=0.3;寸法Ｌ=2;個所=1;倍数=1;個所倍数=1;数量=0.6;単位コード=2;"
                    u"単重換算率=94.2;重量溶接長=56.52;耐火コード=1;耐火厚=20;耐火糸尺長さ=0.104;"
                    u"耐火寸法=2;耐火面積=0.21;耐火階コード=2"_s),
    };

    db::Statement st = p.cn.prepare(u"SELECT * FROM \"計算\" ORDER BY \"キー\""_s);
    int row = 0;
    EXPECT_TRUE(st.forEachRow([&] {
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
    })) << qPrintable(st.errorText());
    EXPECT_EQ(row, expected.size());
    EXPECT_EQ(result.keisanRows, expected.size());

    // Each missing key once, although the girder repeats on two floors.
    QStringList unmatch;
    db::Statement u = p.cn.prepare(u"SELECT * FROM \"アンマッチ\" ORDER BY rowid"_s);
    EXPECT_TRUE(u.forEachRow([&] {
        QStringList cells;
        for (int c = 0; c < u.columnCount(); ++c) {
            cells << cell(u.value(c));
        }
        unmatch << cells.join(u'|');
    })) << qPrintable(u.errorText());
    EXPECT_EQ(unmatch, QStringList{u"0|0|L|75|75|9|0|山形鋼"_s});

    // The floors, bottom to top, with the section carried up.
    QStringList floors;
    db::Statement f = p.cn.prepare(u"SELECT * FROM \"節階変換\" ORDER BY 1"_s);
    EXPECT_TRUE(f.forEachRow([&] {
        floors << cell(f.value(0)) + u'|' + cell(f.value(1)) + u'|' + cell(f.value(2));
    })) << qPrintable(f.errorText());
    EXPECT_EQ(floors, (QStringList{u"1|B1|1"_s, u"2| 1|1"_s, u"3| 2|1"_s, u"4| 3|2"_s, u"5|R |2"_s}));
}
