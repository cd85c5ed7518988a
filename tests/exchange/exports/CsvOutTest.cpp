// The CSV export: number patterns, quoting, the three layouts as whole files, failures.

#include "common/AtomicFile.h"
#include "common/ByteText.h"
#include "exchange/exports/CsvOut.h"

#include "support/TestProject.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::exchange;
using common::Currency;
using namespace Qt::StringLiterals;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The expected file: the lines in CP932, each ending with CR LF.
QByteArray lines(const QStringList &texts)
{
    QByteArray out;
    for (const QString &t : texts) {
        out += common::toCp932(t) + "\r\n";
    }
    return out;
}

QString blanks(int n)
{
    return QString(n, u' ');
}

// n fields of one blank, as the zero values of the summary layouts are written.
QString blankFields(int n)
{
    QStringList f;
    for (int i = 0; i < n; ++i) {
        f << u"\" \""_s;
    }
    return f.join(u',');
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

TEST(CsvPieces, NumbersRoundHalfAwayFromZeroAtTheirDecimals)
{
    const struct
    {
        double value;
        const char *threeDecimals;
        const char *lossRate;
    } cases[] = {
        {0, "0.000", "0.0"},
        {0.0005, "0.001", "0.0"},
        {-0.0005, "-0.001", "0.0"},
        {35.4565, "35.457", "35.5"}, // the binary value lies below; the decimal one counts
        {1.2344, "1.234", "1.2"},
        {-2.5, "-2.500", "-2.5"},
        {0.05, "0.050", "0.1"},
        {-0.05, "-0.050", "-0.1"},
        {3, "3.000", "3.0"},
        {1234567.8915, "1234567.892", "1234567.9"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(csvNumber(c.value), QLatin1String(c.threeDecimals)) << c.value;
        EXPECT_EQ(csvLossRate(c.value), QLatin1String(c.lossRate)) << c.value;
    }
}

TEST(CsvPieces, LinesQuoteEveryFieldAndKeepTheBytesOfTheirTexts)
{
    const struct
    {
        QStringList fields;
        QByteArray bytes;
    } cases[] = {
        {{u"a"_s, u"b"_s}, "\"a\",\"b\""},
        {{u"say \"hi\""_s}, "\"say \"\"hi\"\"\""},
        {{u"trail  "_s, u""_s, u" "_s}, "\"trail  \",\"\",\" \""},
        // ソ and 表 end in 0x5C: written as they are, never doubled or escaped.
        {{u"ソ表"_s}, "\"\x83\x5C\x95\x5C\""},
        {{u"ソ\""_s}, "\"\x83\x5C\"\"\""},
        {{u"ｱｲ"_s, u"鉄"_s}, "\"\xB1\xB2\",\"\x93\x53\""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(csvLine(c.fields), c.bytes) << c.fields.join(u'|').toStdString();
    }
}

TEST(CsvPieces, SizeTextsByClassAndKind)
{
    const struct
    {
        int daibunrui;
        const char16_t *code;
        const char16_t *grade;
        double sizes[4];
        const char16_t *text;
    } cases[] = {
        {2, u"TS", u"F10T", {20, 60, 0, 0}, u"F10T M20 L=60"},
        {1, u"HT", u"F10T", {0, 0, 0, 0}, u"F10T M0 L=0"}, // no size left out for bolts
        {1, u"H", u"SS400", {400, 200, 8, 13}, u"SS400 H-400X200X8X13"},
        {1, u"PL", u"SS400", {12, 0, 0, 0}, u"SS400 PL-12"},
        {1, u"L", u"SS400", {0, 65, 0, 6}, u"SS400 LX65X6"},
        {2, u"C", u"SS\"400", {12.5, 0, 0, 0}, u"SS\"400 C-12.5"},
        {3, u"FW", u"工場", {6, 0, 0, 0}, u"FW-6 工場"},
        {3, u"BW", u"現場", {0, 0, 0, 0}, u"BW 現場"},
        {0, u"H", u"SS400", {1, 2, 3, 4}, u" "},
    };
    for (const auto &c : cases) {
        Currency sizes[4];
        for (int i = 0; i < 4; ++i) {
            sizes[i] = Currency::fromDouble(c.sizes[i]);
        }
        EXPECT_EQ(csvSizeText(c.daibunrui, QString::fromUtf16(c.code), QString::fromUtf16(c.grade), sizes),
                  QString::fromUtf16(c.text));
    }
}

namespace {

class CsvExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(p.ok);
        source = p.cn.path();
        out = p.root.path(u"QMZ3/STDATA.CSV"_s);
    }

    void bill(int key, int code, const QString &name, const QString &upper, const QString &lower, double sekkei,
              double tanju, double weight, double loss, double shoyoJuryo)
    {
        p.insert(u"部材別集計"_s, {{u"キー", key},
                                    {u"部材コード", code},
                                    {u"材料名称", name},
                                    {u"規格名称上段", upper},
                                    {u"規格名称下段", lower},
                                    {u"設計数量", sekkei},
                                    {u"単重換算率", tanju},
                                    {u"設計重量", weight},
                                    {u"ロス率", loss},
                                    {u"所要重量", shoyoJuryo}});
    }

    // Parts (or processes) 1 to 16; the ones named are in use.
    void columns(const QString &table, const QString &codeColumn, const QString &nameColumn,
                 const QMap<int, QString> &used)
    {
        for (int code = 1; code <= 16; ++code) {
            p.insert(table, {{reinterpret_cast<const char16_t *>(codeColumn.utf16()), code},
                             {reinterpret_cast<const char16_t *>(nameColumn.utf16()), used.value(code, u"未使用"_s)},
                             {u"使用区分", used.contains(code) ? 1 : 0}});
        }
    }

    struct Item
    {
        int daibunrui;
        int site;
        QString code;
        QString name;
        QString grade;
        double sizes[4];
        double tons, kilos, count;            // totals
        QMap<int, double> colTons, colKilos, colCount; // by column
    };

    void summaryRow(const QString &table, int key, const Item &it)
    {
        QStringList columns = {u"キー"_s, u"大分類コード"_s, u"工現指示"_s, u"材種コード"_s, u"材種名称"_s,
                               u"材質継手名称"_s, u"サイズＡ"_s, u"サイズＢ"_s, u"サイズＣ"_s, u"サイズＤ"_s,
                               u"設計重量ｔ"_s, u"設計重量㎏"_s, u"設計数量"_s};
        QVariantList values = {key, it.daibunrui, it.site, it.code, it.name, it.grade, it.sizes[0], it.sizes[1],
                               it.sizes[2], it.sizes[3], it.tons, it.kilos, it.count};
        for (int k = 1; k <= 16; ++k) {
            columns << u"重量ｔ%1"_s.arg(k) << u"重量㎏%1"_s.arg(k) << u"数量%1"_s.arg(k);
            values << it.colTons.value(k) << it.colKilos.value(k) << it.colCount.value(k);
        }
        QStringList quoted, marks;
        for (const QString &c : columns) {
            quoted << db::quoteIdentifier(c);
            marks << u"?"_s;
        }
        ASSERT_TRUE(p.cn.exec(u"INSERT INTO "_s + db::quoteIdentifier(table) + u" ("_s + quoted.join(u',') +
                                  u") VALUES ("_s + marks.join(u',') + u")"_s,
                              values))
            << p.cn.lastError().toStdString();
    }

    void summaryItems(const QString &table)
    {
        summaryRow(table, 1,
                   {1, 1, u"H"_s, u"Ｈ形鋼"_s, u"SS400"_s, {400, 200, 8, 13}, 1.735, 1735, 24,
                    {{1, 1.234}, {2, 0.501}}, {{1, 1234.4}, {2, 500.6}}, {{1, 12}, {2, 12}}});
        // Written as blanks, so they add nothing to the sums (0.0008 would show as 0.001).
        for (int key : {2, 3}) {
            summaryRow(table, key,
                       {1, 1, u"PL"_s, u"プレート"_s, u"SS400"_s, {12.5, 0, 0, 0}, 0.0004, 0.0004, 0.0004,
                        {{3, 0.0004}}, {{3, 0.0004}}, {{3, 0.0004}}});
        }
        summaryRow(table, 4,
                   {2, 1, u"TS"_s, u"トルシア形\"S\""_s, u"S10T"_s, {20, 60, 0, 0}, 0.05, 50, 100,
                    {{1, 0.03}, {3, 0.02}}, {{1, 30}, {3, 20}}, {{1, 60}, {3, 40}}});
        summaryRow(table, 5,
                   {3, 2, u"FW"_s, u"隅肉"_s, u"工場"_s, {6, 0, 0, 0}, 10.5, 10.5, 0, {{2, 10.5}}, {{2, 10.5}}, {}});
    }

    test::TestProject p;
    QString source;
    QString out;
};

} // namespace

TEST_F(CsvExport, MaterialBillWholeFile)
{
    bill(1, 1, u"Ｈ形鋼  "_s, u"SS400"_s, u"H-400X200X8X13"_s, 12.5, 66, 0.825, 3, 0.84975);
    bill(2, 2, u"高力ボルト"_s, u"S10T"_s, u"M20 L=60"_s, 120, 0.35, 0.042, 5, 0.0441);
    bill(3, 3, u"工　場　溶　接"_s, blanks(20), blanks(20), 35.4565, 0, 0, 0, 0);
    bill(4, 4, u"超音波探傷試験"_s, blanks(20), u"工場 12か所"_s, 1, 0, 0, 0, 0);
    bill(5, 5, u"錆止め\"A\""_s, blanks(20), blanks(20), -2.5, 0, 0, 0, 0);
    bill(6, 7, u"その他"_s, u"x"_s, u"y"_s, 7, 0, 0, 0, 0);
    ASSERT_TRUE(p.errors.isEmpty()) << p.errors.join(u'\n').toStdString();
    const QByteArray before = readFile(source);

    const CsvOutResult r = CsvOut(source, out, CsvBuzaiSum, 2, 2);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.lines, 8);
    EXPECT_EQ(readFile(out),
              lines({u"\"名称\",\"規格\",\"数量\",\"単位\",\" \",\"設計数量(ｍ,㎡,個)\",\"単重(㎏)\",\"設計重量(ｔ)\","
                     u"\"ロス率(%)\",\"所要重量(ｔ)\""_s,
                     u""_s,
                     u"\"Ｈ形鋼  \",\"SS400 H-400X200X8X13\",\"0.850\",\"ｔ\",\" \",\"12.500\",\"66.000\",\"0.825\","
                     u"\"3.0\",\"0.850\""_s,
                     u"\"高力ボルト\",\"S10T M20 L=60\",\"120.000\",\"個\",\" \",\"120.000\",\"0.350\",\"0.042\","
                     u"\"5.0\",\"0.044\""_s,
                     u"\"工　場　溶　接\",\""_s + blanks(41) +
                         u"\",\"35.457\",\"ｍ\",\" \",\"35.457\",\"0.000\",\"0.000\",\"0.0\",\"0.000\""_s,
                     u"\"超音波探傷試験\",\"工場 12か所\",\"1.000\",\"式\",\" \",\"1.000\",\"0.000\",\"0.000\","
                     u"\"0.0\",\"0.000\""_s,
                     u"\"錆止め\"\"A\"\"\",\""_s + blanks(20) +
                         u"\",\"-2.500\",\"㎡\",\" \",\"-2.500\",\"0.000\",\"0.000\",\"0.0\",\"0.000\""_s,
                     u"\"その他\",\" \",\"0.000\",\" \",\" \",\"7.000\",\"0.000\",\"0.000\",\"0.0\",\"0.000\""_s}));
    // The project file is read, never written.
    EXPECT_EQ(readFile(source), before);
}

