#pragma once

#include "calc/CalcCache.h"
#include "calc/CalcRecords.h"
#include "db/Statement.h"

#include <QSet>
#include <QString>
#include <QVariantList>

namespace qmz3::db {
class Connection;
}

namespace qmz3::calc {

// Appends calculated rows to 計算 (WriteKeisan) and lists missing unit weights, conversion rates
// and painting factors in アンマッチ (WriteUnmatch), through statements prepared once per run.
class KeisanWriter
{
public:
    KeisanWriter(db::Connection &project, const CalcCache &cache);
    [[nodiscard]] bool isValid() const { return m_valid; }
    QString errorText() const { return m_error; }

    // False only when the database refused the row.
    [[nodiscard]] bool WriteKeisan(const KeisanRow &row);
    [[nodiscard]] bool WriteUnmatch(const KeisanRow &row);

    qint64 keisanCount() const { return m_keyCnt; }
    qint64 unmatchCount() const { return m_unmatch.size(); }

    // The 49 values of a row of 計算 in column order (キー included).
    static QVariantList keisanValues(const KeisanRow &row, qint64 key);
    // The columns of 計算 in writing order.
    static QString keisanColumns();

private:
    [[nodiscard]] bool addUnmatch(int kind, int joint, const KeisanRow &row);

    const CalcCache &m_cache;
    db::Statement m_insertKeisan;
    db::Statement m_insertUnmatch;
    qint64 m_keyCnt = 0; // KeisanKeyCnt
    QSet<QString> m_unmatch;
    bool m_valid = false;
    QString m_error;
};

} // namespace qmz3::calc
