#pragma once

#include "db/Connection.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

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

// The rows that only one of two dumps holds, "- " for before and "+ " for after: empty when what is
// stored did not change, and short enough to read in a failure when it did.
inline QStringList changedRows(QStringList before, QStringList after)
{
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    QStringList gone, added;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    QStringList out;
    for (const QString &row : gone) {
        out << QStringLiteral("- ") + row;
    }
    for (const QString &row : added) {
        out << QStringLiteral("+ ") + row;
    }
    return out;
}

} // namespace qmz3::test
