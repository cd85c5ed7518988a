#include "exchange/cards/CardWriter.h"

#include "common/ByteText.h"
#include "common/NumberText.h"
#include "common/NumericText.h"
#include "db/Statement.h"

#include <QFileInfo>
#include <QStringList>

namespace qmz3::exchange {

using namespace Qt::StringLiterals;
using common::Currency;

namespace {

QString blanks(int n)
{
    return QString(n, u' ');
}

// "numeric or blanks": the text when it is a number, else as many blanks as it has columns.
QString numericOrBlanks(const QString &text, int columns)
{
    return common::isNumericText(text) ? text : blanks(columns);
}

// The whole number of a "number" rule: rounded ties to even, as the integer fields of the stored
// files were written.
qint64 wholeNumber(const QString &text)
{
    return common::wholeTiesEven(cardNumber(text));
}

// "size / 100": three implied decimals.
double sizeHundredth(const QString &text)
{
    return common::CnvSizeVal(text).toDouble() / 100.0;
}

// A kind code as the member master stores it, without the blanks that pad it to its columns.
QString kindCode(const QString &columns)
{
    return columns.trimmed();
}

bool isSpecialKind(const QString &kind)
{
    static const QStringList special = {u"BH"_s, u"BT"_s, u"TH"_s, u"BB"_s, u"BX"_s, u"BY"_s, u"PL"_s,
                                        u"TS"_s, u"HT"_s, u"BN"_s, u"AB"_s, u"AL"_s, u"AR"_s};
    return special.contains(kindCode(kind), Qt::CaseInsensitive);
}

QStringList names(std::initializer_list<const char16_t *> list)
{
    QStringList out;
    for (const char16_t *n : list) {
        out << QString::fromUtf16(n);
    }
    return out;
}

} // namespace

Card::Card() : m_bytes(Columns, ' ') {}

Card::Card(const QByteArray &bytes) : m_bytes(bytes.left(Columns))
{
    if (m_bytes.size() < Columns) {
        m_bytes.append(QByteArray(Columns - m_bytes.size(), ' '));
    }
}

QString Card::text(int first, int last) const
{
    return common::fromCp932(m_bytes.mid(first - 1, last - first + 1));
}

bool Card::blank(int first, int last) const
{
    for (int c = first; c <= last && c <= Columns; ++c) {
        if (m_bytes[c - 1] != ' ') {
            return false;
        }
    }
    return true;
}

Currency cardNumber(const QString &text)
{
    return common::numericValue(text).value_or(Currency());
}

QString rightAligned(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, u' ');
}

CardWriter::CardWriter(db::Connection &project, const QString &mstDir)
    : m_project(project)
    , m_mstDir(mstDir)
{
}

CardWriter::~CardWriter()
{
    close();
}

bool CardWriter::open()
{
    const QString yoto = m_mstDir + u"/鉄骨用途ﾏｽﾀｰ.SD3"_s;
    const QString kozo = m_mstDir + u"/鉄骨構造ﾏｽﾀｰ.SD3"_s;
    // The names are looked up only: a missing master leaves them blank, as a code without a row
    // does; a master that is there but cannot be read is a failure, not a blank name.
    for (auto [path, master] : {std::pair{yoto, &m_yoto}, std::pair{kozo, &m_kozo}}) {
        if (QFileInfo(path).isFile() && !master->open(path, db::Connection::Mode::ReadOnly)) {
            m_error = db::failureText(QFileInfo(path).fileName() + u" を開けませんでした。"_s, *master);
            return false;
        }
    }
    for (const QString &table :
         names({u"物件概要１", u"物件概要２材質", u"物件概要２部位", u"物件概要２加工", u"節階基準", u"物件材種マスター",
                u"物件材料マスター", u"物件溶接マスター", u"拾い（Ｃ１）", u"拾い（Ｃ９）", u"登録リスト（Ｄ１）",
                u"登録リスト（Ｄ９）", u"計算情報", u"自動単重設定", u"分解ＢＨ", u"分解ＢＴ", u"分解ＴＨ", u"隅肉サイズ"})) {
        const db::Lookup<bool> there = m_project.hasTable(table);
        if (there.failed()) {
            m_error = db::failureText(u"新しい物件の表「"_s + table + u"」を読めませんでした。"_s, m_project);
            return false;
        }
        if (!there.value()) {
            m_error = u"新しい物件に表「"_s + table + u"」がありません。"_s;
            return false;
        }
    }
    return true;
}

