#include "SumBench.h"

#include "calc/BuzaiSumMain.h"
#include "calc/SumMain.h"
#include "db/Connection.h"

#include <QElapsedTimer>
#include <QStringList>

namespace qmz3::bench {

using namespace Qt::StringLiterals;

namespace {} // namespace

bool fillSyntheticKeisan(db::Connection &project, std::int64_t rows, QString *error)
{
    auto fail = [&]() {
        if (error) {
            *error = db::reasonOf(project);
        }
        return false;
    };
    const QStringList columns = {
        u"キー"_s,       u"部位コード"_s,       u"節コード"_s,       u"階コード"_s,       u"垂直水平コード"_s,
        u"Ｃ１記号"_s,   u"Ｃ１部分名称"_s,     u"Ｃ１倍数"_s,       u"Ｃ１ＳＥＱＮＯ"_s, u"大分類コード"_s,
        u"加工コード"_s, u"工現指示"_s,         u"ＳＲＣ階コード"_s, u"材種出力順ＮＯ"_s, u"材質継手コード"_s,
        u"材種コード"_s, u"サイズＡ"_s,         u"サイズＢ"_s,       u"サイズＣ"_s,       u"サイズＤ"_s,
        u"符号"_s,       u"寸法Ｗ"_s,           u"寸法Ｌ"_s,         u"個所倍数"_s,       u"数量"_s,
        u"単位コード"_s, u"単重換算率"_s,       u"重量溶接長"_s,     u"塗装コード"_s,     u"塗装面積"_s,
        u"耐火コード"_s, u"耐火厚"_s,           u"耐火寸法"_s,       u"耐火面積"_s,       u"耐火階コード"_s,
        u"超音波数量"_s, u"超音波節階コード"_s, u"分解前材種"_s,     u"塗装有重量"_s};
    QStringList quoted, marks;
    for (const QString &c : columns) {
        quoted << db::quoteIdentifier(c);
        marks << u"?"_s;
    }
    if (!project.exec(u"DELETE FROM "_s + db::quoteIdentifier(u"計算"_s))) {
        return fail();
    }
    db::Transaction transaction(project);
    db::Statement insert =
        project.prepare(u"INSERT INTO "_s + db::quoteIdentifier(u"計算"_s) + u" ("_s + quoted.join(u", "_s) +
                        u") VALUES ("_s + marks.join(u", "_s) + u")"_s);
    if (!insert.isValid()) {
        return fail();
    }
    static const char16_t *const steelKinds[] = {u"H", u"BH", u"PL", u"L", u"C", u"P", u"FB", u"RB"};
    static const char16_t *const weldKinds[] = {u"WQ", u"WK", u"WA"};
    static const char16_t *const boltKinds[] = {u"TS", u"HT", u"AB"};
    std::uint64_t seed = 0x2545F4914F6CDD1Dull;
    auto next = [&seed](int n) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return int(seed % std::uint64_t(n));
    };
    for (std::int64_t key = 1; key <= rows; ++key) {
        // About 20 calculated rows per sheet and pass. Sheets repeat the same symbols on the same
        // parts, nodes and floors, and a symbol is made of the same few members wherever it stands.
        const int sheet = int(key / 20);
        const int row = int(key % 20);
        const int symbol = sheet % 60;
        const int bui = 1 + (sheet / 60) % 12;
        const int vh = bui <= 4 ? 1 : (bui <= 10 ? 2 : 3);
        const int setsu = 1 + (sheet / 720) % 9;
        const int kai = vh == 2 ? 1 + (sheet / 720) % 30 : 0;
        const int member = (symbol * 3 + row % 8) % 40;
        const int bunrui = row < 14 ? 1 : (row < 17 ? 2 : 3);
        const char16_t *kind = bunrui == 1 ? steelKinds[member % 8]
                                           : (bunrui == 2 ? boltKinds[member % 3] : weldKinds[member % 3]);
        // Sizes from a catalogue of 40 per kind, as a building uses a limited set of sections.
        const int sizeNo = member;
        const double a = 100 + 25 * (sizeNo % 12), b = bunrui == 3 ? 0 : 50 * (1 + sizeNo % 5);
        const double c = bunrui == 1 ? 6 + sizeNo % 8 : 0, d = bunrui == 1 ? (sizeNo % 3) * 3.2 : 0;
        const int kasho = 1 + next(8);
        const double length = (500 + 100 * ((symbol + row) % 60)) / 1000.0;
        const double qty = bunrui == 2 ? kasho : length * kasho;
        const double unitWeight = bunrui == 3 ? 0.3 + next(10) / 10.0 : 5 + next(400) / 4.0;
        const double weight = qty * unitWeight;
        const bool painted = bunrui == 1 && next(3) == 0;
        const bool fire = bunrui == 1 && next(5) == 0;
        const int ultra = bunrui == 3 && next(4) == 0 ? 1 + next(6) : 0;
        const QVariantList values = {qlonglong(key),
                                     bui,
                                     setsu,
                                     kai,
                                     vh,
                                     QStringLiteral("C%1").arg(1 + symbol).leftJustified(10, u' '),
                                     QStringLiteral("P%1").arg(sheet % 3).leftJustified(10, u' '),
                                     1 + sheet % 4,
                                     1 + sheet,
                                     bunrui,
                                     1 + sheet % 5,
                                     bunrui == 1 ? 0 : 1 + next(2),
                                     bunrui != 3 && next(10) == 0 ? 1 + next(20) : 0,
                                     bunrui * 10 + int(kind[0] % 10),
                                     QStringLiteral("A"),
                                     QString::fromUtf16(kind),
                                     a,
                                     b,
                                     c,
                                     d,
                                     next(50) == 0 ? u"-"_s : u" "_s,
                                     bunrui == 1 ? next(5) * 0.1 : 0.0,
                                     length,
                                     kasho,
                                     qty,
                                     bunrui == 2 ? 0 : 1,
                                     unitWeight,
                                     weight,
                                     painted ? 1 + next(3) : 0,
                                     painted ? qty * 0.8 : 0.0,
                                     fire ? 1 + next(2) : 0,
                                     fire ? 20 + 5 * next(3) : 0,
                                     fire ? length : 0.0,
                                     fire ? length * 1.2 : 0.0,
                                     fire ? 1 + next(30) : 0,
                                     ultra,
                                     ultra ? (vh == 1 ? setsu : kai) : 0,
                                     bunrui == 1 && next(6) == 0 ? u"BH"_s : u"  "_s,
                                     painted ? weight : 0.0};
        insert.reset();
        insert.bindAll(values);
        if (!insert.exec()) {
            return fail();
        }
    }
    return transaction.commit() || fail();
}

