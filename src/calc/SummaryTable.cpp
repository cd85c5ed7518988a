#include "calc/SummaryTable.h"

#include "db/Connection.h"

namespace qmz3::calc {

using namespace Qt::StringLiterals;

SummaryTable::SummaryTable(db::Connection &project, const QString &table, const QStringList &columns)
    : m_table(table)
{
    QStringList quoted;
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i) {
        quoted << db::quoteIdentifier(columns[i]);
        marks << u"?"_s;
        m_positions.insert(columns[i], i);
    }
    m_insert = project.prepare(u"INSERT INTO "_s + db::quoteIdentifier(table) + u" ("_s +
                               quoted.join(u", "_s) + u") VALUES ("_s + marks.join(u", "_s) + u")"_s);
    if (!m_insert.isValid()) {
        m_error = project.lastError();
    }
    m_values = QVariantList(columns.size());
}

void SummaryTable::set(const QString &column, const QVariant &value)
{
    const auto it = m_positions.constFind(column);
    Q_ASSERT_X(it != m_positions.cend(), "SummaryTable::set", qPrintable(column));
    if (it != m_positions.cend()) {
        m_values[*it] = value;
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
    m_values = QVariantList(m_values.size());
    return ok;
}

} // namespace qmz3::calc
