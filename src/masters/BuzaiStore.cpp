#include "masters/BuzaiStore.h"

#include "common/ByteText.h"
#include "common/Currency.h"
#include "common/NumberText.h"
#include "common/NumericText.h"
#include "db/Connection.h"

using namespace Qt::StringLiterals;

namespace qmz3::masters {

namespace {

int classOf(BuzaiMode mode)
{
    switch (mode) {
    case BuzaiMode::SteelKinds:
    case BuzaiMode::SteelList:
    case BuzaiMode::SteelSizes:
        return 1;
    case BuzaiMode::BoltKinds:
    case BuzaiMode::BoltList:
    case BuzaiMode::BoltSizes:
        return 2;
    case BuzaiMode::WeldKinds:
    case BuzaiMode::WeldList:
    case BuzaiMode::WeldSizes:
        return 3;
    }
    return 0;
}

StoreResult failed(const QString &what, const db::Connection &cn)
{
    return {false, db::failureText(what, cn)};
}

// A number cell as the store takes it: empty (or no number) is 0.
double numberCell(const QString &text)
{
    return common::numberOrZero(text);
}

common::Currency currencyCell(const QString &text)
{
    return common::numericValue(text).value_or(common::Currency());
}

QVariant wholeCell(const QString &text)
{
    const auto value = common::numericValue(text);
    return value ? QVariant(qlonglong(common::wholeTiesEven(*value))) : QVariant(0);
}

int checkCell(const QString &text)
{
    return text == u"1" ? 1 : 0;
}

QString checkText(const QVariant &value)
{
    return value.isNull() ? u"0"_s : (value.toLongLong() != 0 ? u"1"_s : u"0"_s);
}

QString numberTextOf(const QVariant &value)
{
    return value.isNull() ? QString() : common::numberText(value.toDouble());
}

QString currencyTextOf(const QVariant &value)
{
    return value.isNull() ? QString() : common::Currency::fromVariant(value).toString();
}

} // namespace

BuzaiTables BuzaiTables::company()
{
    return {u"材種マスター"_s, u"材料マスター"_s, u"溶接マスター"_s, u"継手コード名称"_s};
}

BuzaiTables BuzaiTables::project()
{
    return {u"物件材種マスター"_s, u"物件材料マスター"_s, u"物件溶接マスター"_s, u"継手コード名称"_s};
}

StoreResult LoadBuzaiSheet(db::Connection &cn, const BuzaiTables &tables, BuzaiMode mode, const QString &kind,
                           int joint, BuzaiSheet &sheet)
{
    sheet = BuzaiSheet(mode);
    const int cls = classOf(mode);
    QString sql;
    QVariantList params;
    switch (mode) {
    case BuzaiMode::SteelKinds:
    case BuzaiMode::BoltKinds:
    case BuzaiMode::WeldKinds:
    case BuzaiMode::SteelList:
    case BuzaiMode::BoltList:
    case BuzaiMode::WeldList:
        sql = u"SELECT \"材種コード\", \"材種名称\", \"単位コード\", \"ロス率\", \"標準材質コード\", "
              u"\"標準材質優先\", "
              "\"出力順\", \"超音波算出\", \"超音波範囲\", \"材種コンボ\", \"ガセット\" FROM %1 "
              "WHERE \"分類コード\" = ? ORDER BY \"材種コード\""_s.arg(db::quoteIdentifier(tables.kinds));
        params = {cls};
        break;
    case BuzaiMode::SteelSizes:
    case BuzaiMode::BoltSizes:
        sql = u"SELECT \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\", \"単位重量\", \"単位面積\", "
              u"\"省略記号\" "
              "FROM %1 WHERE \"材種コード\" = ? "
              "ORDER BY \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\""_s.arg(
                  db::quoteIdentifier(tables.sizes));
        params = {kind};
        break;
    case BuzaiMode::WeldSizes:
        sql = u"SELECT \"溶接サイズ\", \"換算率\" FROM %1 WHERE \"継手コード\" = ? AND \"材種コード\" = ? "
              "ORDER BY \"溶接サイズ\""_s.arg(db::quoteIdentifier(tables.welds));
        params = {joint, kind};
        break;
    }
    db::Statement st = cn.prepare(sql);
    st.bindAll(params);
    int row = 0;
    const bool read = st.forEachRow([&] {
        ++row;
        switch (mode) {
        case BuzaiMode::SteelList:
        case BuzaiMode::BoltList:
        case BuzaiMode::WeldList:
            sheet.setCell(row, 1, st.text(0));
            break;
        case BuzaiMode::SteelKinds:
        case BuzaiMode::BoltKinds: {
            const bool steel = mode == BuzaiMode::SteelKinds;
            sheet.setCell(row, KindCol::Code, st.text(0));
            sheet.setCell(row, KindCol::Name, st.text(1));
            sheet.setCell(row, KindCol::Unit, unitName(st.text(2)));
            sheet.setCell(row, KindCol::Loss, numberTextOf(st.value(3)));
            sheet.setCell(row, KindCol::Grade, st.text(4).trimmed());
            if (steel) {
                sheet.setCell(row, KindCol::Priority, checkText(st.value(5)));
                sheet.setCell(row, KindCol::SteelOrder, numberTextOf(st.value(6)));
                sheet.setCell(row, KindCol::SteelCombo, checkText(st.value(9)));
                sheet.setCell(row, KindCol::Gusset, checkText(st.value(10)));
            } else {
                sheet.setCell(row, KindCol::BoltOrder, numberTextOf(st.value(6)));
                sheet.setCell(row, KindCol::BoltCombo, checkText(st.value(9)));
            }
            break;
        }
        case BuzaiMode::WeldKinds:
            sheet.setCell(row, KindCol::Code, st.text(0));
            sheet.setCell(row, KindCol::Name, st.text(1));
            sheet.setCell(row, KindCol::WeldUltrasonic, checkText(st.value(7)));
            sheet.setCell(row, KindCol::WeldRange, numberTextOf(st.value(8)));
            sheet.setCell(row, KindCol::WeldOrder, numberTextOf(st.value(6)));
            sheet.setCell(row, KindCol::WeldCombo, checkText(st.value(9)));
            break;
        case BuzaiMode::SteelSizes:
        case BuzaiMode::BoltSizes:
            sheet.setCell(row, SizeCol::Kind, kind);
            for (int i = 0; i < 4; ++i) {
                sheet.setCell(row, SizeCol::A + i, currencyTextOf(st.value(i)));
            }
            sheet.setCell(row, SizeCol::Weight, numberTextOf(st.value(4)));
            sheet.setCell(row, SizeCol::Area, numberTextOf(st.value(5)));
            sheet.setCell(row, SizeCol::Abbreviation, st.text(6));
            break;
        case BuzaiMode::WeldSizes:
            sheet.setCell(row, SizeCol::Kind, kind);
            sheet.setCell(row, SizeCol::WeldSize, currencyTextOf(st.value(0)));
            sheet.setCell(row, SizeCol::WeldRate, currencyTextOf(st.value(1)));
            break;
        }
    });
    if (!read) {
        sheet.setRowCount(SpareRows);
        return failed(u"部材マスターを読み込めませんでした。"_s, cn);
    }
    sheet.setRowCount(row + SpareRows);
    return {};
}

StoreResult SaveBuzaiSheet(db::Connection &cn, const BuzaiTables &tables, BuzaiMode mode, const QString &kind,
                           int joint, const BuzaiSheet &sheet)
{
    const int cls = classOf(mode);
    const QString what = u"部材マスターを保存できませんでした。"_s;
    QString deleteSql;
    QVariantList scope;
    QString insertSql;
    switch (mode) {
    case BuzaiMode::SteelKinds:
    case BuzaiMode::BoltKinds:
    case BuzaiMode::WeldKinds:
        deleteSql = u"DELETE FROM %1 WHERE \"分類コード\" = ?"_s.arg(db::quoteIdentifier(tables.kinds));
        scope = {cls};
        insertSql =
            u"INSERT INTO %1 (\"分類コード\", \"材種コード\", \"材種名称\", \"単位コード\", \"ロス率\", "
            "\"標準材質コード\", \"標準材質優先\", \"出力順\", \"超音波算出\", \"超音波範囲\", "
            "\"材種コンボ\"%2) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?%3)"_s.arg(
                db::quoteIdentifier(tables.kinds),
                mode == BuzaiMode::SteelKinds ? u", \"ガセット\""_s : QString(),
                mode == BuzaiMode::SteelKinds ? u", ?"_s : QString());
        break;
    case BuzaiMode::SteelSizes:
    case BuzaiMode::BoltSizes:
        deleteSql = u"DELETE FROM %1 WHERE \"材種コード\" = ?"_s.arg(db::quoteIdentifier(tables.sizes));
        scope = {kind};
        insertSql = u"INSERT INTO %1 (\"材種コード\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", "
                    u"\"サイズＤ\", \"単位重量\", "
                    "\"単位面積\", \"省略記号\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s.arg(
                        db::quoteIdentifier(tables.sizes));
        break;
    case BuzaiMode::WeldSizes:
        deleteSql = u"DELETE FROM %1 WHERE \"継手コード\" = ? AND \"材種コード\" = ?"_s.arg(
            db::quoteIdentifier(tables.welds));
        scope = {joint, kind};
        insertSql =
            u"INSERT INTO %1 (\"継手コード\", \"材種コード\", \"溶接サイズ\", \"換算率\") VALUES (?, ?, ?, ?)"_s
                .arg(db::quoteIdentifier(tables.welds));
        break;
    case BuzaiMode::SteelList:
    case BuzaiMode::BoltList:
    case BuzaiMode::WeldList:
        return {}; // the lists are not saved
    }

