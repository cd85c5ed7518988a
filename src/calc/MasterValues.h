#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qmz3::db {
class Connection;
}

namespace qmz3::calc {

// A value of a master or setting table that the calculation cannot take: a text that is no number
// in a numeric column, or a number beyond what its column's type holds (the range of Currency, or
// of a whole number for the code and flag columns).
struct BadMasterValue
{
    QString table;
    // 1-based, in the order the rows were stored.
    qint64 row = 0;
    // The row's key columns and values, "分類コード:1 材種コード:BH"; empty without a key.
    QString key;
    QString column;
    // As stored.
    QString value;
    // False: no number.
    bool outOfRange = false;
    // One sentence naming table, row and column.
    QString message() const;
};

// The project's copies of the masters and of the calculation settings that the calculation and
// the summaries read.
const QStringList &calcMasterTables();

// Looks through the numeric columns of those tables and sets bad to the first value that is no
// number or does not fit (nullopt when every value does). False when a table cannot be read: the
// connection's lastError() says why.
[[nodiscard]] bool findBadMasterValue(db::Connection &cn, std::optional<BadMasterValue> &bad);

} // namespace qmz3::calc
