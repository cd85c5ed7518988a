#include "sheets/MemberSearch.h"

#include "common/ByteText.h"
#include "common/Log.h"
#include "db/Connection.h"
#include "project/ProjectDb.h"
#include "sheets/SheetDocument.h"

namespace qmz3::sheets {

namespace {

QString rightAligned(const QString &text, int width)
{
    return text.rightJustified(width, u' ');
}

QString tableName(project::Slot slot)
{
    return db::quoteIdentifier(project::slotTable(slot));
}

// Rows of a code table whose 使用区分 is 1, in key order.
QVector<CodeName> usedCodes(project::ProjectDb &project, project::Slot slot, const QString &codeColumn,
                            const QString &nameColumn, int codeWidth, QString *error)
{
    QVector<CodeName> out;
    db::Statement st = project.connection().prepare(
        QStringLiteral("SELECT ") + db::quoteIdentifier(codeColumn) + u',' + db::quoteIdentifier(nameColumn) +
        QStringLiteral(" FROM ") + tableName(slot) + QStringLiteral(" WHERE \"使用区分\" = 1 ORDER BY ") +
        db::quoteIdentifier(codeColumn));
    const bool read = st.forEachRow([&] {
        const QString code = st.value(0).toString();
        out.append({codeWidth > 0 ? rightAligned(code, codeWidth) : code, st.value(1).toString()});
    });
    if (!read && error && error->isEmpty()) {
        *error = db::failureText(QStringLiteral("検索の一覧を読めませんでした。"), project.connection());
    }
    return out;
}

const CodeName *findCode(const QVector<CodeName> &list, const QString &code)
{
    for (const CodeName &c : list) {
        if (c.code == code) {
            return &c;
        }
    }
    return nullptr;
}

QString seqNumber(const QString &stored)
{
    bool ok = false;
    const int n = stored.trimmed().toInt(&ok);
    return ok ? QString::number(n) : stored.trimmed();
}

QString ariNasi(const QString &text)
{
    if (text.startsWith(u'1')) {
        return QStringLiteral("あり");
    }
    if (text.startsWith(u'2')) {
        return QStringLiteral("なし");
    }
    return text;
}

QString firstCharCode(const QVector<CodeName> &list, const QString &text)
{
    if (text.isEmpty()) {
        return text;
    }
    const CodeName *c = findCode(list, text.left(1));
    return c ? c->code + u':' + c->name : text;
}

} // namespace

QString MemberLine::text() const
{
    return QStringList{zaisyu, sizeA, sizeB, sizeC, sizeD}.join(u'|');
}

void searchCodeListsLoad(project::ProjectDb &project, SearchCodeLists &lists)
{
    lists = SearchCodeLists();
    const CodeName blank;
    lists.bui =
        QVector<CodeName>{blank} + usedCodes(project, project::Slot::Bui, QStringLiteral("部位コード"),
                                             QStringLiteral("部位名称"), 2, &lists.error);
    lists.kakou =
        QVector<CodeName>{blank} + usedCodes(project, project::Slot::Kakou, QStringLiteral("加工コード"),
                                             QStringLiteral("加工名称"), 2, &lists.error);
    lists.taika =
        QVector<CodeName>{blank} + usedCodes(project, project::Slot::Taika, QStringLiteral("耐火コード"),
                                             QStringLiteral("耐火名称"), 0, &lists.error);
    lists.tosou =
        QVector<CodeName>{blank} + usedCodes(project, project::Slot::Tosou, QStringLiteral("塗装コード"),
                                             QStringLiteral("塗装名称"), 0, &lists.error);

    lists.zaisitu = {blank};
    for (CodeName c : usedCodes(project, project::Slot::Zaisitu, QStringLiteral("材質コード"),
                                QStringLiteral("材質名称"), 0, &lists.error)) {
        if (c.code == u"X") {
            c.name = QStringLiteral("材質無し");
        }
        lists.zaisitu << c;
    }
    for (int j = 1; j <= 3; ++j) {
        const db::Lookup<QVariant> name = project.connection().scalar(
            QStringLiteral("SELECT \"継手名称\" FROM ") + tableName(project::Slot::Tsugite) +
                QStringLiteral(" WHERE \"継手コード\" = ?1"),
            {j});
        if (name.failed() && lists.error.isEmpty()) {
            lists.error =
                db::failureText(QStringLiteral("検索の一覧を読めませんでした。"), project.connection());
        }
        const bool blank = name.failed() || name.value().isNull();
        lists.zaisitu.append({QString::number(j), blank ? QString(8, u' ') : name.value().toString()});
    }

    lists.setsu = QStringList{QString()};
    lists.kai = QStringList{QString()};
    db::Statement floors = project.connection().prepare(QStringLiteral("SELECT \"節\", \"階\" FROM ") +
                                                        tableName(project::Slot::SetsuKaiKijun) +
                                                        QStringLiteral(" ORDER BY \"キー\""));
    QString previous;
    bool first = true;
    const bool floorsRead = floors.forEachRow([&] {
        const QString setsu = floors.value(0).toString();
        if (first || setsu != previous) {
            lists.setsu << setsu;
        }
        previous = setsu;
        first = false;
        lists.kai << floors.value(1).toString();
    });
    if (!floorsRead && lists.error.isEmpty()) {
        lists.error = db::failureText(QStringLiteral("検索の一覧を読めませんでした。"), project.connection());
    }

    lists.members = {MemberLine()};
    db::Statement members = project.connection().prepare(
        QStringLiteral(
            "SELECT \"材種コード\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\" FROM ") +
        tableName(project::Slot::C9) +
        QStringLiteral(" WHERE trim(\"材種コード\") <> '' "
                       "GROUP BY \"材種コード\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\" "
                       "ORDER BY \"材種コード\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\""));
    const bool membersRead = members.forEachRow([&] {
        lists.members.append({members.value(0).toString(), members.value(1).toString(),
                              members.value(2).toString(), members.value(3).toString(),
                              members.value(4).toString()});
    });
    if (!membersRead && lists.error.isEmpty()) {
        lists.error = db::failureText(QStringLiteral("検索の一覧を読めませんでした。"), project.connection());
    }

    db::Statement names = project.connection().prepare(
        QStringLiteral("SELECT \"部位コード\", \"部位名称\" FROM ") + tableName(project::Slot::Bui));
    const bool namesRead =
        names.forEachRow([&] { lists.buiNames.insert(names.value(0).toInt(), names.value(1).toString()); });
    if (!namesRead && lists.error.isEmpty()) {
        lists.error = db::failureText(QStringLiteral("検索の一覧を読めませんでした。"), project.connection());
    }
}

FloorOrder::FloorOrder(const QStringList &floorsLowestFirst)
{
    for (int i = 0; i < floorsLowestFirst.size(); ++i) {
        const QString f = floorsLowestFirst[i].trimmed().toUpper();
        if (!f.isEmpty() && !m_position.contains(f)) {
            m_position.insert(f, i);
        }
    }
}

std::optional<int> FloorOrder::fixedRank(const QString &floor)
{
    const QString f = floor.trimmed().toUpper();
    bool ok = false;
    const int n = f.toInt(&ok);
    if (ok && n >= 1 && n <= 99) {
        return n;
    }
    if (f == u"PR") {
        return 200;
    }
    if (f == u"R") {
        return 300;
    }
    if (f.size() == 2 && f[1].isDigit() && f[1] != u'0') {
        const int d = f[1].digitValue();
        if (f[0] == u'B') {
            return -d;
        }
        if (f[0] == u'P') {
            return 100 + d;
        }
    }
    return std::nullopt;
}

bool FloorOrder::matches(const QString &floor, const QString &first, const QString &last) const
{
    const QString v = floor.trimmed().toUpper();
    const QString a = first.trimmed().toUpper();
    const QString b = last.trimmed().toUpper();
    if (v.isEmpty()) {
        return true;
    }
    if (v == a) {
        return true;
    }
    if (a.isEmpty() || b.isEmpty()) {
        return false;
    }
    if (m_position.contains(v) && m_position.contains(a) && m_position.contains(b)) {
        const int p = m_position.value(v);
        return m_position.value(a) <= p && p <= m_position.value(b);
    }
    const auto rv = fixedRank(v), ra = fixedRank(a), rb = fixedRank(b);
    return rv && ra && rb && *ra <= *rv && *rv <= *rb;
}

QVector<SearchHit> searchRun(project::ProjectDb &project, const SearchCriteria &criteria,
                             const SearchCodeLists &lists, QString *error)
{
    static const char16_t *const detailFields[] = {
        u"メモ",           u"材質継手コード", u"材種コード", u"サイズＡ",       u"サイズＢ",     u"サイズＣ",
        u"サイズＤ",       u"符号",           u"寸法Ｗ",     u"寸法Ｌ",         u"個所",         u"倍数",
        u"参照リスト記号", u"加工コード",     u"工現指示",   u"ＳＲＣ階",       u"超音波個所",   u"隅肉指示",
        u"分解溶接有無",   u"耐火コード",     u"耐火厚",     u"耐火形状コード", u"耐火糸尺長さ", u"耐火寸法",
        u"耐火階",         u"塗装指示",       u"塗装コード", u"塗装形状コード", u"塗装長さ",     u"省略記号",
        u"ＳＥＱ",         u"リンクキー",     u"明細キー",
    };
    QStringList select{QStringLiteral("A.\"部位\""),     QStringLiteral("A.\"節\""),
                       QStringLiteral("A.\"階（１）\""), QStringLiteral("A.\"階（２）\""),
                       QStringLiteral("A.\"記号\""),     QStringLiteral("A.\"部分名称\"")};
    for (const char16_t *f : detailFields) {
        select << QStringLiteral("B.") + db::quoteIdentifier(QString::fromUtf16(f));
    }
    QString sql = QStringLiteral("SELECT ") + select.join(u',') + QStringLiteral(" FROM ") +
                  tableName(project::Slot::C1) + QStringLiteral(" A JOIN ") + tableName(project::Slot::C9) +
                  QStringLiteral(" B ON A.\"キー\" = B.\"リンクキー\" WHERE 1 = 1");
    QVariantList params;
    auto criterion = [&](const QString &column, const QString &value) {
        if (value.trimmed().isEmpty()) {
            return;
        }
        params << value;
        sql += QStringLiteral(" AND ") + column + QStringLiteral(" = ?") + QString::number(params.size());
    };
    criterion(QStringLiteral("A.\"部位\""), criteria.SearchBui);
    criterion(QStringLiteral("A.\"節\""), criteria.SearchSetsu);
    criterion(QStringLiteral("B.\"加工コード\""), criteria.SearchKakou);
    criterion(QStringLiteral("B.\"材質継手コード\""), criteria.SearchZaisitu);
    criterion(QStringLiteral("B.\"材種コード\""), criteria.SearchZaisyu);
    criterion(QStringLiteral("B.\"サイズＡ\""), criteria.SearchSizeA);
    criterion(QStringLiteral("B.\"サイズＢ\""), criteria.SearchSizeB);
    criterion(QStringLiteral("B.\"サイズＣ\""), criteria.SearchSizeC);
    criterion(QStringLiteral("B.\"サイズＤ\""), criteria.SearchSizeD);
    sql += QStringLiteral(" ORDER BY A.\"出力順キー\", A.\"キー\", B.\"明細キー\"");

    const FloorOrder floors(lists.kai);
    QVector<SearchHit> hits;
    db::Statement st = project.connection().prepare(sql);
    st.bindAll(params);
    const bool read = st.forEachRow([&] {
        auto v = [&](int i) { return st.value(i).toString(); };
        if (!floors.matches(criteria.SearchKai, v(2), v(3))) {
            return;
        }
        SearchHit hit;
        QStringList &c = hit.cells;
        c = QStringList(HitColumns);
        c[1] = lists.buiNames.value(v(0).trimmed().toInt(), QString(16, u' '));
        c[2] = v(1);
        c[3] = v(2);
        c[4] = v(4);
        c[5] = v(5);
        // Detail values start at select position 6, in the order of detailFields.
        auto d = [&](int i) { return v(6 + i); };
        c[6] = d(0);
        const QString zaisitu = d(1);
        if (zaisitu.trimmed().isEmpty()) {
            c[7] = zaisitu;
        } else if (const CodeName *z = findCode(lists.zaisitu, zaisitu)) {
            c[7] = z->code == u"X" ? z->name : z->code + u':' + z->name;
        } else {
            c[7] = zaisitu.left(1);
        }
        c[8] = d(2);
        c[9] = d(3).left(4);
        c[10] = d(3).mid(4, 1);
        c[11] = d(4).left(4);
        c[12] = d(4).mid(4, 1);
        c[13] = d(5).left(3);
        c[14] = d(5).mid(3, 1);
        c[15] = d(6).left(3);
        c[16] = d(6).mid(3, 1);
        for (int i = 7; i <= 12; ++i) {
            c[10 + i] = d(i); // 符号 .. 参照リスト記号 into columns 18..23
        }
        const QString kakou = rightAligned(d(13), 2);
        if (kakou.trimmed().isEmpty()) {
            c[23] = QStringLiteral("  :");
        } else {
            const CodeName *k = findCode(lists.kakou, kakou);
            c[23] = k ? k->code + u':' + k->name : d(13);
        }
        const QString kougen = d(14);
        c[24] = kougen.startsWith(u'1')   ? QStringLiteral("1:工場")
                : kougen.startsWith(u'2') ? QStringLiteral("2:現場")
                                          : kougen;
        c[25] = d(15);
        c[26] = d(16);
        c[27] = d(17);
        c[28] = ariNasi(d(18));
        c[29] = firstCharCode(lists.taika, d(19));
        for (int i = 20; i <= 24; ++i) {
            c[10 + i] = d(i); // 耐火厚 .. 耐火階 into columns 31..35
        }
        c[35] = ariNasi(d(25));
        c[36] = firstCharCode(lists.tosou, d(26));
        c[37] = d(27);
        c[38] = d(28);
        c[39] = d(29);
        c[46] = seqNumber(d(30));
        c[47] = QString::number(st.value(6 + 31).toInt());
        c[48] = QString::number(st.value(6 + 32).toInt());
        hit.linkKey = st.value(6 + 31).toInt();
        hit.detailKey = st.value(6 + 32).toInt();
        hit.seqBlank = d(30).trimmed().isEmpty();
        hit.member = {d(2), d(3), d(4), d(5), d(6)};
        hits << hit;
    });
    if (!read) {
        // A part of the hits is never shown as all of them: a replace would miss the others.
        qCWarning(lcDb) << "reading the hits stopped early:" << st.errorText();
        if (error) {
            *error = db::failureText(QStringLiteral("検索の一覧を読めませんでした。"), project.connection());
        }
        return {};
    }
    return hits;
}

std::optional<JumpTarget> searchJumpTarget(project::ProjectDb &project, const SearchHit &hit, QString *error)
{
    const QString detail = tableName(project::Slot::C9);
    bool ok = true;
    // Each read adds to ok: one failure makes the whole target unknown.
    auto read = [&](const QString &sql, const QVariantList &params) {
        const db::Lookup<QVariant> v = project.connection().scalar(sql, params);
        ok = ok && !v.failed();
        return v.failed() ? QVariant() : v.value();
    };
    auto failed = [&] {
        if (error) {
            *error =
                db::failureText(QStringLiteral("検索した部材の行を読めませんでした。"), project.connection());
        }
        return std::nullopt;
    };
    const QVariant exists = read(QStringLiteral("SELECT count(*) FROM ") + detail +
                                     QStringLiteral(" WHERE \"リンクキー\" = ?1 AND \"明細キー\" = ?2"),
                                 {hit.linkKey, hit.detailKey});
    const QVariant header = read(QStringLiteral("SELECT count(*) FROM ") + tableName(project::Slot::C1) +
                                     QStringLiteral(" WHERE \"キー\" = ?1"),
                                 {hit.linkKey});
    if (!ok) {
        return failed();
    }
    if (exists.toInt() == 0 || header.toInt() == 0) {
        return std::nullopt;
    }
    // The sheet's rows are shown in 明細キー order without gaps.
    const int row = read(QStringLiteral("SELECT count(*) FROM ") + detail +
                             QStringLiteral(" WHERE \"リンクキー\" = ?1 AND \"明細キー\" <= ?2"),
                         {hit.linkKey, hit.detailKey})
                        .toInt();
    JumpTarget target{hit.linkKey, row, {}, 0};
    target.seq = read(QStringLiteral("SELECT trim(coalesce(\"ＳＥＱ\", '')) FROM ") + detail +
                          QStringLiteral(" WHERE \"リンクキー\" = ?1 AND \"明細キー\" = ?2"),
                      {hit.linkKey, hit.detailKey})
                     .toString();
    target.occurrence = read(QStringLiteral("SELECT count(*) FROM ") + detail +
                                 QStringLiteral(" WHERE \"リンクキー\" = ?1 AND \"明細キー\" <= ?2 "
                                                "AND trim(coalesce(\"ＳＥＱ\", '')) = ?3"),
                             {hit.linkKey, hit.detailKey, target.seq})
                            .toInt();
    if (!ok) {
        return failed();
    }
    return target;
}

int jumpRowInGrid(const SheetDocument &doc, const JumpTarget &target)
{
    if (target.seq.isEmpty()) {
        return target.row <= doc.rowCount() ? target.row : 0;
    }
    int first = 0;
    int seen = 0;
    for (int r = 1; r <= doc.rowCount(); ++r) {
        if (doc.cell(r, SeqColumn).trimmed() != target.seq) {
            continue;
        }
        if (++seen == target.occurrence) {
            return r;
        }
        if (first == 0) {
            first = r;
        }
    }
    // Fewer rows share the ＳＥＱ than were stored (one was deleted unsaved): the first of them.
    return first;
}

QStringList replaceSizes(const ReplaceInput &input)
{
    QStringList sizes;
    for (int i = 0; i < 4; ++i) {
        const int width = replaceSizeWidth(i);
        // The entry line cannot hold more; a wider text would overflow the stored field.
        const QString integer = input.sizeInt[i].trimmed().left(width);
        const QString tenth = input.sizeTenth[i].trimmed().left(1);
        sizes << (integer.isEmpty() ? QString(width, u' ') : rightAligned(integer, width)) +
                     (tenth.isEmpty() ? QStringLiteral(" ") : tenth);
    }
    return sizes;
}

std::optional<Refusal> replaceCheck(bool jumped, int chosenRows, const ReplaceInput &input)
{
    if (jumped) {
        return Refusal{{QStringLiteral("拾い画面を開いた後は置換画面を開けません."),
                        QStringLiteral("検索一致画面を閉じた後再度実行してください.")},
                       false};
    }
    if (chosenRows == 0) {
        return Refusal{{QStringLiteral("置換対象のデータを１件以上選択してください.")}, false};
    }
    if (input.zaisyu.trimmed().isEmpty()) {
        return Refusal{{QStringLiteral("材種を入力してください.")}, true};
    }
    if (replaceSizes(input).join(QString()).trimmed().isEmpty()) {
        return Refusal{{QStringLiteral("サイズABCDのうち１個は入力してください。")}, false};
    }
    return std::nullopt;
}

int replaceEntryMove(int column, bool back)
{
    if (!back) {
        static const int next[] = {0, 2, 4, 4, 6, 6, 8, 8, 1, 1};
        return column >= 1 && column <= 9 ? next[column] : column;
    }
    if (column == 1) {
        return 9;
    }
    if (column == 4 || column == 6 || column == 8) {
        return column - 2;
    }
    return column >= 2 && column <= 9 ? column - 1 : column;
}

int replaceEntryDot(int column)
{
    return column == 2 || column == 4 || column == 6 || column == 8 ? column + 1 : 0;
}

int replaceEntryKeyMode(int column)
{
    return column == 1 ? 6 : 1;
}

ReplaceResult searchReplace(project::ProjectDb &project, const QVector<SearchHit> &chosen,
                            const ReplaceInput &input)
{
    ReplaceResult result;
    static const QStringList memberColumns{QStringLiteral("材種コード"), QStringLiteral("サイズＡ"),
                                           QStringLiteral("サイズＢ"), QStringLiteral("サイズＣ"),
                                           QStringLiteral("サイズＤ")};
    const QStringList sizes = replaceSizes(input);
    QStringList sets;
    QVariantList newValues;
    if (input.useZaisyu) {
        sets << memberColumns[0];
        newValues << common::CutByteWidth(ZaisyuWidth, input.zaisyu);
    }
    for (int i = 0; i < 4; ++i) {
        if (input.useSize[i]) {
            sets << memberColumns[i + 1];
            newValues << sizes[i];
        }
    }
    if (sets.isEmpty()) {
        result.skipped = int(chosen.size());
        return result;
    }
    QString sql = QStringLiteral("UPDATE ") + tableName(project::Slot::C9) + QStringLiteral(" SET ");
    int n = 0;
    QStringList assignments;
    for (const QString &column : sets) {
        assignments << db::quoteIdentifier(column) + QStringLiteral(" = ?") + QString::number(++n);
    }
    const int linkParam = ++n;
    const int detailParam = ++n;
    sql += assignments.join(u',') + QStringLiteral(" WHERE \"リンクキー\" = ?") + QString::number(linkParam) +
           QStringLiteral(" AND \"明細キー\" = ?") + QString::number(detailParam);
    // Only while the row still holds the member that was found: a row saved since the search may now
    // be another row under the same keys.
    for (const QString &column : memberColumns) {
        sql += QStringLiteral(" AND ") + db::quoteIdentifier(column) + QStringLiteral(" IS ?") +
               QString::number(++n);
    }

    db::Transaction tx(project.connection());
    db::Statement st = project.connection().prepare(sql);
    for (const SearchHit &hit : chosen) {
        QVariantList values = newValues;
        values << hit.linkKey << hit.detailKey;
        for (const QString &v :
             {hit.member.zaisyu, hit.member.sizeA, hit.member.sizeB, hit.member.sizeC, hit.member.sizeD}) {
            values << (v.isNull() ? QVariant() : QVariant(v));
        }
        st.reset();
        if (!st.bindAll(values).exec()) {
            result.ok = false;
            result.error = st.errorText();
            result.changed = 0;
            result.skipped = 0;
            return result;
        }
        if (project.connection().changes() > 0) {
            ++result.changed;
        } else {
            ++result.skipped;
        }
    }
    if (!tx.commit()) {
        result = ReplaceResult{0, 0, false, project.connection().lastError()};
        return result;
    }
    if (!project.rs(project::Slot::C9).requery()) {
        // The replacement is in the file; only the shared cursor lags behind.
        qCWarning(lcDb) << "cannot re-read the detail rows:" << project.rs(project::Slot::C9).lastError();
    }
    return result;
}

} // namespace qmz3::sheets
