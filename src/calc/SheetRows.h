#pragma once

#include "calc/CalcRecords.h"
#include "project/MemberRow.h"

#include <QHash>
#include <QString>
#include <QVector>

namespace qmz3::db {
class Connection;
class Statement;
} // namespace qmz3::db

namespace qmz3::calc {

// A stored detail row as the row being calculated: Null fields as blanks of their width. A
// reference-list row has no multiplier of its own: its 倍数 reads as blank.
HiroiRow memberRow(const project::MemberRow &row, bool referenceList);

// A list row as expanded from the take-off row that names it: the list row's own fields and
// places, the take-off row's counts and the fields a list row always takes from it.
HiroiRow expandedListRow(const HiroiRow &listRow, const HiroiRow &takeOffRow);

// The columns of a take-off sheet header, and the header read from the current row.
QString headColumns();
void readHead(const db::Statement &st, HiroiHead &head);

struct ReferenceList
{
    QString symbol{16, u' '}; // 登録リスト記号 as stored
    QString tosouShiji{1, u' '};
    QString seq{5, u' '};
    QVector<HiroiRow> rows; // in the list's row order
};

// Reference lists by symbol, read from the project on first use and kept for the run.
class ReferenceLists
{
public:
    explicit ReferenceLists(db::Connection &project) : m_cn(project) {}
    // The first list with this symbol (compared without case); nullptr when there is none.
    // False in *ok when the tables could not be read.
    const ReferenceList *find(const QString &symbol, bool *ok = nullptr);

private:
    struct Head
    {
        qint64 key = 0;
        ReferenceList list; // without rows
    };
    [[nodiscard]] bool loadHeads();
    db::Connection &m_cn;
    bool m_headsLoaded = false;
    QHash<QString, Head> m_heads;
    QHash<QString, ReferenceList> m_lists;
};

} // namespace qmz3::calc
