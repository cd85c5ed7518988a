#include "print/PrintChecks.h"

#include "db/Connection.h"
#include "db/Sql.h"

#include <QVariantList>

#include <optional>

namespace qmz3::print {

using namespace Qt::StringLiterals;

namespace {

constexpr int KijunSetsuMax = 99;

class Checker
{
public:
    Checker(db::Connection &project, const PrintSettings &settings, PrintDataFlags &flags)
        : m_project(project), m_settings(settings), m_flags(flags)
    {}

    // Whether the statement yields a row; nothing when it cannot be run.
    std::optional<bool> hasRow(const QString &sql, const QVariantList &params = {})
    {
        db::Statement st = m_project.prepare(sql);
        if (!st.isValid()) {
            m_error = st.errorText();
            return std::nullopt;
        }
        st.bindAll(params);
        switch (st.fetch()) {
        case db::Fetch::Row:
            return true;
        case db::Fetch::End:
            return false;
        case db::Fetch::Failed:
            m_error = st.errorText();
            return std::nullopt;
        }
        return std::nullopt;
    }

    std::optional<bool> tableHasRow(const QString &table)
    {
        return hasRow(u"SELECT 1 FROM "_s + db::quoteIdentifier(table) + u" LIMIT 1"_s);
    }

    // The distinct trimmed texts of a column, ascending.
    std::optional<QStringList> trimmedValues(const QString &table, const QString &column,
                                             const QString &where = {}, const QVariantList &params = {})
    {
        const QString trimmed = u"TRIM("_s + db::quoteIdentifier(column) + u")"_s;
        db::Statement st = m_project.prepare(u"SELECT "_s + trimmed + u" FROM "_s +
                                             db::quoteIdentifier(table) + where + u" GROUP BY "_s + trimmed +
                                             u" COLLATE NOCASE ORDER BY "_s + trimmed + u" COLLATE NOCASE"_s);
        if (!st.isValid()) {
            m_error = st.errorText();
            return std::nullopt;
        }
        st.bindAll(params);
        QStringList values;
        if (!st.forEachRow([&] { values << st.text(0).trimmed(); })) {
            m_error = st.errorText();
            return std::nullopt;
        }
        return values;
    }

    // The code columns <prefix>1..16 of the first row; nothing when the table cannot be read.
    std::optional<std::array<int, 16>> firstRowCodes(const QString &table, const QString &prefix,
                                                     const QString &where = {},
                                                     const QVariantList &params = {})
    {
        QStringList columns;
        for (int k = 1; k <= 16; ++k) {
            columns << prefix + QString::number(k);
        }
        db::Statement st =
            m_project.prepare(u"SELECT "_s + db::nameList(columns) + u" FROM "_s +
                              db::quoteIdentifier(table) + where + u" ORDER BY rowid LIMIT 1"_s);
        if (!st.isValid()) {
            m_error = st.errorText();
            return std::nullopt;
        }
        st.bindAll(params);
        std::array<int, 16> codes{};
        switch (st.fetch()) {
        case db::Fetch::Row:
            break;
        case db::Fetch::End:
            return codes;
        case db::Fetch::Failed:
            m_error = st.errorText();
            return std::nullopt;
        }
        for (int k = 0; k < 16; ++k) {
            codes[k] = int(st.integer(k));
        }
        return codes;
    }

    // Codes of the overview rows in use, in key order.
    std::optional<QList<int>> usedCodes(const QString &table, const QString &codeColumn)
    {
        db::Statement st = m_project.prepare(
            u"SELECT "_s + db::quoteIdentifier(codeColumn) + u" FROM "_s + db::quoteIdentifier(table) +
            u" WHERE \"使用区分\" = 1 ORDER BY "_s + db::quoteIdentifier(codeColumn));
        if (!st.isValid()) {
            m_error = st.errorText();
            return std::nullopt;
        }
        QList<int> codes;
        if (!st.forEachRow([&] { codes << int(st.integer(0)); })) {
            m_error = st.errorText();
            return std::nullopt;
        }
        return codes;
    }

