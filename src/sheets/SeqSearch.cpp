#include "sheets/SeqSearch.h"

#include "common/Dialogs.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "project/ProjectDb.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetNav.h"
#include "sheets/SheetStore.h"

namespace qmz3::sheets {

bool seqEntryAccepts(const QString &current, int k)
{
    if (k == 8 || k == 9 || k == 10) {
        return true;
    }
    return k >= u'0' && k <= u'9' && current.size() < 5;
}

int SEQ_GoToRow(const SheetDocument &doc, const QString &seq)
{
    const int last = doc.lastDataRow();
    for (int r = 1; r <= last; ++r) {
        if (doc.cell(r, SeqColumn) == seq) {
            return r;
        }
    }
    return 0;
}

SeqSearchResult SEQ_Search(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists,
                           project::SheetKind kind, const QString &seq, UndoKind undoKind)
{
    SeqSearchResult result;
    if (!Hiroi_Commit(doc, project, lists, 2)) {
        return result;
    }
    result.committed = true;
    const QString s = seq.trimmed();
    if (s.isEmpty()) {
        return result;
    }
    const QString detail = db::quoteIdentifier(project::slotTable(project::detailSlot(kind)));
    const QString header = db::quoteIdentifier(project::slotTable(project::headerSlot(kind)));
    // A failed read is told, never taken for a number that no row carries.
    auto readError = [&] {
        common::dialogs().error(db::failureText(kind == project::SheetKind::TakeOff
                                                    ? QStringLiteral("拾いデータを読み込めませんでした。")
                                                    : QStringLiteral("リストデータを読み込めませんでした。"),
                                                project.connection()));
        return result;
    };
    int linkKey = -1;
    {
        db::Statement st =
            project.connection().prepare(QStringLiteral("SELECT \"リンクキー\" FROM ") + detail +
                                         QStringLiteral(" WHERE TRIM(\"ＳＥＱ\") = ? ORDER BY rowid"));
        st.bind(1, s);
        switch (st.fetch()) {
        case db::Fetch::Row:
            linkKey = st.value(0).toString().trimmed().toInt();
            break;
        case db::Fetch::End:
            break;
        case db::Fetch::Failed:
            return readError();
        }
    }
    if (linkKey >= 0) {
        if (QString::number(linkKey) != doc.header.lblKey.trimmed()) {
            Hiroi_Select(doc, project, lists, linkKey, undoKind);
            result.sheetChanged = true;
        }
        result.row = SEQ_GoToRow(doc, s);
        return result;
    }
    db::Statement st =
        project.connection().prepare(QStringLiteral("SELECT \"キー\", \"出力順キー\" FROM ") + header +
                                     QStringLiteral(" WHERE TRIM(\"ＳＥＱ\") = ? ORDER BY rowid"));
    st.bind(1, s);
    switch (st.fetch()) {
    case db::Fetch::Row:
        break;
    case db::Fetch::End:
        return result; // no row and no sheet carries it: nothing happens
    case db::Fetch::Failed:
        return readError();
    }
    const int key = st.value(0).toInt();
    const QString dspNo = st.value(1).toString().trimmed();
    st = db::Statement();
    if (dspNo != doc.header.lblDspNo.trimmed()) {
        Hiroi_Select(doc, project, lists, key, undoKind);
        result.sheetChanged = true;
    }
    result.row = 1;
    return result;
}

} // namespace qmz3::sheets
