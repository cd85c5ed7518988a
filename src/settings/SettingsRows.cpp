#include "settings/SettingsRows.h"

#include "common/NumberText.h"
#include "common/NumericText.h"
#include "db/Recordset.h"

#include <cmath>

namespace qmz3::settings {

bool readFirstRow(db::Connection &cn, const QString &table, QVariantMap &row, QString *error)
{
    row.clear();
    db::Recordset rs;
    if (!rs.open(cn, table)) {
        if (error) {
            *error = failure(table + QStringLiteral("を読めませんでした。"), rs.lastError());
        }
        return false;
    }
    if (rs.failed()) {
        if (error) {
            *error = failure(table + QStringLiteral("を読めませんでした。"), rs.lastError());
        }
        return false;
    }
    if (rs.hasRow()) {
        for (const QString &name : rs.fieldNames()) {
            row.insert(name, rs.value(name));
        }
    }
    return true;
}

bool writeFirstRow(db::Connection &cn, const QString &table, const FieldValues &fields, QString *error)
{
    const QString what = table + QStringLiteral("を保存できませんでした。");
    db::Recordset rs;
    if (!rs.open(cn, table) || rs.failed()) {
        if (error) {
            *error = failure(what, rs.lastError());
        }
        return false;
    }
    if (!rs.hasRow()) {
        rs.addNew();
    }
    rs.setValue(QStringLiteral("キー"), 1);
    for (const auto &[field, value] : fields) {
        rs.setValue(field, value);
    }
    if (!rs.update()) {
        if (error) {
            *error = failure(what, rs.lastError());
        }
        return false;
    }
    return true;
}

int optionIndex(const QVariant &field, int first)
{
    if (field.isNull()) {
        return 1;
    }
    bool ok = false;
    const double v = field.toDouble(&ok);
    return ok && v == first ? 0 : 1;
}

double numberOrZero(const QString &text)
{
    return common::numberOrZero(text);
}

qint64 wholeOrZero(const QString &text)
{
    const std::optional<common::Currency> v = common::numericValue(text);
    return v ? common::wholeTiesEven(*v) : 0;
}

QString numberText(const QVariant &value)
{
    if (value.isNull()) {
        return QStringLiteral("0");
    }
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? common::numberText(v) : QStringLiteral("0");
}

QString failure(const QString &what, const QString &detail)
{
    return db::failureText(what, detail, 0);
}

} // namespace qmz3::settings
