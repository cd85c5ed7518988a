/*
 * Estimates how many pages a report will print by counting rows in the project database, and
 * builds the title and message shown when a count is too large. The calc estimate rounds up per
 * group of calc rows. The proof and registration-list estimates either sum whole-table row counts
 * or, for a ＳＥＱ range, take a line count from GetProofLineCnt. Every estimate returns nullopt with
 * `error` set as soon as one statement fails; each statement runs through eachRow.
 */
#include "print/PageEstimate.h"

#include "db/Connection.h"
#include "print/CalcSheetReport.h"
#include "print/PrintText.h"

#include <QVariantList>

namespace qmz3::print {

using namespace Qt::StringLiterals;

namespace {

// The node/floor criteria list always prints this many lines.
constexpr std::int64_t KijunLines = 96;

// Ceiling division that yields 0 for zero or negative lines; e.g. 7 lines at 3 per page give (7 +
// 2) / 3 = 3. perPage must be positive.
std::int64_t pagesFor(std::int64_t lines, std::int64_t perPage)
{
    return lines <= 0 ? 0 : (lines + perPage - 1) / perPage;
}

// Runs a statement and hands every row to the visitor; false when it fails.
template <typename Visit>
bool eachRow(db::Connection &project, const QString &sql, const QVariantList &params, QString &error,
             Visit visit)
{
    // A failed prepare and a failed step both leave the statement's error text in `error`; the
    // visitor reads the current row from the statement.
    db::Statement st = project.prepare(sql);
    if (!st.isValid()) {
        error = st.errorText();
        return false;
    }
    st.bindAll(params);
    if (!st.forEachRow([&] { visit(st); })) {
        error = st.errorText();
        return false;
    }
    return true;
}

std::optional<std::int64_t> rowCount(db::Connection &project, const QString &table, QString &error)
{
    // Stays 0 if the query returns no row.
    std::int64_t n = 0;
    if (!eachRow(project, u"SELECT count(*) FROM "_s + db::quoteIdentifier(table), {}, error,
                 [&](db::Statement &st) { n = st.integer(0); })) {
        return std::nullopt;
    }
    return n;
}

} // namespace

std::optional<std::int64_t> GetKeisanPageCnt(db::Connection &project, const PrintSettings &settings,
                                             QString &error)
{
    // Each group of calc rows starts its own pages, so pages are rounded up per group and summed
    // rather than taken from the total row count; e.g. groups of 5 and 1 lines at 4 per page give
    // 2 + 1 = 3 pages.
    const QString head = u"SELECT count(\"キー\") FROM \"計算\""_s;
    const QString group = u" GROUP BY \"部位コード\", \"節コード\", \"階コード\", \"Ｃ１ＳＥＱＮＯ\""_s;
    std::int64_t pages = 0;
    const auto addGroups = [&](const QString &where, const QVariantList &params) {
        return eachRow(project, head + where + group, params, error,
                       [&](db::Statement &st) { pages += pagesFor(st.integer(0), CalcLinesPerPage); });
    };
    if (!settings.isRange(ReportCode::Calc)) {
        if (!addGroups({}, {})) {
            return std::nullopt;
        }
        return pages;
    }
    // A range covers up to two parts; a part code of 0 is skipped, so with both at 0 the estimate
    // is 0.
    for (int k = 0; k < 2; ++k) {
        const int part = k == 0 ? settings.part1[codeIndex(ReportCode::Calc)]
                                : settings.part2[codeIndex(ReportCode::Calc)];
        if (part == 0) {
            continue;
        }
        const int kbn = settings.calcKbn[k];
        QString where = u" WHERE \"部位コード\" = ?"_s;
        QVariantList params{part};
        // Division 1 limits the part to a range of node codes, 2 to a range of floor codes; any
        // other value takes the whole part.
        if (kbn == 1 || kbn == 2) {
            const QString column = kbn == 1 ? u"\"節コード\""_s : u"\"階コード\""_s;
            where += u" AND "_s + column + u" >= ? AND "_s + column + u" <= ?"_s;
            params << settings.calcFrom[k] << settings.calcTo[k];
        }
        if (!addGroups(where, params)) {
            return std::nullopt;
        }
    }
    return pages;
}

std::optional<std::int64_t> GetProofPageCnt(db::Connection &project, const PrintSettings &settings, int kind,
                                            QString &error)
{
    std::int64_t lines = 0;
    const auto addRows = [&](const QString &table) {
        const auto n = rowCount(project, table, error);
        if (n) {
            lines += *n;
        }
        return n.has_value();
    };
    // A nonzero kind estimates the registration list, 0 the proof list.
    if (kind != 0) {
        if (!settings.isRange(ReportCode::SanshouList)) {
            // The || stops at the first failing count, whose error stays in `error`.
            if (!addRows(u"登録リスト（Ｄ１）"_s) || !addRows(u"登録リスト（Ｄ９）"_s)) {
                return std::nullopt;
            }
        } else {
            const auto n = GetProofLineCnt(project, settings, 4, error);
            if (!n) {
                return std::nullopt;
            }
            lines = *n;
        }
    } else if (!settings.isRange(ReportCode::ProofList)) {
        if (!addRows(u"拾い（Ｃ１）"_s) || !addRows(u"拾い（Ｃ９）"_s) || !addRows(u"節階基準"_s)) {
            return std::nullopt;
        }
    } else if (settings.proofPart == 1) {
        lines = KijunLines;
    } else if (settings.proofPart == 2) {
        const auto n = GetProofLineCnt(project, settings, 1, error);
        if (!n) {
            return std::nullopt;
        }
        lines = *n;
    }
    return pagesFor(lines, ProofLinesPerPage);
}

std::optional<std::int64_t> GetProofLineCnt(db::Connection &project, const PrintSettings &settings, int kind,
                                            QString &error)
{
    // Kind 1 reads the proof tables; every other kind reads the registration-list tables, and the
    // setting slot follows the same choice.
    const bool proof = kind == 1;
    const QString header = db::quoteIdentifier(proof ? u"拾い（Ｃ１）"_s : u"登録リスト（Ｄ１）"_s);
    const QString detail = db::quoteIdentifier(proof ? u"拾い（Ｃ９）"_s : u"登録リスト（Ｄ９）"_s);
    const int slot = proof ? 1 : 2;
    // ＳＥＱ is stored right-aligned in five characters and compared as text.
    QString from = PadSpace(QString::number(settings.seqFrom[slot]), 5, 1);
    QString to = PadSpace(QString::number(settings.seqTo[slot]), 5, 1);

    bool failed = false;
    // Yields the first row's key and ＳＥＱ. Both an empty result and a failure give nullopt, so
    // `failed` records which one happened.
    const auto first = [&](const QString &sql, const QVariantList &params) {
        std::optional<std::pair<qint64, QString>> row;
        if (!eachRow(project, sql, params, error, [&](db::Statement &st) {
                if (!row) {
                    row = std::make_pair(st.integer(0), st.text(1));
                }
            })) {
            failed = true;
        }
        return row;
    };

    // Start: a header at the first ＳＥＱ takes its whole sheet; otherwise the first detail row at or
    // after it starts inside its sheet.
    std::optional<qint64> startSheet;
    bool startInside = false;
    if (const auto h = first(u"SELECT \"キー\", \"ＳＥＱ\" FROM "_s + header +
                                 u" WHERE \"ＳＥＱ\" = ? ORDER BY \"ＳＥＱ\", rowid LIMIT 1"_s,
                             {from})) {
        startSheet = h->first;
    } else if (const auto d = first(u"SELECT \"リンクキー\", \"ＳＥＱ\" FROM "_s + detail +
                                        u" WHERE \"ＳＥＱ\" >= ? ORDER BY \"ＳＥＱ\", rowid LIMIT 1"_s,
                                    {from})) {
        startSheet = d->first;
        // From here the trimming below compares with the ＳＥＱ actually stored on the first row
        // inside the range.
        from = d->second;
        startInside = true;
    }
    // End: a header at the last ＳＥＱ ends on its header line; otherwise the last detail row at or
    // before it ends inside its sheet.
    std::optional<qint64> endSheet;
    bool endInside = false;
    if (const auto h = first(u"SELECT \"キー\", \"ＳＥＱ\" FROM "_s + header +
                                 u" WHERE \"ＳＥＱ\" = ? ORDER BY \"ＳＥＱ\", rowid LIMIT 1"_s,
                             {to})) {
        endSheet = h->first;
    } else if (const auto d =
                   first(u"SELECT \"リンクキー\", \"ＳＥＱ\" FROM "_s + detail +
                             u" WHERE \"ＳＥＱ\" <= ? ORDER BY \"ＳＥＱ\" DESC, rowid DESC LIMIT 1"_s,
                         {to})) {
        // A detail row with a blank ＳＥＱ is not accepted as the end, which leaves the range without
        // an end and the count at 0.
        if (!d->second.trimmed().isEmpty()) {
            endSheet = d->first;
            to = d->second;
            endInside = true;
        }
    }
    if (failed) {
        return std::nullopt;
    }
    // No sheet at either end means an empty range, not an error.
    if (!startSheet || !endSheet) {
        return 0;
    }
    // Sheets are spanned by their output-order key, not by their own key; a missing header gives
    // 0.
    const auto order = [&](qint64 key) {
        qint64 value = 0;
        if (!eachRow(project, u"SELECT \"出力順キー\" FROM "_s + header + u" WHERE \"キー\" = ?"_s, {key},
                     error, [&](db::Statement &st) { value = st.integer(0); })) {
            failed = true;
        }
        return value;
    };
    const qint64 startOrder = order(*startSheet);
    const qint64 endOrder = order(*endSheet);

    std::int64_t lines = 0;
    // Each sheet adds its detail rows plus one header line. Through the inner join, a header with
    // no detail rows forms no group and adds nothing.
    if (!eachRow(
            project,
            u"SELECT count(d.\"リンクキー\") FROM "_s + detail + u" d JOIN "_s + header +
                u" h ON d.\"リンクキー\" = h.\"キー\" WHERE h.\"出力順キー\" >= ? AND h.\"出力順キー\" <= ? "
                u"GROUP BY h.\"キー\""_s,
            {startOrder, endOrder}, error, [&](db::Statement &st) { lines += st.integer(0) + 1; })) {
        return std::nullopt;
    }

    const QString sheetRows = u"SELECT \"ＳＥＱ\" FROM "_s + detail +
                              u" WHERE \"リンクキー\" = ? ORDER BY \"リンクキー\", \"明細キー\""_s;
    // When the range starts inside a sheet, its header line and each leading row that sorts before
    // `from` drop out; e.g. a header with 3 rows, the first before `from`, counted as 4, becomes 4
    // − 1 − 1 = 2.
    if (startInside) {
        lines -= 1;
        bool counting = true;
        if (!eachRow(project, sheetRows, {*startSheet}, error, [&](db::Statement &st) {
                if (counting && st.text(0).compare(from, Qt::CaseInsensitive) < 0) {
                    lines -= 1;
                } else {
                    counting = false;
                }
            })) {
            return std::nullopt;
        }
    }
    bool afterEnd = false;
    // An end on a header line subtracts every detail row of that sheet. An end inside it subtracts
    // the rows after the first one equal to `to`; e.g. a header with 3 rows ending at the second
    // counts 4 − 1 = 3. When start and end are one sheet, both trims apply.
    if (!eachRow(project, sheetRows, {*endSheet}, error, [&](db::Statement &st) {
            // On a header line only the header counts; inside, the rows after the last one drop out.
            if (!endInside || afterEnd) {
                lines -= 1;
            } else if (st.text(0).compare(to, Qt::CaseInsensitive) == 0) {
                afterEnd = true;
            }
        })) {
        return std::nullopt;
    }
    // Catches failures of the output-order lookups, which only set the flag.
    if (failed) {
        return std::nullopt;
    }
    return lines;
}

QString pageLimitTitle(ReportCode code)
{
    // Titled with the report's flag-field name.
    return reportInfo(code).flagField.toString() + u" 頁数ﾁｪｯｸ"_s;
}

QString pageLimitMessage(ReportCode code, std::int64_t pages)
{
    const QString name = reportInfo(code).flagField.toString();
    // Lines are separated by \r, and the page count is padded to five characters with PadSpace.
    return name + u"の印刷頁数が500頁を超えた場合､直接印刷することができません。\r"_s + name +
           u"を印刷する場合､一度､ﾌﾟﾚﾋﾞｭｰ画面に表示してからﾂｰﾙﾊﾞｰの｢印刷｣\rをｸﾘｯｸして下さい。\r"_s + name +
           u"印刷頁数："_s + PadSpace(QString::number(pages), 5, 1);
}

} // namespace qmz3::print