namespace {

SumBenchTimes failed(SumBenchTimes t, const QString &what, const db::Connection &project)
{
    t.ok = false;
    t.error = db::failureText(what, project);
    return t;
}

} // namespace

SumBenchTimes runSumBench(db::Connection &project)
{
    SumBenchTimes t;
    QStringList tables = calc::summaryOutputTables();
    tables << u"部材別集計"_s;
    for (const QString &table : std::as_const(tables)) {
        if (!project.exec(u"DELETE FROM "_s + db::quoteIdentifier(table))) {
            return failed(t, u"集計表を空にできませんでした。"_s, project);
        }
    }
    const db::Lookup<QVariant> rows = project.scalar(u"SELECT COUNT(*) FROM "_s + db::quoteIdentifier(u"計算"_s));
    if (rows.failed()) {
        return failed(t, u"計算結果を読み込めませんでした。"_s, project);
    }
    t.keisanRows = rows.value().toLongLong();

    // The floor: SQLite grouping 計算 once, as the grand summary's query does, every row read.
    QStringList keys;
    for (const char16_t *c : {u"大分類コード", u"工現指示", u"材種出力順ＮＯ", u"材種コード",
                              u"材質継手コード", u"サイズＡ", u"サイズＢ", u"サイズＣ", u"サイズＤ"}) {
        keys << db::quoteIdentifier(QString::fromUtf16(c));
    }
    QElapsedTimer timer;
    timer.start();
    db::Statement floor = project.prepare(
        u"SELECT "_s + keys.join(u", "_s) + u", SUM("_s + db::quoteIdentifier(u"数量"_s) + u"), SUM("_s +
        db::quoteIdentifier(u"塗装有重量"_s) + u") FROM "_s + db::quoteIdentifier(u"計算"_s) + u" WHERE "_s +
        keys[0] + u" <> 0 GROUP BY "_s + keys.join(u", "_s) + u" ORDER BY "_s + keys.join(u", "_s));
    if (!floor.forEachRow([&] { floor.value(0); })) {
        return failed(t, u"計算結果を読み込めませんでした。"_s, project);
    }
    t.groupByFloor = timer.nsecsElapsed() / 1e6;

    timer.restart();
    const calc::SumResult sums = calc::SumMain(project);
    t.summaries = timer.nsecsElapsed() / 1e6;
    timer.restart();
    const calc::BuzaiSumResult bill = calc::BuzaiSumMain(project);
    t.materialBill = timer.nsecsElapsed() / 1e6;
    // Told as the menu's calculation run tells them: what failed and why, in the program's words.
    if (sums.outOfRange) {
        t.ok = false;
        t.error = sums.error;
    } else if (!sums.ok) {
        t.ok = false;
        t.error = db::failureText(u"集計結果を作成できませんでした。"_s, sums.error, project.lastErrorCode());
    } else if (!bill.ok) {
        t.ok = false;
        t.error = db::failureText(u"部材別集計を作成できませんでした。"_s, bill.error, project.lastErrorCode());
    }
    return t;
}

} // namespace qmz3::bench
