#pragma once

#include "checks/MasterLookup.h"
#include "db/Statement.h"

#include <QHash>

#include <memory>

namespace qmz3::db {
class Connection;
}

namespace qmz3::checks {

// The master questions of the row checks answered from the open project file. Every key is a
// bound parameter; the statements are prepared once per run. The check reads the masters only, so
// each distinct question is asked of the file once and its answer kept for the rest of the run:
// many thousand member rows name a few hundred sizes.
class ProjectLookup : public MasterLookup
{
public:
    explicit ProjectLookup(db::Connection &project);
    ~ProjectLookup() override;

    std::optional<Zaisyu> zaisyu(const QString &zaisyuCode) override;
    [[nodiscard]] bool zairyoExists(const QString &kind, common::Currency a, common::Currency b, common::Currency c,
                      common::Currency d) override;
    std::optional<std::array<common::Currency, 4>> ryakuSizes(const QString &kind,
                                                              const QString &ryakukigou) override;
    [[nodiscard]] bool yosetuExists(int joint, const QString &kind, common::Currency size) override;
    std::optional<std::array<common::Currency, 3>> sumiSizes(common::Currency thickness) override;
    [[nodiscard]] bool anchorExists(const QString &shape, common::Currency diameter) override;
    qint64 d1Key(const QString &symbol) override;
    QString c1Bui(qint64 key) override;
    QString readError() const override { return m_error; }

private:
    db::Statement &statement(const QString &sql);
    // Steps the question once: true on a row. A step that fails is kept as the read error, which
    // ends the check.
    bool found(db::Statement &s);

    QString m_error;

    db::Connection &m_project;
    QHash<QString, std::shared_ptr<db::Statement>> m_statements;
    QHash<QString, std::optional<Zaisyu>> m_zaisyu;
    QHash<QString, bool> m_zairyo;
    QHash<QString, std::optional<std::array<common::Currency, 4>>> m_ryaku;
    QHash<QString, bool> m_yosetu;
    QHash<std::int64_t, std::optional<std::array<common::Currency, 3>>> m_sumi;
    QHash<QString, bool> m_anchor;
    QHash<QString, qint64> m_d1Key;
    QHash<qint64, QString> m_c1Bui;
};

} // namespace qmz3::checks
