#include "calc/CalcCache.h"

namespace qmz3::calc {

namespace {

QString sizeKey(const QString &zaisyu, const std::array<common::Currency, 4> &size)
{
    QString k = zaisyu;
    for (const common::Currency &c : size) {
        k += u'|' + QString::number(c.raw());
    }
    return k;
}

} // namespace

int shapeIndex(const QString &zaisyu)
{
    static const char16_t *const shapes[] = {u"BH", u"BT", u"TH", u"BB", u"BX", u"BY"};
    const QString t = zaisyu.trimmed();
    for (int i = 0; i < 6; ++i) {
        if (t == QStringView(shapes[i])) {
            return i + 1;
        }
    }
    return 0;
}

void CalcCache::clearMasters()
{
    m_kinds.clear();
    m_kindByCode.clear();
    m_kindByClassCode.clear();
    m_materials.clear();
    m_materialsByAbbrev.clear();
    m_welds.clear();
}

void CalcCache::addKind(const KindInfo &kind)
{
    m_kinds.append(kind);
    const int i = int(m_kinds.size()) - 1;
    const QString code = key(kind.zaisyu);
    if (!m_kindByCode.contains(code)) {
        m_kindByCode.insert(code, i);
    }
    const QString classCode = QString::number(kind.bunrui) + u'|' + code;
    if (!m_kindByClassCode.contains(classCode)) {
        m_kindByClassCode.insert(classCode, i);
    }
}

void CalcCache::addMaterial(const QString &zaisyu, const MaterialInfo &material, const QString &shouryaku)
{
    const QString k = sizeKey(key(zaisyu), material.size);
    if (!m_materials.contains(k)) {
        m_materials.insert(k, material);
    }
    if (!shouryaku.trimmed().isEmpty()) {
        const QString a = key(zaisyu) + u'|' + shouryaku.trimmed().toUpper();
        if (!m_materialsByAbbrev.contains(a)) {
            m_materialsByAbbrev.insert(a, material);
        }
    }
}

void CalcCache::addWeld(int joint, const QString &zaisyu, common::Currency size, const Exact &rate)
{
    const QString k = QString::number(joint) + u'|' + key(zaisyu) + u'|' + QString::number(size.raw());
    if (!m_welds.contains(k)) {
        m_welds.insert(k, rate);
    }
}

const KindInfo *CalcCache::kindByCode(const QString &zaisyu) const
{
    const auto it = m_kindByCode.constFind(key(zaisyu));
    return it == m_kindByCode.constEnd() ? nullptr : &m_kinds[*it];
}

const KindInfo *CalcCache::kind(int bunrui, const QString &zaisyu) const
{
    const auto it = m_kindByClassCode.constFind(QString::number(bunrui) + u'|' + key(zaisyu));
    return it == m_kindByClassCode.constEnd() ? nullptr : &m_kinds[*it];
}

const MaterialInfo *CalcCache::material(const QString &zaisyu,
                                        const std::array<common::Currency, 4> &size) const
{
    const auto it = m_materials.constFind(sizeKey(key(zaisyu), size));
    return it == m_materials.constEnd() ? nullptr : &*it;
}

const MaterialInfo *CalcCache::materialByAbbreviation(const QString &zaisyu, const QString &shouryaku) const
{
    const auto it = m_materialsByAbbrev.constFind(key(zaisyu) + u'|' + shouryaku.trimmed().toUpper());
    return it == m_materialsByAbbrev.constEnd() ? nullptr : &*it;
}

std::optional<Exact> CalcCache::weldRate(int joint, const QString &zaisyu, common::Currency size) const
{
    const auto it =
        m_welds.constFind(QString::number(joint) + u'|' + key(zaisyu) + u'|' + QString::number(size.raw()));
    if (it == m_welds.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

int CalcCache::SetsuKaiLookup(const QString &kai, int mode) const
{
    if (mode != 1) {
        return 0;
    }
    for (qsizetype i = 1; i < setsuKaiTbl.size(); ++i) {
        if (setsuKaiTbl[i].kai.compare(kai, Qt::CaseInsensitive) == 0) {
            return setsuKaiTbl[i].kaiCode;
        }
    }
    return 0;
}

int CalcCache::SetsuKaiLookup(int code, int mode) const
{
    for (qsizetype i = 1; i < setsuKaiTbl.size(); ++i) {
        const SetsuKaiEntry &e = setsuKaiTbl[i];
        if (mode == 2 && e.setsuCode == code) {
            return e.kaiCode;
        }
        if (mode == 3 && e.kaiCode == code) {
            return e.setsuCode;
        }
    }
    return 0;
}

} // namespace qmz3::calc
