#include "settings/Fillet.h"

#include "common/NumericText.h"
#include "db/Recordset.h"

#include <QSet>

namespace qmz3::settings {

namespace {

const std::array<QString, 4> &sizeFields()
{
    static const std::array<QString, 4> fields = {QStringLiteral("板厚"), QStringLiteral("隅肉０"),
                                                  QStringLiteral("隅肉１"), QStringLiteral("隅肉２")};
    return fields;
}

QString switchTable(Store store)
{
    return store == Store::Company ? QStringLiteral("隅肉機能") : QStringLiteral("計算情報");
}

const QString sizeTable = QStringLiteral("隅肉サイズ");

} // namespace

bool LoadFillet(db::Connection &cn, Store store, FilletSettings &f, QString *error)
{
    QVariantMap row;
    if (!readFirstRow(cn, switchTable(store), row, error)) {
        return false;
    }
    f.kinou = optionIndex(row.value(QStringLiteral("隅肉サイズ機能")), 0);
    f.cells = {};
    f.keys = {};
    db::Recordset rs;
    const QString what = QStringLiteral("隅肉サイズを読めませんでした。");
    if (!rs.open(cn, sizeTable) || !rs.setIndex(QStringLiteral("PrimaryKey"))) {
        if (error) {
            *error = failure(what, rs.lastError());
        }
        return false;
    }
    for (int n = 0; n < FilletSettings::Rows && rs.hasRow(); ++n, rs.moveNext()) {
        f.keys[n] = rs.value(QStringLiteral("キー")).toInt();
        for (int c = 0; c < 4; ++c) {
            f.cells[n][c] = numberText(rs.value(sizeFields()[c]));
        }
    }
    if (rs.failed()) {
        if (error) {
            *error = failure(what, rs.lastError());
        }
        return false;
    }
    return true;
}

bool SaveFillet(db::Connection &cn, Store store, const FilletSettings &f, QString *error)
{
    const QString what = QStringLiteral("隅肉サイズを保存できませんでした。");
    db::Transaction tx(cn);
    if (!tx.isActive()) {
        if (error) {
            *error = db::failureText(what, cn);
        }
        return false;
    }
    if (!writeFirstRow(cn, switchTable(store), {{QStringLiteral("隅肉サイズ機能"), f.kinou == 0 ? 0 : 1}},
                       error)) {
        return false;
    }
    db::Recordset rs;
    if (!rs.open(cn, sizeTable) || !rs.setIndex(QStringLiteral("PrimaryKey"))) {
        if (error) {
            *error = failure(what, rs.lastError());
        }
        return false;
    }
    for (int r = 0; r < FilletSettings::Rows; ++r) {
        if (!f.keys[r]) {
            continue;
        }
        const int key = *f.keys[r];
        if (!rs.seek({key})) {
            if (rs.failed()) {
                if (error) {
                    *error = failure(what, rs.lastError());
                }
                return false;
            }
            continue;
        }
        rs.setValue(QStringLiteral("キー"), key);
        for (int c = 0; c < 4; ++c) {
            rs.setValue(sizeFields()[c], numberOrZero(f.cells[r][c]));
        }
        if (!rs.update()) {
            if (error) {
                *error = failure(what, rs.lastError());
            }
            return false;
        }
    }
    rs.close();
    if (!tx.commit()) {
        if (error) {
            *error = db::failureText(what, cn);
        }
        return false;
    }
    return true;
}

bool hasDuplicateThickness(const FilletSettings &f)
{
    QSet<qint64> seen;
    for (const auto &row : f.cells) {
        const std::optional<common::Currency> v = common::numericValue(row[0]);
        const qint64 raw = v ? v->raw() : 0;
        if (raw == 0) {
            continue;
        }
        if (seen.contains(raw)) {
            return true;
        }
        seen.insert(raw);
    }
    return false;
}

GridCell filletEnterMove(GridCell from, bool shift)
{
    if (!shift) {
        if (from.column < 4) {
            return {from.row, from.column + 1};
        }
        return {from.row < FilletSettings::Rows ? from.row + 1 : from.row, 1};
    }
    if (from.column > 1) {
        return {from.row, from.column - 1};
    }
    return {from.row > 1 ? from.row - 1 : from.row, 4};
}

} // namespace qmz3::settings