void CardWriter::close()
{
    if (m_yoto.isOpen()) {
        m_yoto.close();
    }
    if (m_kozo.isOpen()) {
        m_kozo.close();
    }
}

bool CardWriter::exec(const QString &sql, const QVariantList &params)
{
    if (m_project.exec(sql, params)) {
        return true;
    }
    m_error = db::failureText(u"新しい物件に書き込めませんでした。"_s, m_project);
    return false;
}

qint64 CardWriter::firstRow(const QString &table)
{
    const db::Lookup<QVariant> vRead = m_project.scalar(u"SELECT MIN(rowid) FROM "_s + db::quoteIdentifier(table));
    if (vRead.failed()) {
        m_error = db::failureText(u"新しい物件の表「"_s + table + u"」を読めませんでした。"_s, m_project);
        return -1;
    }
    const QVariant v = vRead.value();
    return v.isNull() ? 0 : v.toLongLong();
}

bool CardWriter::updateFirst(const QString &table, const QStringList &fields, const QVariantList &values)
{
    const qint64 row = firstRow(table);
    if (row <= 0) {
        // A table without its row takes nothing, as the seek on it finds nothing.
        return row == 0;
    }
    QStringList set;
    for (const QString &f : fields) {
        set << db::quoteIdentifier(f) + u" = ?"_s;
    }
    return exec(u"UPDATE "_s + db::quoteIdentifier(table) + u" SET "_s + set.join(u", "_s) +
                    u" WHERE rowid = ?"_s,
                QVariantList(values) << row);
}

qint64 CardWriter::find(const QString &table, const QStringList &key, const QVariantList &values)
{
    QStringList where;
    QVariantList params;
    for (int i = 0; i < key.size(); ++i) {
        if (key[i] == u"材種コード"_s) {
            // A kind code is the same whether stored as typed ("H") or padded to its two columns
            // ("H "), as the checks and the calculation take it.
            where << db::quoteIdentifier(key[i]) + u" IN (?, ?)"_s;
            params << kindCode(values[i].toString()) << kindCode(values[i].toString()).leftJustified(2, u' ');
        } else {
            where << db::quoteIdentifier(key[i]) + u" = ?"_s;
            params << values[i];
        }
    }
    const db::Lookup<QVariant> vRead = m_project.scalar(u"SELECT rowid FROM "_s + db::quoteIdentifier(table) + u" WHERE "_s +
                                            where.join(u" AND "_s) + u" ORDER BY rowid LIMIT 1"_s,
                                        params);
    if (vRead.failed()) {
        m_error = db::failureText(u"新しい物件の表「"_s + table + u"」を読めませんでした。"_s, m_project);
        return -1;
    }
    const QVariant v = vRead.value();
    return v.isNull() ? 0 : v.toLongLong();
}

std::optional<QString> CardWriter::masterName(db::Connection &master, const QString &table,
                                              const QString &codeField, const QString &nameField, int code)
{
    if (!master.isOpen()) {
        return blanks(24);
    }
    const db::Lookup<QVariant> vRead = master.scalar(u"SELECT "_s + db::quoteIdentifier(nameField) + u" FROM "_s +
                                         db::quoteIdentifier(table) + u" WHERE "_s +
                                         db::quoteIdentifier(codeField) + u" = ?"_s,
                                     {code});
    if (vRead.failed()) {
        m_error = db::failureText(u"マスターの表「"_s + table + u"」を読めませんでした。"_s, master);
        return std::nullopt;
    }
    const QVariant v = vRead.value();
    return v.isNull() ? blanks(24) : v.toString();
}