    db::Transaction tx(cn);
    if (!tx.isActive() || !cn.exec(deleteSql, scope)) {
        return failed(what, cn);
    }
    db::Statement insert = cn.prepare(insertSql);
    if (!insert.isValid()) {
        return failed(what, cn);
    }
    const int last = sheet.lastDataRow();
    for (int r = 1; r <= last; ++r) {
        if (IsBlankBuzaiRow(sheet, r)) {
            continue;
        }
        const auto cell = [&](int c) { return sheet.cell(r, c); };
        QVariantList values;
        switch (mode) {
        case BuzaiMode::SteelKinds:
        case BuzaiMode::BoltKinds: {
            const bool steel = mode == BuzaiMode::SteelKinds;
            const QString unit = unitCode(cell(KindCol::Unit));
            const QString grade = cell(KindCol::Grade);
            values = {cls,
                      cell(KindCol::Code),
                      common::EmptyToNull(cell(KindCol::Name)),
                      unit.isEmpty() ? QVariant() : QVariant(unit),
                      numberCell(cell(KindCol::Loss)),
                      grade.isEmpty() ? u" "_s : grade.left(1),
                      steel ? checkCell(cell(KindCol::Priority)) : 0,
                      wholeCell(cell(steel ? KindCol::SteelOrder : KindCol::BoltOrder)),
                      0,
                      0.0,
                      checkCell(cell(steel ? KindCol::SteelCombo : KindCol::BoltCombo))};
            if (steel) {
                values.append(checkCell(cell(KindCol::Gusset)));
            }
            break;
        }
        case BuzaiMode::WeldKinds:
            values = {cls,
                      cell(KindCol::Code),
                      common::EmptyToNull(cell(KindCol::Name)),
                      u"1"_s,
                      0.0,
                      u" "_s,
                      0,
                      wholeCell(cell(KindCol::WeldOrder)),
                      checkCell(cell(KindCol::WeldUltrasonic)),
                      numberCell(cell(KindCol::WeldRange)),
                      checkCell(cell(KindCol::WeldCombo))};
            break;
        case BuzaiMode::SteelSizes:
        case BuzaiMode::BoltSizes: {
            const QString abbreviation = common::CutByteWidth(5, cell(SizeCol::Abbreviation));
            values = {kind,
                      currencyCell(cell(SizeCol::A)).toVariant(),
                      currencyCell(cell(SizeCol::A + 1)).toVariant(),
                      currencyCell(cell(SizeCol::A + 2)).toVariant(),
                      currencyCell(cell(SizeCol::A + 3)).toVariant(),
                      numberCell(cell(SizeCol::Weight)),
                      numberCell(cell(SizeCol::Area)),
                      common::EmptyToNull(abbreviation)};
            break;
        }
        case BuzaiMode::WeldSizes:
            values = {joint, kind, currencyCell(cell(SizeCol::WeldSize)).toVariant(),
                      currencyCell(cell(SizeCol::WeldRate)).toVariant()};
            break;
        default:
            break;
        }
        insert.reset();
        insert.bindAll(values);
        if (!insert.exec()) {
            return failed(what, cn);
        }
    }
    if (!tx.commit()) {
        return failed(what, cn);
    }
    return {};
}

