#include "overview/CodeTables.h"

#include "common/ByteText.h"
#include "db/Connection.h"

#include <QFileInfo>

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

QStringList nameSuggestions(const QString &masterFile, const QString &table, const QString &column, int width,
                            QString *error)
{
    QStringList list{QString(width, u' ')};
    const QString what = QFileInfo(masterFile).fileName() + QStringLiteral("を読み込めませんでした。");
    db::Connection cn;
    if (!cn.open(masterFile, db::Connection::Mode::ReadOnly)) {
        if (error) {
            *error = db::failureText(what, cn);
        }
        return list;
    }
    db::Statement st = cn.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"キー\"")
                                      .arg(db::quoteIdentifier(column), db::quoteIdentifier(table)));
    if (!st.forEachRow([&] {
            const QString name = st.value(0).toString();
            if (!name.trimmed().isEmpty()) {
                list << shownName(name);
            }
        }) &&
        error) {
        *error = db::failureText(what, cn);
    }
    return list;
}

} // namespace qmz3::overview