TEST_F(CsvExport, PartSummaryWholeFileWithGroupsAndSums)
{
    columns(u"物件概要２部位"_s, u"部位コード"_s, u"部位名称"_s, {{1, u"柱"_s}, {3, u"大梁 "_s}, {5, u"小\"梁"_s}});
    summaryItems(u"部位別集計"_s);
    ASSERT_TRUE(p.errors.isEmpty()) << p.errors.join(u'\n').toStdString();

    // Steel in kg, bolts as quantities; welds always in t.
    const CsvOutResult r = CsvOut(source, out, CsvBuiSum, CsvUnitKg, CsvUnitCount);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(readFile(out),
              lines({u"\"名称\",\"規格\",\"(計)\",\"柱\",\"大梁 \",\"小\"\"梁\","_s +
                         QStringList(13, u"\"\""_s).join(u','),
                     u""_s,
                     u"\"Ｈ形鋼\",\"SS400 H-400X200X8X13\",\"1735.000\",\"1234.400\",\"500.600\","_s + blankFields(14),
                     u"\"プレート\",\"SS400 PL-12.5\","_s + blankFields(17),
                     u"\"プレート\",\"SS400 PL-12.5\","_s + blankFields(17),
                     u"\"(計)\",\" \",\"1735.000\",\"1234.400\",\"500.600\","_s + blankFields(14),
                     u""_s,
                     u"\"トルシア形\"\"S\"\"\",\"S10T M20 L=60\",\"100.000\",\"60.000\",\" \",\"40.000\","_s +
                         blankFields(13),
                     u"\"(計)\",\" \",\"100.000\",\"60.000\",\" \",\"40.000\","_s + blankFields(13),
                     u""_s,
                     u"\"隅肉\",\"FW-6 工場\",\"10.500\",\" \",\"10.500\","_s + blankFields(14),
                     u"\"(計)\",\" \",\"10.500\",\" \",\"10.500\","_s + blankFields(14)}));
}

