#include "masters/AddToBuzaiMst.h"

#include "common/ByteText.h"
#include "common/Currency.h"
#include "common/NumericText.h"
#include "db/Connection.h"

using namespace Qt::StringLiterals;

namespace qmz3::masters {

QString addToMasterQuestion(int sheet)
{
    if (sheet == 2) {
        return u"部材ﾏｽﾀｰに[継手形状ﾀｲﾌﾟ][材種ｺｰﾄﾞ][溶接ｻｲｽﾞ]が同一の\rﾚｺｰﾄﾞが存在する場合、上書きしてよろしいですか？"_s;
    }
    return u"部材ﾏｽﾀｰに[材種ｺｰﾄﾞ][ｻｲｽﾞA][ｻｲｽﾞB][ｻｲｽﾞC][ｻｲｽﾞD]が同一の\rﾚｺｰﾄﾞが存在する場合、上書きしてよろしいですか？"_s;
}

namespace {

common::Currency currencyOf(const QString &text)
{
    return common::Currency::fromString(common::NumOrZero(text));
}

} // namespace

StoreResult addToCompanyMaster(const QString &masterFile, int sheet, const BuzaiSheet &materials, int first,
                               int last, const QString &kind, int joint, bool overwrite)
{
    const QString what = u"部材マスターに追加できませんでした。"_s;
    db::Connection cn;
    if (!cn.open(masterFile)) {
        return {false, db::failureText(what, cn)};
    }
    const auto fail = [&] { return StoreResult{false, db::failureText(what, cn)}; };
    db::Transaction tx(cn);
    if (!tx.isActive()) {
        return fail();
    }
    const bool welds = sheet == 2;
    for (int r = first; r <= last; ++r) {
        QVariantList key;
        QVariantList rest;
        QString exists;
        QString insert;
        QString update;
        if (welds) {
            const common::Currency size = currencyOf(materials.cell(r, SizeCol::WeldSize));
            if (size.isZero()) {
                continue;
            }
            key = {joint, kind, size.toVariant()};
            rest = {currencyOf(materials.cell(r, SizeCol::WeldRate)).toVariant()};
            exists =
                u"SELECT rowid FROM \"溶接マスター\" WHERE \"継手コード\" = ? AND \"材種コード\" = ? AND \"溶接サイズ\" = ?"_s;
            insert =
                u"INSERT INTO \"溶接マスター\" (\"継手コード\", \"材種コード\", \"溶接サイズ\", \"換算率\") VALUES (?, ?, ?, ?)"_s;
            update = u"UPDATE \"溶接マスター\" SET \"継手コード\" = ?, \"材種コード\" = ?, \"溶接サイズ\" = "
                     u"?, \"換算率\" = ? "
                     "WHERE rowid = ?"_s;
        } else {
            QVariantList sizes;
            bool any = false;
            for (int c = SizeCol::A; c < SizeCol::A + 4; ++c) {
                const common::Currency v = currencyOf(materials.cell(r, c));
                any = any || !v.isZero();
                sizes.append(v.toVariant());
            }
            if (!any) {
                continue;
            }
            key = QVariantList{kind} + sizes;
            const QString abbreviation = materials.cell(r, SizeCol::Abbreviation);
            rest = {currencyOf(materials.cell(r, SizeCol::Weight)).toVariant(),
                    currencyOf(materials.cell(r, SizeCol::Area)).toVariant(),
                    abbreviation.trimmed().isEmpty() ? QVariant() : QVariant(abbreviation)};
            exists = u"SELECT rowid FROM \"材料マスター\" WHERE \"材種コード\" = ? AND \"サイズＡ\" = ? AND "
                     u"\"サイズＢ\" = ? "
                     "AND \"サイズＣ\" = ? AND \"サイズＤ\" = ?"_s;
            insert = u"INSERT INTO \"材料マスター\" (\"材種コード\", \"サイズＡ\", \"サイズＢ\", "
                     u"\"サイズＣ\", \"サイズＤ\", "
                     "\"単位重量\", \"単位面積\", \"省略記号\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s;
            update =
                u"UPDATE \"材料マスター\" SET \"材種コード\" = ?, \"サイズＡ\" = ?, \"サイズＢ\" = ?, "
                u"\"サイズＣ\" = ?, "
                "\"サイズＤ\" = ?, \"単位重量\" = ?, \"単位面積\" = ?, \"省略記号\" = ? WHERE rowid = ?"_s;
        }
        const db::Lookup<QVariant> rowidRead = cn.scalar(exists, key);
        if (rowidRead.failed()) {
            return fail();
        }
        const QVariant rowid = rowidRead.value();
        if (rowid.isNull()) {
            if (!cn.exec(insert, key + rest)) {
                return fail();
            }
        } else if (overwrite) {
            if (!cn.exec(update, key + rest + QVariantList{rowid})) {
                return fail();
            }
        }
    }
    if (!tx.commit()) {
        return fail();
    }
    return {};
}

} // namespace qmz3::masters
