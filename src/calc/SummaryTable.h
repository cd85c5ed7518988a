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
// bound. Columns not set in a row are written as Null (the builders leave a column unset where
// the old tables left it empty).
class SummaryTable
{
public:
    SummaryTable(db::Connection &project, const QString &table, const QStringList &columns);

    bool isValid() const { return m_insert.isValid(); }
    QString error() const { return m_error; }

    void set(const QString &column, const QVariant &value);
    void set(const QString &column, common::Currency value) { set(column, value.toVariant()); }
    void set(int position, const QVariant &value) { m_values[position] = value; }
    // Writes the row being built and starts a new one; false on a database error.
    bool insert();

private:
    db::Statement m_insert;
    QHash<QString, int> m_positions;
    QVariantList m_values;
    QString m_table;
    QString m_error;
};

} // namespace qmz3::calc