bool CardWriter::A1(const Card &c)
{
    if (c.blank(3, 75)) {
        return true;
    }
    state.a1Seen = true;
    const int yoto = int(wholeNumber(c.text(51, 52)));
    const int kozo = int(wholeNumber(c.text(53)));
    // 1 stands for an area not entered, as on the overview screen.
    const auto area = [&](int first, int last) {
        const Currency v = cardNumber(c.text(first, last));
        return (v == Currency() ? Currency::fromInt(1) : v).toVariant();
    };
    const std::optional<QString> yotoName =
        masterName(m_yoto, u"用途ﾏｽﾀｰ"_s, u"用途ｺｰﾄﾞ"_s, u"用途名称"_s, yoto);
    const std::optional<QString> kozoName =
        masterName(m_kozo, u"構造ﾏｽﾀｰ"_s, u"構造ｺｰﾄﾞ"_s, u"構造名称"_s, kozo);
    if (!yotoName || !kozoName) {
        return false;
    }
    return updateFirst(u"物件概要１"_s,
                       names({u"工事NO年", u"工事NO月", u"工事NO日", u"工事NO棟", u"工事名称", u"用途コード",
                              u"用途名称", u"構造コード", u"構造名称", u"建築面積", u"延床面積", u"延容積"}),
                       {blanks(2) + c.text(3, 4), c.text(5, 6), c.text(7, 8), c.text(9), c.text(10, 49), yoto,
                        *yotoName, kozo, *kozoName, area(54, 58), area(59, 64), area(70, 75)});
}

bool CardWriter::A2(const Card &c)
{
    if (c.blank(3, 69)) {
        return true;
    }
    if (!updateFirst(u"物件概要１"_s, names({u"階構成地下", u"階構成一般", u"階構成ペント"}),
                     {wholeNumber(c.text(4)), wholeNumber(c.text(5, 6)), wholeNumber(c.text(8))})) {
        return false;
    }
    const int split = c.blank(9, 9) ? 1 : 0;
    const QStringList decomposition =
        names({u"分解フラグ", u"溶接フラグ", u"溶接材種コード", u"溶接継手コード", u"溶接個所", u"メモフラグ"});
    if (!updateFirst(u"分解ＢＨ"_s, decomposition, {split, 1, u"WQ"_s, 0, 2, 0}) ||
        !updateFirst(u"分解ＢＴ"_s, decomposition, {split, 1, u"WQ"_s, 0, 1, 0}) ||
        !updateFirst(u"分解ＴＨ"_s, decomposition + QStringList{u"ＴＨ余長"_s}, {split, 1, u"WB"_s, 0, 2, 0, 30})) {
        return false;
    }
    const struct
    {
        char16_t code;
        int first;
    } materials[] = {{u'A', 10}, {u'B', 22}, {u'C', 34}, {u'D', 46}, {u'E', 58},
                     {u'I', 16}, {u'J', 28}, {u'K', 40}, {u'L', 52}, {u'M', 64}};
    for (const auto &m : materials) {
        const qint64 row = find(u"物件概要２材質"_s, {u"材質コード"_s}, {QString(QChar(m.code))});
        if (row < 0) {
            return false;
        }
        if (row == 0) {
            continue;
        }
        const bool named = !c.blank(m.first, m.first + 5);
        if (!exec(u"UPDATE \"物件概要２材質\" SET \"材質名称\" = ?, \"使用区分\" = ? WHERE rowid = ?"_s,
                  {named ? c.text(m.first, m.first + 5) + blanks(2) : blanks(8), named ? 1 : 0, row})) {
            return false;
        }
    }
    state.a2Seen = true;
    return updateFirst(u"計算情報"_s, names({u"材質基準値鋼材", u"材質基準値ボルト"}), {u"A"_s, u"I"_s});
}

void CardWriter::A3(const Card &c)
{
    if (c.blank(3, 72)) {
        return;
    }
    const QString c3 = c.text(3), c4 = c.text(4);
    int row = 0;
    if (c3 == u"1"_s && c.blank(4, 4)) {
        row = 1;
    } else if (c3 == u"2"_s && c.blank(4, 4)) {
        row = 2;
    } else if (c3 == u"3"_s && c4 == u"1"_s) {
        row = 3;
    } else if (c3 == u"4"_s && c4 == u"2"_s) {
        row = 4;
    }
    if (row == 0 || c.blank(5, 72)) {
        return;
    }
    state.sumiGiven[row - 1] = true;
    for (int j = 0; j < 17; ++j) {
        state.sumiValues[row - 1][j] = common::CnvSizeVal(c.text(5 + 4 * j, 8 + 4 * j));
    }
}

