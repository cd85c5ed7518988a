// The ZAZUZID標準TXT export: field formats, the decimals digit, whole records at their offsets,
// values that do not fit, failures.

#include "common/AtomicFile.h"
#include "common/ByteText.h"
#include "exchange/exports/ZazuzidTxtOut.h"

#include "ZazuzidExpected.h"
#include "support/TestProject.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::exchange;
using namespace Qt::StringLiterals;
using namespace qmz3::test::zazuzid;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray file(const QList<QByteArray> &records)
{
    QByteArray out;
    for (const QByteArray &r : records) {
        out += r + "\r\n";
    }
    return out;
}

QStringList leftovers(const QString &folder)
{
    QStringList found;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (common::isScratchName(name)) {
            found << name;
        }
    }
    return found;
}

} // namespace

TEST(ZazuzidPieces, DecimalsDigitByMode)
{
    const struct
    {
        int mode;
        double quantity;
        int digit;
    } cases[] = {
        {1, 0, 2},      {1, 150, 2},     {2, 150, 1},     {3, 99.96, 1},   {4, 150, 1},
        {6, 99.94, 1},  {6, 99.96, 0},   {6, 99.95, 0},   {6, 150, 0},     {7, 99.91, 0},
        {7, 99.9, 1},   {5, 99.99, 1},   {5, 100, 0},     {6, 0, 1},       {0, 5, 0},
        {8, 150, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ZazuzidDecimals(c.mode, c.quantity), c.digit) << c.mode << " " << c.quantity;
    }
}

TEST(ZazuzidPieces, FieldFormats)
{
    const struct
    {
        QByteArray got;
        QByteArray expected;
    } cases[] = {
        {ZazuzidQty(1, 12), " 0000001.000"},
        {ZazuzidQty(0, 11), " 000000.000"},
        {ZazuzidQty(99.9405, 12), " 0000099.941"},
        {ZazuzidQty(-99.9405, 12), "-0000099.941"},
        {ZazuzidQty(0.0005, 12), " 0000000.001"},
        {ZazuzidQty(9999999.999, 12), " 9999999.999"},
        {ZazuzidQty(-9999999.999, 12), "-9999999.999"},
        {ZazuzidQty(9999999.9995, 12), ""}, // rounds to eight integer digits
        {ZazuzidQty(-10000000, 12), ""},
        {ZazuzidZeroNum(7, 3), "007"},
        {ZazuzidZeroNum(999, 3), "999"},
        {ZazuzidZeroNum(1000, 3), "1000"},
        {ZazuzidZeroField(11), " 0000000000"},
        {ZazuzidText(u"ABC"_s, 5), "ABC  "},
        {ZazuzidText(u""_s, 3), "   "},
        {ZazuzidText(u"ABCDEF"_s, 4), "ABCD"},
        // A double-byte character across the edge gives way to a blank.
        {ZazuzidText(u"A鉄骨"_s, 4), "A\x93\x53 "},
        {ZazuzidText(u"ｱｲｳ"_s, 2), "\xB1\xB2"},
        // 0x5C trail bytes are kept as they are.
        {ZazuzidText(u"ソ表"_s, 5), "\x83\x5C\x95\x5C "},
        {ZazuzidText(u"trail  "_s, 8), "trail   "},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.got, c.expected);
    }
    EXPECT_EQ(zazuzidBaseName(u"/x/QMZ3/ST/DATA/ABC.SD3"_s), u"ABC"_s);
    EXPECT_EQ(zazuzidBaseName(u"C:\\QMZ3\\ST\\DATA\\工事A.SD3"_s), u"工事A"_s);
}

namespace {

class ZazuzidExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(p.ok);
        // The project file as the user names it.
        source = p.root.path(u"QMZ3/ST/TEMP/ABC.SD3"_s);
        out = p.root.path(u"QMZ3/CPSTDW3.TXT"_s);
        p.insert(u"物件概要１"_s, {{u"キー", 1}, {u"工事名称", u"テスト工事 ソ"_s}});
    }

    void finish()
    {
        ASSERT_TRUE(p.errors.isEmpty()) << p.errors.join(u'\n').toStdString();
        p.cn.close();
        ASSERT_TRUE(QFile::rename(p.root.path(u"QMZ3/ST/TEMP/テスト.SD3"_s), source));
    }

    void bill(int key, int code, const QString &name, const QString &upper, const QString &lower, double sekkeiSuryo,
              double sekkeiJuryo, double shoyoJuryo, double shoyoSuryo)
    {
        p.insert(u"部材別集計"_s, {{u"キー", key},
                                    {u"部材コード", code},
                                    {u"材料名称", name},
                                    {u"規格名称上段", upper},
                                    {u"規格名称下段", lower},
                                    {u"設計数量", sekkeiSuryo},
                                    {u"設計重量", sekkeiJuryo},
                                    {u"所要重量", shoyoJuryo},
                                    {u"所要数量", shoyoSuryo}});
    }

    test::TestProject p;
    QString source;
    QString out;
};

} // namespace

