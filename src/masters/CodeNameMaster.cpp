/*
 * Holds the fixed description of each of the seven code-name masters and reads or writes the one
 * table each master keeps in its own file. codeMasterInfo picks a row of a static table by the
 * enum's value, and codeMasterOfForm finds a master by scanning those rows. loadCodeNames fills a
 * list that is one entry per code, with the index being the code minus one. saveCodeNames empties
 * the table and inserts one row per code inside a transaction, returning before the commit on any
 * failure.
 */
#include "masters/CodeNameMaster.h"

#include "common/ByteText.h"
#include "db/Connection.h"

using namespace Qt::StringLiterals;

namespace qmz3::masters {

const CodeMasterInfo &codeMasterInfo(CodeMaster master)
{
    // Rows are indexed by int(master), so they must stay in the enum's order: Zaisitu (value 4) is
    // the fifth row. Each row lists its fields in CodeMasterInfo's declaration order.
    static const CodeMasterInfo infos[] = {
        {CodeMaster::Memo, u"Frm_Mst_MEMO"_s, u"ﾒﾓﾏｽﾀｰﾒﾝﾃﾅﾝｽ"_s, u"鉄骨メモマスター.SD3"_s, u"メモ"_s,
         u"キー"_s, u"メモ"_s, 30, 16, 1, false, 4100, 6900},
        {CodeMaster::Tosou, u"Frm_Mst_TOSOU"_s, u"塗装ﾏｽﾀｰﾒﾝﾃﾅﾝｽ"_s, u"鉄骨塗装マスター.SD3"_s, u"塗装"_s,
         u"キー"_s, u"塗装名称"_s, 20, 16, 1, true, 3885, 6870},
        {CodeMaster::Taika, u"Frm_Mst_TAIKA"_s, u"耐火被覆ﾏｽﾀｰﾒﾝﾃﾅﾝｽ"_s, u"鉄骨耐火マスター.SD3"_s, u"耐火"_s,
         u"キー"_s, u"耐火名称"_s, 20, 16, 1, true, 3885, 6870},
        {CodeMaster::Bui, u"Frm_Mst_BUI"_s, u"部位ﾏｽﾀｰﾒﾝﾃﾅﾝｽ"_s, u"鉄骨部位マスター.SD3"_s, u"部位"_s,
         u"キー"_s, u"部位名称"_s, 20, 16, 1, true, 3885, 6870},
        {CodeMaster::Zaisitu, u"Frm_Mst_ZAISITU"_s, u"材質ﾏｽﾀｰﾒﾝﾃﾅﾝｽ"_s, u"鉄骨材質マスター.SD3"_s, u"材質"_s,
         u"キー"_s, u"材質名称"_s, 30, 8, 1, true, 3300, 6900},
        {CodeMaster::Yoto, u"Frm_Mst_Yoto"_s, u"用途ﾏｽﾀｰﾒﾝﾃﾅﾝｽ"_s, u"鉄骨用途ﾏｽﾀｰ.SD3"_s, u"用途ﾏｽﾀｰ"_s,
         u"用途ｺｰﾄﾞ"_s, u"用途名称"_s, 99, 24, 2, false, 5175, 6615},
        {CodeMaster::Kozo, u"Frm_Mst_Kozo"_s, u"構造ﾏｽﾀｰﾒﾝﾃﾅﾝｽ"_s, u"鉄骨構造ﾏｽﾀｰ.SD3"_s, u"構造ﾏｽﾀｰ"_s,
         u"構造ｺｰﾄﾞ"_s, u"構造名称"_s, 9, 24, 2, false, 4605, 3810},
    };
    return infos[int(master)];
}

std::optional<CodeMaster> codeMasterOfForm(const QString &form)
{
    // The loop relies on Kozo being the last enumerator, and the first master whose form name
    // matches wins.
    for (int i = 0; i <= int(CodeMaster::Kozo); ++i) {
        if (codeMasterInfo(CodeMaster(i)).form == form) {
            return CodeMaster(i);
        }
    }
    return std::nullopt;
}

QString codeMasterCodeText(const CodeMasterInfo &info, int code)
{
    // Only the use master pads to two digits: code 7 gives "07" there and "7" in every other
    // master.
    return info.master == CodeMaster::Yoto ? u"%1"_s.arg(code, 2, 10, QChar(u'0')) : QString::number(code);
}

StoreResult loadCodeNames(const CodeMasterInfo &info, const QString &path, QStringList &names)
{
    // The list is sized to rows before the file is opened, so a failed read still hands back one
    // empty name per code.
    names = QStringList();
    for (int i = 0; i < info.rows; ++i) {
        names.append(QString());
    }
    const QString what = info.file + u"を読み込めませんでした。"_s;
    db::Connection cn;
    if (!cn.open(path, db::Connection::Mode::ReadOnly)) {
        return {false, db::failureText(what, cn)};
    }
    db::Statement st = cn.prepare(u"SELECT %1, %2 FROM %3"_s.arg(db::quoteIdentifier(info.codeColumn),
                                                                 db::quoteIdentifier(info.nameColumn),
                                                                 db::quoteIdentifier(info.table)));
    if (!st.forEachRow([&] {
            const qint64 code = st.integer(0);
            // Codes outside 1..rows are skipped, and of two rows with the same code the later one
            // read wins; with Kozo's 9 rows, code 10 is dropped.
            if (code >= 1 && code <= info.rows) {
                names[code - 1] = st.text(1);
            }
        })) {
        return {false, db::failureText(what, cn)};
    }
    return {};
}

StoreResult saveCodeNames(const CodeMasterInfo &info, const QString &path, const QStringList &names)
{
    const QString what = info.file + u"を保存できませんでした。"_s;
    db::Connection cn;
    if (!cn.open(path)) {
        return {false, db::failureText(what, cn)};
    }
    db::Transaction tx(cn);
    // Every row is deleted and then rewritten, so codes missing from names still come back as
    // rows.
    if (!tx.isActive() || !cn.exec(u"DELETE FROM %1"_s.arg(db::quoteIdentifier(info.table)))) {
        return {false, db::failureText(what, cn)};
    }
    // Only masters marked thirdColumn get the literal '0' in their extra column.
    const QString insert = info.thirdColumn ? u"INSERT INTO %1 (%2, %3, \"区分\") VALUES (?, ?, '0')"_s
                                            : u"INSERT INTO %1 (%2, %3) VALUES (?, ?)"_s;
    db::Statement st =
        cn.prepare(insert.arg(db::quoteIdentifier(info.table), db::quoteIdentifier(info.codeColumn),
                              db::quoteIdentifier(info.nameColumn)));
    for (int i = 1; i <= info.rows; ++i) {
        // A list shorter than rows is padded with empty names, and names beyond rows are never
        // written.
        const QString name = i <= names.size() ? names[i - 1] : QString();
        // The one prepared insert is reused for every code, so it is reset before each new
        // binding.
        st.reset();
        st.bindAll({i, name.isEmpty() ? u" "_s : name});
        if (!st.exec()) {
            return {false, db::failureText(what, cn)};
        }
    }
    if (!tx.commit()) {
        return {false, db::failureText(what, cn)};
    }
    return {};
}

QString cutCodeName(const CodeMasterInfo &info, const QString &name)
{
    // The cut is by Shift-JIS bytes rather than characters, for example to 8 bytes for the
    // material master and 16 for the paint master.
    return common::CutByteWidth(info.nameWidth, name);
}

} // namespace qmz3::masters
