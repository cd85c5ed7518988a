#include "shell/Lookups.h"

#include "common/Log.h"
#include "project/ProjectDb.h"

namespace qmz3::shell {

namespace {

// Re-reads the slot, seeks the key on its primary key and gives the field, or a null value.
QVariant lookUp(project::ProjectDb &project, project::Slot slot, const QVariantList &key,
                const QString &field)
{
    db::Recordset &rs = project.rs(slot);
    if (!rs.isOpen()) {
        return {};
    }
    // A table that cannot be read looks up as a missing row, as the callers show a blank name
    // for; the failure is logged.
    if (!rs.requery() ||
        (rs.index() != QStringLiteral("PrimaryKey") && !rs.setIndex(QStringLiteral("PrimaryKey")))) {
        qCWarning(lcDb) << "cannot look up in" << rs.table() << rs.lastError();
        return {};
    }
    if (!rs.seek(key, db::Recordset::SeekMode::FirstEQ) || !rs.hasRow()) {
        if (rs.failed()) {
            qCWarning(lcDb) << "cannot look up in" << rs.table() << rs.lastError();
        }
        return {};
    }
    return rs.value(field);
}

QString textOr(const QVariant &v, int blanks)
{
    return v.isNull() ? QString(blanks, u' ') : v.toString();
}

} // namespace

QString GetBuiName(project::ProjectDb &project, std::uint8_t bui)
{
    return textOr(lookUp(project, project::Slot::Bui, {bui}, QStringLiteral("部位名称")), 16);
}

std::uint8_t GetBuiVHKbn(project::ProjectDb &project, std::uint8_t bui)
{
    const QVariant v = lookUp(project, project::Slot::Bui, {bui}, QStringLiteral("垂直水平区分"));
    return v.isNull() ? 0 : std::uint8_t(v.toInt());
}

QString GetKakouName(project::ProjectDb &project, std::uint8_t kakou)
{
    return textOr(lookUp(project, project::Slot::Kakou, {kakou}, QStringLiteral("加工名称")), 16);
}

QString GetTosouName(project::ProjectDb &project, std::uint8_t tosou)
{
    return textOr(lookUp(project, project::Slot::Tosou, {tosou}, QStringLiteral("塗装名称")), 16);
}

QString GetTaikaName(project::ProjectDb &project, std::uint8_t taika)
{
    return textOr(lookUp(project, project::Slot::Taika, {taika}, QStringLiteral("耐火名称")), 16);
}

QString GetZaisyuName(project::ProjectDb &project, std::uint8_t bunrui, const QString &zaisyu)
{
    return textOr(lookUp(project, project::Slot::Zaisyu, {bunrui, zaisyu}, QStringLiteral("材種名称")), 20);
}

common::Currency GetLossRate(project::ProjectDb &project, std::uint8_t bunrui, const QString &zaisyu)
{
    return common::Currency::fromVariant(
        lookUp(project, project::Slot::Zaisyu, {bunrui, zaisyu}, QStringLiteral("ロス率")));
}

QString GetZaisituName(project::ProjectDb &project, std::uint8_t kind, const QString &code)
{
    if (kind == 1 || kind == 2) {
        return textOr(lookUp(project, project::Slot::Zaisitu, {code}, QStringLiteral("材質名称")), 8);
    }
    if (kind == 3) {
        return textOr(lookUp(project, project::Slot::Tsugite, {code.toInt()}, QStringLiteral("継手名称")), 8);
    }
    return {};
}

QString GetKaiName(project::ProjectDb &project, std::uint8_t kind, std::uint8_t kai, std::uint8_t bui)
{
    const int way = kind == 2 ? GetBuiVHKbn(project, bui) : 2;
    if (way == 1) {
        return kai == 0 ? QStringLiteral("  ") : QStringLiteral("%1").arg(kai, 2);
    }
    if (way != 2) {
        return QStringLiteral("  ");
    }
    // On the table's current index, without re-reading it.
    db::Recordset &rs = project.rs(project::Slot::SetsuKaiHenkan);
    if (!rs.isOpen() || !rs.seek({kai}, db::Recordset::SeekMode::FirstEQ) || !rs.hasRow()) {
        return QStringLiteral("  ");
    }
    return textOr(rs.value(QStringLiteral("階")), 2);
}

QString GetTaniName(std::uint8_t tani)
{
    switch (tani) {
    case 0:
        return QStringLiteral("個");
    case 1:
        return QStringLiteral("ｍ");
    case 2:
        return QStringLiteral("㎡");
    }
    return {};
}

} // namespace qmz3::shell
