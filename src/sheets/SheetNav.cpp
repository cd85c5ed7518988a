#include "sheets/SheetNav.h"

#include "common/Dialogs.h"
#include "common/Log.h"
#include "db/Connection.h"
#include "project/ProjectDb.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetLists.h"
#include "sheets/SheetStore.h"

#include <QSet>

namespace qmz3::sheets {

using project::SheetKind;

namespace {

constexpr int MaxKey = 9999;

void exclaim(const QString &text)
{
    common::dialogs().message(text, QString(), common::Dialogs::Icon::Warning, common::Dialogs::Buttons::Ok,
                              common::Dialogs::Answer::Ok);
}

QString byKind(SheetKind kind, const char16_t *takeOff, const char16_t *list)
{
    return QString::fromUtf16(kind == SheetKind::TakeOff ? takeOff : list);
}

// Tells the user that the sheets could not be read; SQLite's detail goes to the log.
void readError(project::ProjectDb &project, SheetKind kind)
{
    common::dialogs().error(db::failureText(
        byKind(kind, u"拾いデータを読み込めませんでした。", u"リストデータを読み込めませんでした。"),
        project.connection()));
}

void show(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists, UndoKind undoKind)
{
    Hiroi_HeadDsp(doc, project, lists);
    const int key = project.rs(doc.headerSlot()).value(QStringLiteral("キー")).toInt();
    if (!Hiroi_MeisaiDsp(doc, project, lists, key)) {
        // The sheet is shown without rows and is not saved (Hiroi_Commit): the user is told why.
        readError(project, doc.kind());
    }
    if (undoKind != UndoKind::None && doc.onShown) {
        doc.onShown(undoKind);
    }
}

// Puts the header recordset back on the sheet the window shows. The window goes on showing it
// whether or not this succeeds, so a failure is only logged.
void seekShown(SheetDocument &doc, project::ProjectDb &project)
{
    db::Recordset &rs = project.rs(doc.headerSlot());
    if (db::rewind(rs, QStringLiteral("出力順キー")) && !rs.seek({doc.header.lblDspNo.toInt()}) && rs.failed()) {
        qCWarning(lcDb) << "cannot find the shown sheet again:" << rs.lastError();
    }
}

// After a seek for the sheet to show: found, it is shown; otherwise a read failure is reported,
// or the user is told `missing` and the recordset goes back to the sheet the window shows.
void showSought(bool found, SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists,
                UndoKind undoKind, const QString &missing)
{
    if (found) {
        show(doc, project, lists, undoKind);
    } else if (project.rs(doc.headerSlot()).failed()) {
        readError(project, doc.kind());
    } else {
        exclaim(missing);
        seekShown(doc, project);
    }
}

QStringList blankHeaderColumns(SheetKind kind, QVariantList &values)
{
    QStringList cols;
    auto add = [&](const char16_t *c, int width) {
        cols << QString::fromUtf16(c);
        values << QString(width, u' ');
    };
    if (kind == SheetKind::TakeOff) {
        add(u"部位", 2);
        add(u"節", 2);
        add(u"階（１）", 2);
        add(u"階（２）", 2);
        add(u"記号", 10);
        add(u"部分名称", 10);
        add(u"資料長さ", 6);
        add(u"資料面積", 5);
        add(u"倍数", 3);
        add(u"塗装指示", 1);
        add(u"加工指示", 2);
        add(u"ＳＲＣ階", 2);
    } else {
        add(u"登録リスト記号", 16);
        add(u"塗装指示", 1);
    }
    add(u"ＳＥＱ", 5);
    return cols;
}

} // namespace

int Hiroi_NewKey(project::ProjectDb &project, SheetKind kind)
{
    // One read of the used keys instead of up to 9999 seeks; the result is the same.
    QSet<int> used;
    db::Statement st =
        project.connection().prepare(QStringLiteral("SELECT \"キー\" FROM ") +
                                     db::quoteIdentifier(project::slotTable(project::headerSlot(kind))));
    if (!st.forEachRow([&] { used.insert(st.value(0).toInt()); })) {
        return -1;
    }
    for (int k = 1; k <= MaxKey; ++k) {
        if (!used.contains(k)) {
            return k;
        }
    }
    return 0;
}

bool Hiroi_NewRecord(project::ProjectDb &project, SheetKind kind, int displayNumber)
{
    const project::Slot headerSlot = project::headerSlot(kind);
    const int key = Hiroi_NewKey(project, kind);
    if (key < 0) {
        readError(project, kind);
        return false;
    }
    if (key == 0) {
        exclaim(byKind(kind, u"拾いデータは9999件を超えて作成できません。",
                       u"リストデータは9999件を超えて作成できません。"));
        return false;
    }
    db::Recordset &rs = project.rs(headerSlot);
    if (!project.reopenHeader(kind) || !rs.setIndex(QStringLiteral("出力順キー"))) {
        readError(project, kind);
        return false;
    }
    QList<QPair<int, int>> order;
    int number = 0;
    const bool read = rs.walkFromFirst([&](db::Recordset &r) {
        order.append({r.value(QStringLiteral("キー")).toInt(), ++number});
        if (r.value(QStringLiteral("出力順キー")).toInt() == displayNumber) {
            order.append({key, ++number});
        }
    });
    if (!read) {
        readError(project, kind);
        return false;
    }
    if (order.isEmpty()) {
        order.append({key, 1});
    }
    db::Transaction tx(project.connection());
    QVariantList values{key, 0};
    QStringList cols{QStringLiteral("キー"), QStringLiteral("出力順キー")};
    cols += blankHeaderColumns(kind, values);
    QStringList quoted, marks;
    for (const QString &c : cols) {
        quoted << db::quoteIdentifier(c);
        marks << QStringLiteral("?");
    }
    const QString table = db::quoteIdentifier(project::slotTable(headerSlot));
    bool ok = tx.isActive() &&
              project.connection().exec(QStringLiteral("INSERT INTO ") + table + u'(' + quoted.join(u',') +
                                            QStringLiteral(") VALUES (") + marks.join(u',') + u')',
                                        values);
    db::Statement renumber = project.connection().prepare(
        QStringLiteral("UPDATE ") + table + QStringLiteral(" SET \"出力順キー\" = ?1 WHERE \"キー\" = ?2"));
    for (const auto &[k, n] : order) {
        if (!ok) {
            break;
        }
        renumber.reset();
        renumber.bind(1, n).bind(2, k);
        ok = renumber.exec();
    }
    if (!ok || !tx.commit()) {
        common::dialogs().error(db::failureText(
            byKind(kind, u"拾いデータを作成できませんでした。", u"リストデータを作成できませんでした。"),
            project.connection()));
        return false;
    }
    if (!project.reopenHeader(kind) || !rs.setIndex(QStringLiteral("PrimaryKey")) || !rs.seek({key})) {
        readError(project, kind);
        return false;
    }
    return true;
}

void Hiroi_First(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists)
{
    const project::Slot slot = doc.headerSlot();
    db::Recordset &rs = project.rs(slot);
    // No sheet shown: there is nothing to save or delete when the window is left.
    doc.readWhole = false;
    if (!project.reopenHeader(doc.kind()) || !rs.setIndex(QStringLiteral("出力順キー"))) {
        readError(project, doc.kind());
        return;
    }
    // The new index leaves the cursor on the first sheet; a project without sheets gets one.
    if (rs.isEOF() && rs.isBOF() && !Hiroi_NewRecord(project, doc.kind(), 0)) {
        return;
    }
    show(doc, project, lists, UndoKind::None);
}

void Hiroi_Next(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists, int displayNumber,
                UndoKind undoKind)
{
    const project::Slot slot = doc.headerSlot();
    db::Recordset &rs = project.rs(slot);
    if (!db::rewind(rs, QStringLiteral("出力順キー"))) {
        readError(project, doc.kind());
        return;
    }
    showSought(rs.seek({displayNumber}, db::Recordset::SeekMode::After), doc, project, lists, undoKind,
               byKind(doc.kind(), u"次の拾いﾃﾞｰﾀはありません。", u"次のﾘｽﾄﾃﾞｰﾀはありません。"));
}

void Hiroi_Prev(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists, int displayNumber,
                UndoKind undoKind)
{
    const project::Slot slot = doc.headerSlot();
    db::Recordset &rs = project.rs(slot);
    if (!project.reopenHeader(doc.kind()) || !rs.setIndex(QStringLiteral("出力順キー"))) {
        readError(project, doc.kind());
        return;
    }
    showSought(rs.seek({displayNumber}, db::Recordset::SeekMode::Before), doc, project, lists, undoKind,
               byKind(doc.kind(), u"前の拾いﾃﾞｰﾀはありません。", u"前のﾘｽﾄﾃﾞｰﾀはありません。"));
}

void Hiroi_Select(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists, int key,
                  UndoKind undoKind)
{
    const project::Slot slot = doc.headerSlot();
    db::Recordset &rs = project.rs(slot);
    if (!db::rewind(rs, QStringLiteral("PrimaryKey"))) {
        readError(project, doc.kind());
        return;
    }
    showSought(rs.seek({key}), doc, project, lists, undoKind,
               byKind(doc.kind(), u"選択した拾いﾃﾞｰﾀがありません。", u"選択したﾘｽﾄﾃﾞｰﾀがありません。"));
}

void Hiroi_Add(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists, int displayNumber,
               UndoKind undoKind)
{
    if (!Hiroi_NewRecord(project, doc.kind(), displayNumber)) {
        return;
    }
    show(doc, project, lists, undoKind);
}

void Hiroi_Delete(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists, int displayNumber,
                  UndoKind undoKind)
{
    if (!common::dialogs().yesNo(QStringLiteral("この拾いデータを削除してもいいですか"), QString(),
                                 common::Dialogs::Icon::Information, common::Dialogs::Answer::No)) {
        return;
    }
    const project::Slot slot = doc.headerSlot();
    const int key = doc.header.lblKey.toInt();
    QString error;
    if (!deleteSheet(project, doc.kind(), key, &error)) {
        common::dialogs().error(error);
        seekShown(doc, project);
        return;
    }
    // Until another sheet is shown, the window holds the deleted one: it is not written back.
    doc.readWhole = false;
    db::Recordset &rs = project.rs(slot);
    if (!db::rewind(rs, QStringLiteral("出力順キー"))) {
        readError(project, doc.kind());
        return;
    }
    bool found = rs.seek({displayNumber}, db::Recordset::SeekMode::After);
    if (!found && !rs.failed()) {
        found = rs.seek({displayNumber}, db::Recordset::SeekMode::Before);
    }
    if (rs.failed()) {
        readError(project, doc.kind());
        return;
    }
    if (!found) {
        if (!Hiroi_NewRecord(project, doc.kind(), 0)) {
            return;
        }
    }
    show(doc, project, lists, undoKind);
}

} // namespace qmz3::sheets
