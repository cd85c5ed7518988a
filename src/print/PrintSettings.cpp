#include "print/PrintSettings.h"

#include "db/Connection.h"
#include "db/Sql.h"

#include <QVariant>

#include <functional>
#include <vector>

namespace qmz3::print {

using namespace Qt::StringLiterals;

namespace {

constexpr std::array<ReportInfo, ReportCount> Reports = {{
    {ReportCode::BGaiyou, u"物件概要", u"物件概要", false},
    {ReportCode::ProofList, u"プルーフリスト", u"プルーフリスト", false},
    {ReportCode::SanshouList, u"参照リスト", u"参照リスト", false},
    {ReportCode::ErrorList, u"エラーリスト", u"エラーリスト", false},
    {ReportCode::ZaisyuList, u"材種リスト", u"材種リスト", false},
    {ReportCode::KozaiList, u"鋼材リスト", u"鋼材リスト", false},
    {ReportCode::BoltList, u"ボルトリスト", u"ﾎﾞﾙﾄリスト", false},
    {ReportCode::YosetuList, u"溶接リスト", u"溶接リスト", false},
    {ReportCode::Sum, u"大集計表", u"大集計表", true},
    {ReportCode::BuiSum, u"部位別集計表", u"部位別集計表", true},
    {ReportCode::KakouSum, u"加工別集計表", u"加工別集計表", true},
    {ReportCode::BuiKouSum, u"部位別鋼材寸法別集計表", u"部位別鋼材寸法集計表", false},
    {ReportCode::KakouKouSum, u"加工別鋼材寸法別集計表", u"加工別鋼材寸法集計表", false},
    {ReportCode::BCompara, u"部位別比較表", u"部位別比較表", false},
    {ReportCode::KigSum, u"記号別集計表", u"記号別集計表", false},
    {ReportCode::KCompara, u"記号別比較表", u"記号別比較表", false},
    {ReportCode::Calc, u"計算書", u"計算書", true},
    {ReportCode::BuiTosouSum, u"部位別塗装集計表", u"部位別塗装集計表", false},
    {ReportCode::KakouTosouSum, u"加工別塗装集計表", u"加工別塗装集計表", false},
    {ReportCode::TaikaSum, u"耐火被覆集計表", u"耐火被覆集計表", false},
    {ReportCode::SuperSum, u"超音波集計表", u"超音波集計表", false},
    {ReportCode::SRCSum, u"ＳＲＣ階別集計表", u"ＳＲＣ階別集計表", false},
    {ReportCode::PLS, u"ＰＬ展開集計表", u"ＰＬ展開集計表", false},
    {ReportCode::PLM, u"ＰＬ展開明細書", u"ＰＬ展開明細書", false},
    {ReportCode::SSum, u"節別集計表", u"節別集計表", true},
}};

// One stored field: how it is read from and written to the settings. The list is in the order
// in which the dialog's save writes them.
struct Field
{
    QString name;
    std::function<QVariant(const PrintSettings &)> get;
    std::function<void(PrintSettings &, const QVariant &)> set;
};

Field intField(const QString &name, int PrintSettings::*member)
{
    return {name, [member](const PrintSettings &s) { return QVariant(s.*member); },
            [member](PrintSettings &s, const QVariant &v) { s.*member = v.toInt(); }};
}

template <typename T, std::size_t N>
Field arrayField(const QString &name, std::array<T, N> PrintSettings::*member, int index)
{
    return {name, [member, index](const PrintSettings &s) { return QVariant::fromValue((s.*member)[index]); },
            [member, index](PrintSettings &s, const QVariant &v) {
                if constexpr (std::is_same_v<T, QString>) {
                    (s.*member)[index] = v.toString();
                } else {
                    (s.*member)[index] = T(v.toLongLong());
                }
            }};
}

Field textField(const QString &name, QString PrintSettings::*member)
{
    // A blank date box is stored as the number 0; the column keeps it as the text "0".
    return {name, [member](const PrintSettings &s) { return QVariant(s.*member); },
            [member](PrintSettings &s, const QVariant &v) { s.*member = v.toString(); }};
}

const std::vector<Field> &fields()
{
    static const std::vector<Field> list = [] {
        std::vector<Field> f;
        const auto name = [](ReportCode c) { return reportInfo(c).flagField.toString(); };
        const auto flag = [&](ReportCode c) {
            f.push_back(arrayField(name(c), &PrintSettings::selected, codeIndex(c)));
        };
        const auto suffixed = [&](ReportCode c, QStringView suffix, auto member) {
            f.push_back(arrayField(name(c) + suffix.toString(), member, codeIndex(c)));
        };
        f.push_back(intField(u"日付有無"_s, &PrintSettings::dateFlag));
        f.push_back(intField(u"日付タイプ"_s, &PrintSettings::dateType));
        f.push_back(textField(u"日付年"_s, &PrintSettings::year));
        f.push_back(textField(u"日付月"_s, &PrintSettings::month));
        f.push_back(textField(u"日付日"_s, &PrintSettings::day));
        flag(ReportCode::BGaiyou);
        flag(ReportCode::ProofList);
        suffixed(ReportCode::ProofList, u"範囲", &PrintSettings::range);
        f.push_back(intField(u"プルーフリスト区分"_s, &PrintSettings::proofPart));
        f.push_back(arrayField(u"プルーフリストＳ"_s, &PrintSettings::seqFrom, 1));
        f.push_back(arrayField(u"プルーフリストＥ"_s, &PrintSettings::seqTo, 1));
        flag(ReportCode::SanshouList);
        suffixed(ReportCode::SanshouList, u"範囲", &PrintSettings::range);
        f.push_back(arrayField(u"参照リストＳ"_s, &PrintSettings::seqFrom, 2));
        f.push_back(arrayField(u"参照リストＥ"_s, &PrintSettings::seqTo, 2));
        flag(ReportCode::ErrorList);
        flag(ReportCode::ZaisyuList);
        for (ReportCode c : {ReportCode::KozaiList, ReportCode::BoltList, ReportCode::YosetuList}) {
            flag(c);
            suffixed(c, u"範囲", &PrintSettings::range);
            suffixed(c, u"Ｓ", &PrintSettings::kindFrom);
            suffixed(c, u"Ｅ", &PrintSettings::kindTo);
            suffixed(c, u"Ｐ初期値", &PrintSettings::firstPage);
        }
        flag(ReportCode::Sum);
        suffixed(ReportCode::Sum, u"範囲", &PrintSettings::range);
        suffixed(ReportCode::Sum, u"分類", &PrintSettings::cls);
        suffixed(ReportCode::Sum, u"Ｐ初期値", &PrintSettings::firstPage);
        f.push_back(intField(u"大集計表塗装有重量"_s, &PrintSettings::paintedWeight));
        for (ReportCode c : {ReportCode::BuiSum, ReportCode::KakouSum}) {
            flag(c);
            suffixed(c, u"単位鋼材", &PrintSettings::unitSteel);
            suffixed(c, u"単位ボルト", &PrintSettings::unitBolt);
            suffixed(c, u"範囲", &PrintSettings::range);
            suffixed(c, u"分類", &PrintSettings::cls);
            suffixed(c, u"Ｐ初期値", &PrintSettings::firstPage);
        }
        for (ReportCode c : {ReportCode::BuiSum, ReportCode::KakouSum, ReportCode::SSum}) {
            suffixed(c, u"ロス込選択", &PrintSettings::loss);
        }
        flag(ReportCode::SSum);
        suffixed(ReportCode::SSum, u"単位鋼材", &PrintSettings::unitSteel);
        suffixed(ReportCode::SSum, u"単位ボルト", &PrintSettings::unitBolt);
        suffixed(ReportCode::SSum, u"範囲", &PrintSettings::range);
        suffixed(ReportCode::SSum, u"分類", &PrintSettings::cls);
        suffixed(ReportCode::SSum, u"Ｐ初期値", &PrintSettings::firstPage);
        flag(ReportCode::BuiKouSum);
        flag(ReportCode::KakouKouSum);
        flag(ReportCode::BCompara);
        flag(ReportCode::KigSum);
        suffixed(ReportCode::KigSum, u"単位鋼材", &PrintSettings::unitSteel);
        suffixed(ReportCode::KigSum, u"単位ボルト", &PrintSettings::unitBolt);
        suffixed(ReportCode::KigSum, u"範囲", &PrintSettings::range);
        suffixed(ReportCode::KigSum, u"１部位", &PrintSettings::part1);
        suffixed(ReportCode::KigSum, u"２部位", &PrintSettings::part2);
        suffixed(ReportCode::KigSum, u"Ｐ初期値", &PrintSettings::firstPage);
        flag(ReportCode::KCompara);
        suffixed(ReportCode::KCompara, u"単位", &PrintSettings::unitSteel);
        flag(ReportCode::Calc);
        suffixed(ReportCode::Calc, u"範囲", &PrintSettings::range);
        suffixed(ReportCode::Calc, u"１部位", &PrintSettings::part1);
        suffixed(ReportCode::Calc, u"２部位", &PrintSettings::part2);
        for (int k = 0; k < 2; ++k) {
            const QString prefix = k == 0 ? u"計算書１節階"_s : u"計算書２節階"_s;
            f.push_back(arrayField(prefix + u"区分"_s, &PrintSettings::calcKbn, k));
            f.push_back(arrayField(prefix + u"Ｓ"_s, &PrintSettings::calcFrom, k));
            f.push_back(arrayField(prefix + u"Ｅ"_s, &PrintSettings::calcTo, k));
        }
        suffixed(ReportCode::Calc, u"Ｐ初期値", &PrintSettings::firstPage);
        for (ReportCode c : {ReportCode::BuiTosouSum, ReportCode::KakouTosouSum, ReportCode::TaikaSum,
                             ReportCode::SuperSum, ReportCode::SRCSum, ReportCode::PLS, ReportCode::PLM}) {
            flag(c);
        }
        return f;
    }();
    return list;
}

} // namespace

const ReportInfo &reportInfo(ReportCode code)
{
    return Reports[codeIndex(code)];
}

const ReportInfo &reportInfo(int code)
{
    return Reports[code];
}

const std::array<ReportCode, ReportCount> &individualOrder()
{
    static const std::array<ReportCode, ReportCount> order = [] {
        std::array<ReportCode, ReportCount> o{};
        int n = 0;
        for (int c = 0; c <= 10; ++c) {
            o[n++] = ReportCode(c);
        }
        o[n++] = ReportCode::SSum;
        for (int c = 11; c <= 23; ++c) {
            o[n++] = ReportCode(c);
        }
        return o;
    }();
    return order;
}

const std::array<ReportCode, 5> &excelOrder()
{
    static const std::array<ReportCode, 5> order = {ReportCode::Sum, ReportCode::BuiSum, ReportCode::KakouSum,
                                                    ReportCode::SSum, ReportCode::Calc};
    return order;
}

PrintSettings::PrintSettings()
{
    firstPage.fill(1);
    kindFrom.fill(u"  "_s);
    kindTo.fill(u"  "_s);
}

PrintInfoRead readPrintInfo(db::Connection &project, PrintSettings &settings, QString &error)
{
    db::Statement st = project.prepare(u"SELECT * FROM \"印刷情報\" ORDER BY \"キー\" LIMIT 1"_s);
    if (!st.isValid()) {
        error = st.errorText();
        return PrintInfoRead::Failed;
    }
    switch (st.fetch()) {
    case db::Fetch::Row:
        break;
    case db::Fetch::End:
        return PrintInfoRead::NoRow;
    case db::Fetch::Failed:
        error = st.errorText();
        return PrintInfoRead::Failed;
    }
    QHash<QString, int> columns;
    for (int i = 0; i < st.columnCount(); ++i) {
        columns.insert(st.columnName(i), i);
    }
    const PrintSettings defaults;
    PrintSettings read;
    for (const Field &f : fields()) {
        const auto at = columns.constFind(f.name);
        // A Null field, or a column an old file lacks, reads as the default of a new project.
        const QVariant v = at == columns.cend() ? QVariant() : st.value(*at);
        f.set(read, v.isNull() ? f.get(defaults) : v);
    }
    settings = read;
    return PrintInfoRead::Loaded;
}

bool writePrintInfo(db::Connection &project, const PrintSettings &settings, QString &error)
{
    QStringList names;
    QStringList assignments;
    QVariantList values;
    for (const Field &f : fields()) {
        const QString quoted = db::quoteIdentifier(f.name);
        names << quoted;
        assignments << quoted + u" = ?"_s;
        values << f.get(settings);
    }
    db::Transaction transaction(project);
    const db::Lookup<QVariant> rowsRead = project.scalar(u"SELECT count(*) FROM \"印刷情報\""_s);
    if (rowsRead.failed()) {
        error = project.lastError();
        return false;
    }
    const QVariant rows = rowsRead.value();
    bool done;
    if (rows.toInt() == 0) {
        done = project.exec(u"INSERT INTO \"印刷情報\" (\"キー\", "_s + names.join(u", "_s) +
                                u") VALUES (1, "_s + db::placeholders(names.size()) + u")"_s,
                            values);
    } else {
        // The first row in key order is the settings row, as the reader takes it.
        done =
            project.exec(u"UPDATE \"印刷情報\" SET \"キー\" = 1, "_s + assignments.join(u", "_s) +
                             u" WHERE rowid = (SELECT rowid FROM \"印刷情報\" ORDER BY \"キー\" LIMIT 1)"_s,
                         values);
    }
    if (!done || !transaction.commit()) {
        error = project.lastError();
        return false;
    }
    return true;
}

} // namespace qmz3::print
