#pragma once

#include "calc/SummaryGroups.h"
#include "calc/SummaryKind.h"
#include "calc/SummaryLookups.h"
#include "calc/SummaryTable.h"

#include <QHash>
#include <QHashFunctions>
#include <QSet>
#include <QString>

#include <memory>

namespace qmz3::common {
class Dialogs;
class Progress;
} // namespace qmz3::common

namespace qmz3::calc {

// A symbol of the symbol axis within its part, node or floor, class and shop or site. Symbols are
// compared as the grouping gave them: one text per symbol in a run.
struct KigouAxisKey
{
    int bui = 0;
    int setsuKai = 0;
    int bunrui = 0;
    int kougen = 0;
    QString kigou;
    bool operator==(const KigouAxisKey &o) const
    {
        return bui == o.bui && setsuKai == o.setsuKai && bunrui == o.bunrui && kougen == o.kougen &&
               kigou == o.kigou;
    }
};
inline size_t qHash(const KigouAxisKey &k, size_t seed = 0)
{
    return qHashMulti(seed, k.bui, k.setsuKai, k.bunrui, k.kougen, k.kigou);
}

// What the summary builders share during one summary run: the project connection, the code
// names, the grouped rows of 計算, the progress window with its cancel flag, the open summary
// tables and the column numbers of the axes built so far.
class SummaryContext
{
public:
    SummaryContext(db::Connection &project, const SummaryLookups &lookups, const SummaryGroups &groups,
                   common::Progress &progress, common::Dialogs &dialogs);
    ~SummaryContext();

    db::Connection &project;
    const SummaryLookups &lookups;
    const SummaryGroups &groups;
    common::Progress &progress;
    common::Dialogs &dialogs;

    [[nodiscard]] bool cancelled() const;
    // The row protocol of every builder: false when the run was cancelled before the row;
    // otherwise counts the row, shows it and lets events run.
    [[nodiscard]] bool nextRow(int &count);

    // The table of a kind (opened with its columns on first use).
    SummaryTable &table(SummaryKind kind, const QStringList &columns);
    // Writes the row built in the table; a failure stops the run (failed() and error()). Ignoring
    // the result is right: the failure sticks and the run checks failed() at its end.
    bool insert(SummaryTable &table);
    [[nodiscard]] bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    void fail(const QString &error);

    // Column numbers of the axes by their keys (texts by their case-folded form).
    QHash<KigouAxisKey, int> kigouAxis;     // -> 横軸ＮＯ
    QHash<KigouAxisKey, int> kigouAxisLast; // the group (symbol empty) -> highest 横軸ＮＯ
    QHash<QString, int> taikaAxis;          // 耐火コード|耐火厚
    QHash<QString, int> ultraAxis;          // 材種コード
    int taikaAxisLast = 0;
    int ultraAxisLast = 0;

    // An axis miss is shown once per summary kind and run; the count of misses is kept.
    void reportAxisMiss(SummaryKind kind, const QString &text, bool errorIcon);
    int axisMisses() const { return m_axisMisses; }

private:
    QHash<int, std::shared_ptr<SummaryTable>> m_tables; // by kind
    QSet<int> m_missShown;
    int m_axisMisses = 0;
    QString m_error;
};

// Keys of the axes' column numbers.
QString taikaAxisKey(int code, int atsu);
QString ultraAxisKey(const QString &zaisyu);

// Helpers shared by the builders.
QString blankText(int width);
// "@@": the number right-aligned in two characters.
QString at2(int value);
// R(x, d) of the summaries: half-up rounding to d decimals.
common::Currency R(double value, int digits);
common::Currency R(common::Currency value, int digits);
// x / y in floating point, 0 when y is 0: the stored summaries were computed so, and a ratio taken
// in fixed point would round some shares differently.
double ratio(double x, double y);

} // namespace qmz3::calc
