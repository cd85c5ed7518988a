// Spot checks of the shipped catalogue contents: published figures, and the rules the master
// editors and the calculation rely on, read back from the generated master files.

#include "common/ByteText.h"
#include "common/Currency.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "support/ReadRow.h"
#include "support/TempRoot.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>

using namespace qmz3;
using common::Currency;

namespace qmz3::common {
// Failure messages show the decimal value rather than the raw bytes.
void PrintTo(const Currency &value, std::ostream *os)
{
    *os << value.toString().toStdString();
}
} // namespace qmz3::common

namespace {

// Bytes of a text in CP932, the width the previous version counted; -1 when CP932 lacks a character.
int cp932Bytes(const QString &text)
{
    for (const QChar ch : text) {
        if (!common::isCp932Encodable(ch.unicode())) {
            return -1;
        }
    }
    return common::LenByte(text);
}

class Catalogue : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    // Opens a master of the staged tree read-only; the test fails when it cannot.
    void openMaster(db::Connection &c, const QString &stem)
    {
        const QString path = m_root.path(QStringLiteral("QMZ3/MST/") + stem + QStringLiteral(".SD3"));
        ASSERT_TRUE(c.open(path, db::Connection::Mode::ReadOnly)) << qPrintable(path);
    }

    test::TempRoot m_root;
};

QString q(const QString &name)
{
    return db::quoteIdentifier(name);
}

// The size key of the member-master check: each size as "0000.0" text, one decimal.
QString sizeKey(const QVariant &value)
{
    const double v = value.toDouble();
    const qint64 tenths = qint64(std::floor(std::fabs(v) * 10.0 + 0.5));
    return QStringLiteral("%1.%2").arg(tenths / 10, 4, 10, QLatin1Char('0')).arg(tenths % 10);
}

} // namespace

TEST_F(Catalogue, PublishedUnitWeightsAndPaintingAreas)
{
    db::Connection c;
    ASSERT_NO_FATAL_FAILURE(openMaster(c, QStringLiteral("鉄骨部材マスター")));

    struct Row
    {
        const char *shows;
        const char16_t *kind;
        double a, b, c, d;
        const char *weight;   // kg per unit, as published
        const char *painting; // m2 per unit
    };
    const Row rows[] = {
        // The current JIS G 3192 table gives 65.4; 66.0 was the withdrawn table's value.
        {"narrow H 400", u"H", 400, 200, 8, 13, "65.4", "1.584"},
        {"narrow H 300", u"H", 300, 150, 6.5, 9, "36.7", "1.187"},
        {"narrow H 200, half-millimetre web", u"H", 200, 100, 5.5, 8, "20.9", "0.789"},
        {"wide H 400", u"H", 400, 400, 13, 21, "172", "2.374"},
        {"medium H 588", u"H", 588, 300, 12, 20, "147", "2.352"},
        {"channel", u"C", 100, 50, 5, 7.5, "9.36", "0.39"},
        {"equal angle", u"L", 65, 65, 6, 0, "5.91", "0.26"},
        {"unequal angle", u"L", 100, 75, 7, 0, "9.32", "0.35"},
        {"pipe with a decimal diameter", u"P", 165.2, 5, 0, 0, "19.8", "0.519"},
        {"square tube", u"SP", 100, 100, 3.2, 0, "9.52", "0.4"},
        {"rectangular tube", u"RP", 150, 100, 6, 0, "21.7", "0.5"},
        {"cold-formed column", u"CL", 250, 250, 9, 0, "65.9", "1"},
        {"lipped channel", u"LM", 100, 50, 20, 3.2, "5.5", "0.461"},
        {"plate per square metre", u"PL", 12, 0, 0, 0, "94.2", "2"},
        {"deck plate per square metre", u"DP", 50, 1.2, 0, 0, "12.9", "2.745"},
        {"round bar", u"RB", 16, 0, 0, 0, "1.58", "0.05"},
    };
    db::Statement s = c.prepare(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? AND %5 = ? AND %6 = ? AND %7 = ? AND %8 = ?")
            .arg(q(QStringLiteral("単位重量")), q(QStringLiteral("単位面積")),
                 q(QStringLiteral("材料マスター")), q(QStringLiteral("材種コード")),
                 q(QStringLiteral("サイズＡ")), q(QStringLiteral("サイズＢ")), q(QStringLiteral("サイズＣ")),
                 q(QStringLiteral("サイズＤ"))));
    ASSERT_TRUE(s.isValid()) << qPrintable(s.errorText());
    for (const Row &r : rows) {
        s.reset();
        // Sizes are sought as the calculation seeks them: plain numbers.
        s.bindAll({QString::fromUtf16(r.kind), r.a, r.b, r.c, r.d});
        ASSERT_TRUE(qmz3::test::readRow(s)) << r.shows << ": no row";
        EXPECT_EQ(Currency::fromVariant(s.value(0)), Currency::fromString(QString::fromLatin1(r.weight)))
            << r.shows << ": unit weight " << s.value(0).toString().toStdString();
        EXPECT_EQ(Currency::fromVariant(s.value(1)), Currency::fromString(QString::fromLatin1(r.painting)))
            << r.shows << ": painting area " << s.value(1).toString().toStdString();
    }
}

