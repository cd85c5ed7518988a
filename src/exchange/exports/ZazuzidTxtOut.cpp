/*
 * Writes the ZAZUZID standard TXT: fixed-width CP932 records, each exactly ZazuzidRecordBytes
 * long. The writer opens the project read-only and reads the 部材別集計 row count and the 工事名称 of 物件概要１
 * key 1 before the file is created. It then writes three head records (kinds 0, 1 and 2) and one
 * row record per 部材別集計 row in key order. A missing value, a value that does not fit its field, or
 * a record of the wrong length stops the export with nothing committed. The functions above the
 * writer build the fields and records, and Record and quantityGroups assemble them.
 */
#include "exchange/exports/ZazuzidTxtOut.h"

#include "common/ByteText.h"
#include "common/Currency.h"
#include "common/NumberText.h"
#include "db/Connection.h"
#include "exchange/exports/ExportFile.h"

#include <cmath>

namespace qmz3::exchange {

using common::Currency;
using namespace Qt::StringLiterals;

// Gives the decimal digit of a quantity group. Mode 1 gives 2 and modes 2 to 4 give 1. Modes 5 to
// 7 give 1 when the rounded value stays below 100 and 0 otherwise, and any other mode gives 0.
// Modes 3 and 6 round half up, modes 4 and 7 round up any fraction, and the rest truncate.
int ZazuzidDecimals(int mode, double quantity)
{
    if (mode == 1) {
        return 2;
    }
    // Exact decimal arithmetic on the four-decimal value: 99.95 × 10 must be 999.5, not 999.4999….
    const Currency q = Currency::fromDouble(quantity);
    const Currency hundred = Currency::fromInt(100);
    int d = 0;
    if (mode >= 2 && mode <= 4) {
        d = 1;
    } else if (mode >= 5 && mode <= 7) {
        d = q < hundred ? 1 : 0;
    }
    const std::int64_t scale = d == 1 ? 10 : 1;
    std::int64_t s = q.raw() * scale; // s × 10^-4 is q × 10^d
    // For example, mode 6 with 99.95 has d = 1, so s is 9995000. Adding half a unit makes
    // 10000000, whole is 1000, and because that is not below 1000 the result is 0.
    if (mode == 3 || mode == 6) {
        s += Currency::Scale / 2;
    } else if ((mode == 4 || mode == 7) && s % Currency::Scale != 0) {
        s += Currency::Scale;
    }
    // The greatest whole number not above s.
    std::int64_t whole = s / Currency::Scale;
    // Integer division truncates toward zero, so a negative s with a remainder is moved down one;
    // s = -5000 gives -1, not 0.
    if (s % Currency::Scale != 0 && s < 0) {
        --whole;
    }
    if (mode >= 5 && mode <= 7) {
        return whole < 100 * scale ? 1 : 0;
    }
    return d;
}

QByteArray ZazuzidText(const QString &text, int n)
{
    // The text is fitted to n bytes by common::fitBytesLeft, then converted to CP932.
    return common::toCp932(common::fitBytesLeft(text, n));
}

QByteArray ZazuzidZeroNum(qint64 value, int n)
{
    // The minus sign is put before the n padded digits, so 7 with n 3 gives "007" and -7 gives
    // "-007", one byte longer.
    const QByteArray digits = QByteArray::number(std::llabs(value));
    return (value < 0 ? QByteArray("-") : QByteArray()) + digits.rightJustified(n, '0');
}

QByteArray ZazuzidZeroField(int n)
{
    // One blank followed by n - 1 zeros; for example, 11 gives a blank and ten zeros.
    return ' ' + QByteArray(n - 1, '0');
}

QByteArray ZazuzidQty(double value, int n)
{
    // The integer part has n - 5 forced digits. With n 12, 1.5 formats as "0000001.500" and is
    // right-justified to 12 bytes with a leading blank.
    const QString pattern = QString(n - 5, u'0') + u".000"_s;
    const QByteArray text = common::FormatNum(value, pattern).toLatin1();
    // The first byte is the sign's place: a blank for values from 0, "-" below.
    if (text.isEmpty() || text.size() > (text.startsWith('-') ? n : n - 1)) {
        return {};
    }
    return text.rightJustified(n, ' ');
}

QString zazuzidBaseName(const QString &project)
{
    // Drops the last four characters of the file title, or the whole title when it is shorter; a
    // title "ABC.def" gives "ABC".
    return common::GetFileTitle(project).chopped(qMin<qsizetype>(4, common::GetFileTitle(project).size()));
}

namespace {

// Builds a record field by field; each field is exactly its width.
class Record
{
public:
    void text(const QString &t, int n) { m_bytes += ZazuzidText(t, n); }
    // Appends the literal's bytes without its terminating zero.
    void lit(const char *bytes) { m_bytes += bytes; }
    void blanks(int n) { m_bytes += QByteArray(n, ' '); }
    void raw(const QByteArray &b) { m_bytes += b; }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// The three identical quantity groups of 68 bytes.
void quantityGroups(Record &r, const QByteArray &qty, const QString &unit, char digit)
{
    // Each group adds 68 bytes only when qty is 12 bytes long. Every caller passes the output of
    // ZazuzidQty with width 12, and an empty qty is refused before it gets here.
    for (int g = 0; g < 3; ++g) {
        r.raw(qty);
        r.text(unit, 4);
        r.raw(ZazuzidZeroField(11));
        r.raw(ZazuzidZeroField(13));
        r.raw(QByteArray(1, digit));
        r.lit("00");
        r.blanks(2);
        r.blanks(12); // four fields of three blanks
        r.lit("0");
        r.blanks(6);
        r.blanks(4);
    }
}

// Fields 69 to 87: the same for every kind but the blanks of kind 0.
void tail(Record &r, int kind)
{
    r.blanks(32);
    r.lit("00");
    r.raw(ZazuzidQty(0, 11));
    if (kind == 0) {
        // Both branches add 36 bytes, so the tail has the same length for every kind.
        r.blanks(2 + 3 * 5 + 1 + 6 + 4 * 3);
    } else {
        r.lit("20");
        r.lit(kind == 1 ? "000" : "080");
        r.lit("000000000000"); // fields 74 to 77
        r.lit("0");
        r.lit("000000");
        r.lit("000000000000"); // fields 80 to 82
    }
    r.lit("0");
    r.lit("0");
    r.lit("00");
    r.blanks(32);
    r.lit("0");
}

} // namespace

QByteArray zazuzidHeadRecord(int kind, const ZazuzidHeader &h)
{
    // In the kind 2 head, rows selects the literal and the subtotal caption; rows is true only
    // when 部材別集計 has at least one row.
    const bool rows = h.rowCount > 0;
    Record r;
    switch (kind) {
    case 0:
        r.lit("0000000000000000000000000000"); // fields 1 to 10
        r.lit(" 0    01");                     // fields 11 to 18
        r.text(h.baseName, 32);
        r.text(h.koujiName, 96);
        r.blanks(32);
        quantityGroups(r, ZazuzidQty(0, 12), {}, '0');
        r.blanks(40);
        r.text(u"　　総　　合　　計"_s, 32);
        break;
    case 1:
    case 2:
        r.lit(kind == 1 ? "1001000" : "2001001");
        r.lit("000000000000000000001"); // fields 4 to 10
        r.lit(kind == 1 ? "S2SM" : rows ? "S3MM" : "S0 M");
        r.lit("  00");
        r.text(kind == 1 ? u"建    築        工    事"_s : u"鉄      骨      工    事"_s, 32);
        r.blanks(128);
        quantityGroups(r, ZazuzidQty(1, 12), u"式"_s, '0');
        r.blanks(40);
        if (kind == 1) {
            r.text(u"            計"_s, 32);
        } else if (rows) {
            r.text(u"        小        計"_s, 32);
        } else {
            r.blanks(32);
        }
        break;
    default:
        // An unknown kind gives an empty record, which writeRecord rejects by its length.
        return {};
    }
    tail(r, kind);
    return r.bytes();
}

QByteArray zazuzidRowRecord(const ZazuzidRow &row, const ZazuzidOptions &o, QString *error)
{
    // Stores the message only when an error pointer was given, and always returns an empty record,
    // which the writer takes as a refusal.
    const auto refuse = [&](const QString &field, const QString &value) {
        if (error) {
            *error = u"部材別集計 キー %1 の %2 (%3) は ZAZUZID標準TXT の欄に入りません。"_s.arg(row.key).arg(field, value);
        }
        return QByteArray();
    };
    // The key has to fit the three digit fields written below.
    if (row.key < 0 || row.key > 999) {
        return refuse(u"キー"_s, QString::number(row.key));
    }
    double quantity = 0;
    QString quantityField;
    QString unit;
    char digit = '0';
    // Code 1 takes the weight with or without loss and the digit 3. Code 2 takes the count with or
    // without loss. Codes 3, 5 and 6 take the design quantity, with the digit from ZazuzidDecimals
    // under the weld, paint or fire mode. Code 4 is always one 式, and unknown codes write 0 with
    // an empty unit.
    switch (row.buzaiCode) {
    case 1:
        quantity = o.steelWithLoss ? row.shoyoJuryo : row.sekkeiJuryo;
        quantityField = o.steelWithLoss ? u"所要重量"_s : u"設計重量"_s;
        unit = u"ｔ"_s;
        digit = '3';
        break;
    case 2:
        quantity = o.boltWithLoss ? row.shoyoSuryo : row.sekkeiSuryo;
        quantityField = o.boltWithLoss ? u"所要数量"_s : u"設計数量"_s;
        unit = u"個"_s;
        break;
    case 3:
        quantity = row.sekkeiSuryo;
        quantityField = u"設計数量"_s;
        unit = u"ｍ"_s;
        digit = char('0' + ZazuzidDecimals(o.weldMode, quantity));
        break;
    case 4:
        quantity = 1;
        unit = u"式"_s;
        break;
    case 5:
    case 6:
        quantity = row.sekkeiSuryo;
        quantityField = u"設計数量"_s;
        unit = u"㎡"_s;
        digit = char('0' + ZazuzidDecimals(row.buzaiCode == 5 ? o.paintMode : o.fireMode, quantity));
        break;
    default:
        break;
    }
    const QByteArray qty = ZazuzidQty(quantity, 12);
    if (qty.isEmpty()) {
        // The refusal names the column the quantity came from; code 4 and unknown codes have no
        // column name here.
        return refuse(quantityField, common::FormatNum(quantity, u"0.000"_s));
    }
    QString note;
    // Only bolts carry a note, and only when their weight is non-zero. A note longer than its
    // 20-byte field is refused, not cut.
    if (row.buzaiCode == 2) {
        const double w = o.noteWithLoss ? row.shoyoJuryo : row.sekkeiJuryo;
        if (w != 0) {
            note = u"（"_s + common::FormatNum(w, u"0.000"_s) + u"ｔ）"_s;
            if (common::LenByte(note) > 20) {
                return refuse(o.noteWithLoss ? u"所要重量"_s : u"設計重量"_s, common::FormatNum(w, u"0.000"_s));
            }
        }
    }
    // The key is written in two places in the record.
    const QByteArray key = ZazuzidZeroNum(row.key, 3);
    Record r;
    r.lit("3001001");
    r.raw(key);
    r.lit("000000000000000");
    r.raw(key);
    r.lit("M0 M  10");
    r.blanks(64);
    r.text(row.name, 32);
    r.text(row.upper, 32);
    r.text(row.lower, 32);
    quantityGroups(r, qty, unit, digit);
    r.blanks(20);
    r.text(note, 20);
    r.blanks(32);
    tail(r, 3);
    return r.bytes();
}

namespace {

// Holds the read-only connection, the options, the output file and the record count for one
// export.
class ZazuzidWriter
{
public:
    ZazuzidWriter(const QString &project, const QString &output, const ZazuzidOptions &o)
        : m_project(project)
        , m_options(o)
        , m_file(output)
    {
    }