    void fail(std::initializer_list<ReportCode> codes, const QString &what)
    {
        const QString text = what + u"\r"_s + m_error;
        for (ReportCode code : codes) {
            QString &slot = m_flags.failure[codeIndex(code)];
            if (slot.isEmpty()) {
                slot = text;
            }
        }
    }

    // A data test: the flag is 1 when the source holds a row; a source that cannot be read is a
    // failure of the report, not data.
    bool dataTest(std::uint8_t &flag, ReportCode code, std::optional<bool> found, const QString &source)
    {
        if (!found) {
            fail({code}, source + u" を読めません。"_s);
            return false;
        }
        flag = *found ? 1 : 0;
        return *found;
    }

    void matchTest(std::uint8_t &flag, ReportCode code, const QString &table, const QString &prefix,
                   const std::array<int, 16> &used, const QString &where = {},
                   const QVariantList &params = {})
    {
        const auto codes = firstRowCodes(table, prefix, where, params);
        if (!codes) {
            fail({code}, table + u" を読めません。"_s);
            return;
        }
        flag = columnsMatch(*codes, used) ? 1 : 0;
    }

    // The WHERE of a summary limited to one class, when its range is on.
    std::pair<QString, QVariantList> classRange(ReportCode code) const
    {
        if (m_settings.range[codeIndex(code)] != 1) {
            return {};
        }
        return {u" WHERE \"大分類コード\" = ?"_s, {m_settings.cls[codeIndex(code)]}};
    }

