#include "calc/SummaryTable.h"

#include "db/Connection.h"
#include "db/Sql.h"

namespace qmz3::calc {

using namespace Qt::StringLiterals;

SummaryTable::SummaryTable(db::Connection &project, const QString &table, const QStringList &columns)
    : m_table(table)
{
    for (int i = 0; i < columns.size(); ++i) {
        m_positions.insert(columns[i], i);
    }
    m_insert =
        project.prepare(u"INSERT INTO "_s + db::quoteIdentifier(table) + u" ("_s + db::nameList(columns) +
                        u") VALUES ("_s + db::placeholders(columns.size()) + u")"_s);
    if (!m_insert.isValid()) {
        m_error = project.lastError();
    }
    m_values = QVariantList(columns.size());
    m_columns = columns;
}

int SummaryTable::position(const QString &column) const
{
    return m_positions.value(column, -1);
}

void SummaryTable::set(const QString &column, const QVariant &value)
{
    int at =
        m_next < m_columns.size() && m_columns[m_next] == column ? m_next : m_positions.value(column, -1);
    Q_ASSERT_X(at >= 0, "SummaryTable::set", qPrintable(column));
    if (at >= 0) {
        m_values[at] = value;
        m_next = at + 1;
    }
}

bool SummaryTable::insert()
{
    m_insert.reset();
    m_insert.bindAll(m_values);
    const bool ok = m_insert.exec();
    if (!ok) {
        m_error = m_table + u": "_s + m_insert.errorText();
    }
    m_next = 0;
    return ok;
}

} // namespace qmz3::calc