    ZazuzidResult run()
    {
        ZazuzidResult result;
        if (!m_cn.open(m_project, db::Connection::Mode::ReadOnly)) {
            result.error = exportFailure(u"物件ファイルが開けません。処理を中止します"_s, m_project, db::reasonOf(m_cn));
            return result;
        }
        const bool ok = write();
        m_cn.close();
        // The commit is skipped when writing failed, so a partial file is never put in place.
        if (!ok || !m_file.commit()) {
            result.error = m_error.isEmpty() ? m_file.error() : m_error;
            return result;
        }
        result.ok = true;
        result.records = m_records;
        return result;
    }

private:
    bool readFailure(const QString &what, const QString &reason)
    {
        m_error = exportFailure(what, m_project, reason);
        return false;
    }

    bool writeRecord(const QByteArray &record)
    {
        // Checking here catches a record of the wrong length, including an empty head record,
        // before any of it is written.
        if (record.size() != ZazuzidRecordBytes) {
            // Every field has its fixed width; a record of another length is a fault of the layout.
            m_error = exportFailure(u"ZAZUZID標準TXT のレコード長が不正です"_s, m_file.target(),
                                    QString::number(record.size()));
            return false;
        }
        if (!m_file.writeLine(record)) {
            return false;
        }
        ++m_records;
        return true;
    }

