/*
 * Writes a CSV export of a project database. CsvOut rejects an unknown kind, then hands the paths
 * to a CsvWriter. Its run opens the project read-only, writes either the material bill (buzaiSum)
 * or the part or process summary (buiKakouSum), closes the connection, and commits the ExportFile
 * only when every line went through. Read failures are kept in the writer's own m_error, and file
 * failures are kept in ExportFile::error(). The free functions above the anonymous namespace
 * format single fields, and the writers build every line from them.
 */
#include "exchange/exports/CsvOut.h"

#include "common/ByteText.h"
#include "common/NumberText.h"
#include "common/NumericText.h"
#include "db/Connection.h"
#include "exchange/exports/ExportFile.h"

#include <array>

namespace qmz3::exchange {

using common::Currency;
using namespace Qt::StringLiterals;

QString csvNumber(double value)
{
    // summaryNumber compares this exact text with "0.000" to blank zeros, so zero must come out of
    // this pattern as "0.000".
    return common::FormatNum(value, u"#0.000"_s);
}

QString csvLossRate(double value)
{
    return common::FormatNum(value, u"#0.0"_s);
}

// Each field is quoted by CsvQuote and wrapped in double quotes, with commas only between fields.
// An empty list gives an empty line, and the whole line is converted to CP932 in one step.
QByteArray csvLine(const QStringList &fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += u',';
        }
        line += u'"' + common::CsvQuote(fields[i]) + u'"';
    }
    return common::toCp932(line);
}

QString csvSizeText(int daibunrui, const QString &zaisyuCode, const QString &zaisituName, const Currency sizes[4])
{
    // The kind codes are trimmed and compared without case only for this test; the non-bolt text
    // below keeps the code as given.
    static const QStringList bolts = {u"TS"_s, u"HT"_s, u"BN"_s, u"AB"_s, u"AL"_s, u"AR"_s};
    // Classes 1 and 2 give, e.g., grade "SS400", code "H" and sizes 200, 100, 0, 0 as "SS400
    // H-200X100", since zero sizes and their separators are skipped. A bolt kind gives "grade
    // M<size A> L=<size B>", with the sizes as Currency::toString renders them.
    if (daibunrui == 1 || daibunrui == 2) {
        if (bolts.contains(zaisyuCode.trimmed(), Qt::CaseInsensitive)) {
            return zaisituName + u" M"_s + sizes[0].toString() + u" L="_s + sizes[1].toString();
        }
        QString text = zaisituName + u' ' + zaisyuCode;
        const QString separators[4] = {u"-"_s, u"X"_s, u"X"_s, u"X"_s};
        for (int i = 0; i < 4; ++i) {
            if (!sizes[i].isZero()) {
                text += separators[i] + sizes[i].toString();
            }
        }
        return text;
    }
    // Class 3 puts the kind first, then "-size A" only when it is non-zero, then a blank and the
    // grade. Any other class gives one blank.
    if (daibunrui == 3) {
        QString text = zaisyuCode;
        if (!sizes[0].isZero()) {
            text += u'-' + sizes[0].toString();
        }
        return text + u' ' + zaisituName;
    }
    return u" "_s;
}

QString csvBuzaiSpec(int buzaiCode, const QString &upper, const QString &lower)
{
    // Codes 1 to 3 join the upper and lower spec with a blank, codes 4 to 6 use the lower spec
    // alone, and any other code gives one blank.
    switch (buzaiCode) {
    case 1:
    case 2:
    case 3:
        return upper + u' ' + lower;
    case 4:
    case 5:
    case 6:
        return lower;
    default:
        return u" "_s;
    }
}

QString csvBuzaiUnit(int buzaiCode)
{
    // Codes 5 and 6 share ㎡, and unknown codes give one blank so the field is never empty.
    switch (buzaiCode) {
    case 1:
        return u"ｔ"_s;
    case 2:
        return u"個"_s;
    case 3:
        return u"ｍ"_s;
    case 4:
        return u"式"_s;
    case 5:
    case 6:
        return u"㎡"_s;
    default:
        return u" "_s;
    }
}

