#include "checks/FindingLocation.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "project/ProjectDb.h"

namespace qmz3::checks {

using namespace Qt::StringLiterals;

namespace {

QString unreadable(const db::Connection &project)
{
    return db::failureText(u"エラーの箇所を物件ファイルから読めませんでした。"_s, project);
}

} // namespace

FindingLocation locateFinding(db::Connection &project, const QString &kbn, const QString &seq)
{
    FindingLocation where;
    const bool takeOff = kbn.startsWith(u'C');
    if (!takeOff && !kbn.startsWith(u'D')) {
        return where;
    }
    const project::SheetKind kind = takeOff ? project::SheetKind::TakeOff : project::SheetKind::ReferenceList;
    where.sheet = kind;
    const QString header = project::slotTable(project::headerSlot(kind));
    const QString members = project::slotTable(project::detailSlot(kind));
    // Reference-list header findings compare their ＳＥＱ trimmed, the others as stored.
    const bool trimmed = kbn == u"D1";
    const QString seqMatch = trimmed ? u"trim(\"ＳＥＱ\") = trim(?)"_s : u"\"ＳＥＱ\" = ?"_s;
    if (kbn.mid(1) == u"1") {
        db::Statement s = project.prepare(u"SELECT \"キー\" FROM "_s + db::quoteIdentifier(header) +
                                          u" WHERE "_s + seqMatch + u" ORDER BY \"キー\", rowid LIMIT 1"_s);
        s.bind(1, seq);
        switch (s.fetch()) {
        case db::Fetch::Row:
            where.headerKey = s.value(0).toLongLong();
            break;
        case db::Fetch::End:
            break;
        case db::Fetch::Failed:
            where.error = unreadable(project);
            break;
        }
        return where;
    }
    db::Statement s =
        project.prepare(u"SELECT \"リンクキー\" FROM "_s + db::quoteIdentifier(members) +
                        u" WHERE \"ＳＥＱ\" = ? ORDER BY \"リンクキー\", \"明細キー\", rowid LIMIT 1"_s);
    s.bind(1, seq);
    switch (s.fetch()) {
    case db::Fetch::Row:
        break;
    case db::Fetch::End:
        return where;
    case db::Fetch::Failed:
        where.error = unreadable(project);
        return where;
    }

    const QVariant key = s.value(0);
    const db::Lookup<QVariant> headers =
        project.scalar(u"SELECT COUNT(*) FROM "_s + db::quoteIdentifier(header) + u" WHERE \"キー\" = ?"_s, {key});
    if (headers.failed()) {
        where.error = unreadable(project);
        return where;
    }
    if (headers.value().toLongLong() > 0) {
        where.headerKey = key.toLongLong();
        where.rowSeq = seq.trimmed();
    }
    return where;
}

} // namespace qmz3::checks
