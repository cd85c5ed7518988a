#include "project/MemberRow.h"

#include "db/Connection.h"
#include "db/Sql.h"
#include "db/Statement.h"

#include <QStringList>

namespace qmz3::project {

namespace {

struct FieldInfo
{
    const char16_t *name;
    int width;
    bool takeOffOnly;
};

const FieldInfo fieldInfo[MemberFieldCount] = {
    {u"メモ", 16, false},        {u"材質継手コード", 1, false},
    {u"材種コード", 2, false},   {u"サイズＡ", 5, false},
    {u"サイズＢ", 5, false},     {u"サイズＣ", 4, false},
    {u"サイズＤ", 4, false},     {u"符号", 1, false},
    {u"寸法Ｗ", 6, false},       {u"寸法Ｌ", 6, false},
    {u"個所", 3, false},         {u"参照リスト記号", 16, true},
    {u"加工コード", 2, true},    {u"倍数", 3, true},
    {u"工現指示", 1, false},     {u"ＳＲＣ階", 2, true},
    {u"超音波個所", 3, false},   {u"隅肉指示", 1, false},
    {u"分解溶接有無", 1, false}, {u"耐火コード", 1, false},
    {u"耐火厚", 3, false},       {u"耐火形状コード", 1, false},
    {u"耐火糸尺長さ", 4, false}, {u"耐火寸法", 6, false},
    {u"耐火階", 2, true},        {u"塗装指示", 1, false},
    {u"塗装コード", 1, false},   {u"塗装形状コード", 1, false},
    {u"塗装長さ", 6, false},     {u"省略記号", 5, false},
    {u"ＳＥＱ", 5, false},
};

} // namespace

QString memberFieldName(MemberField field)
{
    return QString::fromUtf16(fieldInfo[std::size_t(field)].name);
}

int memberFieldWidth(MemberField field)
{
    return fieldInfo[std::size_t(field)].width;
}

bool isTakeOffOnly(MemberField field)
{
    return fieldInfo[std::size_t(field)].takeOffOnly;
}

QString MemberRow::textOrBlanks(MemberField f) const
{
    return isNull(f) ? QString(memberFieldWidth(f), u' ') : (*this)[f];
}

QString memberColumns()
{
    QStringList names;
    for (int i = 0; i < MemberFieldCount; ++i) {
        names << memberFieldName(MemberField(i));
    }
    names << QStringLiteral("リンクキー") << QStringLiteral("明細キー");
    return db::nameList(names);
}

MemberRow readMemberRow(const db::Statement &st, int firstColumn)
{
    MemberRow row;
    for (int i = 0; i < MemberFieldCount; ++i) {
        const int column = firstColumn + i;
        if (st.isNull(column)) {
            row.null.set(std::size_t(i));
        } else {
            row.fields[std::size_t(i)] = st.value(column).toString();
        }
    }
    row.linkKey = st.value(firstColumn + MemberFieldCount).toLongLong();
    row.detailKey = st.value(firstColumn + MemberFieldCount + 1).toLongLong();
    return row;
}

} // namespace qmz3::project