bool CardWriter::A4(const Card &c)
{
    if (c.blank(3, 21)) {
        return true;
    }
    const qint64 row = find(u"物件概要２部位"_s, {u"部位コード"_s}, {wholeNumber(c.text(3, 4))});
    if (row <= 0) {
        return row == 0;
    }
    state.a4Seen = true;
    const QString kind = c.text(21);
    const int vertical = kind == u"1"_s ? 1 : kind == u"2"_s ? 2 : 3;
    return exec(u"UPDATE \"物件概要２部位\" SET \"部位名称\" = ?, \"垂直水平区分\" = ?, \"使用区分\" = 1 WHERE rowid = ?"_s,
                {c.text(5, 20), vertical, row});
}

bool CardWriter::A5(const Card &c)
{
    if (c.blank(3, 20)) {
        return true;
    }
    const QString old = c.text(3, 4).trimmed();
    int code = 0;
    if (old.isEmpty() || old == u"0"_s) {
        code = 1;
    } else if (old.size() == 1 && old[0] >= u'1' && old[0] <= u'9') {
        code = old[0].unicode() - u'0' + 1;
    } else {
        return true;
    }
    const qint64 row = find(u"物件概要２加工"_s, {u"加工コード"_s}, {code});
    if (row <= 0) {
        return row == 0;
    }
    return exec(u"UPDATE \"物件概要２加工\" SET \"加工名称\" = ?, \"使用区分\" = 1 WHERE rowid = ?"_s, {c.text(5, 20), row});
}

bool CardWriter::A6(const Card &c)
{
    if (c.blank(3, 6)) {
        return true;
    }
    ++state.setsuKaiNo;
    return exec(u"INSERT INTO \"節階基準\" (\"キー\", \"節\", \"階\", \"階高\", \"節高\", \"ＳＥＱ\") VALUES (?, ?, ?, ?, ?, ?)"_s,
                {state.setsuKaiNo, c.text(3, 4), c.text(5, 6), blanks(5), blanks(5), rightAligned(state.setsuKaiNo, 5)});
}

bool CardWriter::A7(const Card &c)
{
    if (c.blank(3, 31)) {
        return true;
    }
    const QString cls = c.text(3);
    if (cls != u"1"_s && cls != u"2"_s && cls != u"3"_s) {
        return true;
    }
    const QString kind = c.text(6, 7);
    if (c.blank(6, 7) || isSpecialKind(kind)) {
        return true;
    }
    const int bunrui = cls.toInt();
    const qint64 order = wholeNumber(c.text(4, 5));
    const QString name = c.text(8, 23) + blanks(4);
    const QVariant loss = cardNumber(c.text(30, 31)).toVariant();
    const qint64 row = find(u"物件材種マスター"_s, {u"分類コード"_s, u"材種コード"_s}, {bunrui, kind});
    if (row < 0) {
        return false;
    }
    if (row > 0) {
        return exec(u"UPDATE \"物件材種マスター\" SET \"出力順\" = ?, \"材種名称\" = ?, \"ロス率\" = ? WHERE rowid = ?"_s,
                    {order, name, loss, row});
    }
    // A code that exists under another class stays as it is.
    const qint64 other = find(u"物件材種マスター"_s, {u"材種コード"_s}, {kind});
    if (other != 0) {
        return other > 0;
    }
    return exec(u"INSERT INTO \"物件材種マスター\" (\"分類コード\", \"材種コード\", \"出力順\", \"材種名称\", \"ロス率\", "
                "\"標準材質コード\", \"単位コード\", \"超音波算出\", \"超音波範囲\", \"材種コンボ\") VALUES (?, ?, ?, ?, ?, "
                "' ', ?, 0, 0, 0)"_s,
                {bunrui, kindCode(kind), order, name, loss, bunrui == 2 ? u"0"_s : u"1"_s});
}

bool CardWriter::A8(const Card &c)
{
    if (c.blank(3, 38)) {
        return true;
    }
    const QString kind = c.text(3, 4);
    if (c.blank(3, 4) || isSpecialKind(kind)) {
        return true;
    }
    const Currency a = common::CnvSizeVal(c.text(5, 9)), b = common::CnvSizeVal(c.text(10, 14)),
                   cc = common::CnvSizeVal(c.text(15, 18)), d = common::CnvSizeVal(c.text(19, 22));
    if (a == Currency() && b == Currency() && cc == Currency() && d == Currency()) {
        return true;
    }
    const QVariantList key{kindCode(kind), a.toVariant(), b.toVariant(), cc.toVariant(), d.toVariant()};
    const double weight = sizeHundredth(c.text(25, 31));
    const double area = sizeHundredth(c.text(32, 38));
    const qint64 row =
        find(u"物件材料マスター"_s, names({u"材種コード", u"サイズＡ", u"サイズＢ", u"サイズＣ", u"サイズＤ"}), key);
    if (row < 0) {
        return false;
    }
    if (row > 0) {
        return exec(u"UPDATE \"物件材料マスター\" SET \"単位重量\" = ?, \"単位面積\" = ? WHERE rowid = ?"_s, {weight, area, row});
    }
    return exec(u"INSERT INTO \"物件材料マスター\" (\"材種コード\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\", "
                "\"単位重量\", \"単位面積\", \"省略記号\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
                QVariantList(key) << weight << area << blanks(5));
}