namespace {

// A Null text is written as the empty text, a Null number as 0.
QString textOf(const db::Statement &row, const QString &column)
{
    const QVariant v = row.value(column);
    return v.isNull() ? QString() : v.toString();
}

double numberOf(const db::Statement &row, const QString &column)
{
    return row.value(column).toDouble();
}

// A summary value as written: "0.000" becomes one blank.
QString summaryNumber(double value)
{
    const QString text = csvNumber(value);
    // The test is on the formatted text, so a value such as 0.0004, which formats as "0.000", is
    // blanked too.
    return text == u"0.000" ? u" "_s : text;
}

QString summaryNumber(Currency value)
{
    return summaryNumber(value.toDouble());
}

// What a written summary field adds to its sum: the text read back as a number.
Currency writtenValue(const QString &field)
{
    // Sums are built from what was written, not from the stored values. A blank adds nothing, and
    // a value written as "1.234" adds exactly 1.234 whatever digits were dropped.
    return common::isBlank(field) ? Currency() : Currency::fromString(field);
}

// Holds the read-only connection, the output file and the line count for one export, and is used
// for a single run.
class CsvWriter
{
public:
    CsvWriter(const QString &source, const QString &output)
        : m_source(source)
        , m_file(output)
    {
    }

    // The connection is closed before the commit. result.lines is only filled in on success, so a
    // failed export reports 0 lines.
    CsvOutResult run(int kind, int steelUnit, int boltUnit)
    {
        CsvOutResult result;
        if (!m_cn.open(m_source, db::Connection::Mode::ReadOnly)) {
            result.error = exportFailure(u"物件ファイルが開けません。処理を中止します"_s, m_source, db::reasonOf(m_cn));
            return result;
        }
        // Kinds 1 and 2 share buiKakouSum and differ only in the flag. CsvOut has already refused
        // any other kind.
        const bool ok = kind == CsvBuzaiSum ? buzaiSum() : buiKakouSum(kind == CsvKakouSum, steelUnit, boltUnit);
        m_cn.close();
        if (!ok) {
            // A failed open or write of the file leaves m_error empty, so the file's own error is
            // reported instead.
            result.error = m_error.isEmpty() ? m_file.error() : m_error;
            return result;
        }
        if (!m_file.commit()) {
            result.error = m_file.error();
            return result;
        }
        result.ok = true;
        result.lines = m_lines;
        return result;
    }

private:
    // Always returns false, so callers can return its result directly.
    bool readFailure(const QString &table, const QString &reason)
    {
        m_error = exportFailure(u"物件ファイルの "_s + table + u" を読めません"_s, m_source, reason);
        return false;
    }

    // m_lines counts only lines the file accepted.
    bool write(const QStringList &fields)
    {
        if (!m_file.writeLine(csvLine(fields))) {
            return false;
        }
        ++m_lines;
        return true;
    }

    bool blankLine()
    {
        if (!m_file.writeLine({})) {
            return false;
        }
        ++m_lines;
        return true;
    }