// What the member-master editor would refuse to save: a size row without a kind, without sizes
// or weight, sizes the "0000.0" key cannot hold, a repeated size key or abbreviation in a kind,
// an abbreviation that is not short upper-case single-byte text.
TEST_F(Catalogue, SizeRowsKeepTheMemberMasterRules)
{
    db::Connection c;
    ASSERT_NO_FATAL_FAILURE(openMaster(c, QStringLiteral("鉄骨部材マスター")));

    QMap<QString, int> kindClass;
    {
        db::Statement k = c.prepare(QStringLiteral("SELECT %1, %2 FROM %3")
                                        .arg(q(QStringLiteral("材種コード")), q(QStringLiteral("分類コード")),
                                             q(QStringLiteral("材種マスター"))));
        EXPECT_TRUE(k.forEachRow([&] { kindClass.insert(k.value(0).toString(), k.value(1).toInt()); }))
            << qPrintable(k.errorText());
    }
    ASSERT_FALSE(kindClass.isEmpty());

    db::Statement s = c.prepare(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM %8")
                                    .arg(q(QStringLiteral("材種コード")), q(QStringLiteral("サイズＡ")),
                                         q(QStringLiteral("サイズＢ")), q(QStringLiteral("サイズＣ")),
                                         q(QStringLiteral("サイズＤ")), q(QStringLiteral("単位重量")),
                                         q(QStringLiteral("省略記号")), q(QStringLiteral("材料マスター"))));
    ASSERT_TRUE(s.isValid()) << qPrintable(s.errorText());
    QSet<QString> keys;
    QSet<QString> abbreviations;
    int rows = 0;
    EXPECT_TRUE(s.forEachRow([&] {
        ++rows;
        const QString kind = s.value(0).toString();
        QString key = kind;
        bool anySize = false;
        for (int i = 1; i <= 4; ++i) {
            const Currency size = Currency::fromVariant(s.value(i));
            anySize = anySize || !size.isZero();
            EXPECT_EQ(size.raw() % 1000, 0) << qPrintable(kind) << ": size with more than one decimal";
            EXPECT_LT(size, Currency::fromInt(10000)) << qPrintable(kind) << ": size above four digits";
            key += u'|' + sizeKey(s.value(i));
        }
        EXPECT_TRUE(anySize) << qPrintable(key);
        EXPECT_TRUE(kindClass.value(kind) == 1 || kindClass.value(kind) == 2)
            << qPrintable(key) << ": kind missing from the kind table or not steel/bolt";
        EXPECT_GT(Currency::fromVariant(s.value(5)), Currency()) << qPrintable(key) << ": no unit weight";
        EXPECT_FALSE(keys.contains(key)) << qPrintable(key) << ": size repeated";
        keys.insert(key);
        if (!s.isNull(6)) {
            const QString abbr = s.value(6).toString();
            EXPECT_FALSE(abbr.trimmed().isEmpty())
                << qPrintable(key) << ": blank abbreviation is stored as Null";
            EXPECT_LE(abbr.size(), 5) << qPrintable(abbr);
            EXPECT_EQ(cp932Bytes(abbr), abbr.size()) << qPrintable(abbr) << ": not single-byte";
            EXPECT_EQ(abbr, abbr.toUpper()) << qPrintable(abbr);
            EXPECT_FALSE(abbreviations.contains(kind + u'|' + abbr))
                << qPrintable(abbr) << ": abbreviation repeated";
            abbreviations.insert(kind + u'|' + abbr);
        }
    })) << qPrintable(s.errorText());
    EXPECT_GT(rows, 0);
}