bool CardWriter::A9(const Card &c)
{
    if (c.blank(3, 15)) {
        return true;
    }
    const QString joint = c.text(3).trimmed();
    if (!joint.isEmpty() && joint != u"0"_s && joint != u"1"_s && joint != u"2"_s && joint != u"3"_s) {
        return true;
    }
    if (c.blank(4, 5) || c.blank(6, 9)) {
        return true;
    }
    const Currency size = common::CnvSizeVal(c.text(6, 9));
    if (size == Currency()) {
        return true;
    }
    const QVariantList key{wholeNumber(c.text(3)), kindCode(c.text(4, 5)), size.toVariant()};
    const Currency rate = Currency::fromDouble(sizeHundredth(c.text(10, 15)));
    const qint64 row = find(u"物件溶接マスター"_s, names({u"継手コード", u"材種コード", u"溶接サイズ"}), key);
    if (row < 0) {
        return false;
    }
    if (row > 0) {
        return exec(u"UPDATE \"物件溶接マスター\" SET \"換算率\" = ? WHERE rowid = ?"_s, {rate.toVariant(), row});
    }
    return exec(u"INSERT INTO \"物件溶接マスター\" (\"継手コード\", \"材種コード\", \"溶接サイズ\", \"換算率\") VALUES (?, ?, ?, ?)"_s,
                QVariantList(key) << rate.toVariant());
}

bool CardWriter::B1(const Card &c)
{
    if (c.blank(3, 27) || c.blank(3, 4) || c.blank(5, 9)) {
        return true;
    }
    const Currency a = common::CnvSizeVal(c.text(10, 14)), b = common::CnvSizeVal(c.text(15, 19)),
                   cc = common::CnvSizeVal(c.text(20, 23)), d = common::CnvSizeVal(c.text(24, 27));
    if (a == Currency() && b == Currency() && cc == Currency() && d == Currency()) {
        return true;
    }
    const qint64 row =
        find(u"物件材料マスター"_s, names({u"材種コード", u"サイズＡ", u"サイズＢ", u"サイズＣ", u"サイズＤ"}),
             {c.text(3, 4), a.toVariant(), b.toVariant(), cc.toVariant(), d.toVariant()});
    if (row <= 0) {
        return row == 0;
    }
    return exec(u"UPDATE \"物件材料マスター\" SET \"省略記号\" = ? WHERE rowid = ?"_s, {c.text(5, 9), row});
}

bool CardWriter::C1(qint64 key, qint64 seq, const Card &c)
{
    if (c.blank(3, 80)) {
        return true;
    }
    return exec(u"INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\", \"部位\", \"節\", \"階（１）\", \"階（２）\", \"記号\", "
                "\"部分名称\", \"資料長さ\", \"資料面積\", \"倍数\", \"塗装指示\", \"加工指示\", \"ＳＥＱ\") VALUES (?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {key, key, c.text(8, 9), c.text(10, 11), c.text(12, 13), c.text(14, 15), c.text(16, 23) + blanks(2),
                 c.text(24, 31) + blanks(2), numericOrBlanks(c.text(32, 37), 6), numericOrBlanks(c.text(38, 42), 5),
                 numericOrBlanks(c.text(43, 45), 3), c.text(46), blanks(2), rightAligned(seq, 5)});
}

bool CardWriter::D1(qint64 key, qint64 seq, const Card &c)
{
    if (c.blank(3, 80)) {
        return true;
    }
    return exec(u"INSERT INTO \"登録リスト（Ｄ１）\" (\"キー\", \"出力順キー\", \"登録リスト記号\", \"塗装指示\", \"ＳＥＱ\") "
                "VALUES (?, ?, ?, ' ', ?)"_s,
                {key, key, c.text(3, 7), rightAligned(seq, 5)});
}

