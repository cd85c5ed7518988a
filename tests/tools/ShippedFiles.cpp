#include "ShippedFiles.h"

#include "db/Statement.h"
#include "support/ReadRow.h"

#include <gtest/gtest.h>

namespace qmz3::test {

db::Connection &ShippedFiles::open(const QString &stem)
{
    // The connection lives on the heap, so the returned reference stays valid as more stems are
    // opened; a failed open is still cached.
    auto &slot = m_open[stem];
    if (!slot) {
        slot = std::make_unique<db::Connection>();
        const QString path = m_root.path(QStringLiteral("QMZ3/MST/%1.SD3").arg(stem));
        EXPECT_TRUE(slot->open(path, db::Connection::Mode::ReadWrite)) << qPrintable(path);
    }
    return *slot;
}

IndexInfo indexInfo(db::Connection &c, const QString &table, const QString &name)
{
    IndexInfo info;
    // Indexes are looked up under the name table.name.
    const QString full = table + u'.' + name;
    db::Statement list =
        c.prepare(QStringLiteral("SELECT \"unique\" FROM pragma_index_list(?1) WHERE name = ?2"));
    list.bind(1, table).bind(2, full);
    if (!qmz3::test::readRow(list))
        return info;
    info.found = true;
    info.unique = list.value(0).toInt() != 0;
    db::Statement cols = c.prepare(QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
    cols.bind(1, full);
    EXPECT_TRUE(cols.forEachRow([&] { info.columns.append(cols.value(0).toString()); }))
        << qPrintable(cols.errorText());
    return info;
}

int cp932Width(const QString &text)
{
    int n = 0;
    for (const QChar ch : text)
        n += (ch.unicode() < 0x80 || (ch.unicode() >= 0xFF61 && ch.unicode() <= 0xFF9F)) ? 1 : 2;
    return n;
}

} // namespace qmz3::test
