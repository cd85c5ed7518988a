#include "overview/Gaiyou3.h"

#include "db/Connection.h"
#include "overview/CodeTables.h"
#include "project/ProjectDb.h"

namespace qmz3::overview {

namespace {

struct Table
{
    const char16_t *table, *key, *name;
};
const Table paint{u"物件概要３塗装", u"塗装コード", u"塗装名称"};
const Table fire{u"物件概要３耐火", u"耐火コード", u"耐火名称"};

[[nodiscard]] bool loadTable(db::Connection &cn, const Table &t, std::array<bool, 10> &used,
                             std::array<QString, 10> &names)
{
    db::Statement st = cn.prepare(QStringLiteral("SELECT %1, %2, \"使用区分\" FROM %3")
                                      .arg(db::quoteIdentifier(QString::fromUtf16(t.key)),
                                           db::quoteIdentifier(QString::fromUtf16(t.name)),
                                           db::quoteIdentifier(QString::fromUtf16(t.table))));
    return st.forEachRow([&] {
        const int i = st.value(0).toInt();
        if (i >= 1 && i <= 9) {
            used[i] = st.value(2).toInt() != 0;
            names[i] = shownName(st.value(1).toString());
        }
    });
}

bool saveTable(db::Connection &cn, const Table &t, const std::array<bool, 10> &used,
               const std::array<QString, 10> &names)
{
    const QString sql = QStringLiteral("UPDATE %1 SET \"使用区分\" = ?, %2 = ? WHERE %3 = ?")
                            .arg(db::quoteIdentifier(QString::fromUtf16(t.table)),
                                 db::quoteIdentifier(QString::fromUtf16(t.name)),
                                 db::quoteIdentifier(QString::fromUtf16(t.key)));
    for (int i = 1; i <= 9; ++i) {
        if (!cn.exec(sql, {used[i] ? 1 : 0, cutName(names[i], CodeNameBytes), i})) {
            return false;
        }
    }
    return true;
}

} // namespace

QStringList gaiyou3PaintSuggestions(const QString &masterFile, QString *error)
{
    return nameSuggestions(masterFile, QStringLiteral("塗装"), QStringLiteral("塗装名称"), 16, error);
}

QStringList gaiyou3FireSuggestions(const QString &masterFile, QString *error)
{
    return nameSuggestions(masterFile, QStringLiteral("耐火"), QStringLiteral("耐火名称"), 16, error);
}

Gaiyou3Form gaiyou3Load(project::ProjectDb &project, bool newFile, QString *error)
{
    Gaiyou3Form f;
    if (!loadTable(project.connection(), paint, f.chkTos, f.cmbTos) ||
        !loadTable(project.connection(), fire, f.chkTai, f.cmbTai)) {
        if (error) {
            *error =
                db::failureText(QStringLiteral("物件概要３を読み込めませんでした。"), project.connection());
        }
        return Gaiyou3Form();
    }
    if (newFile) {
        f.chkTos[1] = true;
        f.chkTai[1] = true;
    }
    return f;
}

bool gaiyou3Save(const Gaiyou3Form &form, project::ProjectDb &project)
{
    db::Transaction tx(project.connection());
    if (!saveTable(project.connection(), paint, form.chkTos, form.cmbTos) ||
        !saveTable(project.connection(), fire, form.chkTai, form.cmbTai)) {
        return false;
    }
    return tx.commit();
}

const QStringList &gaiyou3Ring()
{
    static const QStringList ring = [] {
        QStringList r;
        for (int i = 1; i <= 9; ++i) {
            r << QStringLiteral("cmbTos(%1)").arg(i);
        }
        for (int i = 1; i <= 9; ++i) {
            r << QStringLiteral("cmbTai(%1)").arg(i);
        }
        return r;
    }();
    return ring;
}

} // namespace qmz3::overview
