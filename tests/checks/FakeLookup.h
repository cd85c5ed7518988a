#pragma once

#include "support/QtPrinters.h"
#include "checks/CheckTypes.h"
#include "checks/CodeText.h"
#include "checks/MasterLookup.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace qmz3::checks::test {

// Master tables in memory, matched on codes as the project tables are (any padding, either case).
// Member keys are written "kind a b c d" with the sizes in millimetres as Currency texts
// ("PL 12 0 0 0"); every member question is recorded.
class FakeLookup : public MasterLookup
{
public:
    QHash<QString, Zaisyu> kinds;
    QSet<QString> members;
    QHash<QString, std::array<common::Currency, 4>> ryaku; // "kind|記号"
    QSet<QString> welds;                                   // "joint kind size"
    QHash<QString, std::array<common::Currency, 3>> sumi;  // thickness text
    QSet<QString> anchors;                                 // "AB 24"
    QHash<QString, qint64> d1Keys;
    QHash<qint64, QString> c1Parts;
    QStringList memberQuestions;

    std::optional<Zaisyu> zaisyu(const QString &code) override
    {
        for (auto it = kinds.cbegin(); it != kinds.cend(); ++it) {
            if (sameCode(it.key(), code)) {
                return *it;
            }
        }
        return std::nullopt;
    }
    bool zairyoExists(const QString &kind, common::Currency a, common::Currency b, common::Currency c,
                      common::Currency d) override
    {
        const QString key =
            QStringList{codeKey(kind), a.toString(), b.toString(), c.toString(), d.toString()}.join(u' ');
        memberQuestions << key;
        return members.contains(key);
    }
    std::optional<std::array<common::Currency, 4>> ryakuSizes(const QString &kind,
                                                              const QString &symbol) override
    {
        for (auto it = ryaku.cbegin(); it != ryaku.cend(); ++it) {
            if (sameCode(it.key().section(u'|', 0, 0), kind) && sameCode(it.key().section(u'|', 1), symbol)) {
                return *it;
            }
        }
        return std::nullopt;
    }
    bool yosetuExists(int joint, const QString &kind, common::Currency size) override
    {
        return welds.contains(QString::number(joint) + u' ' + codeKey(kind) + u' ' + size.toString());
    }
    std::optional<std::array<common::Currency, 3>> sumiSizes(common::Currency thickness) override
    {
        const auto it = sumi.constFind(thickness.toString());
        return it == sumi.cend() ? std::nullopt : std::optional(*it);
    }
    bool anchorExists(const QString &shape, common::Currency diameter) override
    {
        return anchors.contains(shape + u' ' + diameter.toString());
    }
    qint64 d1Key(const QString &symbol) override { return d1Keys.value(symbol, 0); }
    QString c1Bui(qint64 key) override { return c1Parts.value(key); }
};

inline MemberRow makeRow(std::initializer_list<std::pair<MemberField, const char *>> fields,
                         const char *seq = "    1")
{
    MemberRow row;
    for (const auto &[field, text] : fields) {
        row[field] = QString::fromUtf8(text);
    }
    row[MemberField::Seq] = QString::fromUtf8(seq);
    row.linkKey = 1;
    return row;
}

} // namespace qmz3::checks::test