    // The query is prepared before the file is opened, so an unreadable table fails before any
    // scratch file exists. An empty table still writes the header and one empty line.
    bool buzaiSum()
    {
        const QString table = u"部材別集計"_s;
        db::Statement row = m_cn.prepare(u"SELECT * FROM "_s + db::quoteIdentifier(table) + u" ORDER BY "_s +
                                         db::quoteIdentifier(u"キー"_s));
        if (!row.isValid()) {
            return readFailure(table, db::reasonOf(m_cn));
        }
        // The file has already recorded why it could not be opened.
        if (!m_file.open()) {
            return false;
        }
        if (!write({u"名称"_s, u"規格"_s, u"数量"_s, u"単位"_s, u" "_s, u"設計数量(ｍ,㎡,個)"_s, u"単重(㎏)"_s,
                    u"設計重量(ｔ)"_s, u"ロス率(%)"_s, u"所要重量(ｔ)"_s}) ||
            !blankLine()) {
            return false;
        }
        for (;;) {
            switch (row.fetch()) {
            case db::Fetch::Row:
                break;
            case db::Fetch::End:
                return true;
            case db::Fetch::Failed:
                return readFailure(table, db::reasonOf(m_cn));
            }
            const int code = row.value(u"部材コード"_s).toInt();
            QString quantity;
            // Code 1 (weight) takes the required weight as its quantity, codes 2 to 6 take the
            // design quantity, and any other code writes "0.000".
            if (code == 1) {
                quantity = csvNumber(numberOf(row, u"所要重量"_s));
            } else if (code >= 2 && code <= 6) {
                quantity = csvNumber(numberOf(row, u"設計数量"_s));
            } else {
                quantity = u"0.000"_s;
            }
            const QStringList fields = {
                textOf(row, u"材料名称"_s),
                csvBuzaiSpec(code, textOf(row, u"規格名称上段"_s), textOf(row, u"規格名称下段"_s)),
                quantity,
                csvBuzaiUnit(code),
                u" "_s,
                csvNumber(numberOf(row, u"設計数量"_s)),
                csvNumber(numberOf(row, u"単重換算率"_s)),
                csvNumber(numberOf(row, u"設計重量"_s)),
                csvLossRate(numberOf(row, u"ロス率"_s)),
                csvNumber(numberOf(row, u"所要重量"_s)),
            };
            // A failed read of any value in the row stops the export before the row is written,
            // and the failure is reported as a read failure, not as a file failure.
            if (row.failed() || !write(fields)) {
                return row.failed() ? readFailure(table, db::reasonOf(m_cn)) : false;
            }
        }
    }