KindInfo findKind(db::Connection &cn, const BuzaiTables &tables, int classCode, const QString &kind)
{
    KindInfo info;
    db::Statement st = cn.prepare(
        u"SELECT \"材種名称\", \"単位コード\" FROM %1 WHERE \"分類コード\" = ? AND \"材種コード\" = ?"_s.arg(
            db::quoteIdentifier(tables.kinds)));
    st.bindAll({classCode, kind});
    switch (st.fetch()) {
    case db::Fetch::Failed:
        info.failed = true;
        break;
    case db::Fetch::End:
        break;
    case db::Fetch::Row:
        info.found = true;
        info.name = st.text(0);
        info.unitName = unitName(st.text(1));
        break;
    }
    return info;
}

QStringList companyGradeItems()
{
    QStringList items = {u" "_s};
    for (char16_t c = u'A'; c <= u'X'; ++c) {
        items.append(QString(QChar(c)));
    }
    return items;
}

QStringList projectGradeItems(db::Connection &cn, StoreResult *result)
{
    QStringList items;
    db::Statement st = cn.prepare(
        u"SELECT \"材質コード\", \"材質名称\" FROM \"物件概要２材質\" WHERE \"使用区分\" = 1 ORDER BY \"材質コード\""_s);
    const bool read = st.forEachRow([&] {
        const QString code = st.text(0);
        items.append(code + u':' + (code == u"X" ? u"材質無し"_s : st.text(1)));
    });
    if (result) {
        *result = read ? StoreResult() : failed(u"物件概要２を読み込めませんでした。"_s, cn);
    }
    if (!items.isEmpty()) {
        items.prepend(QString(10, u' '));
    }
    return items;
}

