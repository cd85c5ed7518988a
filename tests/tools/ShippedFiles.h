#pragma once

#include "db/Connection.h"
#include "support/TempRoot.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace qmz3::test {

// The shipped data files of a fresh staged tree, opened by their stem ("鉄骨空ＤＢ").
class ShippedFiles
{
public:
    db::Connection &open(const QString &stem);
    const TempRoot &root() const { return m_root; }

private:
    TempRoot m_root;
    std::map<QString, std::unique_ptr<db::Connection>> m_open;
};

struct IndexInfo
{
    bool found = false;
    bool unique = false;
    QStringList columns;
};

// The index "<table>.<name>" of a table, as the Recordset finds it.
IndexInfo indexInfo(db::Connection &c, const QString &table, const QString &name);

// Byte width of a text in CP932: ASCII and half-width katakana take one byte, the rest two.
int cp932Width(const QString &text);

} // namespace qmz3::test
