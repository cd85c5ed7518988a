#include "checks/ErrorListData.h"

#include "common/Log.h"
#include "db/Connection.h"
#include "db/Statement.h"

namespace qmz3::checks {

using namespace Qt::StringLiterals;

ErrorListData::Group ErrorListData::groupOf(const QString &kbn)
{
    if (kbn == u"A5")
        return SetsuKai;
    if (kbn == u"C1" || kbn == u"C9")
        return Hiroi;
    if (kbn == u"D1" || kbn == u"D9")
        return Sanshou;
    return Other;
}

QString ErrorListData::ErrList_KbnName(const QString &kbn)
{
    if (kbn == u"A5")
        return u"節階基準"_s;
    if (kbn == u"C9")
        return u"拾い"_s;
    if (kbn == u"D9")
        return u"参照ﾘｽﾄ"_s;
    if (kbn == u"K1")
        return u"計算条件"_s;
    return u" "_s;
}

QString ErrorListData::countText(int count)
{
    return count == 0 ? QString(4, u' ') : QString::number(count).rightJustified(4, u' ');
}

bool ErrorListData::load(db::Connection &project, const QString &catalogPath, bool errorsOnly)
{
    m_entries.clear();
    m_unticked.fill(0);
    m_error.clear();
    db::Connection catalog;
    if (!catalog.open(catalogPath, db::Connection::Mode::ReadOnly)) {
        m_error = catalog.lastError();
        return false;
    }
    db::Statement texts =
        catalog.prepare(u"SELECT \"レベル\", \"カラム\", \"項目名\", \"対処\", \"メッセージ\" "
                        u"FROM \"エラーＦ\" WHERE \"エラーNO\" = ? LIMIT 1"_s);
    db::Statement list =
        project.prepare(u"SELECT \"区分\", \"ＳＥＱ\", \"エラーＮＯ\", \"チェック\" FROM \"エラーリスト\" "
                        u"ORDER BY \"区分\", \"ＳＥＱ\", \"エラーＮＯ\", rowid"_s);
    if (!texts.isValid() || !list.isValid()) {
        m_error = texts.isValid() ? list.errorText() : texts.errorText();
        return false;
    }
    bool textsRead = true;
    const bool read = list.forEachRow([&] {
        Entry e;
        e.kbn = list.value(0).toString();
        e.seq = list.value(1).toString();
        e.code = list.value(2).toString();
        const QString tick = list.value(3).toString();
        e.ticked = !(tick == u"0" || tick.trimmed().isEmpty());
        texts.reset();
        texts.bind(1, e.code);
        switch (texts.fetch()) {
        case db::Fetch::Row:
            e.level = texts.value(0).toString();
            e.column = texts.value(1).toString();
            e.itemName = texts.value(2).toString();
            e.remedy = texts.value(3).toString();
            e.message = texts.value(4).toString();
            break;
        case db::Fetch::Failed:
            // A text that could not be read is not a code the catalogue lacks.
            textsRead = false;
            return false;
        case db::Fetch::End:
            e.level = u"E"_s;
            break;
        }
        if (errorsOnly && e.level == u"W") {
            return true;
        }
        e.kbnName = ErrList_KbnName(e.kbn);
        e.group = groupOf(e.kbn);
        if (!e.ticked) {
            ++m_unticked[e.group];
        }
        m_entries.append(e);
        return true;
    });
    if (!textsRead) {
        m_error = texts.errorText();
        return false;
    }
    if (!read) {

        // What was read is shown, and the user is told that the rest is missing.
        qCWarning(lcDb) << "reading stopped early:" << list.errorText();
        m_error = list.errorText();
        return false;
    }
    return true;
}

int ErrorListData::firstRow(Group group) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].group == group) {
            return i;
        }
    }
    if (m_entries.isEmpty()) {
        return -1;
    }
    // The last 区分 of each group; その他 has no place of its own and starts the list.
    static const char16_t *const lastKbn[GroupCount] = {nullptr, u"A5", u"C9", u"D9"};
    if (group == Other) {
        return 0;
    }
    const QString after = QString::fromUtf16(lastKbn[group]);
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].kbn > after) {
            return i;
        }
    }
    return int(m_entries.size()) - 1;
}

bool ErrorListData::setTicked(db::Connection &project, int row, bool ticked)
{
    if (row < 0 || row >= m_entries.size()) {
        return false;
    }
    Entry &e = m_entries[row];
    const bool ok = project.exec(
        u"UPDATE \"エラーリスト\" SET \"チェック\" = ? WHERE rowid = (SELECT rowid FROM \"エラーリスト\" "
        u"WHERE \"区分\" = ? AND \"ＳＥＱ\" = ? AND \"エラーＮＯ\" = ? ORDER BY rowid LIMIT 1)"_s,
        {ticked ? u"1"_s : u"0"_s, e.kbn, e.seq, e.code});
    if (e.ticked != ticked) {
        m_unticked[e.group] += ticked ? -1 : 1;
        e.ticked = ticked;
    }
    return ok;
}

std::optional<bool> errorListIsEmpty(db::Connection &project)
{
    const db::Lookup<QVariant> n = project.scalar(u"SELECT COUNT(*) FROM \"エラーリスト\""_s);
    if (n.failed()) {
        return std::nullopt;
    }
    return n.value().toLongLong() == 0;
}

} // namespace qmz3::checks
