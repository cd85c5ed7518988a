#include "ProjectGenerator.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "shell/CreateBukkenData.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QVariantList>

#include <array>

namespace qmz3::bench {

using namespace Qt::StringLiterals;

namespace {

QString q(const QString &name)
{
    return db::quoteIdentifier(name);
}

QString r(const QString &text, int width)
{
    return text.rightJustified(width, u' ');
}

QString r(int value, int width)
{
    return r(QString::number(value), width);
}

// Sizes with one implied decimal, as the sheets store them.
QString size(double mm, int width)
{
    return r(QString::number(qRound(mm * 10)), width);
}

const char16_t *const memberColumnNames[] = {
    u"リンクキー", u"明細キー",       u"メモ",     u"材質継手コード", u"材種コード", u"サイズＡ",
    u"サイズＢ",   u"サイズＣ",       u"サイズＤ", u"符号",           u"寸法Ｗ",     u"寸法Ｌ",
    u"個所",       u"参照リスト記号", u"倍数",     u"超音波個所",     u"耐火厚",     u"耐火形状コード",
    u"塗装指示",   u"塗装形状コード", u"省略記号", u"ＳＥＱ",         u"耐火階",
};

struct Member
{
    const char16_t *memo, *grade, *kind;
    double a, b, c, d;
    const char16_t *sign;
    int width, length, places;
    bool list;
    const char16_t *ultra, *fireThickness, *fireShape, *paint, *paintShape, *abbreviation;
};

// One pattern of member rows repeated over every sheet.
const Member memberPattern[] = {
    {u"", u"", u"H", 400, 200, 8, 13, u"", 0, 6000, 2, false, u"", u" 25", u"A", u"", u"", u""},
    {u"", u"", u"BH", 600, 200, 12, 22, u"", 0, 8000, 1, false, u"", u"", u"", u"1", u"", u""},
    {u"", u"", u"BT", 400, 200, 9, 16, u"", 0, 3000, 1, false, u"", u"", u"", u"", u"", u""},
    {u"", u"", u"PL", 12, 0, 0, 0, u"", 300, 400, 4, false, u"", u"", u"", u"", u"", u""},
    {u"", u"", u"TS", 20, 48, 0, 0, u"", 0, 0, 16, false, u"", u"", u"", u"", u"", u""},
    {u"", u"", u"AB", 24, 600, 0, 0, u"", 0, 0, 4, false, u"", u"", u"", u"", u"", u""},
    {u"", u"1", u"WB", 12, 0, 0, 0, u"", 0, 2500, 2, false, u"", u"", u"", u"", u"", u""},
    {u"", u"", u"P", 165.2, 5, 0, 0, u"", 0, 3500, 1, false, u"", u"", u"", u"1", u"A", u""},
    {u"", u"", u"H", 0, 0, 0, 0, u"", 0, 1200, 1, false, u"", u"", u"", u"", u"", u"4020"},
    {u"", u"", u"H", 300, 150, 6.5, 9, u"-", 0, 1000, 1, false, u"", u"", u"", u"", u"", u""},
    {u"ブラケット", u"", u"", 0, 0, 0, 0, u"", 0, 0, 0, false, u"", u"", u"", u"", u"", u""},
    {u"", u"", u"", 0, 0, 0, 0, u"", 0, 0, 2, true, u"", u"", u"", u"", u"", u""},
    {u"", u"", u"BB", 400, 400, 19, 22, u"", 0, 4000, 1, false, u"", u" 30", u"D", u"1", u"", u""},
    {u"", u"", u"L", 75, 75, 9, 0, u"", 0, 1500, 2, false, u"", u"", u"", u"", u"", u""},
    {u"", u"3", u"WQ", 9, 0, 0, 0, u"", 0, 3000, 4, false, u"", u"", u"", u"", u"", u""},
    {u"", u"1", u"WB", 9, 0, 0, 0, u"", 0, 6000, 1, false, u"  2", u"", u"", u"", u"", u""},
};

// Blank cells are stored as blanks of the field's width, typed codes as typed (as the sheet
// editor stores them), numbers right-aligned.
QString code(const char16_t *text, int width)
{
    const QString t = QString::fromUtf16(text);
    return t.isEmpty() ? QString(width, u' ') : t;
}

bool insertMember(db::Statement &st, qint64 link, int line, const Member &m, int seq,
                  const QString &listSymbol, bool fireFloor)
{
    st.reset();
    const QVariantList values = {
        link,
        line,
        code(m.memo, 16),
        code(m.grade, 1),
        code(m.kind, 2),
        m.a > 0 ? size(m.a, 5) : QString(5, u' '),
        m.b > 0 ? size(m.b, 5) : QString(5, u' '),
        m.c > 0 ? size(m.c, 4) : QString(4, u' '),
        m.d > 0 ? size(m.d, 4) : QString(4, u' '),
        code(m.sign, 1),
        m.width > 0 ? r(m.width, 6) : QString(6, u' '),
        m.length > 0 ? r(m.length, 6) : QString(6, u' '),
        m.places > 0 ? r(m.places, 3) : QString(3, u' '),
        m.list ? listSymbol : QString(16, u' '),
        QString(3, u' '),
        code(m.ultra, 3),
        code(m.fireThickness, 3),
        code(m.fireShape, 1),
        code(m.paint, 1),
        code(m.paintShape, 1),
        code(m.abbreviation, 5),
        r(seq, 5),
        fireFloor && *m.fireThickness ? u" 1"_s : u"  "_s,
    };
    st.bindAll(values);
    return st.exec();
}

} // namespace

bool generateProject(const QString &path, const GeneratorOptions &o, QString *error)
{
    auto fail = [&](const QString &text) {
        if (error) {
            *error = text;
        }
        return false;
    };
    QFile::remove(path);
    if (!shell::CreateBukkenData(QFileInfo(path).fileName(), path)) {
        return fail(u"雛形とマスターから物件を作れませんでした。"_s);
    }
    db::Connection cn;
    if (!cn.open(path)) {
        return fail(db::reasonOf(cn));
    }
    db::Transaction tx(cn);
    // 部位: columns taken off by section, girders by floor range, the third by neither.
    const int vh[] = {1, 2, 3};
    for (int part = 1; part <= 3; ++part) {
        if (!cn.exec(u"UPDATE "_s + q(u"物件概要２部位"_s) + u" SET "_s + q(u"垂直水平区分"_s) + u" = ?, "_s +
                        q(u"使用区分"_s) + u" = 1 WHERE "_s + q(u"部位コード"_s) + u" = ?"_s,
                    {vh[part - 1], part})) {
            return fail(db::reasonOf(cn));
        }
    }
    // Painting and fire-proofing kind 1 in use, for rows that leave the kind blank.
    if (!cn.exec(u"UPDATE "_s + q(u"物件概要３塗装"_s) + u" SET "_s + q(u"使用区分"_s) + u" = 1 WHERE "_s +
                q(u"塗装コード"_s) + u" = 1"_s)) {
        return fail(db::reasonOf(cn));
    }
    if (!cn.exec(u"UPDATE "_s + q(u"物件概要３耐火"_s) + u" SET "_s + q(u"使用区分"_s) + u" = 1 WHERE "_s +
                q(u"耐火コード"_s) + u" = 1"_s)) {
        return fail(db::reasonOf(cn));
    }
    // Floors B1, 1..12, R with a section every third floor.
    const int floorCount = 14;
    if (!cn.exec(u"DELETE FROM "_s + q(u"節階基準"_s))) {
        return fail(db::reasonOf(cn));
    }
    for (int f = 0; f < floorCount; ++f) {
        const QString label = f == 0 ? u"B1"_s : (f == floorCount - 1 ? u"R "_s : r(f, 2));
        const QString setsu = f % 3 == 0 ? r(f / 3 + 1, 2) : u"  "_s;
        if (!cn.exec(u"INSERT INTO "_s + q(u"節階基準"_s) + u" ("_s + q(u"キー"_s) + u", "_s + q(u"階"_s) +
                        u", "_s + q(u"節"_s) + u") VALUES (?, ?, ?)"_s,
                    {f + 1, label, setsu})) {
            return fail(db::reasonOf(cn));
        }
    }

    QStringList columns;
    for (const char16_t *c : memberColumnNames) {
        columns << q(QString::fromUtf16(c));
    }
    const QString marks = QStringList(columns.size(), u"?"_s).join(u", "_s);
    db::Statement c9 = cn.prepare(u"INSERT INTO "_s + q(u"拾い（Ｃ９）"_s) + u" ("_s + columns.join(u", "_s) +
                                  u") VALUES ("_s + marks + u")"_s);
    db::Statement d9 = cn.prepare(u"INSERT INTO "_s + q(u"登録リスト（Ｄ９）"_s) + u" ("_s +
                                  columns.join(u", "_s) + u") VALUES ("_s + marks + u")"_s);
    db::Statement c1 =
        cn.prepare(u"INSERT INTO "_s + q(u"拾い（Ｃ１）"_s) + u" ("_s + q(u"キー"_s) + u", "_s +
                   q(u"出力順キー"_s) + u", "_s + q(u"部位"_s) + u", "_s + q(u"節"_s) + u", "_s +
                   q(u"階（１）"_s) + u", "_s + q(u"階（２）"_s) + u", "_s + q(u"記号"_s) + u", "_s +
                   q(u"部分名称"_s) + u", "_s + q(u"倍数"_s) + u", "_s + q(u"塗装指示"_s) + u", "_s +
                   q(u"ＳＥＱ"_s) + u") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    db::Statement d1 =
        cn.prepare(u"INSERT INTO "_s + q(u"登録リスト（Ｄ１）"_s) + u" ("_s + q(u"キー"_s) + u", "_s +
                   q(u"出力順キー"_s) + u", "_s + q(u"登録リスト記号"_s) + u", "_s + q(u"塗装指示"_s) +
                   u", "_s + q(u"ＳＥＱ"_s) + u") VALUES (?, ?, ?, ?, ?)"_s);
    if (!c9.isValid() || !d9.isValid() || !c1.isValid() || !d1.isValid()) {
        return fail(db::reasonOf(cn));
    }

    int listSeq = 0;
    for (int l = 1; l <= o.lists; ++l) {
        d1.reset();
        d1.bindAll({l, l, u"L-"_s + QString::number(l), u" "_s, r(++listSeq, 5)});
        if (!d1.exec()) {
            return fail(db::reasonOf(cn));
        }
        for (int i = 0; i < o.rowsPerList; ++i) {
            const Member &m = memberPattern[(l + i) % 4]; // H, BH, BT, PL
            if (!insertMember(d9, l, i + 1, m, ++listSeq, QString(), false)) {
                return fail(db::reasonOf(cn));
            }
        }
    }

    int seq = 0;
    const int patternSize = int(std::size(memberPattern));
    for (int s = 1; s <= o.sheets; ++s) {
        const int part = (s - 1) % 3 + 1;
        const int firstFloor = 2 + (s * 7) % (floorCount - o.floorSpan - 1);
        const QString kai1 = part == 2 ? r(firstFloor - 1, 2) : u"  "_s;
        const QString kai2 = part == 2 ? r(firstFloor - 2 + o.floorSpan, 2) : u"  "_s;
        c1.reset();
        c1.bindAll({s, s, r(part, 2), part == 1 ? r(s % 4 + 1, 2) : u"  "_s, kai1, kai2,
                    (u"S"_s + QString::number(s)).leftJustified(10), QString(10, u' '),
                    s % 5 == 0 ? u"  2"_s : u"   "_s, s % 2 == 0 ? u"1"_s : u" "_s, r(++seq, 5)});
        if (!c1.exec()) {
            return fail(db::reasonOf(cn));
        }
        for (int i = 0; i < o.rowsPerSheet; ++i) {
            const Member &m = memberPattern[(s + i) % patternSize];
            const QString list = u"L-"_s + QString::number((s + i) % o.lists + 1);
            if (!insertMember(c9, s, i + 1, m, ++seq, list, part == 3)) {
                return fail(db::reasonOf(cn));
            }
        }
    }
    if (!tx.commit()) {
        return fail(db::reasonOf(cn));
    }
    return cn.close();
}

} // namespace qmz3::bench
