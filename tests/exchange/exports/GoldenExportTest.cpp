// The calculation's golden project, calculated, then exported: the lines and records whose every
// figure the hand-worked material bill gives are compared byte for byte.

#include "ZazuzidExpected.h"
#include "calc/BuzaiSumMain.h"
#include "calc/CalcMain.h"
#include "calc/GoldenProject.h"
#include "calc/SumMain.h"
#include "common/Progress.h"
#include "exchange/exports/CsvOut.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::test::zazuzid;
using namespace Qt::StringLiterals;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(GoldenExport, CalculatedProjectExportsAsItsBillSays)
{
    test::TestProject p;
    ASSERT_TRUE(p.ok);
    test::buildGoldenProject(p);
    p.insert(u"物件概要１"_s, {{u"キー", 1}, {u"工事名称", u"ゴールデン"_s}});
    ASSERT_TRUE(p.errors.isEmpty()) << p.errors.join(u'\n').toStdString();
    test::RecordingDialogs dialogs;
    common::setDialogs(&dialogs);
    common::SilentProgress progress;
    common::setProgress(&progress);
    ASSERT_TRUE(calc::CalcMain(p.cn).ok);
    ASSERT_TRUE(calc::SumMain(p.cn).ok);
    ASSERT_TRUE(calc::BuzaiSumMain(p.cn).ok);
    common::setDialogs(nullptr);
    common::setProgress(nullptr);
    const QString source = p.cn.path();
    const QByteArray before = readFile(source);

    // The bill as CSV: header, empty line, 16 rows; the welding, testing, painting and
    // fire-proofing rows in full.
    const QString csv = p.root.path(u"QMZ3/STDATA.CSV"_s);
    const exchange::CsvOutResult c = exchange::CsvOut(source, csv, exchange::CsvBuzaiSum, 0, 0);
    ASSERT_TRUE(c.ok) << c.error.toStdString();
    const QList<QByteArray> lines = readFile(csv).split('\n');
    ASSERT_EQ(lines.size(), 19);
    const QString b20(20, u' ');
    const QString zeros = u"\"0.000\",\"0.000\",\"0.0\",\"0.000\""_s;
    const QStringList tail = {
        u"\"工　場　溶　接\",\""_s + b20 + u' ' + b20 + u"\",\"17.600\",\"ｍ\",\" \",\"17.600\","_s + zeros,
        u"\"超音波探傷試験\",\"工場 8か所\",\"1.000\",\"式\",\" \",\"1.000\","_s + zeros,
        u"\"錆止め\",\""_s + b20 + u"\",\"49.360\",\"㎡\",\" \",\"49.360\","_s + zeros,
        u"\"吹付け\",\"厚20\",\"0.210\",\"㎡\",\" \",\"0.210\","_s + zeros,
        u"\"吹付け\",\"厚25\",\"20.080\",\"㎡\",\" \",\"20.080\","_s + zeros,
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[13 + i], sj(tail[i]) + "\r") << 13 + i;
    }
    EXPECT_TRUE(lines[18].isEmpty());

    // The bill as ZAZUZID標準TXT with the dialog's defaults: 3 + 16 records of 590 bytes.
    const QString txt = p.root.path(u"QMZ3/CPSTDW3.TXT"_s);
    const exchange::ZazuzidResult z = exchange::ZazuzidTxtOut(source, txt, {});
    ASSERT_TRUE(z.ok) << z.error.toStdString();
    const QByteArray file = readFile(txt);
    ASSERT_EQ(file.size(), 19 * 592);
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(file.mid(i * 592 + 590, 2), "\r\n") << i;
    }
    EXPECT_EQ(file.mid(0, 590), kind0(sj(u"テスト"_s), sj(u"ゴールデン"_s))); // the file テスト.SD3
    EXPECT_EQ(file.mid(592, 590), kind1());
    EXPECT_EQ(file.mid(2 * 592, 590), kind2(true));
    const QByteArray blank20(20, ' ');
    const QByteArray rows[] = {
        kind3("010", sj(u"トルシア"_s), file.mid(12 * 592 + 132, 32), sj(u"M20 L=80"_s), " 0000032.000",
              sj(u"個  "_s), '0', file.mid(12 * 592 + 420, 20)),
        kind3("011", sj(u"アンカー"_s), file.mid(13 * 592 + 132, 32), sj(u"M24 L=600"_s), " 0000008.000",
              sj(u"個  "_s), '0', file.mid(13 * 592 + 420, 20)),
        kind3("012", sj(u"工　場　溶　接"_s), blank20, blank20, " 0000017.600", sj(u"ｍ  "_s), '1'),
        kind3("013", sj(u"超音波探傷試験"_s), blank20, sj(u"工場 8か所"_s), " 0000001.000", sj(u"式  "_s), '0'),
        kind3("014", sj(u"錆止め"_s), blank20, blank20, " 0000049.360", sj(u"㎡  "_s), '1'),
        kind3("015", sj(u"吹付け"_s), blank20, sj(u"厚20"_s), " 0000000.210", sj(u"㎡  "_s), '1'),
        kind3("016", sj(u"吹付け"_s), blank20, sj(u"厚25"_s), " 0000020.080", sj(u"㎡  "_s), '1'),
    };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(file.mid((12 + i) * 592, 590), rows[i]) << "key " << 10 + i;
    }
    // The bolts' notes carry their weights in brackets.
    EXPECT_TRUE(file.mid(12 * 592 + 420, 20).startsWith(sj(u"（0."_s)));
    EXPECT_EQ(readFile(source), before);
}