    void run();

private:
    db::Connection &m_project;
    const PrintSettings &m_settings;
    PrintDataFlags &m_flags;
    QString m_error;
};

void Checker::run()
{
    PrintDataFlags &f = m_flags;
    const auto fillUsed = [&](const QString &table, const QString &column, std::uint8_t &useFlag,
                              std::array<int, 16> &used, std::initializer_list<ReportCode> users) {
        const auto codes = usedCodes(table, column);
        if (!codes) {
            fail(users, table + u" を読めません。"_s);
            return;
        }
        useFlag = codes->isEmpty() ? 0 : 1;
        for (qsizetype k = 0; k < codes->size() && k < 16; ++k) {
            used[k] = (*codes)[k];
        }
    };
    fillUsed(u"物件概要２部位"_s, u"部位コード"_s, f.BuiUseFlg, f.UsedBuiCode,
             {ReportCode::BuiSum, ReportCode::BuiKouSum, ReportCode::BuiTosouSum, ReportCode::SRCSum});
    fillUsed(u"物件概要２加工"_s, u"加工コード"_s, f.KakouUseFlg, f.UsedKakouCode,
             {ReportCode::KakouSum, ReportCode::KakouKouSum, ReportCode::KakouTosouSum});

    if (const auto nodes = trimmedValues(u"節階基準"_s, u"節"_s)) {
        f.SetsuKijunFlg = nodes->isEmpty() ? 0 : 1;
        f.KijunSetsuName = nodes->mid(0, KijunSetsuMax);
    } else {
        fail({ReportCode::SSum}, u"節階基準 を読めません。"_s);
    }

    std::array<int, 16> unusedCodes{};
    fillUsed(u"物件概要３塗装"_s, u"塗装コード"_s, f.TosouUseFlg, unusedCodes,
             {ReportCode::BuiTosouSum, ReportCode::KakouTosouSum});
    fillUsed(u"物件概要３耐火"_s, u"耐火コード"_s, f.TaikaUseFlg, unusedCodes, {ReportCode::TaikaSum});

    const auto anyOf = [&](std::initializer_list<QString> tables) -> std::optional<bool> {
        for (const QString &table : tables) {
            const auto found = tableHasRow(table);
            if (!found || *found) {
                return found;
            }
        }
        return false;
    };
    dataTest(f.ProofDataFlg, ReportCode::ProofList,
             anyOf({u"拾い（Ｃ１）"_s, u"拾い（Ｃ９）"_s, u"節階基準"_s}), u"拾い"_s);
    dataTest(f.SanshouDataFlg, ReportCode::SanshouList,
             anyOf({u"登録リスト（Ｄ１）"_s, u"登録リスト（Ｄ９）"_s}), u"登録リスト"_s);

    const auto classData = [&](std::uint8_t &flag, ReportCode code, const QString &table) {
        const auto [where, params] = classRange(code);
        return dataTest(
            flag, code,
            hasRow(u"SELECT 1 FROM "_s + db::quoteIdentifier(table) + where + u" LIMIT 1"_s, params), table);
    };
    classData(f.SumDataFlg, ReportCode::Sum, u"大集計"_s);
    if (classData(f.BuiSumDataFlg, ReportCode::BuiSum, u"部位別集計"_s)) {
        const auto [where, params] = classRange(ReportCode::BuiSum);
        matchTest(f.BuiSumMatchFlg, ReportCode::BuiSum, u"部位別集計"_s, u"部位加工コード"_s, f.UsedBuiCode,
                  where, params);
    }
    if (classData(f.KakouSumDataFlg, ReportCode::KakouSum, u"加工別集計"_s)) {
        const auto [where, params] = classRange(ReportCode::KakouSum);
        matchTest(f.KakouSumMatchFlg, ReportCode::KakouSum, u"加工別集計"_s, u"部位加工コード"_s,
                  f.UsedKakouCode, where, params);
    }
    {
        const auto [where, params] = classRange(ReportCode::SSum);
        const auto nodes = trimmedValues(u"節別集計"_s, u"節"_s, where, params);
        if (!nodes) {
            fail({ReportCode::SSum}, u"節別集計 を読めません。"_s);
        } else if (!nodes->isEmpty()) {
            f.SSumDataFlg = 1;
            f.SetsuMatchFlg = nodesMatch(*nodes, f.KijunSetsuName) ? 1 : 0;
        }
    }

    const auto wholeTable = [&](std::uint8_t &flag, ReportCode code, const QString &table) {
        return dataTest(flag, code, tableHasRow(table), table);
    };
    if (wholeTable(f.BuiKouSumDataFlg, ReportCode::BuiKouSum, u"部位別鋼材寸法集計"_s)) {
        matchTest(f.BuiKouSumMatchFlg, ReportCode::BuiKouSum, u"部位別鋼材寸法集計"_s, u"部位加工コード"_s,
                  f.UsedBuiCode);
    }
    if (wholeTable(f.KakouKouSumDataFlg, ReportCode::KakouKouSum, u"加工別鋼材寸法集計"_s)) {
        matchTest(f.KakouKouSumMatchFlg, ReportCode::KakouKouSum, u"加工別鋼材寸法集計"_s,
                  u"部位加工コード"_s, f.UsedKakouCode);
    }
    wholeTable(f.BComparaDataFlg, ReportCode::BCompara, u"部位別比較"_s);

    // 記号別集計 limited to one or two parts.
    if (m_settings.isRange(ReportCode::KigSum)) {
        const int p1 = m_settings.part1[codeIndex(ReportCode::KigSum)];
        const int p2 = m_settings.part2[codeIndex(ReportCode::KigSum)];
        if (p1 == 0 && p2 == 0) {
            m_error = u"印刷範囲の部位が選ばれていません。"_s;
            fail({ReportCode::KigSum}, u"記号別集計表"_s);
        } else {
            dataTest(f.KigSumDataFlg, ReportCode::KigSum,
                     hasRow(u"SELECT 1 FROM \"記号別集計\" WHERE \"部位コード\" IN (?, ?) LIMIT 1"_s,
                            {p1 != 0 ? p1 : p2, p2 != 0 ? p2 : p1}),
                     u"記号別集計"_s);
        }
    } else {
        wholeTable(f.KigSumDataFlg, ReportCode::KigSum, u"記号別集計"_s);
    }
    wholeTable(f.KComparaDataFlg, ReportCode::KCompara, u"記号別比較"_s);

    // 計算 within the calculation sheet's parts and their 節 or 階 limits.
    if (m_settings.isRange(ReportCode::Calc)) {
        QStringList clauses;
        QVariantList params;
        for (int k = 0; k < 2; ++k) {
            const int part = k == 0 ? m_settings.part1[codeIndex(ReportCode::Calc)]
                                    : m_settings.part2[codeIndex(ReportCode::Calc)];
            if (part == 0) {
                continue;
            }
            QString clause = u"(\"部位コード\" = ?"_s;
            params << part;
            const int kbn = m_settings.calcKbn[k];
            if (kbn == 1 || kbn == 2) {
                const QString column = kbn == 1 ? u"\"節コード\""_s : u"\"階コード\""_s;
                clause += u" AND "_s + column + u" >= ? AND "_s + column + u" <= ?"_s;
                params << m_settings.calcFrom[k] << m_settings.calcTo[k];
            }
            clauses << clause + u")"_s;
        }
        if (clauses.isEmpty()) {
            m_error = u"印刷範囲の部位が選ばれていません。"_s;
            fail({ReportCode::Calc}, u"計算書"_s);
        } else {
            dataTest(
                f.CalcDataFlg, ReportCode::Calc,
                hasRow(u"SELECT 1 FROM \"計算\" WHERE "_s + clauses.join(u" OR "_s) + u" LIMIT 1"_s, params),
                u"計算"_s);
        }
    } else {
        wholeTable(f.CalcDataFlg, ReportCode::Calc, u"計算"_s);
    }

    if (wholeTable(f.BuiTosouSumDataFlg, ReportCode::BuiTosouSum, u"部位別塗装集計"_s)) {
        matchTest(f.BuiTosouSumMatchFlg, ReportCode::BuiTosouSum, u"部位別塗装集計"_s, u"部位加工コード"_s,
                  f.UsedBuiCode);
    }
    if (wholeTable(f.KakouTosouSumDataFlg, ReportCode::KakouTosouSum, u"加工別塗装集計"_s)) {
        matchTest(f.KakouTosouSumMatchFlg, ReportCode::KakouTosouSum, u"加工別塗装集計"_s,
                  u"部位加工コード"_s, f.UsedKakouCode);
    }
    wholeTable(f.TaikaSumDataFlg, ReportCode::TaikaSum, u"耐火部位階集計"_s);
    wholeTable(f.SuperSumDataFlg, ReportCode::SuperSum, u"超音波集計"_s);
    if (wholeTable(f.SRCSumDataFlg, ReportCode::SRCSum, u"ＳＲＣ階集計"_s)) {
        matchTest(f.SRCSumMatchFlg, ReportCode::SRCSum, u"ＳＲＣ階集計"_s, u"部位コード"_s, f.UsedBuiCode);
    }
    wholeTable(f.PLSDataFlg, ReportCode::PLS, u"ＰＬ展開集計"_s);
    dataTest(f.PLMDataFlg, ReportCode::PLM,
             hasRow(u"SELECT 1 FROM \"計算\" WHERE TRIM(\"分解前材種\") <> '' LIMIT 1"_s), u"計算"_s);
}

} // namespace

bool columnsMatch(const std::array<int, 16> &columns, const std::array<int, 16> &used)
{
    for (int k = 0; k < 16; ++k) {
        if (columns[k] != 0 && columns[k] != used[k]) {
            return false;
        }
    }
    return true;
}

bool nodesMatch(const QStringList &summaryNodes, const QStringList &kijunNodes)
{
    // The known nodes fill 99 places; places after the last known node hold the empty text.
    QStringList known = kijunNodes.mid(0, KijunSetsuMax);
    while (known.size() < KijunSetsuMax) {
        known << QString();
    }
    bool match = false;
    for (const QString &node : summaryNodes) {
        match = false;
        if (node == u"0") {
            continue;
        }
        for (const QString &k : known) {
            if (k.compare(node, Qt::CaseInsensitive) == 0) {
                match = true;
                break;
            }
        }
        if (!match) {
            return false;
        }
    }
    return match;
}

PrintDataFlags CheckPrintData(db::Connection &project, const PrintSettings &settings)
{
    PrintDataFlags flags;
    Checker(project, settings, flags).run();
    return flags;
}

} // namespace qmz3::print