TEST_F(CsvExport, ProcessSummaryReadsItsOwnTablesAndUnits)
{
    columns(u"物件概要２加工"_s, u"加工コード"_s, u"加工名称"_s, {{2, u"切断"_s}, {4, u"孔明"_s}, {9, u"溶接"_s}});
    summaryItems(u"加工別集計"_s);
    // A part summary with other names must not be what the process layout shows.
    columns(u"物件概要２部位"_s, u"部位コード"_s, u"部位名称"_s, {{1, u"柱"_s}});
    ASSERT_TRUE(p.errors.isEmpty()) << p.errors.join(u'\n').toStdString();

    // Steel in t, bolts in kg; a unit outside 0 to 2 writes blanks.
    struct
    {
        int steel, bolt;
        QString steelLine, boltLine;
    } cases[] = {
        {CsvUnitTon, CsvUnitKg, u"\"Ｈ形鋼\",\"SS400 H-400X200X8X13\",\"1.735\",\"1.234\",\"0.501\","_s + blankFields(14),
         u"\"トルシア形\"\"S\"\"\",\"S10T M20 L=60\",\"50.000\",\"30.000\",\" \",\"20.000\","_s + blankFields(13)},
        {7, CsvUnitTon, u"\"Ｈ形鋼\",\"SS400 H-400X200X8X13\","_s + blankFields(17),
         u"\"トルシア形\"\"S\"\"\",\"S10T M20 L=60\",\"0.050\",\"0.030\",\" \",\"0.020\","_s + blankFields(13)},
    };
    for (const auto &c : cases) {
        const CsvOutResult r = CsvOut(source, out, CsvKakouSum, c.steel, c.bolt);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        const QList<QByteArray> got = readFile(out).split('\n');
        ASSERT_EQ(got.size(), 13);
        EXPECT_EQ(got[0], common::toCp932(u"\"名称\",\"規格\",\"(計)\",\"切断\",\"孔明\",\"溶接\","_s +
                                          QStringList(13, u"\"\""_s).join(u',') + u"\r"_s));
        EXPECT_EQ(got[2], common::toCp932(c.steelLine + u"\r"_s));
        EXPECT_EQ(got[7], common::toCp932(c.boltLine + u"\r"_s));
    }
}

