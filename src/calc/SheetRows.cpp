#include "calc/SheetRows.h"

#include "db/Connection.h"
#include "db/Sql.h"
#include "db/Statement.h"

namespace qmz3::calc {

using namespace Qt::StringLiterals;

namespace {

struct Field
{
    const char16_t *name;
    int width;
};

const Field headFields[] = {
    {u"部位", 2},      {u"節", 2},       {u"階（１）", 2}, {u"階（２）", 2}, {u"記号", 10},
    {u"部分名称", 10}, {u"倍数", 3},     {u"塗装指示", 1}, {u"加工指示", 2}, {u"資料長さ", 6},
    {u"資料面積", 5},  {u"ＳＲＣ階", 2}, {u"ＳＥＱ", 5},   {u"キー", 0},
};

QString columnList(const Field *fields, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names << QString::fromUtf16(fields[i].name);
    }
    return db::nameList(names);
}

QString text(const db::Statement &st, int column, int width)
{
    return st.isNull(column) ? QString(width, u' ') : st.value(column).toString();
}

QString key(const QString &symbol)
{
    // Stored list symbols are padded to 16; compare them without the padding and without case.
    QString k = symbol;
    while (k.endsWith(u' ')) {
        k.chop(1);
    }
    return k.toUpper();
}

} // namespace

HiroiRow memberRow(const project::MemberRow &row, bool referenceList)
{
    using F = project::MemberField;
    HiroiRow r;
    const struct
    {
        F field;
        QString *target;
    } targets[] = {
        {F::Memo, &r.memo},
        {F::ZaisituTugite, &r.zaisituTugite},
        {F::ZaisyuCode, &r.zaisyu},
        {F::SizeA, &r.sizeA},
        {F::SizeB, &r.sizeB},
        {F::SizeC, &r.sizeC},
        {F::SizeD, &r.sizeD},
        {F::Fugou, &r.fugou},
        {F::SunpouW, &r.sunpouW},
        {F::SunpouL, &r.sunpouL},
        {F::KougenShiji, &r.kougenShiji},
        {F::Chouonpa, &r.ultraKasho},
        {F::SumiShiji, &r.sumiShiji},
        {F::BunkaiYousetsu, &r.bunkaiYousetsu},
        {F::TaikaCode, &r.taikaCode},
        {F::TaikaAtsu, &r.taikaAtsu},
        {F::TaikaKeijou, &r.taikaKeijou},
        {F::TaikaItojaku, &r.taikaItojaku},
        {F::TaikaSunpou, &r.taikaSunpou},
        {F::TosouCode, &r.tosouCode},
        {F::TosouKeijou, &r.tosouKeijou},
        {F::TosouNagasa, &r.tosouNagasa},
        {F::Ryakukigou, &r.shouryaku},
        {F::Seq, &r.seq},
        {F::Kasho, referenceList ? &r.d9Kasho : &r.c9Kasho},
        {F::Baisu, referenceList ? &r.d9Baisu : &r.c9Baisu},
        {F::SanshouKigou, &r.sanshouList},
        {F::KakouCode, &r.kakouCode},
        {F::SrcKai, &r.srcKai},
        {F::TaikaKai, &r.taikaKai},
        {F::TosouShiji, &r.tosouShiji},
    };
    for (const auto &t : targets) {
        *t.target = row.textOrBlanks(t.field);
    }
    if (referenceList) {
        r.d9Baisu = QString(3, u' ');
    }
    return r;
}

HiroiRow expandedListRow(const HiroiRow &listRow, const HiroiRow &takeOffRow)
{
    HiroiRow r = listRow;
    r.c9Kasho = takeOffRow.c9Kasho;
    r.c9Baisu = takeOffRow.c9Baisu;
    r.sanshouList = takeOffRow.sanshouList;
    r.kakouCode = takeOffRow.kakouCode;
    r.srcKai = takeOffRow.srcKai;
    r.taikaKai = takeOffRow.taikaKai;
    r.tosouShiji = takeOffRow.tosouShiji;
    return r;
}

QString headColumns()
{
    return columnList(headFields, int(std::size(headFields)));
}

void readHead(const db::Statement &st, HiroiHead &h)
{
    QString *targets[] = {&h.bui,        &h.setsu,         &h.kai1,           &h.kai2,
                          &h.kigou,      &h.bubunMeisho,   &h.baisu,          &h.tosouShiji,
                          &h.kakouShiji, &h.shiryouNagasa, &h.shiryouMenseki, &h.srcKai,
                          &h.seq};
    for (int i = 0; i < int(std::size(targets)); ++i) {
        *targets[i] = text(st, i, headFields[i].width);
    }
}

const ReferenceList *ReferenceLists::find(const QString &symbol, bool *ok)
{
    if (ok) {
        *ok = true;
    }
    const QString k = key(symbol);
    if (const auto it = m_lists.constFind(k); it != m_lists.constEnd()) {
        return &*it;
    }
    if (!m_headsLoaded && !loadHeads()) {
        if (ok) {
            *ok = false;
        }
        return nullptr;
    }
    const auto h = m_heads.constFind(k);
    if (h == m_heads.constEnd()) {
        return nullptr;
    }
    ReferenceList list = h->list;
    db::Statement rows = m_cn.prepare(u"SELECT "_s + project::memberColumns() + u" FROM "_s +
                                      db::quoteIdentifier(u"登録リスト（Ｄ９）"_s) + u" WHERE "_s +
                                      db::quoteIdentifier(u"リンクキー"_s) + u" = ? AND "_s +
                                      db::quoteIdentifier(u"明細キー"_s) + u" >= 0 ORDER BY "_s +
                                      db::quoteIdentifier(u"明細キー"_s) + u", rowid"_s);
    if (!rows.isValid()) {
        if (ok) {
            *ok = false;
        }
        return nullptr;
    }
    rows.bind(1, h->key);
    if (!rows.forEachRow([&] { list.rows.append(memberRow(project::readMemberRow(rows), true)); })) {
        if (ok) {
            *ok = false;
        }
        return nullptr;
    }
    return &*m_lists.insert(k, list);
}

bool ReferenceLists::loadHeads()
{
    // All headers at once: the first of each symbol in index order stands for it.
    const QString symbol = db::quoteIdentifier(u"登録リスト記号"_s);
    db::Statement head = m_cn.prepare(
        u"SELECT "_s + db::quoteIdentifier(u"キー"_s) + u", "_s + symbol + u", "_s +
        db::quoteIdentifier(u"塗装指示"_s) + u", "_s + db::quoteIdentifier(u"ＳＥＱ"_s) + u" FROM "_s +
        db::quoteIdentifier(u"登録リスト（Ｄ１）"_s) + u" ORDER BY "_s + symbol + u", rowid"_s);
    if (!head.isValid()) {
        return false;
    }
    const bool read = head.forEachRow([&] {
        Head h;
        h.key = head.value(0).toLongLong();
        h.list.symbol = text(head, 1, 16);
        h.list.tosouShiji = text(head, 2, 1);
        h.list.seq = text(head, 3, 5);
        const QString k = key(h.list.symbol);
        if (!m_heads.contains(k)) {
            m_heads.insert(k, h);
        }
    });
    if (!read) {

        m_heads.clear();
        return false;
    }
    m_headsLoaded = true;
    return true;
}

} // namespace qmz3::calc
