#include "overview/CodeTables.h"

#include "common/ByteText.h"
#include "common/Log.h"
#include "db/Connection.h"

namespace qmz3::overview {

QString cutName(const QString &text, int width)
{
    if (text.trimmed().isEmpty()) {
        return QString(width, u' ');
    }
    return common::CutByteWidth(width, text);
}

QString shownName(const QString &stored)
{
    qsizetype end = stored.size();
    while (end > 0 && stored.at(end - 1) == u' ') {
        --end;
    }
    return stored.left(end);
}

QStringList nameSuggestions(const QString &masterFile, const QString &table, const QString &column, int width)
{
    QStringList list{QString(width, u' ')};
    db::Connection cn;
    if (!cn.open(masterFile, db::Connection::Mode::ReadOnly)) {
        return list;
    }
    db::Statement st = cn.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"キー\"")
                                      .arg(db::quoteIdentifier(column), db::quoteIdentifier(table)));
    while (st.next()) {
        const QString name = st.value(0).toString();
        if (!name.trimmed().isEmpty()) {
            list << shownName(name);
        }
    }
    if (st.failed()) {
        // What was read is shown; the rest is missing, and the log says why.
        qCWarning(lcDb) << "reading stopped early:" << st.errorText();
    }
    return list;
}

} // namespace qmz3::overview