StoreResult LoadTugiteNames(db::Connection &cn, const BuzaiTables &tables, TugiteNames &names)
{
    names = TugiteNames();
    db::Statement st =
        cn.prepare(u"SELECT \"継手コード\", \"継手名称\" FROM %1 ORDER BY \"継手コード\""_s.arg(
            db::quoteIdentifier(tables.joints)));
    if (!st.forEachRow([&] {
            names.tableEmpty = false;
            const qint64 code = st.integer(0);
            if (code >= 1 && code <= 3) {
                names.names[code - 1] = st.text(1);
                names.present[code - 1] = true;
            }
        })) {
        return failed(u"継手名称を読み込めませんでした。"_s, cn);
    }
    return {};
}

StoreResult SaveTugiteNames(db::Connection &cn, const BuzaiTables &tables,
                            const std::array<QString, 3> &names)
{
    const QString what = u"継手名称を保存できませんでした。"_s;
    db::Transaction tx(cn);
    if (!tx.isActive()) {
        return failed(what, cn);
    }
    for (int i = 1; i <= 3; ++i) {
        const QString name = names[i - 1].isEmpty() ? u" "_s : names[i - 1];
        if (!cn.exec(u"UPDATE %1 SET \"継手名称\" = ? WHERE \"継手コード\" = ?"_s.arg(
                         db::quoteIdentifier(tables.joints)),
                     {name, i})) {
            return failed(what, cn);
        }
        if (cn.changes() == 0 &&
            !cn.exec(u"INSERT INTO %1 (\"継手コード\", \"継手名称\") VALUES (?, ?)"_s.arg(
                         db::quoteIdentifier(tables.joints)),
                     {i, name})) {
            return failed(what, cn);
        }
    }
    if (!tx.commit()) {
        return failed(what, cn);
    }
    return {};
}

QString tsugiteCaption(int code, const QString &name)
{
    return QString::number(code) + u':' + name;
}

QString designedTsugiteCaption(int code)
{
    static const char16_t *captions[] = {u" :（なし）", u"1:突合継手", u"2:かど継手", u"3:Ｔ継手"};
    return code >= 0 && code <= 3 ? QString::fromUtf16(captions[code]) : QString();
}

} // namespace qmz3::masters