TEST_F(Catalogue, CodeNameMastersHoldEveryCodeWithinTheNameWidth)
{
    struct Master
    {
        const char16_t *file;
        const char16_t *table;
        const char16_t *codeColumn;
        const char16_t *nameColumn;
        int rows;
        int width;
    };
    const Master masters[] = {
        {u"鉄骨メモマスター", u"メモ", u"キー", u"メモ", 30, 16},
        {u"鉄骨塗装マスター", u"塗装", u"キー", u"塗装名称", 20, 16},
        {u"鉄骨耐火マスター", u"耐火", u"キー", u"耐火名称", 20, 16},
        {u"鉄骨部位マスター", u"部位", u"キー", u"部位名称", 20, 16},
        {u"鉄骨材質マスター", u"材質", u"キー", u"材質名称", 30, 8},
        {u"鉄骨用途ﾏｽﾀｰ", u"用途ﾏｽﾀｰ", u"用途ｺｰﾄﾞ", u"用途名称", 99, 24},
        {u"鉄骨構造ﾏｽﾀｰ", u"構造ﾏｽﾀｰ", u"構造ｺｰﾄﾞ", u"構造名称", 9, 24},
    };
    for (const Master &m : masters) {
        const QString table = QString::fromUtf16(m.table);
        db::Connection c;
        ASSERT_NO_FATAL_FAILURE(openMaster(c, QString::fromUtf16(m.file)));
        db::Statement s = c.prepare(
            QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1")
                .arg(q(QString::fromUtf16(m.codeColumn)), q(QString::fromUtf16(m.nameColumn)), q(table)));
        ASSERT_TRUE(s.isValid()) << qPrintable(s.errorText());
        int expected = 1;
        int named = 0;
        EXPECT_TRUE(s.forEachRow([&] {
            EXPECT_EQ(s.value(0).toInt(), expected)
                << qPrintable(table) << ": codes must run 1..N without gaps";
            expected = s.value(0).toInt() + 1;
            const QString name = s.value(1).toString();
            EXPECT_FALSE(name.isEmpty()) << qPrintable(table) << ": an unnamed code holds one blank";
            const int bytes = cp932Bytes(name);
            EXPECT_GE(bytes, 1) << qPrintable(table) << ": " << qPrintable(name) << " is not CP932 text";
            EXPECT_LE(bytes, m.width) << qPrintable(table) << ": " << qPrintable(name);
            if (!name.trimmed().isEmpty()) {
                ++named;
            }
        })) << qPrintable(s.errorText());
        EXPECT_EQ(expected - 1, m.rows) << qPrintable(table);
        EXPECT_GT(named, 0) << qPrintable(table);
    }
}

