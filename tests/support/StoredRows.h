#pragma once

#include "db/Connection.h"

#include <QStringList>

#include <algorithm>

namespace qmz3::test {

// Every row of every table, as "table|value|value|..." lines, the rows of each table sorted: what a
// window stored, compared before and after as a whole, whatever order a rewrite put the rows in.
// Read with the fault hook unarmed (it counts these statements too).
inline QStringList storedRows(db::Connection &cn)
{
    QStringList out;
    QStringList tables;
    db::Statement names =
        cn.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    if (!names.forEachRow([&] { tables << names.text(0); })) {
        return {QStringLiteral("<cannot read the tables>")};
    }
    for (const QString &table : tables) {
        QStringList rows;
        db::Statement st = cn.prepare(QStringLiteral("SELECT * FROM ") + db::quoteIdentifier(table));
        const bool read = st.forEachRow([&] {
            QString row = table;
            for (int c = 0; c < st.columnCount(); ++c) {
                row += u'|' + (st.isNull(c) ? QStringLiteral("<null>") : st.value(c).toString());
            }
            rows << row;
        });
        if (!read) {
            rows = {table + QStringLiteral("|<cannot read>")};
        }
        std::sort(rows.begin(), rows.end());
        out << rows;
    }
    return out;
}

inline QStringList storedRows(const QString &file)
{
    db::Connection cn;
    if (!cn.open(file, db::Connection::Mode::ReadOnly)) {
        return {QStringLiteral("<cannot open>")};
    }
    return storedRows(cn);
}

} // namespace qmz3::test