TEST_F(ZazuzidExport, EmptyBillGivesThreeRecords)
{
    finish();
    const ZazuzidResult r = ZazuzidTxtOut(source, out, {});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QByteArray got = readFile(out);
    EXPECT_EQ(got.size(), 1776);
    EXPECT_EQ(got, file({kind0("ABC", sj(u"テスト工事 ソ"_s)), kind1(), kind2(false)}));
}

TEST_F(ZazuzidExport, WholeFileByteForByte)
{
    const QString longName = u"とても長い材料名称の鉄骨部材ですＡ"_s; // 34 bytes
    bill(1, 1, longName, u"SS400"_s, u"H-400X200X8X13"_s, 12.5, 0.825, 0.84975, 13);
    bill(2, 2, u"高力ボルト"_s, u"S10T"_s, u"M20 L=60"_s, 115, 0.042, 0.0441, 120);
    bill(3, 2, u"ボルト"_s, u"F8T"_s, u"M16 L=45"_s, 10, 0, 0, 10);
    bill(4, 3, u"工　場　溶　接"_s, QString(20, u' '), QString(20, u' '), 99.94, 0, 0, 99.94);
    bill(5, 4, u"超音波探傷試験"_s, QString(20, u' '), u"工場 12か所"_s, 1, 0, 0, 1);
    bill(6, 5, u"錆止め"_s, QString(20, u' '), QString(20, u' '), 99.96, 0, 0, 99.96);
    bill(7, 6, u"耐火被覆"_s, QString(20, u' '), u"厚25"_s, 150, 0, 0, 150);
    finish();

    const QByteArray b20(20, ' ');
    const QList<QByteArray> head = {kind0("ABC", sj(u"テスト工事 ソ"_s)), kind1(), kind2(true)};
    const struct
    {
        ZazuzidOptions options;
        QList<QByteArray> rows;
    } cases[] = {
        // The dialog's defaults: quantities with loss, mode 6 everywhere.
        {{},
         {kind3("001", sj(u"とても長い材料名称の鉄骨部材です"_s), "SS400", "H-400X200X8X13", " 0000000.850",
                sj(u"ｔ  "_s), '3'),
          kind3("002", sj(u"高力ボルト"_s), "S10T", "M20 L=60", " 0000120.000", sj(u"個  "_s), '0',
                sj(u"（0.044ｔ）"_s)),
          kind3("003", sj(u"ボルト"_s), "F8T", "M16 L=45", " 0000010.000", sj(u"個  "_s), '0'),
          kind3("004", sj(u"工　場　溶　接"_s), b20, b20, " 0000099.940", sj(u"ｍ  "_s), '1'),
          kind3("005", sj(u"超音波探傷試験"_s), b20, sj(u"工場 12か所"_s), " 0000001.000", sj(u"式  "_s), '0'),
          kind3("006", sj(u"錆止め"_s), b20, b20, " 0000099.960", sj(u"㎡  "_s), '0'),
          kind3("007", sj(u"耐火被覆"_s), b20, sj(u"厚25"_s), " 0000150.000", sj(u"㎡  "_s), '0')}},
        // NET quantities and other modes: welds mode 1, painting mode 4, fire-proofing mode 7.
        {{false, false, false, 1, 4, 7},
         {kind3("001", sj(u"とても長い材料名称の鉄骨部材です"_s), "SS400", "H-400X200X8X13", " 0000000.825",
                sj(u"ｔ  "_s), '3'),
          kind3("002", sj(u"高力ボルト"_s), "S10T", "M20 L=60", " 0000115.000", sj(u"個  "_s), '0',
                sj(u"（0.042ｔ）"_s)),
          kind3("003", sj(u"ボルト"_s), "F8T", "M16 L=45", " 0000010.000", sj(u"個  "_s), '0'),
          kind3("004", sj(u"工　場　溶　接"_s), b20, b20, " 0000099.940", sj(u"ｍ  "_s), '2'),
          kind3("005", sj(u"超音波探傷試験"_s), b20, sj(u"工場 12か所"_s), " 0000001.000", sj(u"式  "_s), '0'),
          kind3("006", sj(u"錆止め"_s), b20, b20, " 0000099.960", sj(u"㎡  "_s), '1'),
          kind3("007", sj(u"耐火被覆"_s), b20, sj(u"厚25"_s), " 0000150.000", sj(u"㎡  "_s), '0')}},
    };
    const QByteArray before = readFile(source);
    for (const auto &c : cases) {
        const ZazuzidResult r = ZazuzidTxtOut(source, out, c.options);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.records, 10);
        const QByteArray got = readFile(out);
        EXPECT_EQ(got.size(), 10 * 592);
        const QByteArray want = file(head + c.rows);
        for (qsizetype i = 0; i < 10; ++i) {
            EXPECT_EQ(got.mid(i * 592, 592), want.mid(i * 592, 592)) << "record " << i;
        }
    }
    EXPECT_EQ(readFile(source), before);
}