// The set-weight tables as the calculation reads them: ten diameters by fifty 5-mm lengths,
// one added length per diameter, and weights that grow with the length once a bolt is made.
TEST_F(Catalogue, BoltSetWeightTablesCoverEveryDiameterAndLength)
{
    db::Connection c;
    ASSERT_NO_FATAL_FAILURE(openMaster(c, QStringLiteral("鉄骨計算マスター")));
    const QList<int> diameters{12, 13, 16, 19, 20, 22, 24, 25, 27, 30};
    for (const QString &table :
         {QStringLiteral("自動単重ＴＳ"), QStringLiteral("自動単重ＨＴ"), QStringLiteral("自動単重ＢＮ")}) {
        db::Statement s =
            c.prepare(QStringLiteral("SELECT %1, %2, %3, %4 FROM %5 ORDER BY %1, %2")
                          .arg(q(QStringLiteral("径")), q(QStringLiteral("首下長さ")),
                               q(QStringLiteral("単重")), q(QStringLiteral("加える長さ")), q(table)));
        ASSERT_TRUE(s.isValid()) << qPrintable(s.errorText());
        int n = 0;
        double previous = 0;
        QVariant added;
        EXPECT_TRUE(s.forEachRow([&] {
            const int d = s.value(0).toInt();
            const int length = s.value(1).toInt();
            ASSERT_LT(n, 500) << qPrintable(table);
            EXPECT_EQ(d, diameters.at(n / 50)) << qPrintable(table);
            EXPECT_EQ(length, (n % 50 + 1) * 5) << qPrintable(table);
            const double grams = s.value(2).toDouble();
            if (length == 5) {
                added = s.value(3);
                previous = 0;
                EXPECT_GT(added.toInt(), 0) << qPrintable(table) << " M" << d;
            }
            EXPECT_EQ(s.value(3), added)
                << qPrintable(table) << " M" << d << ": one added length per diameter";
            EXPECT_TRUE(grams == std::floor(grams) && grams <= 9999) << qPrintable(table);
            if (previous > 0) {
                EXPECT_GT(grams, previous) << qPrintable(table) << " M" << d << "x" << length;
            }
            previous = grams;
            ++n;
        })) << qPrintable(s.errorText());
        EXPECT_EQ(n, 500) << qPrintable(table);
        // The bolts of an ordinary frame are all there.
        for (int d : {16, 20, 22, 24}) {
            for (int length : {60, 100}) {
                const QVariant g = c.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                                                .arg(q(QStringLiteral("単重")), q(table),
                                                     q(QStringLiteral("径")), q(QStringLiteral("首下長さ"))),
                                            {d, length}).value();
                EXPECT_GT(g.toDouble(), 0) << qPrintable(table) << " M" << d << "x" << length;
            }
        }
    }
}

TEST_F(Catalogue, AnchorBoltRowsAddUpAndWeighTheirRod)
{
    db::Connection c;
    ASSERT_NO_FATAL_FAILURE(openMaster(c, QStringLiteral("鉄骨計算マスター")));
    struct Table
    {
        const char16_t *name;
        const char16_t *seventh; // the kind's own length column, none for AR
    };
    const Table tables[] = {
        {u"自動単重ＡＢ", u"フック"}, {u"自動単重ＡＬ", u"Ｌ部"}, {u"自動単重ＡＲ", nullptr}};
    for (const Table &t : tables) {
        const QString table = QString::fromUtf16(t.name);
        QStringList lengths{QStringLiteral("余長"), QStringLiteral("ナット"), QStringLiteral("ワッシャー"),
                            QStringLiteral("ＰＬ"), QStringLiteral("モルタル")};
        if (t.seventh) {
            lengths << QString::fromUtf16(t.seventh);
        }
        QStringList columns{QStringLiteral("キー"),       QStringLiteral("径"),
                            QStringLiteral("計"),         QStringLiteral("丸鋼単重"),
                            QStringLiteral("ナット重量"), QStringLiteral("ワッシャー重量")};
        columns += lengths;
        QStringList quoted;
        for (const QString &col : columns) {
            quoted << q(col);
        }
        db::Statement s =
            c.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                          .arg(quoted.join(QStringLiteral(", ")), q(table), q(QStringLiteral("キー"))));
        ASSERT_TRUE(s.isValid()) << qPrintable(s.errorText());
        int key = 0;
        QSet<int> diameters;
        EXPECT_TRUE(s.forEachRow([&] {
            EXPECT_EQ(s.value(0).toInt(), ++key) << qPrintable(table);
            const int d = s.value(1).toInt();
            EXPECT_GT(d, 0) << qPrintable(table);
            EXPECT_FALSE(diameters.contains(d)) << qPrintable(table) << ": diameter " << d << " repeated";
            diameters.insert(d);
            Currency sum;
            for (int i = 0; i < lengths.size(); ++i) {
                sum += Currency::fromVariant(s.value(6 + i));
            }
            EXPECT_EQ(Currency::fromVariant(s.value(2)), sum) << qPrintable(table) << " M" << d << ": 計";
            // Round bar: 0.00617 d2 kg/m to three decimals.
            const double rod = std::floor(0.00617 * d * d * 1000 + 0.5) / 1000;
            EXPECT_DOUBLE_EQ(s.value(3).toDouble(), rod) << qPrintable(table) << " M" << d;
            EXPECT_GT(s.value(4).toDouble(), 0) << qPrintable(table) << " M" << d;
            EXPECT_GT(s.value(5).toDouble(), 0) << qPrintable(table) << " M" << d;
        })) << qPrintable(s.errorText());
        EXPECT_EQ(key, 11) << qPrintable(table);
    }
}

