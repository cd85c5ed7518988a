#include "settings/BoltTables.h"

#include "db/Recordset.h"

namespace qmz3::settings {

QString boltTable(BoltKind kind)
{
    static const char16_t *const tables[] = {u"自動単重ＴＳ", u"自動単重ＨＴ", u"自動単重ＢＮ"};
    return QString::fromUtf16(tables[int(kind)]);
}

QString boltRoundingField(BoltKind kind)
{
    static const char16_t *const fields[] = {u"首下丸めＴＳ", u"首下丸めＨＴ", u"首下丸めＢＮ"};
    return QString::fromUtf16(fields[int(kind)]);
}

const std::array<int, 10> &boltDiameters()
{
    static const std::array<int, 10> d = {12, 13, 16, 19, 20, 22, 24, 25, 27, 30};
    return d;
}

bool LoadBoltSettings(db::Connection &cn, BoltKind kind, BoltSettings &b, QString *error)
{
    QVariantMap row;
    if (!readFirstRow(cn, QStringLiteral("計算情報"), row, error)) {
        return false;
    }
    b.rounding = optionIndex(row.value(boltRoundingField(kind)), 0);
    b.weights = {};
    b.allowance.fill(QStringLiteral("0"));
    const QString what = boltTable(kind) + QStringLiteral("を読めませんでした。");
    db::Recordset rs;
    if (!rs.open(cn, boltTable(kind)) || !rs.setIndex(QStringLiteral("PrimaryKey"))) {
        if (error) {
            *error = failure(what, rs.lastError());
        }
        return false;
    }
    for (; rs.hasRow(); rs.moveNext()) {
        const QVariant d = rs.value(QStringLiteral("径"));
        const int column = d.isNull()
                               ? -1
                               : int(std::find(boltDiameters().begin(), boltDiameters().end(), d.toInt()) -
                                     boltDiameters().begin());
        if (column < 0 || column >= BoltSettings::Diameters) {
            continue;
        }
        const QVariant l = rs.value(QStringLiteral("首下長さ"));
        const int length = l.isNull() ? 0 : l.toInt();
        if (length < 5 || length > 250 || length % 5 != 0) {
            continue;
        }
        b.weights[length / 5 - 1][column] = numberText(rs.value(QStringLiteral("単重")));
        b.allowance[column] = numberText(rs.value(QStringLiteral("加える長さ")));
    }
    if (rs.failed()) {
        if (error) {
            *error = failure(what, rs.lastError());
        }
        return false;
    }
    return true;
}

bool SaveBoltSettings(db::Connection &cn, BoltKind kind, const BoltSettings &b, QString *error)
{
    const QString what = boltTable(kind) + QStringLiteral("を保存できませんでした。");
    db::Transaction tx(cn);
    if (!tx.isActive()) {
        if (error) {
            *error = db::failureText(what, cn);
        }
        return false;
    }
    if (!writeFirstRow(cn, QStringLiteral("計算情報"), {{boltRoundingField(kind), b.rounding == 0 ? 0 : 1}},
                       error)) {
        return false;
    }
    if (!cn.exec(QStringLiteral("DELETE FROM ") + db::quoteIdentifier(boltTable(kind)))) {
        if (error) {
            *error = db::failureText(what, cn);
        }
        return false;
    }
    db::Statement insert = cn.prepare(
        QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5) VALUES (?, ?, ?, ?)")
            .arg(db::quoteIdentifier(boltTable(kind)), db::quoteIdentifier(QStringLiteral("径")),
                 db::quoteIdentifier(QStringLiteral("首下長さ")), db::quoteIdentifier(QStringLiteral("単重")),
                 db::quoteIdentifier(QStringLiteral("加える長さ"))));
    for (int c = 0; c < BoltSettings::Diameters; ++c) {
        const qint64 allowance = wholeOrZero(b.allowance[c]);
        for (int r = 0; r < BoltSettings::Rows; ++r) {
            insert.reset();
            insert.bindAll({boltDiameters()[c], (r + 1) * 5, numberOrZero(b.weights[r][c]), allowance});
            if (!insert.exec()) {
                if (error) {
                    *error = failure(what, insert.errorText());
                }
                return false;
            }
        }
    }
    if (!tx.commit()) {
        if (error) {
            *error = db::failureText(what, cn);
        }
        return false;
    }
    return true;
}

GridCell boltEnterMove(GridCell from, bool shift)
{
    if (!shift) {
        const int column = from.column >= 1 && from.column <= 10 ? from.column + 1 : 2;
        const int row = column == 2 && from.row < BoltSettings::Rows ? from.row + 1 : from.row;
        return {row, column};
    }
    const int column = from.column >= 3 && from.column <= 11 ? from.column - 1 : 11;
    const int row = column == 11 && from.row > 1 ? from.row - 1 : from.row;
    return {row, column};
}

int boltBoxMove(int index, bool shift)
{
    return (index + (shift ? BoltSettings::Diameters - 1 : 1)) % BoltSettings::Diameters;
}

} // namespace qmz3::settings