    // Writes a header of name, spec, total and up to 16 used part or process names, then one line
    // per summary row in key order. A "(計)" sum line and an empty line are written each time
    // 大分類コード or 工現指示 changes from the previous row, and a last sum line follows the final row.
    bool buiKakouSum(bool kakou, int steelUnit, int boltUnit)
    {
        const QString table = kakou ? u"加工別集計"_s : u"部位別集計"_s;
        const QString names = kakou ? u"物件概要２加工"_s : u"物件概要２部位"_s;
        const QString codeColumn = kakou ? u"加工コード"_s : u"部位コード"_s;
        const QString nameColumn = kakou ? u"加工名称"_s : u"部位名称"_s;

        // Column k is the k-th part (process) in use, as in the summary table.
        std::array<QString, 16> colName;
        {
            db::Statement name = m_cn.prepare(u"SELECT * FROM "_s + db::quoteIdentifier(names) + u" ORDER BY "_s +
                                              db::quoteIdentifier(codeColumn));
            if (!name.isValid()) {
                return readFailure(names, db::reasonOf(m_cn));
            }
            // Only names with 使用区分 1 take a column, in code order. Fewer than 16 leave the
            // remaining header fields empty.
            int used = 0;
            if (!name.forEachRow([&] {
                    if (name.value(u"使用区分"_s).toInt() == 1) {
                        colName[used++] = textOf(name, nameColumn);
                    }
                    // Turns false as soon as the sixteenth name is stored.
                    return used < 16;
                })) {
                return readFailure(names, db::reasonOf(m_cn));
            }
        }
        db::Statement row = m_cn.prepare(u"SELECT * FROM "_s + db::quoteIdentifier(table) + u" ORDER BY "_s +
                                         db::quoteIdentifier(u"キー"_s));
        if (!row.isValid()) {
            return readFailure(table, db::reasonOf(m_cn));
        }
        if (!m_file.open()) {
            return false;
        }
        QStringList head = {u"名称"_s, u"規格"_s, u"(計)"_s};
        for (const QString &n : colName) {
            head << n;
        }
        if (!write(head) || !blankLine()) {
            return false;
        }

        // total and colSum hold the written values of the current group only; clearSums resets
        // them after each sum line.
        Currency total;
        std::array<Currency, 16> colSum{};
        // Zero sums become blanks through summaryNumber, like the row fields.
        const auto sumLine = [&] {
            QStringList fields = {u"(計)"_s, u" "_s, summaryNumber(total)};
            for (const Currency &s : colSum) {
                fields << summaryNumber(s);
            }
            return write(fields);
        };
        const auto clearSums = [&] {
            total = {};
            colSum.fill({});
        };

        // first suppresses a sum line before the first row, and the final sum line when the table
        // has no rows.
        bool first = true;
        int prevClass = 0;
        int prevSite = 0;
        for (bool more = true; more;) {
            switch (row.fetch()) {
            case db::Fetch::Row:
                break;
            case db::Fetch::End:
                more = false;
                continue;
            case db::Fetch::Failed:
                return readFailure(table, db::reasonOf(m_cn));
            }
            const int daibunrui = row.value(u"大分類コード"_s).toInt();
            const int site = row.value(u"工現指示"_s).toInt();
            if (!first && (daibunrui != prevClass || site != prevSite)) {
                if (!sumLine() || !blankLine()) {
                    return false;
                }
                clearSums();
            }
            // The column family and the total by class and unit; an empty family writes one blank.
            int unit = -1;
            // Class 1 follows steelUnit, class 2 follows boltUnit, and class 3 is always in tons.
            // For example, class 2 with boltUnit CsvUnitCount reads 設計数量 for the total and 数量1 to
            // 数量16 for the columns. Other classes, and unit codes outside 0 to 2, get blanks.
            if (daibunrui == 1) {
                unit = steelUnit;
            } else if (daibunrui == 2) {
                unit = boltUnit;
            } else if (daibunrui == 3) {
                unit = CsvUnitTon;
            }
            QString totalColumn;
            QString family;
            switch (unit) {
            case CsvUnitTon:
                totalColumn = u"設計重量ｔ"_s;
                family = u"重量ｔ"_s;
                break;
            case CsvUnitKg:
                totalColumn = u"設計重量㎏"_s;
                family = u"重量㎏"_s;
                break;
            case CsvUnitCount:
                totalColumn = u"設計数量"_s;
                family = u"数量"_s;
                break;
            default:
                break;
            }
            Currency sizes[4];
            const QString sizeColumns[4] = {u"サイズＡ"_s, u"サイズＢ"_s, u"サイズＣ"_s, u"サイズＤ"_s};
            for (int i = 0; i < 4; ++i) {
                sizes[i] = Currency::fromVariant(row.value(sizeColumns[i]));
            }
            QStringList fields = {textOf(row, u"材種名称"_s),
                                  csvSizeText(daibunrui, textOf(row, u"材種コード"_s),
                                              textOf(row, u"材質継手名称"_s), sizes)};
            const QString totalField = totalColumn.isEmpty() ? u" "_s : summaryNumber(numberOf(row, totalColumn));
            fields << totalField;
            total += writtenValue(totalField);
            // The value columns are numbered from 1, e.g. 重量ｔ1 to 重量ｔ16, while colSum is indexed
            // from 0.
            for (int k = 1; k <= 16; ++k) {
                const QString field =
                    family.isEmpty() ? u" "_s : summaryNumber(numberOf(row, family + QString::number(k)));
                fields << field;
                colSum[k - 1] += writtenValue(field);
            }
            if (row.failed()) {
                return readFailure(table, db::reasonOf(m_cn));
            }
            if (!write(fields)) {
                return false;
            }
            // The previous class and site are updated only after the row is written, so the next
            // row compares against the last written one.
            prevClass = daibunrui;
            prevSite = site;
            first = false;
        }
        if (!first && !sumLine()) {

            return false;
        }
        return true;
    }

    QString m_source;
    db::Connection m_cn;
    ExportFile m_file;
    QString m_error;
    int m_lines = 0;
};

} // namespace

CsvOutResult CsvOut(const QString &source, const QString &output, int kind, int steelUnit, int boltUnit)
{
    // An unknown kind is refused before the project or the output is touched. The message names
    // the output path and the kind number.
    if (kind < CsvBuzaiSum || kind > CsvKakouSum) {
        return {false, exportFailure(u"ＣＳＶの形式が不正です"_s, output, QString::number(kind)), 0};
    }
    CsvWriter writer(source, output);
    return writer.run(kind, steelUnit, boltUnit);
}

} // namespace qmz3::exchange