TEST_F(Catalogue, FilletRowsAreKeyedOneToThirtyWithoutRepeatedThickness)
{
    db::Connection c;
    ASSERT_NO_FATAL_FAILURE(openMaster(c, QStringLiteral("鉄骨隅肉マスター")));
    db::Statement s = c.prepare(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 ORDER BY %1")
                                    .arg(q(QStringLiteral("キー")), q(QStringLiteral("板厚")),
                                         q(QStringLiteral("隅肉０")), q(QStringLiteral("隅肉１")),
                                         q(QStringLiteral("隅肉２")), q(QStringLiteral("隅肉サイズ"))));
    ASSERT_TRUE(s.isValid()) << qPrintable(s.errorText());
    int key = 0;
    QSet<qint64> thicknesses;
    EXPECT_TRUE(s.forEachRow([&] {
        EXPECT_EQ(s.value(0).toInt(), ++key);
        const Currency t = Currency::fromVariant(s.value(1));
        if (t.isZero()) {
            return;
        }
        EXPECT_FALSE(thicknesses.contains(t.raw()))
            << "thickness " << qPrintable(t.toString()) << " repeated";
        thicknesses.insert(t.raw());
        for (int i = 2; i <= 4; ++i) {
            const Currency size = Currency::fromVariant(s.value(i));
            EXPECT_GT(size, Currency()) << "t " << qPrintable(t.toString());
            EXPECT_LE(size, t) << "a fillet larger than the plate, t " << qPrintable(t.toString());
        }
    })) << qPrintable(s.errorText());
    EXPECT_EQ(key, 30);
    EXPECT_FALSE(thicknesses.isEmpty());
}

// The member master offers the bolt sizes that the set-weight tables hold (diameter and length
// with a set weight, its weight in kg per set), so that the reference window's bolt page lists
// them as it lists steel.
TEST_F(Catalogue, BoltKindsListTheSizesOfTheirSetWeightTables)
{
    db::Connection members;
    db::Connection calc;
    openMaster(members, QStringLiteral("鉄骨部材マスター"));
    openMaster(calc, QStringLiteral("鉄骨計算マスター"));
    const std::pair<const char16_t *, const char16_t *> kinds[] = {
        {u"TS", u"自動単重ＴＳ"}, {u"HT", u"自動単重ＨＴ"}, {u"BN", u"自動単重ＢＮ"}};
    for (const auto &[kind, table] : kinds) {
        const QString k = QString::fromUtf16(kind);
        QSet<QString> expected;
        db::Statement sets =
            calc.prepare(QStringLiteral("SELECT \"径\", \"首下長さ\", \"単重\" / 1000.0 FROM ") +
                         q(QString::fromUtf16(table)) + QStringLiteral(" WHERE \"単重\" > 0"));
        EXPECT_TRUE(sets.forEachRow([&] {
            expected << Currency::fromVariant(sets.value(0)).toString() + u'x' +
                            Currency::fromVariant(sets.value(1)).toString() + u'=' +
                            QString::number(sets.value(2).toDouble(), 'f', 3);
        })) << qPrintable(sets.errorText());
        QSet<QString> shipped;
        db::Statement rows = members.prepare(QStringLiteral(
            "SELECT \"サイズＡ\", \"サイズＢ\", \"単位重量\", \"サイズＣ\" + \"サイズＤ\" FROM "
            "\"材料マスター\" WHERE \"材種コード\" = ?"));
        rows.bind(1, k);
        EXPECT_TRUE(rows.forEachRow([&] {
            EXPECT_EQ(rows.value(3).toDouble(), 0.0) << qPrintable(k);
            shipped << Currency::fromVariant(rows.value(0)).toString() + u'x' +
                           Currency::fromVariant(rows.value(1)).toString() + u'=' +
                           QString::number(rows.value(2).toDouble(), 'f', 3);
        })) << qPrintable(rows.errorText());
        EXPECT_FALSE(shipped.isEmpty()) << qPrintable(k);
        EXPECT_EQ(shipped, expected) << qPrintable(k);
    }
}

