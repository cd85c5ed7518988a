#include "overview/SetsuKaiKijun.h"

#include "db/Connection.h"
#include "project/ProjectDb.h"

#include <QHash>

namespace qmz3::overview {

namespace {

QString orBlanks(const QVariant &value, int width)
{
    return value.isNull() ? QString(width, u' ') : value.toString();
}

} // namespace

QStringList floorCodes(int basement, int general, int penthouse)
{
    QStringList codes;
    for (int k = basement; k >= 1; --k) {
        codes << QStringLiteral("B%1").arg(k);
    }
    for (int k = 1; k <= general; ++k) {
        codes << QString::number(k).rightJustified(2, u' ');
    }
    for (int k = 1; k <= penthouse; ++k) {
        codes << QStringLiteral("P%1").arg(k);
    }
    codes << (penthouse > 0 ? QStringLiteral("PR") : QStringLiteral("R "));
    return codes;
}

bool RebuildSetsuKaiKijun(project::ProjectDb &project, int basement, int general, int penthouse)
{
    const QStringList codes = floorCodes(basement, general, penthouse);
    const QString table = db::quoteIdentifier(QStringLiteral("節階基準"));

    // Heights by floor code; the last old row of a code wins, as the rows are read in key order.
    struct Heights
    {
        QString kai, setsu;
    };
    QHash<QString, Heights> heights;
    {
        db::Statement read = project.connection().prepare(
            QStringLiteral("SELECT \"階\", \"階高\", \"節高\" FROM %1 ORDER BY \"キー\"").arg(table));
        // Heights not read would be rebuilt blank: nothing is rebuilt then.
        if (!read.forEachRow([&] {
                heights.insert(read.value(0).toString(),
                               {orBlanks(read.value(1), 5), orBlanks(read.value(2), 5)});
            })) {
            return false;
        }
    }

    db::Transaction tx(project.connection());
    if (!project.connection().exec(QStringLiteral("DELETE FROM %1").arg(table))) {
        return false;
    }
    db::Statement insert = project.connection().prepare(
        QStringLiteral("INSERT INTO %1 (\"キー\", \"階\", \"階高\", \"節\", \"節高\", "
                       "\"ＳＥＱ\") VALUES (?, ?, ?, ?, ?, ?)")
            .arg(table));
    for (int r = 1; r <= codes.size(); ++r) {
        const QString &code = codes[r - 1];
        const Heights h = heights.value(code, {QString(5, u' '), QString(5, u' ')});
        insert.reset();
        insert.bindAll(
            {r, code, h.kai, QStringLiteral(" 1"), h.setsu, QString::number(r).rightJustified(5, u' ')});
        if (!insert.exec()) {
            return false;
        }
    }
    if (!tx.commit()) {
        return false;
    }
    db::Recordset &rs = project.rs(project::Slot::SetsuKaiKijun);
    if (rs.isOpen()) {
        // The rows are in the file; a failure only leaves the shared cursor behind (and is logged).
        (void)db::rewind(rs, QStringLiteral("PrimaryKey"));
    }
    return true;
}

} // namespace qmz3::overview