    // Everything the head records need is read before the file is opened, so a failed read leaves
    // no scratch file.
    bool write()
    {
        ZazuzidHeader header;
        header.baseName = zazuzidBaseName(m_project);
        const db::Lookup<QVariant> rows = m_cn.scalar(u"SELECT count(*) FROM "_s + db::quoteIdentifier(u"部材別集計"_s));
        if (rows.failed()) {
            return readFailure(u"部材別集計 を読めません"_s, db::reasonOf(m_cn));
        }
        header.rowCount = rows.value().toInt();
        {
            db::Statement s = m_cn.prepare(u"SELECT 工事名称 FROM 物件概要１ Where キー = 1"_s);
            if (!s.isValid()) {
                return readFailure(u"物件概要１ の 工事名称 を読めません"_s, db::reasonOf(m_cn));
            }
            switch (s.fetch()) {
            case db::Fetch::Row:
                break;
            case db::Fetch::End:
                // A missing key 1 row gets its own reason; without it the head would have no 工事名称.
                return readFailure(u"物件概要１ の 工事名称 を読めません"_s, u"キー 1 の行がありません。"_s);
            case db::Fetch::Failed:
                return readFailure(u"物件概要１ の 工事名称 を読めません"_s, db::reasonOf(m_cn));
            }
            const QVariant name = s.value(0);
            if (name.isNull()) {
                return readFailure(u"物件概要１ の 工事名称 を読めません"_s, u"値がありません (Null)。"_s);
            }
            header.koujiName = name.toString();
        }
        db::Statement row = m_cn.prepare(u"SELECT キー, 部材コード, 材料名称, 規格名称上段, 規格名称下段, 設計数量, "
                                         u"設計重量, 所要重量, 所要数量 FROM 部材別集計 ORDER BY キー"_s);
        if (!row.isValid()) {
            return readFailure(u"部材別集計 を読めません"_s, db::reasonOf(m_cn));
        }
        if (!m_file.open()) {
            return false;
        }
        // The three head records always come first, in kind order 0, 1, 2.
        for (int kind = 0; kind < 3; ++kind) {
            if (!writeRecord(zazuzidHeadRecord(kind, header))) {
                return false;
            }
        }
        for (;;) {
            switch (row.fetch()) {
            case db::Fetch::Row:
                break;
            case db::Fetch::End:
                return true;
            case db::Fetch::Failed:
                return readFailure(u"部材別集計 を読めません"_s, db::reasonOf(m_cn));
            }
            ZazuzidRow r;
            // A Null in a field the record reads ends the export: a blank or a zero in its place
            // would pass for a value.
            QString nullField;
            // Records the name of the first Null column among those read through take. The columns
            // this 部材コード does not use are read directly, so a Null there is read as 0.
            const auto take = [&](int column) {
                const QVariant v = row.value(column);
                if (v.isNull() && nullField.isEmpty()) {
                    nullField = row.columnName(column);
                }
                return v;
            };
            r.key = take(0).toLongLong();
            r.buzaiCode = take(1).toInt();
            r.name = take(2).toString();
            r.upper = take(3).toString();
            r.lower = take(4).toString();
            const int code = r.buzaiCode;
            // Column 5 must be present for codes 2, 3, 5 and 6, columns 6 and 7 for codes 1 and 2,
            // and column 8 for code 2. The key, the code and the three names are checked for every
            // row.
            r.sekkeiSuryo = (code == 2 || code == 3 || code == 5 || code == 6) ? take(5).toDouble() : row.value(5).toDouble();
            r.sekkeiJuryo = (code == 1 || code == 2) ? take(6).toDouble() : row.value(6).toDouble();
            r.shoyoJuryo = (code == 1 || code == 2) ? take(7).toDouble() : row.value(7).toDouble();
            r.shoyoSuryo = code == 2 ? take(8).toDouble() : row.value(8).toDouble();
            if (!nullField.isEmpty()) {
                // When the key itself is Null, it is shown as "?" instead of the 0 it reads as.
                return readFailure(u"部材別集計 キー %1 の %2 に値がありません (Null)"_s
                                       .arg(row.value(0).isNull() ? u"?"_s : QString::number(r.key), nullField),
                                   u"計算をやり直してください。"_s);
            }
            QString error;
            const QByteArray record = zazuzidRowRecord(r, m_options, &error);
            // The refusal text from zazuzidRowRecord is wrapped with the output path and ends the
            // export.
            if (record.isEmpty()) {
                m_error = exportFailure(u"出力を中止しました"_s, m_file.target(), error);
                return false;
            }
            if (!writeRecord(record)) {
                return false;
            }
        }
    }

    QString m_project;
    ZazuzidOptions m_options;
    db::Connection m_cn;
    ExportFile m_file;
    QString m_error;
    int m_records = 0;
};

} // namespace

ZazuzidResult ZazuzidTxtOut(const QString &project, const QString &output, const ZazuzidOptions &options)
{
    ZazuzidWriter writer(project, output, options);
    return writer.run();
}

} // namespace qmz3::exchange