// Anchor bolts are offered for every diameter of their set-weight tables, every 100 mm from 300
// to 2,000 mm long, each weighing what the table gives for that length; so weighing anchors from
// the member master (their flag set) or from the tables gives the same result.
TEST_F(Catalogue, AnchorKindsWeighWhatTheirTablesGive)
{
    db::Connection members;
    db::Connection calc;
    openMaster(members, QStringLiteral("鉄骨部材マスター"));
    openMaster(calc, QStringLiteral("鉄骨計算マスター"));
    const std::pair<const char16_t *, const char16_t *> kinds[] = {
        {u"AB", u"自動単重ＡＢ"}, {u"AL", u"自動単重ＡＬ"}, {u"AR", u"自動単重ＡＲ"}};
    for (const auto &[kind, table] : kinds) {
        const QString k = QString::fromUtf16(kind);
        QMap<int, std::array<double, 4>> sets;
        db::Statement t = calc.prepare(QStringLiteral("SELECT \"径\", \"計\", \"丸鋼単重\", \"ナット重量\", "
                                                      "\"ワッシャー重量\" FROM ") +
                                       q(QString::fromUtf16(table)));
        EXPECT_TRUE(t.forEachRow([&] {
            sets.insert(t.value(0).toInt(), {t.value(1).toDouble(), t.value(2).toDouble(),
                                             t.value(3).toDouble(), t.value(4).toDouble()});
        })) << qPrintable(t.errorText());
        ASSERT_FALSE(sets.isEmpty()) << qPrintable(k);
        QMap<int, int> lengthsPerDiameter;
        db::Statement rows = members.prepare(QStringLiteral(
            "SELECT \"サイズＡ\", \"サイズＢ\", \"単位重量\", \"サイズＣ\" + \"サイズＤ\" FROM "
            "\"材料マスター\" WHERE \"材種コード\" = ?"));
        rows.bind(1, k);
        EXPECT_TRUE(rows.forEachRow([&] {
            const int d = rows.value(0).toInt();
            const double length = rows.value(1).toDouble();
            ASSERT_TRUE(sets.contains(d)) << qPrintable(k) << ' ' << d;
            const auto &s = sets[d];
            const double weight = (length + s[0]) * s[1] / 1000.0 + s[2] + s[3];
            EXPECT_NEAR(rows.value(2).toDouble(), weight, 0.0005) << qPrintable(k) << ' ' << d << 'x' << length;
            EXPECT_EQ(rows.value(3).toDouble(), 0.0);
            ++lengthsPerDiameter[d];
        })) << qPrintable(rows.errorText());
        EXPECT_EQ(lengthsPerDiameter.keys(), sets.keys()) << qPrintable(k);
        for (const int n : lengthsPerDiameter) {
            EXPECT_EQ(n, 18) << qPrintable(k);
        }
    }
}
