#include "settings/Bunkai.h"

#include "common/Paths.h"

namespace qmz3::settings {

using namespace Qt::Literals::StringLiterals;

QString bunkaiTable(BunkaiShape shape)
{
    static const char16_t *const tables[] = {u"分解ＢＨ", u"分解ＢＴ", u"分解ＴＨ",
                                             u"分解ＢＢ", u"分解ＢＸ", u"分解ＢＹ"};
    return QString::fromUtf16(tables[int(shape)]);
}

QString bunkaiCode(BunkaiShape shape)
{
    static const char16_t *const codes[] = {u"BH", u"BT", u"TH", u"BB", u"BX", u"BY"};
    return QString::fromUtf16(codes[int(shape)]);
}

QString bunkaiWeldDefault(BunkaiShape shape)
{
    return shape == BunkaiShape::TH || shape == BunkaiShape::BB ? QStringLiteral("WB") : QStringLiteral("WQ");
}

bool hasPatterns(BunkaiShape shape)
{
    return shape == BunkaiShape::BX || shape == BunkaiShape::BY;
}

bool keepsMaterials(Store store, BunkaiShape shape)
{
    return store == Store::Project &&
           (shape == BunkaiShape::BH || shape == BunkaiShape::BT || shape == BunkaiShape::BY);
}

namespace {

ListItem kindItem(const QString &code, const QString &name)
{
    const QString kept = code.leftJustified(2);
    return {kept, kept + u':' + name};
}

bool readKinds(db::Connection &cn, const QString &table, bool byKey, BunkaiLists &lists, QString *error)
{
    static const QStringList notSections = {u"BH"_s, u"BT"_s, u"TH"_s, u"BB"_s, u"BX"_s,
                                            u"BY"_s, u"PL"_s, u"AB"_s, u"AL"_s, u"AR"_s};
    db::Statement st =
        cn.prepare(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %5")
                       .arg(db::quoteIdentifier(QStringLiteral("分類コード")),
                            db::quoteIdentifier(QStringLiteral("材種コード")),
                            db::quoteIdentifier(QStringLiteral("材種名称")), db::quoteIdentifier(table),
                            byKey ? db::quoteIdentifier(QStringLiteral("分類コード")) + u", "_s +
                                        db::quoteIdentifier(QStringLiteral("材種コード"))
                                  : QStringLiteral("rowid")));
    if (!st.forEachRow([&] {
            const qint64 group = st.integer(0);
            const QString code = st.text(1);
            if (group == 3) {
                lists.weldKinds.append(kindItem(code, st.text(2)));
            } else if (group == 1 && !notSections.contains(code.trimmed())) {
                lists.sections.append(kindItem(code, st.text(2)));
            }
        })) {
        if (error) {
            *error = failure(table + QStringLiteral("を読めませんでした。"), st.errorText());
        }
        return false;
    }
    return true;
}

bool readJoints(db::Connection &cn, BunkaiLists &lists, QString *error)
{
    db::Statement st = cn.prepare(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY rowid")
                                      .arg(db::quoteIdentifier(QStringLiteral("継手コード")),
                                           db::quoteIdentifier(QStringLiteral("継手名称")),
                                           db::quoteIdentifier(QStringLiteral("継手コード名称"))));
    if (!st.forEachRow([&] {
            const qint64 code = st.integer(0);
            const QString name = code == 0 ? QStringLiteral("（なし）") : st.text(1);
            lists.joints.append({QString::number(code), QString::number(code) + u':' + name});
        })) {
        if (error) {
            *error = failure(QStringLiteral("継手コード名称を読めませんでした。"), st.errorText());
        }
        return false;
    }
    return true;
}

bool readMaterials(db::Connection &cn, BunkaiLists &lists, QString *error)
{
    db::Statement st = cn.prepare(QStringLiteral("SELECT %1, %2, %3 FROM %4 ORDER BY %1")
                                      .arg(db::quoteIdentifier(QStringLiteral("材質コード")),
                                           db::quoteIdentifier(QStringLiteral("材質名称")),
                                           db::quoteIdentifier(QStringLiteral("使用区分")),
                                           db::quoteIdentifier(QStringLiteral("物件概要２材質"))));
    bool any = false;
    QVector<ListItem> items;
    if (!st.forEachRow([&] {
            any = true;
            if (st.text(2).trimmed() != u"1"_s) {
                return;
            }
            const QString code = st.text(0);
            const QString name = code == u"X"_s ? QStringLiteral("材質無し") : st.text(1);
            items.append({code.left(1), code + u':' + name});
        })) {

        if (error) {
            *error = failure(QStringLiteral("物件概要２材質を読めませんでした。"), st.errorText());
        }
        return false;
    }
    if (any) {
        lists.materials.append({u" "_s, u" "_s});
        lists.materials += items;
    }
    return true;
}

// The first item, then the first whose kept code, trimmed, equals the stored one.
int pick(const QVector<ListItem> &items, const QVariant &stored)
{
    if (items.isEmpty()) {
        return -1;
    }
    if (!stored.isNull()) {
        const QString s = stored.toString().trimmed();
        for (int i = 0; i < items.size(); ++i) {
            if (items[i].code.trimmed().compare(s, Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
    }
    return 0;
}

// Materials match on the first character of the item's text.
int pickMaterial(const QVector<ListItem> &items, const QVariant &stored)
{
    if (items.isEmpty()) {
        return -1;
    }
    if (!stored.isNull()) {
        const QString s = stored.toString();
        for (int i = 0; i < items.size(); ++i) {
            if (!s.isEmpty() && items[i].text.left(1).compare(s.left(1), Qt::CaseInsensitive) == 0) {
                return i;
            }
        }
    }
    return 0;
}

QString materialCode(const QVector<ListItem> &items, int index)
{
    return index >= 0 && index < items.size() ? items[index].text.left(1) : u" "_s;
}

QString keptCode(const QVector<ListItem> &items, int index, const QString &fallback)
{
    return index >= 0 && index < items.size() ? items[index].code.trimmed() : fallback;
}

QString materialField(int n)
{
    static const char16_t *const fields[] = {u"材質名称１", u"材質名称２", u"材質名称３", u"材質名称４",
                                             u"材質名称５"};
    return QString::fromUtf16(fields[n]);
}

QString sectionField(int n)
{
    static const char16_t *const fields[] = {u"分解形鋼材種①", u"分解形鋼材種②", u"分解形鋼材種③"};
    return QString::fromUtf16(fields[n]);
}

QString placeField(BunkaiShape shape, int n)
{
    if (!hasPatterns(shape)) {
        return QStringLiteral("溶接個所");
    }
    static const char16_t *const fields[] = {u"溶接個所鋼板", u"溶接個所形鋼", u"溶接個所形鋼鋼板"};
    return QString::fromUtf16(fields[n]);
}

// The BY material lists each stored pattern keeps, by 材質名称 field.
QVector<int> byMaterialLists(int pattern)
{
    switch (pattern) {
    case 0:
        return {0, 1, 2};
    case 1:
        return {3, 4};
    case 2:
        return {5, 6, 7};
    default:
        return {};
    }
}

} // namespace

bool LoadBunkaiLists(Store store, db::Connection &cn, BunkaiLists &lists, QString *error)
{
    lists = {};
    if (store == Store::Company) {
        // The weld kinds come from the company member master itself, not a work copy of it.
        db::Connection master;
        if (!master.open(common::mstFile(QStringLiteral("鉄骨部材マスター.SD3")),
                         db::Connection::Mode::ReadOnly)) {
            if (error) {
                *error = db::failureText(QStringLiteral("鉄骨部材マスターを開けませんでした。"), master);
            }
            return false;
        }
        return readKinds(master, QStringLiteral("材種マスター"), false, lists, error) &&
               readJoints(master, lists, error);
    }
    return readKinds(cn, QStringLiteral("物件材種マスター"), true, lists, error) &&
           readJoints(cn, lists, error) && readMaterials(cn, lists, error);
}

bool LoadBunkaiRow(db::Connection &cn, Store store, BunkaiShape shape, const BunkaiLists &lists,
                   BunkaiRow &row, QString *error)
{
    QVariantMap v;
    if (!readFirstRow(cn, bunkaiTable(shape), v, error)) {
        return false;
    }
    row = {};
    row.weldKind = pick(lists.weldKinds, v.value(QStringLiteral("溶接材種コード")));
    row.joint = lists.joints.isEmpty() ? -1 : 0;
    const QVariant joint = v.value(QStringLiteral("溶接継手コード"));
    if (!joint.isNull()) {
        const double j = joint.toDouble();
        for (int k = 0; k <= 3; ++k) {
            if (j == k && k < lists.joints.size()) {
                row.joint = k;
            }
        }
    }
    if (shape == BunkaiShape::TH) {
        row.thExtra = numberText(v.value(QStringLiteral("ＴＨ余長")));
    }
    const int places = hasPatterns(shape) ? 3 : 1;
    for (int n = 0; n < places; ++n) {
        row.places[n] = numberText(v.value(placeField(shape, n)));
    }
    row.memo = optionIndex(v.value(QStringLiteral("メモフラグ")), 0);
    if (hasPatterns(shape)) {
        const QVariant p = v.value(QStringLiteral("鋼材分解パターン"));
        const int stored = p.isNull() ? -1 : p.toInt();
        row.pattern = stored >= 0 && stored <= 2 ? stored : 0;
        for (int n = 0; n < 3; ++n) {
            row.sections[n] = pick(lists.sections, v.value(sectionField(n)));
        }
        if (keepsMaterials(store, shape)) {
            for (int &m : row.materials) {
                m = lists.materials.isEmpty() ? -1 : 0;
            }
            const QVector<int> kept = byMaterialLists(p.isNull() ? -1 : p.toInt());
            for (int n = 0; n < kept.size(); ++n) {
                row.materials[kept[n]] = pickMaterial(lists.materials, v.value(materialField(n)));
            }
        }
    } else if (keepsMaterials(store, shape)) {
        row.materials[0] = pickMaterial(lists.materials, v.value(materialField(0)));
        row.materials[1] = pickMaterial(lists.materials, v.value(materialField(1)));
    }
    return true;
}

bool SaveBunkaiRow(db::Connection &cn, Store store, BunkaiShape shape, const BunkaiLists &lists,
                   const BunkaiRow &row, QString *error)
{
    FieldValues f;
    f.append({QStringLiteral("溶接材種コード"),
              keptCode(lists.weldKinds, row.weldKind, bunkaiWeldDefault(shape))});
    f.append({QStringLiteral("溶接継手コード"), row.joint >= 0 && row.joint <= 3 ? row.joint : 0});
    if (shape == BunkaiShape::TH) {
        f.append({QStringLiteral("ＴＨ余長"), wholeOrZero(row.thExtra)});
    }
    const int places = hasPatterns(shape) ? 3 : 1;
    for (int n = 0; n < places; ++n) {
        f.append({placeField(shape, n), wholeOrZero(row.places[n])});
    }
    f.append({QStringLiteral("メモフラグ"), row.memo == 0 ? 0 : 1});
    if (hasPatterns(shape)) {
        f.append({QStringLiteral("鋼材分解パターン"), row.pattern});
        static const char16_t *const defaults[] = {u"H", u"CT", u"H"};
        for (int n = 0; n < 3; ++n) {
            f.append({sectionField(n),
                      keptCode(lists.sections, row.sections[n], QString::fromUtf16(defaults[n]))});
        }
        if (keepsMaterials(store, shape)) {
            const QVector<int> kept = byMaterialLists(row.pattern);
            for (int n = 0; n < 5; ++n) {
                f.append({materialField(n),
                          n < kept.size() ? materialCode(lists.materials, row.materials[kept[n]]) : u" "_s});
            }
        }
    } else if (keepsMaterials(store, shape)) {
        f.append({materialField(0), materialCode(lists.materials, row.materials[0])});
        f.append({materialField(1), materialCode(lists.materials, row.materials[1])});
    }
    return writeFirstRow(cn, bunkaiTable(shape), f, error);
}

} // namespace qmz3::settings
