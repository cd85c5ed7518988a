#pragma once

#include "calc/SummaryKind.h"
#include "common/Currency.h"

#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace qmz3::db {
class Connection;
}

namespace qmz3::calc {

// One grouped row of a summary kind's query: the group's key columns and its aggregates, by the
// names the queries give them. Columns that the kind's query does not select stay 0 or empty.
struct SumQueryRow
{
    int bui = 0;    // 部位コード
    int setsu = 0;  // 節コード
    int kai = 0;    // 階コード
    int bunrui = 0; // 大分類コード
    int kougen = 0; // 工現指示
    int kakou = 0;  // 加工コード
    int order = 0;  // 材種出力順ＮＯ
    int tosou = 0;  // 塗装コード
    int srcKai = 0; // ＳＲＣ階コード
    int taikaKai = 0;
    int taikaCode = 0;
    int taikaAtsu = 0;
    int ultraSetsuKai = 0;
    std::int64_t c1Seq = 0;
    QString zaisyu;                         // 材種コード
    QString zaisitu;                        // 材質継手コード
    QString kigou;                          // Ｃ１記号
    QString bubun;                          // Ｃ１部分名称
    QString fugou;                          // 符号
    std::array<common::Currency, 4> size{}; // サイズＡ..Ｄ
    common::Currency width, length;         // 寸法Ｗ, 寸法Ｌ

    // Aggregates.
    int taniFirst = 0;             // First(単位コード)
    common::Currency tanjyuFirst;  // First(単重換算率)
    int c1BaisuFirst = 0;          // First(Ｃ１倍数)
    common::Currency suryo;        // Sum(数量)
    common::Currency juryo;        // Sum(重量溶接長)
    common::Currency tosouJuryo;   // Sum(塗装有重量)
    common::Currency kashoBaisu;   // Sum(個所倍数)
    common::Currency tosouMenseki; // Sum(塗装面積)
    common::Currency taikaSunpo;   // Sum(耐火寸法)
    common::Currency taikaMenseki; // Sum(耐火面積)
    std::int64_t ultra = 0;        // Sum(超音波数量)
};

// The grouping queries of the summary kinds, answered from one pass over 計算 in key order
// instead of one query per kind: each kind has its groups, filters, first-row aggregates and
// order as its query states them. Texts group and sort as the project file compares them (case
// ignored); a Null number counts as 0 and a Null text as empty. Sums are exact decimal sums of the
// stored values (four decimals).
class SummaryGroups
{
public:
    // Every summary kind has a query; two more serve the run: the bolt totals per part of the
    // part comparison and the section list of the section axis. They are numbered after the kinds.
    enum Query : int {
        BoltCountByPart = 21, // 部位コード; Sum(数量) of class 2
        SectionList = 22,     // 節コード of the rows with a section or a floor, ascending
        QueryCount = 23
    };

    SummaryGroups();
    ~SummaryGroups();
    SummaryGroups(const SummaryGroups &) = delete;
    SummaryGroups &operator=(const SummaryGroups &) = delete;

    // Reads 計算 once. onRows is called every few thousand rows with the count read so far; it
    // returns false to stop (a cancel), after which load returns false with cancelled() set.
    [[nodiscard]] bool load(db::Connection &project, const std::function<bool(std::int64_t)> &onRows = {});
    [[nodiscard]] bool cancelled() const { return m_cancelled; }
    QString error() const { return m_error; }
    std::int64_t rowsRead() const { return m_rowsRead; }

    // The rows of a query in its order.
    const QVector<SumQueryRow> &rows(SummaryKind kind) const { return rowsOf(toInt(kind)); }
    const QVector<SumQueryRow> &rows(Query query) const { return rowsOf(query); }

private:
    const QVector<SumQueryRow> &rowsOf(int query) const;

    struct Impl;
    std::unique_ptr<Impl> d;
    bool m_cancelled = false;
    std::int64_t m_rowsRead = 0;
    QString m_error;
};

} // namespace qmz3::calc
