#include "sheets/SheetStore.h"

#include "common/ByteText.h"
#include "common/Dialogs.h"
#include "common/Log.h"
#include "common/NumberText.h"
#include "common/NumericText.h"
#include "project/ProjectDb.h"
#include "sheets/SheetCells.h"
#include "sheets/SheetLists.h"
#include "sheets/SheetNav.h"

#include <QSet>

namespace qmz3::sheets {

using common::isNumericText;

namespace {

QString blanks(int n)
{
    return QString(n, u' ');
}

// A numeric cell right-aligned in the width, anything else blanks. The grid's input limits keep
// numbers within their width; a longer one is cut so that the stored width always holds.
QString numericField(const QString &cell, int width)
{
    const QString t = cell.trimmed();
    if (t.isEmpty() || !isNumericText(t)) {
        return blanks(width);
    }
    return common::fitBytesRight(t, width);
}

QString cutOr(const QString &cell, int width, bool upper)
{
    if (cell.trimmed().isEmpty()) {
        return blanks(width);
    }
    QString cut = Str_ByteCut(upper ? cell.toUpper() : cell, width);
    if (cut.isEmpty()) {
        return blanks(width); // a leading double-byte character does not fit one byte
    }
    return cut;
}

QString ariNasi(const QString &cell)
{
    const QString t = cell.trimmed();
    if (t == QStringLiteral("あり")) {
        return QStringLiteral("1");
    }
    if (t == QStringLiteral("なし")) {
        return QStringLiteral("2");
    }
    return QStringLiteral(" ");
}

// SRC floor and fire-proofing floor: numbers right-aligned in 2, other texts upper-cased, cut to 2
// bytes and left-aligned in 2 ("R" as "R "), as 節・階基準 holds its floors, so a floor typed in a
// row matches the floor of the same name.
QString floorField(const QString &cell)
{
    const QString t = cell.trimmed();
    if (t.isEmpty()) {
        return blanks(2);
    }
    if (isNumericText(t)) {
        return common::fitBytesRight(t.toUpper(), 2);
    }
    return common::fitBytesLeft(cell.toUpper(), 2);
}

QString sizeField(const QString &integerPart, const QString &tenth, int integerWidth)
{
    const QString i = numericField(integerPart, integerWidth);
    const QString t = tenth.trimmed();
    const QString d = (!t.isEmpty() && isNumericText(t)) ? Str_ByteCut(t, 1) : QStringLiteral(" ");
    return i + d;
}

QString seqDisplay(const QString &stored)
{
    const QString t = stored.trimmed();
    if (t.isEmpty()) {
        return QString();
    }
    return isNumericText(t) ? common::FormatNum(common::numberOrZero(t), QStringLiteral("#####")) : t;
}

QString comboCode(const HeaderCombo &combo, const QStringList &codes, int width)
{
    if (combo.index > 0 && combo.index < codes.size()) {
        return codes[combo.index];
    }
    if (combo.index < 0 && combo.hasStoredCode) {
        // A code the current list no longer offers is kept as it was shown.
        return combo.storedCode;
    }
    return blanks(width);
}

void showCombo(HeaderCombo &combo, const QString &stored, const QStringList &codes)
{
    combo.index = -1;
    combo.text.clear();
    combo.storedCode = stored;
    combo.hasStoredCode = true;
    if (codes.size() <= 1) {
        return;
    }
    for (int i = 0; i < codes.size(); ++i) {
        if (codes[i] == stored) {
            combo.index = i;
            return;
        }
    }
}

QString srcFloorText(const HeaderCombo &combo, const SheetLists &lists)
{
    if (combo.index >= 0 && combo.index < lists.cmbSrcKai.size()) {
        return lists.cmbSrcKai[combo.index];
    }
    return combo.text;
}

QString tableOf(project::SheetKind kind, bool detail)
{
    return project::slotTable(detail ? project::detailSlot(kind) : project::headerSlot(kind));
}

} // namespace

QString Str_ByteCut(const QString &text, int n)
{
    if (common::LenByte(text) <= n) {
        return text;
    }
    return common::CutByteWidth(n, text);
}

QString Num_ToText(const QString &text, int maximumLength)
{
    QString digits = text;
    digits.remove(u'.');
    return common::ZeroToSpace(digits).rightJustified(maximumLength - 1, u' ');
}

const QStringList &detailColumns()
{
    static const QStringList columns = [] {
        QStringList c;
        for (int i = 0; i < project::MemberFieldCount; ++i) {
            c << project::memberFieldName(project::MemberField(i));
        }
        return c;
    }();
    return columns;
}

QVariantList encodeDetailRow(const QStringList &cells, bool takeOff)
{
    auto c = [&](int column) { return cells.value(column - 1); };
    QVariantList v;
    const QString memo = c(2);
    v << (memo.trimmed().isEmpty() ? blanks(16) : Str_ByteCut(memo + blanks(16), 16));
    v << cutOr(c(3), 1, true);
    v << cutOr(c(4), 2, true);
    v << sizeField(c(5), c(6), 4);
    v << sizeField(c(7), c(8), 4);
    v << sizeField(c(9), c(10), 3);
    v << sizeField(c(11), c(12), 3);
    v << cutOr(c(13), 1, false);
    v << numericField(c(14), 6);
    v << numericField(c(15), 6);
    v << numericField(c(16), 3);
    v << (takeOff ? cutOr(c(18), 16, true) : blanks(5));
    v << (takeOff ? cutOr(c(19), 2, false) : blanks(2));
    v << (takeOff ? numericField(c(17), 3) : blanks(3));
    v << cutOr(c(20), 1, false);
    v << (takeOff ? floorField(c(21)) : blanks(2));
    v << numericField(c(22), 3);
    v << cutOr(c(23), 1, false);
    v << ariNasi(c(24));
    v << cutOr(c(25), 1, false);
    v << numericField(c(26), 3);
    v << cutOr(c(27), 1, true);
    v << numericField(c(28), 4);
    v << numericField(c(29), 6);
    v << (takeOff ? floorField(c(30)) : blanks(2));
    v << ariNasi(c(31));
    v << cutOr(c(32), 1, false);
    v << cutOr(c(33), 1, true);
    v << numericField(c(34), 6);
    v << cutOr(c(35), 5, true);
    const QString seq = c(42).trimmed();
    v << (seq.isEmpty() ? blanks(5) : common::fitBytesRight(seq, 5));
    return v;
}

QStringList decodeDetailRow(const project::MemberRow &stored, bool takeOff)
{
    using F = project::MemberField;
    QStringList cells;
    for (int i = 0; i < GridColumns; ++i) {
        cells << QString();
    }
    auto set = [&](int column, F field) { cells[column - 1] = stored[field]; };
    set(2, F::Memo);
    set(3, F::ZaisituTugite);
    set(4, F::ZaisyuCode);
    // Sizes split again into the integer part and the tenth.
    const struct
    {
        F field;
        int column, width;
    } sizes[] = {{F::SizeA, 5, 4}, {F::SizeB, 7, 4}, {F::SizeC, 9, 3}, {F::SizeD, 11, 3}};
    for (const auto &z : sizes) {
        const QString &v = stored[z.field];
        cells[z.column - 1] = v.left(z.width);
        cells[z.column] = v.mid(z.width, 1);
    }
    set(13, F::Fugou);
    set(14, F::SunpouW);
    set(15, F::SunpouL);
    set(16, F::Kasho);
    if (takeOff) {
        set(18, F::SanshouKigou);
        set(19, F::KakouCode);
        set(17, F::Baisu);
        set(21, F::SrcKai);
        set(30, F::TaikaKai);
    }
    set(20, F::KougenShiji);
    set(22, F::Chouonpa);
    set(23, F::SumiShiji);
    set(24, F::BunkaiYousetsu);
    set(25, F::TaikaCode);
    set(26, F::TaikaAtsu);
    set(27, F::TaikaKeijou);
    set(28, F::TaikaItojaku);
    set(29, F::TaikaSunpou);
    set(31, F::TosouShiji);
    set(32, F::TosouCode);
    set(33, F::TosouKeijou);
    set(34, F::TosouNagasa);
    set(35, F::Ryakukigou);
    cells[41] = seqDisplay(stored[F::Seq]);
    return cells;
}

HeaderValues encodeHeader(const SheetDocument &doc, const SheetLists &lists)
{
    const SheetHeader &h = doc.header;
    HeaderValues out;
    auto add = [&](const char16_t *column, const QString &value) {
        out.columns << QString::fromUtf16(column);
        out.values << value;
    };
    const QString seq = h.imSEQ.trimmed();
    const QString seqField = seq.isEmpty() ? blanks(5) : common::fitBytesRight(seq, 5);
    if (doc.isTakeOff()) {
        add(u"部位", comboCode(h.cmbBui, lists.gBuiCode, 2));
        add(u"節", comboCode(h.cmbSetsu, lists.gSetsuList, 2));
        add(u"階（１）", comboCode(h.cmbKai1, lists.gKaiList, 2));
        add(u"階（２）", comboCode(h.cmbKai2, lists.gKaiList, 2));
        add(u"記号", common::fitBytesLeft(h.imKigou.toUpper(), 10));
        add(u"部分名称", common::fitBytesLeft(h.imMei, 10));
        add(u"資料長さ", h.imNag.trimmed().isEmpty() ? blanks(6) : Num_ToText(h.imNag.trimmed(), 7).right(6));
        add(u"資料面積", h.imMen.trimmed().isEmpty() ? blanks(5) : Num_ToText(h.imMen.trimmed(), 6).right(5));
        add(u"倍数",
            h.imBaisu.trimmed().isEmpty() ? blanks(3) : common::fitBytesRight(h.imBaisu.trimmed(), 3));
        add(u"塗装指示", h.cmbTosou == 1 ? QStringLiteral("1") : QStringLiteral(" "));
        add(u"加工指示", comboCode(h.cmbKakou, lists.gKakouCode, 2));
        add(u"ＳＥＱ", seqField);
        add(u"ＳＲＣ階", floorField(srcFloorText(h.cmbSrcKai, lists)));
    } else {
        const QString symbol =
            h.imKigou.trimmed().isEmpty() ? blanks(16) : common::fitBytesLeft(h.imKigou.toUpper(), 16);
        add(u"登録リスト記号", symbol);
        add(u"塗装指示", h.cmbTosou == 1 ? QStringLiteral("1") : QStringLiteral(" "));
        add(u"ＳＥＱ", seqField);
    }
    return out;
}

void Hiroi_HeadDsp(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists)
{
    db::Recordset &rs = project.rs(doc.headerSlot());
    SheetHeader &h = doc.header;
    auto text = [&](const char16_t *field) { return rs.text(QString::fromUtf16(field)); };
    h.lblKey = text(u"キー");
    h.lblDspNo = text(u"出力順キー");
    h.cmbTosou = text(u"塗装指示") == QStringLiteral("1") ? 1 : 0;
    h.storedTosou = text(u"塗装指示");
    h.imSEQ = seqDisplay(text(u"ＳＥＱ"));
    if (!doc.isTakeOff()) {
        h.imKigou = text(u"登録リスト記号");
        return;
    }
    showCombo(h.cmbBui, text(u"部位"), lists.gBuiCode);
    showCombo(h.cmbSetsu, text(u"節"), lists.gSetsuList);
    showCombo(h.cmbKai1, text(u"階（１）"), lists.gKaiList);
    showCombo(h.cmbKai2, text(u"階（２）"), lists.gKaiList);
    showCombo(h.cmbKakou, text(u"加工指示"), lists.gKakouCode);
    h.imKigou = text(u"記号");
    h.imMei = text(u"部分名称");
    h.imBaisu = text(u"倍数");
    const QString nag = text(u"資料長さ");
    h.imNag = nag.trimmed().isEmpty() ? nag : common::FormatNumDsp(nag, 3, 3);
    const QString men = text(u"資料面積");
    h.imMen = men.trimmed().isEmpty() ? men : common::FormatNumDsp(men, 4, 1);
    // SRC floor: item k + 1 is floor k; a value the floor list lacks goes into the edit text.
    HeaderCombo &src = h.cmbSrcKai;
    src.index = -1;
    src.text.clear();
    const QString srcKai = text(u"ＳＲＣ階");
    src.storedCode = srcKai;
    src.hasStoredCode = true;
    if (!srcKai.trimmed().isEmpty() && lists.gKaiList.size() > 1) {
        for (int j = 1; j < lists.gKaiList.size(); ++j) {
            if (lists.gKaiList[j] == srcKai) {
                src.index = j + 1;
                break;
            }
        }
        if (src.index < 0) {
            src.text = srcKai;
        }
    }
    for (QString &t : h.totals) {
        t.clear();
    }
}

bool Hiroi_MeisaiDsp(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists, int key)
{
    const bool takeOff = doc.isTakeOff();
    db::Statement st = project.connection().prepare(
        QStringLiteral("SELECT ") + project::memberColumns() + QStringLiteral(" FROM ") +
        db::quoteIdentifier(tableOf(doc.kind(), true)) +
        QStringLiteral(" WHERE \"リンクキー\" = ?1 ORDER BY \"明細キー\" ASC"));
    st.bind(1, key);
    QVector<QStringList> rows;
    doc.readWhole = st.forEachRow([&] { rows << decodeDetailRow(project::readMemberRow(st), takeOff); });
    if (!doc.readWhole) {
        // A part of the rows is never shown as the sheet: saved, it would cut the sheet down.
        qCWarning(lcDb) << "cannot read the rows of sheet" << key << ":" << st.errorText();
        rows.clear();
    }
    doc.clearCells();
    doc.setRowCount(0);
    doc.setRowCount(int(rows.size()) + 100);
    const bool block = doc.blockMode;
    doc.blockMode = false;
    for (int r = 0; r < rows.size(); ++r) {
        doc.setRow(r + 1, rows[r]);
        SS_ComboSelZaisitu(doc, lists, r + 1);
        if (takeOff) {
            SS_ComboSelKakou(doc, lists, r + 1);
        }
        SS_ComboSelKougen(doc, lists, r + 1);
        SS_ComboSelAriNasi(doc, lists, r + 1, SheetCol::BunkaiYousetsu);
        SS_ComboSelAriNasi(doc, lists, r + 1, SheetCol::TosouShiji);
        SS_ComboSelTaika(doc, lists, r + 1);
        SS_ComboSelTosou(doc, lists, r + 1);
    }
    doc.blockMode = block;
    return doc.readWhole;
}

bool Hiroi_Save(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists, int key,
                QString *error)
{
    const project::Slot slot = doc.headerSlot();
    const QString headerTable = tableOf(doc.kind(), false);
    const QString detailTable = tableOf(doc.kind(), true);
    auto fail = [&](const QString &why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    const db::Lookup<QVariant> stored =
        project.connection().scalar(QStringLiteral("SELECT 1 FROM ") + db::quoteIdentifier(headerTable) +
                                        QStringLiteral(" WHERE \"キー\" = ?1"),
                                    {key});
    if (stored.failed()) {
        return fail(
            db::failureText(QStringLiteral("拾いデータを保存できませんでした。"), project.connection()));
    }
    if (!stored.value().isValid()) {
        return fail(QStringLiteral("保存する拾いデータが物件ファイルにありません。"));
    }
    // The detail rows are written afresh: a column this release does not know (a file of a later
    // release) would lose its values.
    {
        QSet<QString> known{QStringLiteral("リンクキー"), QStringLiteral("明細キー")};
        for (const QString &c : detailColumns()) {
            known.insert(c.toLower());
        }
        const db::Lookup<QList<db::ColumnInfo>> storedColumns = project.connection().columns(detailTable);
        if (storedColumns.failed()) {
            return fail(
                db::failureText(QStringLiteral("拾いデータを保存できませんでした。"), project.connection()));
        }
        for (const db::ColumnInfo &c : storedColumns.value()) {
            if (!known.contains(c.name.toLower())) {
                return fail(QStringLiteral("新しいバージョンの項目（") + c.name +
                            QStringLiteral("）があるため、この拾いは保存できません。"));
            }
        }
    }
    const HeaderValues header = encodeHeader(doc, lists);
    // The header and every detail row are written together or not at all.
    db::Transaction tx(project.connection());
    if (!tx.isActive()) {
        return fail(
            db::failureText(QStringLiteral("拾いデータを保存できませんでした。"), project.connection()));
    }
    QStringList sets;
    for (const QString &c : header.columns) {
        sets << db::quoteIdentifier(c) + QStringLiteral(" = ?");
    }
    QVariantList params = header.values;
    params << key;
    if (!project.connection().exec(QStringLiteral("UPDATE ") + db::quoteIdentifier(headerTable) +
                                       QStringLiteral(" SET ") + sets.join(u',') +
                                       QStringLiteral(" WHERE \"キー\" = ?"),
                                   params)) {
        return fail(
            db::failureText(QStringLiteral("拾いデータを保存できませんでした。"), project.connection()));
    }
    if (!project.connection().exec(QStringLiteral("DELETE FROM ") + db::quoteIdentifier(detailTable) +
                                       QStringLiteral(" WHERE \"リンクキー\" = ?1"),
                                   {key})) {
        return fail(
            db::failureText(QStringLiteral("拾いデータを保存できませんでした。"), project.connection()));
    }
    QStringList cols{QStringLiteral("\"リンクキー\""), QStringLiteral("\"明細キー\"")};
    QStringList marks{QStringLiteral("?"), QStringLiteral("?")};
    for (const QString &c : detailColumns()) {
        cols << db::quoteIdentifier(c);
        marks << QStringLiteral("?");
    }
    db::Statement insert = project.connection().prepare(
        QStringLiteral("INSERT INTO ") + db::quoteIdentifier(detailTable) + QStringLiteral(" (") +
        cols.join(u',') + QStringLiteral(") VALUES (") + marks.join(u',') + u')');
    if (!insert.isValid()) {
        return fail(
            db::failureText(QStringLiteral("拾いデータを保存できませんでした。"), project.connection()));
    }
    const int last = doc.lastDataRow();
    for (int r = 1; r <= last; ++r) {
        if (!SS_RowHasData(doc, r)) {
            continue;
        }
        insert.reset();
        insert.bind(1, key);
        insert.bind(2, r);
        const QVariantList values = encodeDetailRow(doc.row(r), doc.isTakeOff());
        for (int i = 0; i < values.size(); ++i) {
            insert.bind(i + 3, values[i]);
        }
        if (!insert.exec()) {
            return fail(
                db::failureText(QStringLiteral("拾いデータを保存できませんでした。"), project.connection()));
        }
    }
    if (!tx.commit()) {
        return fail(
            db::failureText(QStringLiteral("拾いデータを保存できませんでした。"), project.connection()));
    }
    if (doc.isTakeOff()) {
        for (int i = 0; i < 4; ++i) {
            doc.header.totals[i].clear();
        }
    }
    // The shared header recordset is left on the saved sheet, as the keyed save leaves it. The save
    // is in the file by then; a cursor that cannot follow is logged.
    if (!project.reopenHeader(doc.kind()) || !project.rs(slot).setIndex(QStringLiteral("PrimaryKey")) ||
        !project.rs(slot).seek({key})) {
        qCWarning(lcDb) << "the saved sheet" << key << "cannot be found again:" << project.rs(slot).lastError();
    }
    return true;
}

bool Hiroi_HeadDel(project::ProjectDb &project, project::SheetKind kind, int key)
{
    const project::Slot headerSlot = project::headerSlot(kind);
    if (!project.reopenHeader(kind)) {
        return false;
    }
    db::Recordset &rs = project.rs(headerSlot);
    if (!rs.setIndex(QStringLiteral("PrimaryKey"))) {
        return false;
    }
    if (rs.seek({key})) {
        return rs.deleteCurrent();
    }
    return !rs.failed();
}

bool Hiroi_MeisaiDel(project::ProjectDb &project, project::SheetKind kind, int key)
{
    return project.connection().exec(QStringLiteral("DELETE FROM ") +
                                         db::quoteIdentifier(tableOf(kind, true)) +
                                         QStringLiteral(" WHERE \"リンクキー\" = ?1"),
                                     {key});
}

bool deleteSheet(project::ProjectDb &project, project::SheetKind kind, int key, QString *error)
{
    db::Transaction tx(project.connection());
    if (tx.isActive() && Hiroi_HeadDel(project, kind, key) && Hiroi_MeisaiDel(project, kind, key) && tx.commit()) {
        return true;
    }
    const QString text = db::failureText(kind == project::SheetKind::TakeOff
                                             ? QStringLiteral("拾いデータを削除できませんでした。")
                                             : QStringLiteral("リストデータを削除できませんでした。"),
                                         project.connection());
    if (error) {
        *error = text;
    }
    return false;
}

namespace {

// A sheet left without content goes; when it cannot, the user is told and stays on it.
bool deleteEmptySheet(project::ProjectDb &project, project::SheetKind kind, int key)
{
    QString error;
    if (!deleteSheet(project, kind, key, &error)) {
        common::dialogs().error(error);
        return false;
    }
    return true;
}

bool headerHasContent(const SheetDocument &doc)
{
    const SheetHeader &h = doc.header;
    if (!doc.isTakeOff()) {
        return !h.imKigou.trimmed().isEmpty();
    }
    for (const HeaderCombo *c : {&h.cmbBui, &h.cmbSetsu, &h.cmbKai1, &h.cmbKai2, &h.cmbKakou, &h.cmbSrcKai}) {
        if (c->index > 0) {
            return true;
        }
        // A stored code that the lists no longer offer is content the save keeps.
        if (c->index < 0 && c->hasStoredCode && !c->storedCode.trimmed().isEmpty() && c != &h.cmbSrcKai) {
            return true;
        }
    }
    for (const QString *t : {&h.imKigou, &h.imMei, &h.imNag, &h.imMen, &h.imBaisu}) {
        if (!t->trimmed().isEmpty()) {
            return true;
        }
    }
    return h.cmbTosou == 1;
}

} // namespace

bool Hiroi_Commit(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists, int leaveMode)
{
    if (leaveMode == 1) {
        return true;
    }
    if (!doc.readWhole || !lists.whole(doc.kind())) {
        // The user was told when the sheet was shown; what was not read is not written back over
        // the stored sheet, which stays as it is, and nothing keeps the user on it.
        return true;
    }
    const project::Slot slot = doc.headerSlot();
    const int key = doc.header.lblKey.toInt();
    if (headerHasContent(doc)) {
        db::Recordset &rs = project.rs(slot);
        if (!project.reopenHeader(doc.kind()) || !rs.setIndex(QStringLiteral("PrimaryKey"))) {
            common::dialogs().error(
                db::failureText(QStringLiteral("拾いデータを読み込めませんでした。"), project.connection()));
            return false;
        }
        int saveKey = key;
        if (!rs.seek({key})) {
            if (rs.failed()) {
                common::dialogs().error(db::failureText(QStringLiteral("拾いデータを読み込めませんでした。"),
                                                        project.connection()));
                return false;
            }
            // The sheet vanished while it was shown: it is saved as a new sheet under the key
            // that the new header row gets, never as a header without key.
            if (!Hiroi_NewRecord(project, doc.kind(), doc.header.lblDspNo.toInt())) {
                return false;
            }
            saveKey = project.rs(slot).value(QStringLiteral("キー")).toInt();
            doc.header.lblKey = QString::number(saveKey);
            doc.header.lblDspNo = project.rs(slot).text(QStringLiteral("出力順キー"));
        }
        QString error;
        if (!Hiroi_Save(doc, project, lists, saveKey, &error)) {
            common::dialogs().error(error);
            return false;
        }
        return true;
    }
    if (doc.onEndEdit) {
        doc.onEndEdit();
    }
    if (doc.dataRowCount() > 0) {
        const QString text =
            (doc.isTakeOff()
                 ? QStringLiteral("拾いデータが未記入のため、このデータの作成、又は更新は行われません。")
                 : QStringLiteral("リストデータが未記入のため、このデータの作成、又は更新は行われません。")) +
            u'\r' + QStringLiteral("よろしいですか？");
        if (!common::dialogs().yesNo(text, QStringLiteral("確認"), common::Dialogs::Icon::Question,
                                     common::Dialogs::Answer::No)) {
            return false;
        }
        if (leaveMode == 0) {
            doc.clearCells();
            return false;
        }
        return deleteEmptySheet(project, doc.kind(), key);
    }
    if (leaveMode == 0) {
        return false;
    }
    return deleteEmptySheet(project, doc.kind(), key);
}

} // namespace qmz3::sheets
