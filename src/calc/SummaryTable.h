#pragma once

#include "common/Currency.h"
#include "db/Statement.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace qmz3::db {
class Connection;
}

namespace qmz3::calc {

// Appends rows to one summary table through a prepared INSERT of the named columns; every value
// bound. A column keeps the value last set until it is set again (Null before the first set), so
// builders set every column of every row, Null where the row leaves it empty.
class SummaryTable
{
public:
    SummaryTable(db::Connection &project, const QString &table, const QStringList &columns);

    [[nodiscard]] bool isValid() const { return m_insert.isValid(); }
    QString error() const { return m_error; }

    void set(const QString &column, const QVariant &value);
    // Currency values are bound as their four-decimal number.
    void set(const QString &column, common::Currency value) { set(column, QVariant(value.toDouble())); }
    // Position of a column in the row, for builders that fill many columns per row; -1 when absent.
    int position(const QString &column) const;
    void set(int position, const QVariant &value)
    {
        if (position >= 0) {
            m_values[position] = value;
        }
    }
    void set(int position, common::Currency value) { set(position, QVariant(value.toDouble())); }
    // Writes the row being built and starts a new one; false on a database error.
    [[nodiscard]] bool insert();

private:
    db::Statement m_insert;
    QHash<QString, int> m_positions;
    QStringList m_columns;
    int m_next = 0; // builders set the columns in order: the next one is tried first
    QVariantList m_values;
    QString m_table;
    QString m_error;
};

} // namespace qmz3::calc
