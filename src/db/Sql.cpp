#include "db/Sql.h"

namespace qmz3::db {

QString quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

QString nameList(const QStringList &names, QStringView separator)
{
    QString out;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += quoteIdentifier(names[i]);
    }
    return out;
}

QString placeholders(qsizetype n)
{
    QString out;
    for (qsizetype i = 0; i < n; ++i) {
        out += i > 0 ? QStringLiteral(", ?") : QStringLiteral("?");
    }
    return out;
}

QString numberedPlaceholders(qsizetype n)
{
    QString out;
    for (qsizetype i = 1; i <= n; ++i) {
        if (i > 1) {
            out += u',';
        }
        out += u'?' + QString::number(i);
    }
    return out;
}

} // namespace qmz3::db