TEST_F(ZazuzidExport, ValuesThatDoNotFitRefuseTheExportNamingRowAndField)
{
    const struct
    {
        int key;
        int code;
        double sekkeiSuryo, sekkeiJuryo, shoyoJuryo, shoyoSuryo;
        const char16_t *named;
    } cases[] = {
        {1000, 1, 1, 1, 1, 1, u"キー 1000 の キー"},
        {5, 1, 0, 0, 10000000, 0, u"キー 5 の 所要重量"},
        {6, 2, 0, 0, 0, -10000000, u"キー 6 の 所要数量"},
        {7, 3, 12345678.5, 0, 0, 0, u"キー 7 の 設計数量"},
        {8, 2, 1, 0, 1234567890123.0, 1, u"キー 8 の 所要重量"}, // the bolt note
    };
    finish();
    for (const auto &c : cases) {
        db::Connection cn;
        ASSERT_TRUE(cn.open(source));
        ASSERT_TRUE(cn.exec(u"DELETE FROM 部材別集計"_s));
        ASSERT_TRUE(cn.exec(u"INSERT INTO 部材別集計 (キー, 部材コード, 材料名称, 規格名称上段, 規格名称下段, 設計数量, "
                            u"設計重量, 所要重量, 所要数量) VALUES (?, ?, 'x', 'y', 'z', ?, ?, ?, ?)"_s,
                            {c.key, c.code, c.sekkeiSuryo, c.sekkeiJuryo, c.shoyoJuryo, c.shoyoSuryo}));
        cn.close();
        const ZazuzidResult r = ZazuzidTxtOut(source, out, {});
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QString::fromUtf16(c.named))) << r.error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
    EXPECT_TRUE(leftovers(p.root.path(u"QMZ3"_s)).isEmpty());
}

TEST_F(ZazuzidExport, FailuresNameThePathAndLeaveNothingBehind)
{
    bill(1, 1, u"Ｈ形鋼"_s, u"SS400"_s, u"H-100X100X6X8"_s, 1, 1, 1, 1);
    finish();
    const QString plainFile = p.root.path(u"QMZ3/plain.txt"_s);
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    const QString nullRow = p.root.path(u"QMZ3/ST/TEMP/NULL.SD3"_s);
    ASSERT_TRUE(QFile::copy(source, nullRow));
    {
        db::Connection cn;
        ASSERT_TRUE(cn.open(nullRow));
        ASSERT_TRUE(cn.exec(u"UPDATE 部材別集計 SET 所要重量 = NULL"_s));
    }
    const QString noHeader = p.root.path(u"QMZ3/ST/TEMP/NOHEAD.SD3"_s);
    ASSERT_TRUE(QFile::copy(source, noHeader));
    {
        db::Connection cn;
        ASSERT_TRUE(cn.open(noHeader));
        ASSERT_TRUE(cn.exec(u"DELETE FROM 物件概要１"_s));
    }
    const struct
    {
        QString source;
        QString output;
        QString named;
    } cases[] = {
        {source, p.root.path(u"QMZ3/none/X.TXT"_s), p.root.path(u"QMZ3/none/X.TXT"_s)},
        {source, plainFile + u"/X.TXT"_s, plainFile + u"/X.TXT"_s},
        {p.root.path(u"QMZ3/missing.SD3"_s), out, p.root.path(u"QMZ3/missing.SD3"_s)},
        {nullRow, out, u"キー 1 の 所要重量"_s},
        {noHeader, out, u"物件概要１"_s},
    };
    for (const auto &c : cases) {
        const ZazuzidResult r = ZazuzidTxtOut(c.source, c.output, {});
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(c.named)) << r.error.toStdString();
    }
    EXPECT_EQ(readFile(out), "old contents");
    EXPECT_EQ(readFile(plainFile), "keep");
    EXPECT_TRUE(leftovers(p.root.path(u"QMZ3"_s)).isEmpty());
}
