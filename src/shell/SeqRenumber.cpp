#include "shell/SeqRenumber.h"

#include "common/Progress.h"
#include "common/RunHold.h"
#include "db/Connection.h"
#include "project/ProjectDb.h"
#include "project/SheetKind.h"

#include <cmath>

namespace qmz3::shell {

namespace {

QString seqText(qint64 n)
{
    return QString::number(n).rightJustified(5, u' ');
}

bool renumberSeries(db::Connection &cn, project::SheetKind kind, int mode, qint64 total)
{
    const QString header = db::quoteIdentifier(project::slotTable(project::headerSlot(kind)));
    const QString detail = db::quoteIdentifier(project::slotTable(project::detailSlot(kind)));
    db::Statement headers = cn.prepare(QStringLiteral("SELECT rowid, \"キー\" FROM ") + header +
                                       QStringLiteral(" ORDER BY \"出力順キー\", rowid"));
    db::Statement details =
        cn.prepare(QStringLiteral("SELECT rowid FROM ") + detail +
                   QStringLiteral(" WHERE \"リンクキー\" = ?1 ORDER BY \"明細キー\", rowid"));
    db::Statement setHeader = cn.prepare(QStringLiteral("UPDATE ") + header +
                                         QStringLiteral(" SET \"ＳＥＱ\" = ?1 WHERE rowid = ?2"));
    db::Statement setDetail = cn.prepare(QStringLiteral("UPDATE ") + detail +
                                         QStringLiteral(" SET \"ＳＥＱ\" = ?1 WHERE rowid = ?2"));
    // The sheet order is read first, so the updates never run under an open read of the same table.
    QList<QPair<qint64, QVariant>> sheets;
    if (!headers.forEachRow([&] { sheets.append({headers.value(0).toLongLong(), headers.value(1)}); })) {
        return false;
    }
    qint64 n = 0;
    for (const auto &[rowid, key] : sheets) {
        setHeader.reset();
        setHeader.bind(1, seqText(++n)).bind(2, rowid);
        if (!setHeader.exec()) {
            return false;
        }
        // Once per sheet: the series' own count against the rows of both series, so the gauge
        // starts again with the reference lists.
        if (mode == 1 && total > 0) {
            const double percent = std::nearbyint(double(n) / double(total) * 100.0);
            if (percent <= 100.0) {
                common::progress().setValue(int(percent));
                common::progress().processEvents();
            }
        }
        details.reset();
        details.bind(1, key);
        QList<qint64> rows;
        if (!details.forEachRow([&] { rows.append(details.value(0).toLongLong()); })) {
            return false;
        }

        for (qint64 r : rows) {
            setDetail.reset();
            setDetail.bind(1, seqText(++n)).bind(2, r);
            if (!setDetail.exec()) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool SeqRenumber(project::ProjectDb &project, int mode)
{
    // Events run between rows: the project is this run's until it returns.
    const common::RunHold hold;
    db::Connection &cn = project.connection();
    if (mode == 1) {
        common::Progress &p = common::progress();
        p.setPercentRun(QStringLiteral("ＳＥＱリナンバー処理中"));
        p.show();
        p.processEvents();
    }
    qint64 total = 0;
    if (mode == 1) {
        for (project::Slot slot :
             {project::Slot::C1, project::Slot::C9, project::Slot::D1, project::Slot::D9}) {
            const db::Lookup<QVariant> rows =
                cn.scalar(QStringLiteral("SELECT count(*) FROM ") + db::quoteIdentifier(project::slotTable(slot)));
            if (rows.failed()) {
                return false; // the caller reports the connection's error
            }
            total += rows.value().toLongLong();
        }
    }
    db::Transaction tx(cn);
    if (!tx.isActive() || !renumberSeries(cn, project::SheetKind::TakeOff, mode, total) ||
        !renumberSeries(cn, project::SheetKind::ReferenceList, mode, total)) {
        return false;
    }
    return tx.commit();
}

} // namespace qmz3::shell