bool CardWriter::C9(CardSource source, CardSheet sheet, qint64 key, qint64 row, qint64 seq, const Card &c)
{
    if (c.blank(3, 80)) {
        return true;
    }
    const bool takeOff = sheet == CardSheet::TakeOff;
    QString kind = c.text(13, 14);
    if (kind == u"WH"_s) {
        kind = u"BH"_s;
    } else if (kind == u"WT"_s) {
        kind = u"BT"_s;
    }
    // Ver.2.0's material digits become the letters of the kind's class.
    QString material = c.text(12);
    if (source == CardSource::Ver20) {
        if (material == u"9"_s) {
            material = u"X"_s;
        } else if (material.size() == 1 && material[0] >= u'1' && material[0] <= u'4') {
            const db::Lookup<QVariant> clsRead = m_project.scalar(u"SELECT \"分類コード\" FROM \"物件材種マスター\" WHERE \"材種コード\" IN (?, ?) "
                                                  "ORDER BY \"材種コード\", rowid LIMIT 1"_s,
                                                  {kindCode(kind), kindCode(kind).leftJustified(2, u' ')});
            if (clsRead.failed()) {
                m_error = db::failureText(u"新しい物件の表「物件材種マスター」を読めませんでした。"_s, m_project);
                return false;
            }
            const QVariant cls = clsRead.value();
            const int digit = material[0].unicode() - u'1';
            if (!cls.isNull() && cls.toInt() == 1) {
                material = QString(QChar(u'B' + digit));
            } else if (!cls.isNull() && cls.toInt() == 2) {
                material = QString(QChar(u'J' + digit));
            }
        }
    }
    const QString sizeA = c.text(15, 19);
    QString width = c.text(34, 39), length = c.text(40, 45);
    if (c.blank(40, 45) && !c.blank(34, 39)) {
        length = width;
        width = blanks(6);
    }
    const QString count = c.text(46, 47), multiplier = c.text(48, 50);
    QString kasho, baisu;
    if (takeOff) {
        kasho = u" "_s + count;
        baisu = multiplier;
    } else {
        // A reference list has no multiplier of its own: it goes into the count.
        baisu = blanks(3);
        const bool countNumeric = common::isNumericText(count);
        const bool multiplierNumeric = common::isNumericText(multiplier);
        if (c.blank(48, 50) || multiplier.trimmed() == u"1"_s) {
            kasho = u" "_s + count;
        } else if (countNumeric && multiplierNumeric) {
            const double product = common::numberOrZero(count) * common::numberOrZero(multiplier);
            kasho = product > 999 ? u"999"_s : common::numberText(product).rightJustified(3, u' ');
        } else if (countNumeric) {
            kasho = u" "_s + count;
        } else if (multiplierNumeric) {
            kasho = multiplier;
        } else {
            kasho = u" "_s + count;
        }
    }
    QString process = c.text(51, 52);
    if (source == CardSource::Ver20) {
        const QString old = process.trimmed();
        if (old.size() == 1 && old[0] >= u'1' && old[0] <= u'9') {
            process = rightAligned(old[0].unicode() - u'0' + 1, 2);
        }
    } else if (!takeOff) {
        process = blanks(2);
    }
    QString painting = c.text(55);
    if (!takeOff) {
        painting = blanks(1);
    } else if (painting == u"0"_s) {
        painting = u"2"_s;
    }
    const QString table = takeOff ? u"拾い（Ｃ９）"_s : u"登録リスト（Ｄ９）"_s;
    return exec(u"INSERT INTO "_s + db::quoteIdentifier(table) +
                    u" (\"リンクキー\", \"明細キー\", \"メモ\", \"参照リスト記号\", \"分解溶接有無\", "
                    u"\"材種コード\", "
                    "\"材質継手コード\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\", \"符号\", "
                    "\"寸法Ｗ\", \"寸法Ｌ\", "
                    "\"個所\", \"倍数\", \"加工コード\", \"工現指示\", \"隅肉指示\", \"塗装指示\", "
                    "\"塗装長さ\", \"塗装コード\", "
                    "\"耐火コード\", \"耐火形状コード\", \"耐火厚\", \"超音波個所\", \"耐火糸尺長さ\", "
                    "\"耐火寸法\", \"耐火階\", "
                    "\"ＳＲＣ階\", \"省略記号\", \"ＳＥＱ\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, ?, ?, ?, ?, ?, ?, "
                    "?, ' ', ' ', ' ', '   ', '   ', '    ', '      ', '  ', '  ', ?, ?)"_s,
                {key,
                 row,
                 c.text(3, 5) + blanks(5),
                 takeOff ? c.text(6, 10) : blanks(5),
                 c.text(11) == u"H"_s ? u"1"_s : blanks(1),
                 kind,
                 material,
                 numericOrBlanks(sizeA, 5),
                 c.text(20, 24),
                 c.text(25, 28),
                 c.text(29, 32),
                 c.text(33),
                 width,
                 length,
                 kasho,
                 baisu,
                 process,
                 c.text(53),
                 c.text(54),
                 painting,
                 c.text(56, 61),
                 common::isNumericText(sizeA) ? blanks(5) : sizeA,
                 rightAligned(seq, 5)});
}