TEST_F(CsvExport, EmptyTablesGiveTheHeaderAndAnEmptyLine)
{
    columns(u"物件概要２部位"_s, u"部位コード"_s, u"部位名称"_s, {{1, u"柱"_s}});
    for (int kind : {CsvBuzaiSum, CsvBuiSum, CsvKakouSum}) {
        const CsvOutResult r = CsvOut(source, out, kind, 0, 0);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.lines, 2);
        const QByteArray file = readFile(out);
        EXPECT_TRUE(file.endsWith("\"\r\n\r\n")) << kind;
        EXPECT_EQ(file.count("\r\n"), 2) << kind;
    }
}

TEST_F(CsvExport, FailuresNameThePathAndLeaveNothingBehind)
{
    bill(1, 1, u"Ｈ形鋼"_s, u"SS400"_s, u"H-100X100X6X8"_s, 1, 1, 1, 1, 1);
    const QString plainFile = p.root.path(u"QMZ3/plain.txt"_s);
    {
        QFile f(plainFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep");
    }
    const QString folder = p.root.path(u"QMZ3/ST/DATA"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString existing = folder + u"/old.csv"_s;
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old contents");
    }
    QFile notADatabase(p.root.path(u"QMZ3/broken.SD3"_s));
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    notADatabase.write("not a database");
    notADatabase.close();

    const struct
    {
        QString source;
        QString output;
        QString named; // the path the message must name
    } cases[] = {
        {source, p.root.path(u"QMZ3/none/out.csv"_s), p.root.path(u"QMZ3/none/out.csv"_s)},
        // A folder that cannot exist: a path under a regular file.
        {source, plainFile + u"/out.csv"_s, plainFile + u"/out.csv"_s},
        {source, folder, folder},
        // A source that cannot be read keeps the existing output untouched.
        {p.root.path(u"QMZ3/missing.SD3"_s), existing, p.root.path(u"QMZ3/missing.SD3"_s)},
        {notADatabase.fileName(), existing, notADatabase.fileName()},
    };
    for (const auto &c : cases) {
        for (int kind : {CsvBuzaiSum, CsvBuiSum}) {
            const CsvOutResult r = CsvOut(c.source, c.output, kind, 0, 0);
            EXPECT_FALSE(r.ok) << c.output.toStdString();
            EXPECT_TRUE(r.error.contains(c.named)) << r.error.toStdString();
            // The reason is Japanese: once the paths are gone no English text is left.
            const QString words = QString(r.error).remove(QRegularExpression(u"/\\S*"_s));
            EXPECT_FALSE(words.contains(QRegularExpression(u"[A-Za-z]{2,}"_s))) << r.error.toStdString();
        }
    }
    EXPECT_EQ(readFile(existing), "old contents");
    EXPECT_EQ(readFile(plainFile), "keep");
    EXPECT_FALSE(QFileInfo::exists(p.root.path(u"QMZ3/none"_s)));
    EXPECT_TRUE(leftovers(folder).isEmpty());
    EXPECT_TRUE(leftovers(p.root.path(u"QMZ3"_s)).isEmpty());

    // A finished export replaces the existing file whole.
    const CsvOutResult r = CsvOut(source, existing, CsvBuzaiSum, 0, 0);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(readFile(existing).startsWith(common::toCp932(u"\"名称\""_s)));
    EXPECT_TRUE(leftovers(folder).isEmpty());
}

// A disk that fills during the export, up to its last flush, fails it with the path and the reason
// in Japanese and keeps the file that was there.
TEST_F(CsvExport, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    bill(1, 1, u"Ｈ形鋼"_s, u"SS400"_s, u"H-100X100X6X8"_s, 1, 1, 1, 1, 1);
    const QString folder = p.root.path(u"QMZ3/ST/DATA"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString existing = folder + u"/old.csv"_s;
    for (const qint64 room : {qint64(-1), qint64(0), qint64(10)}) {
        {
            QFile f(existing);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old contents");
        }
        common::SimulatedFullDisk full(room);
        const CsvOutResult r = CsvOut(source, existing, CsvBuzaiSum, 0, 0);
        EXPECT_FALSE(r.ok) << room;
        EXPECT_TRUE(r.error.contains(existing)) << r.error.toStdString();
        EXPECT_TRUE(r.error.endsWith(u"ディスクの空き容量が足りません。"_s)) << r.error.toStdString();
        EXPECT_EQ(readFile(existing), "old contents") << room;
        EXPECT_TRUE(leftovers(folder).isEmpty()) << room;
    }
}
