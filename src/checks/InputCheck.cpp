#include "checks/InputCheck.h"

#include "checks/ChkNumText.h"
#include "checks/FloorChecks.h"
#include "checks/HeaderChecks.h"
#include "checks/MemberRowChecks.h"
#include "checks/ProjectLookup.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "common/RunHold.h"
#include "db/Connection.h"
#include "db/Statement.h"

namespace qmz3::checks {

using namespace Qt::StringLiterals;
using common::progress;

namespace {

QString text(const db::Statement &s, const QString &column)
{
    return s.value(column).toString();
}

std::uint8_t byteValue(const db::Statement &s, const QString &column)
{
    return std::uint8_t(s.value(column).toInt());
}

} // namespace

InputCheck::InputCheck(db::Connection &project, QString catalogPath)
    : m_project(project), m_catalogPath(std::move(catalogPath))
{
    if (m_catalogPath.isEmpty()) {
        m_catalogPath = common::mstDir() + u"/鉄骨エラーファイル.SD3"_s;
    }
    m_ryakuSize = {u"00000"_s, u"00000"_s, u"0000"_s, u"0000"_s};
}

InputCheck::~InputCheck() = default;

CheckResult InputCheck::ChkMain()
{
    // Events run between rows: the project is this run's until it returns.
    const common::RunHold hold;
    m_abort = false;
    m_written = 0;
    m_error.clear();
    CheckResult result;
    // The findings go to the file together: one commit, not one per finding. A cancelled or
    // failed run keeps what it listed, as before.
    db::Transaction writes(m_project);
    const auto commitWrites = [&] {
        if (writes.isActive() && !writes.commit()) {
            fail(m_project.lastError());
        }
    };
    if (!ChkInit()) {
        ChkClose();
        commitWrites();
        result.error = m_error;
        result.findings = m_written;
        return result;
    }
    if (!cancelled())
        ChkSetsuKai();
    if (!m_abort && !cancelled())
        ChkHiroi();
    if (!m_abort && !cancelled())
        ChkToroku();
    if (!m_abort && !cancelled())
        ChkKeisanJyouken();

    if (!m_error.isEmpty()) {
        result.verdict = CheckVerdict::Failed;
    } else if (cancelled()) {
        result.verdict = CheckVerdict::Cancelled;
    } else {
        result.verdict = ChkResult();
    }
    ChkClose();
    commitWrites();
    result.findings = m_written;
    result.error = m_error;
    if (!m_error.isEmpty()) {
        result.verdict = CheckVerdict::Failed;
    }
    return result;
}

bool InputCheck::cancelled() const
{
    return progress().CancelFlag != 0;
}

void InputCheck::fail(const QString &what)
{
    if (m_error.isEmpty()) {
        m_error = what;
    }
}

bool InputCheck::ChkInit()
{
    progress().M_Start(u"チェック初期処理"_s, QString(), 0, 0);
    if (!ChkOpenTables() || !ChkLoadCache()) {
        return false;
    }
    ChkD1Duplicate();
    return m_error.isEmpty();
}

bool InputCheck::ChkOpenTables()
{
    m_catalog = std::make_unique<db::Connection>();
    if (!m_catalog->open(m_catalogPath, db::Connection::Mode::ReadOnly)) {
        fail(u"エラーファイルを開けません: "_s + m_catalogPath);
        return false;
    }
    const db::Lookup<bool> catalogue = m_catalog->hasTable(u"エラーＦ"_s);
    if (catalogue.failed() || !catalogue.value()) {
        // A catalogue that could not be read is told with its reason, never as a missing table.
        fail(u"エラーファイルを開けません: "_s + m_catalogPath +
             (catalogue.failed() ? u"\n"_s + db::reasonOf(*m_catalog) : QString()));
        return false;
    }
    m_insert = std::make_unique<db::Statement>(m_project.prepare(
        u"INSERT INTO \"エラーリスト\" (\"区分\", \"ＳＥＱ\", \"エラーＮＯ\", \"チェック\") VALUES (?, ?, ?, ' ')"_s));
    if (!m_insert->isValid()) {
        fail(m_insert->errorText());
        return false;
    }
    m_lookup = std::make_unique<ProjectLookup>(m_project);
    return true;
}

bool InputCheck::ChkLoadCache()
{
    m_cache = CheckCache();
    auto query = [this](const QString &sql) {
        db::Statement s = m_project.prepare(sql);
        if (!s.isValid()) {
            fail(s.errorText());
        }
        return s;
    };

    {
        db::Statement s = query(u"SELECT \"部位コード\", \"垂直水平区分\" FROM \"物件概要２部位\" "
                                u"WHERE \"使用区分\" = 1 ORDER BY \"部位コード\", rowid"_s);
        if (!s.forEachRow([&] { m_cache.bui.append({s.value(0).toInt(), s.value(1).toInt()}); })) {
            fail(s.errorText());
        }
    }
    {
        db::Statement s =
            query(u"SELECT \"階\", \"節\", \"ＳＥＱ\" FROM \"節階基準\" ORDER BY \"キー\", rowid"_s);
        if (!s.forEachRow([&] {
                m_cache.addFloorRow(s.value(0).toString(), s.value(1).toString(), s.value(2).toString());
            })) {
            fail(s.errorText());
        }
    }
    auto codesInUse = [&](const QString &table, const QString &column, QList<int> &out) {
        db::Statement s =
            query(u"SELECT "_s + db::quoteIdentifier(column) + u" FROM "_s + db::quoteIdentifier(table) +
                  u" WHERE \"使用区分\" = 1 ORDER BY "_s + db::quoteIdentifier(column) + u", rowid"_s);
        if (!s.forEachRow([&] { out.append(s.value(0).toInt()); })) {
            fail(s.errorText());
        }
    };
    codesInUse(u"物件概要２加工"_s, u"加工コード"_s, m_cache.kakou);
    codesInUse(u"物件概要３耐火"_s, u"耐火コード"_s, m_cache.taika);
    codesInUse(u"物件概要３塗装"_s, u"塗装コード"_s, m_cache.tosou);
    {
        db::Statement s = query(u"SELECT \"材質コード\" FROM \"物件概要２材質\" WHERE \"使用区分\" = 1 "
                                u"ORDER BY \"材質コード\", rowid"_s);
        if (!s.forEachRow([&] { m_cache.zaisitu.append(s.isNull(0) ? u"0"_s : s.value(0).toString()); })) {
            fail(s.errorText());
        }
    }

    static const char16_t *const bunkaiTables[CheckCache::ShapeCount] = {
        u"分解ＢＨ", u"分解ＢＴ", u"分解ＴＨ", u"分解ＢＢ", u"分解ＢＸ", u"分解ＢＹ"};
    for (int i = 0; i < CheckCache::ShapeCount; ++i) {
        const QString table = QString::fromUtf16(bunkaiTables[i]);
        db::Statement s =
            query(u"SELECT * FROM "_s + db::quoteIdentifier(table) + u" ORDER BY rowid LIMIT 1"_s);
        switch (s.fetch()) {
        case db::Fetch::Row:
            break;
        case db::Fetch::End:
            continue;
        case db::Fetch::Failed:
            fail(s.errorText());
            continue;
        }
        BunkaiSetting &b = m_cache.bunkai[i];
        const auto has = [&](const QString &c) {
            const db::Lookup<bool> found = m_project.hasColumn(table, c);
            if (found.failed()) {
                fail(m_project.lastError()); // a column that could not be looked for is not missing
                return false;
            }
            return found.value();
        };
        b.bunkaiFlag = byteValue(s, u"分解フラグ"_s);
        b.yosetuFlag = byteValue(s, u"溶接フラグ"_s);
        b.yosetuTugite = byteValue(s, u"溶接継手コード"_s);
        b.yosetuZaisyu = text(s, u"溶接材種コード"_s);
        if (i == CheckCache::BH || i == CheckCache::BT) {
            b.zaisitu1 = text(s, u"材質名称１"_s);
            b.zaisitu2 = text(s, u"材質名称２"_s);
        }
        if ((i == CheckCache::BX || i == CheckCache::BY) && has(u"鋼材分解パターン"_s)) {
            b.pattern = byteValue(s, u"鋼材分解パターン"_s);
            b.bunkaiZaisyu = {text(s, u"分解形鋼材種①"_s), text(s, u"分解形鋼材種②"_s),
                              text(s, u"分解形鋼材種③"_s)};
        }
        if (s.failed()) {
            fail(s.errorText());
        }
    }
    {
        db::Statement s = query(u"SELECT * FROM \"自動単重設定\" ORDER BY rowid LIMIT 1"_s);
        // The first row only; a flag read by a name the row lacks fails the read as well.
        if (!s.forEachRow([&] {
                static const char16_t *const flags[CheckCache::AutoCount] = {
                    u"ＢＨフラグ", u"ＢＴフラグ", u"ＴＨフラグ", u"ＢＢフラグ", u"ＢＸフラグ",
                    u"ＢＹフラグ", u"ＰＬフラグ", u"ＡＢフラグ", u"ＡＬフラグ", u"ＡＲフラグ"};
                for (int i = 0; i < CheckCache::AutoCount; ++i) {
                    m_cache.tanjyuFlags[i] = byteValue(s, QString::fromUtf16(flags[i]));
                }
                return false;
            })) {
            fail(s.errorText());
        }
    }
    {
        db::Statement s = query(u"SELECT * FROM \"計算情報\" ORDER BY rowid LIMIT 1"_s);
        if (!s.forEachRow([&] {
                m_cache.sumiKinou = byteValue(s, u"隅肉サイズ機能"_s);
                m_cache.kubiRoundTS = byteValue(s, u"首下丸めＴＳ"_s);
                m_cache.kubiRoundHT = byteValue(s, u"首下丸めＨＴ"_s);
                m_cache.kubiRoundBN = byteValue(s, u"首下丸めＢＮ"_s);
                return false;
            })) {
            fail(s.errorText());
        }
    }
    auto bolts = [&](const QString &table, QList<BoltLength> &out) {
        const QString t = db::quoteIdentifier(table);
        // The added length of a diameter is that of its first row in key order.
        db::Statement s =
            query(u"SELECT \"径\", MAX(\"首下長さ\"), (SELECT f.\"加える長さ\" FROM "_s + t +
                  u" f WHERE f.\"径\" = g.\"径\" ORDER BY f.\"首下長さ\", f.rowid LIMIT 1) FROM "_s + t +
                  u" g GROUP BY \"径\" ORDER BY \"径\""_s);
        if (!s.forEachRow([&] {
                out.append({s.value(0).toInt(), s.value(1).toInt(), s.value(2).toInt()});
            })) {
            fail(s.errorText());
        }
    };
    bolts(u"自動単重ＴＳ"_s, m_cache.boltTS);
    bolts(u"自動単重ＨＴ"_s, m_cache.boltHT);
    bolts(u"自動単重ＢＮ"_s, m_cache.boltBN);
    auto codeOneUsed = [&](const QString &table, const QString &column) {
        db::Statement s = query(u"SELECT \"使用区分\" FROM "_s + db::quoteIdentifier(table) + u" WHERE "_s +
                                db::quoteIdentifier(column) + u" = 1 ORDER BY "_s +
                                db::quoteIdentifier(column) + u", rowid LIMIT 1"_s);
        bool used = false;
        switch (s.fetch()) {
        case db::Fetch::Row:
            used = s.value(0).toInt() == 1;
            break;
        case db::Fetch::End:
            break;
        case db::Fetch::Failed:
            fail(s.errorText());
            break;
        }
        return used;
    };
    m_cache.taika1Used = codeOneUsed(u"物件概要３耐火"_s, u"耐火コード"_s);
    m_cache.tosou1Used = codeOneUsed(u"物件概要３塗装"_s, u"塗装コード"_s);
    return m_error.isEmpty();
}

void InputCheck::AddErrList(const QString &kbn, const QString &seq, const QString &code)
{
    m_insert->reset();
    m_insert->bindAll({kbn, seq, code});
    if (!m_insert->exec()) {
        fail(m_insert->errorText());
        return;
    }
    ++m_written;
}

void InputCheck::addFindings(const Findings &findings)
{
    for (const Finding &f : findings) {
        AddErrList(f.kbn, f.seq, f.code);
    }
}

bool InputCheck::nextRow(int &counter)
{
    if (cancelled()) {
        return false;
    }
    ++counter;
    progress().M_Dsp(QString(), counter);
    progress().processEvents();
    return true;
}

qint64 InputCheck::rowCount(const QString &table)
{
    const db::Lookup<QVariant> n = m_project.scalar(u"SELECT COUNT(*) FROM "_s + db::quoteIdentifier(table));
    if (n.failed()) {
        fail(m_project.lastError());
        return 0;
    }
    return n.value().toLongLong();
}

void InputCheck::ChkD1Duplicate()
{
    {
        db::Transaction transaction(m_project);
        db::Statement insert = m_project.prepare(
            u"INSERT INTO \"チェック用参照リスト\" (\"登録リスト記号\", \"ＳＥＱ\") VALUES (?, ?)"_s);
        db::Statement headers = m_project.prepare(
            u"SELECT \"登録リスト記号\", \"ＳＥＱ\" FROM \"登録リスト（Ｄ１）\" ORDER BY \"キー\", rowid"_s);
        bool written = true;
        if (!headers.forEachRow([&] {
                insert.reset();
                insert.bindAll({headers.isNull(0) ? QString(16, u' ') : headers.value(0).toString(),
                                headers.isNull(1) ? QString(u""_s) : headers.value(1).toString()});
                written = insert.exec();
                return written;
            })) {
            fail(headers.errorText());
            return;
        }
        if (!written) {
            fail(insert.errorText());
            return;
        }
        if (!transaction.commit()) {
            fail(m_project.lastError());
            return;
        }
    }
    QList<CodeWithSeq> rows;
    db::Statement work =
        m_project.prepare(u"SELECT \"登録リスト記号\", \"ＳＥＱ\" FROM \"チェック用参照リスト\" "
                          u"ORDER BY \"登録リスト記号\", rowid"_s);
    if (!work.forEachRow([&] { rows.append({work.value(0).toString(), work.value(1).toString()}); })) {
        fail(work.errorText());
    }
    addFindings(ChkD1DuplicateGroups(rows));
}

void InputCheck::ChkSetsuKai()
{
    const auto count = std::int32_t(m_cache.kai.size());
    progress().M_Start(u"節階基準チェック１"_s, QString(), count, 0);
    int counter = 0;
    {
        db::Statement s = m_project.prepare(
            u"SELECT \"階\", \"節\", \"ＳＥＱ\" FROM \"節階基準\" ORDER BY \"キー\", rowid"_s);
        bool stopped = false;
        if (!s.forEachRow([&] {
                if (!nextRow(counter)) {
                    stopped = true;
                    return false;
                }
                for (const QString &code : ChkSetsuKaiRow(s.value(0).toString(), s.value(1).toString())) {
                    AddErrList(u"A5"_s, s.value(2).toString(), code);
                }
                return true;
            })) {
            fail(s.errorText());
        }
        if (stopped) {
            return;
        }
    }
    progress().M_Start(u"節階基準チェック２"_s, QString(), count, 0);
    QList<CodeWithSeq> byFloorCode;
    {
        db::Statement s =
            m_project.prepare(u"SELECT \"階\", \"ＳＥＱ\" FROM \"節階基準\" ORDER BY \"階\", rowid"_s);
        if (!s.forEachRow([&] { byFloorCode.append({s.value(0).toString(), s.value(1).toString()}); })) {
            fail(s.errorText());
        }
    }
    addFindings(ChkSetsuKaiOrder(m_cache, byFloorCode, m_abort));

    progress().M_Start(u"物件材種マスターチェック"_s, QString(), count, 0);
    if (cancelled()) {
        return;
    }
    progress().M_Dsp(QString(), count + 1);
    progress().processEvents();
    db::Statement kind = m_project.prepare(
        u"SELECT 1 FROM \"物件材種マスター\" WHERE \"分類コード\" = ? AND \"材種コード\" = ? LIMIT 1"_s);
    addFindings(ChkZaisyuMaster([this, &kind](int bunrui, const QString &code) {
        kind.reset();
        kind.bindAll({bunrui, code});
        switch (kind.fetch()) {
        case db::Fetch::Row:
            return true;
        case db::Fetch::End:
            return false;
        case db::Fetch::Failed:
            fail(kind.errorText());
            return false;
        }
        return false;
    }));
    progress().M_End();
}

void InputCheck::ChkHiroi()
{
    const qint64 headers = rowCount(u"拾い（Ｃ１）"_s);
    if (!m_error.isEmpty()) {
        return; // an uncounted table is not an empty one
    }
    progress().M_Start(u"Ｃ１チェック"_s, QString(), std::int32_t(headers), 0);
    if (headers == 0) {
        AddErrList(u"C1"_s, wholeTableSeq(), u"C15020"_s);
    }
    int counter = 0;
    {
        db::Statement members =
            m_project.prepare(u"SELECT 1 FROM \"拾い（Ｃ９）\" WHERE \"リンクキー\" = ? LIMIT 1"_s);
        db::Statement s = m_project.prepare(u"SELECT * FROM \"拾い（Ｃ１）\" ORDER BY \"キー\", rowid"_s);
        bool stopped = false;
        if (!s.forEachRow([&] {
                if (!nextRow(counter)) {
                    stopped = true;
                    return false;
                }
                C1Header h;
                h.seq = text(s, u"ＳＥＱ"_s);
                h.bui = text(s, u"部位"_s);
                h.setsu = text(s, u"節"_s);
                h.kai1 = text(s, u"階（１）"_s);
                h.kai2 = text(s, u"階（２）"_s);
                h.kigou = text(s, u"記号"_s);
                h.shiryouNagasa = text(s, u"資料長さ"_s);
                h.shiryouMenseki = text(s, u"資料面積"_s);
                h.baisu = text(s, u"倍数"_s);
                h.tosouShiji = text(s, u"塗装指示"_s);
                h.kakouShiji = text(s, u"加工指示"_s);
                h.srcKai = text(s, u"ＳＲＣ階"_s);
                members.reset();
                members.bind(1, s.value(u"キー"_s));
                switch (members.fetch()) {
                case db::Fetch::Row:
                    h.hasMembers = true;
                    break;
                case db::Fetch::End:
                    h.hasMembers = false;
                    break;
                case db::Fetch::Failed:
                    fail(members.errorText());
                    stopped = true;
                    return false;
                }
                for (const QString &code : checkC1Header(h, m_cache)) {
                    AddErrList(u"C1"_s, h.seq, code);
                }
                return true;
            })) {
            fail(s.errorText());
        }
        if (stopped) {
            return;
        }
    }
    if (checkMemberRows(u"C9"_s, u"拾い（Ｃ９）"_s, u"Ｃ９チェック"_s)) {
        progress().M_End();
    }
}

void InputCheck::ChkToroku()
{
    progress().M_Start(u"Ｄ１チェック"_s, QString(), std::int32_t(rowCount(u"登録リスト（Ｄ１）"_s)), 0);
    int counter = 0;
    {
        db::Statement members =
            m_project.prepare(u"SELECT 1 FROM \"登録リスト（Ｄ９）\" WHERE \"リンクキー\" = ? LIMIT 1"_s);
        db::Statement s =
            m_project.prepare(u"SELECT * FROM \"登録リスト（Ｄ１）\" ORDER BY \"キー\", rowid"_s);
        bool stopped = false;
        if (!s.forEachRow([&] {
                if (!nextRow(counter)) {
                    stopped = true;
                    return false;
                }
                members.reset();
                members.bind(1, s.value(u"キー"_s));
                bool hasMembers = false;
                switch (members.fetch()) {
                case db::Fetch::Row:
                    hasMembers = true;
                    break;
                case db::Fetch::End:
                    break;
                case db::Fetch::Failed:
                    fail(members.errorText());
                    stopped = true;
                    return false;
                }
                for (const QString &code : checkD1Header(text(s, u"登録リスト記号"_s), hasMembers)) {
                    AddErrList(u"D1"_s, text(s, u"ＳＥＱ"_s), code);
                }
                return true;
            })) {
            fail(s.errorText());
        }
        if (stopped) {
            return;
        }
    }
    if (checkMemberRows(u"D9"_s, u"登録リスト（Ｄ９）"_s, u"Ｄ９チェック"_s)) {
        progress().M_End();
    }
}

bool InputCheck::checkMemberRows(const QString &kbn, const QString &table, const QString &caption)
{
    int counter = 0;
    progress().M_Start(caption, QString(), std::int32_t(rowCount(table)), 0);
    db::Statement s = m_project.prepare(u"SELECT "_s + project::memberColumns() + u" FROM \""_s + table +
                                        u"\" ORDER BY \"リンクキー\", \"明細キー\", rowid"_s);
    bool stopped = false;
    if (!s.forEachRow([&] {
            if (!nextRow(counter)) {
                stopped = true;
                return false;
            }
            const Findings findings =
                checkMemberRow(kbn, project::readMemberRow(s), m_cache, *m_lookup, m_ryakuSize);
            if (!m_lookup->readError().isEmpty()) {
                fail(m_lookup->readError()); // a master row that could not be read is not missing
                stopped = true;
                return false;
            }
            addFindings(findings);
            return true;
        })) {
        fail(s.errorText());
    }
    return !stopped;
}

void InputCheck::ChkKeisanJyouken()
{
    progress().M_Start(u"計算基準チェック"_s, QString(), 1, 0);
    addFindings(ChkBunkaiZaisitu(m_cache));
    progress().M_Dsp(QString(), 1);
    progress().processEvents();
    if (!cancelled()) {
        progress().M_End();
    }
}

CheckVerdict InputCheck::ChkResult()
{
    db::Statement level =
        m_catalog->prepare(u"SELECT \"レベル\" FROM \"エラーＦ\" WHERE \"エラーNO\" = ? LIMIT 1"_s);
    db::Statement list = m_project.prepare(u"SELECT DISTINCT \"エラーＮＯ\" FROM \"エラーリスト\""_s);
    bool errors = false;
    bool stopped = false;
    if (!list.forEachRow([&] {
            level.reset();
            level.bind(1, list.value(0));
            switch (level.fetch()) {
            case db::Fetch::Row: {
                const QString l = level.value(0).toString();
                errors = l == u"E" || l == u"F";
                return !errors;
            }
            case db::Fetch::End:
                return true;
            case db::Fetch::Failed:
                fail(level.errorText());
                stopped = true;
                return false;
            }
            return true;
        })) {
        if (!stopped && !errors) {
            fail(list.errorText());
        }
    }
    return errors ? CheckVerdict::Errors : CheckVerdict::Clean;
}

void InputCheck::ChkClose()
{
    m_insert.reset();
    m_lookup.reset();
    if (m_catalog) {
        m_catalog->close();
        m_catalog.reset();
    }
}

bool emptyCheckTables(db::Connection &project)
{
    return project.exec(u"DELETE FROM \"エラーリスト\""_s) &&
           project.exec(u"DELETE FROM \"チェック用参照リスト\""_s);
}

} // namespace qmz3::checks