bool CardWriter::CnvSumiSize()
{
    if (!updateFirst(u"計算情報"_s, {u"隅肉サイズ機能"_s}, {0})) {
        return false;
    }
    const auto &given = state.sumiGiven;
    if (!given[0] || !given[1] || (given[3] && !given[2])) {
        return true;
    }
    state.sumiDone = true;
    if (!updateFirst(u"計算情報"_s, {u"隅肉サイズ機能"_s}, {1})) {
        return false;
    }
    const QStringList fields = names({u"板厚", u"隅肉０", u"隅肉１", u"隅肉２"});
    for (int r = 0; r < 4; ++r) {
        if (!given[r]) {
            continue;
        }
        // Each row's key picks its value; keys outside 1..17 get 0.
        QStringList cases;
        QVariantList values;
        for (int k = 1; k <= 17; ++k) {
            cases << u"WHEN "_s + QString::number(k) + u" THEN ?"_s;
            values << state.sumiValues[r][k - 1].toVariant();
        }
        if (!exec(u"UPDATE \"隅肉サイズ\" SET "_s + db::quoteIdentifier(fields[r]) +
                      u" = CASE IFNULL(\"キー\", 0) "_s + cases.join(u' ') + u" ELSE 0 END"_s,
                  values)) {
            return false;
        }
    }
    return true;
}

bool CardWriter::CnvDefaults()
{
    if (!state.a1Seen &&
        !updateFirst(u"物件概要１"_s, names({u"建築面積", u"延床面積", u"延容積"}), {1, 1, 1})) {
        return false;
    }
    if (!state.a2Seen) {
        if (!exec(u"UPDATE \"物件概要２材質\" SET \"材質名称\" = ?, \"使用区分\" = 1 WHERE \"材質コード\" IN ('A', 'I')"_s,
                  {blanks(8)}) ||
            !updateFirst(u"計算情報"_s, names({u"材質基準値鋼材", u"材質基準値ボルト"}), {u"A"_s, u"I"_s})) {
            return false;
        }
    }
    if (!state.a4Seen &&
        !exec(u"UPDATE \"物件概要２部位\" SET \"部位名称\" = ?, \"使用区分\" = 1 WHERE \"部位コード\" = 1"_s, {blanks(16)})) {
        return false;
    }
    if (!updateFirst(u"計算情報"_s, names({u"首下丸めＴＳ", u"首下丸めＨＴ", u"首下丸めＢＮ"}), {0, 0, 0})) {
        return false;
    }
    return updateFirst(u"自動単重設定"_s,
                       names({u"ＢＨフラグ", u"ＢＴフラグ", u"ＴＨフラグ", u"ＢＢフラグ", u"ＢＸフラグ", u"ＢＹフラグ",
                              u"ＰＬフラグ", u"ＡＢフラグ", u"ＡＬフラグ", u"ＡＲフラグ", u"ＢＨ比重", u"ＢＴ比重", u"ＴＨ比重",
                              u"ＢＢ比重", u"ＢＸ比重", u"ＢＹ比重", u"ＰＬ比重", u"ＴＨ余長"}),
                       {0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 7.85, 7.85, 7.85, 7.85, 7.85, 7.85, 7.85, 30});
}

} // namespace qmz3::exchange
