#pragma once

#include "common/Currency.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <cstdint>

namespace qmz3::db {
class Connection;
}

namespace qmz3::calc {

// The code names the summaries show, read once per summary run from the project's overview
// tables and master copies. The tables do not change while the summaries are built, so a lookup
// here gives what a seek on the shared recordsets would give, without moving their rows. Unknown
// codes and Null names give the blank defaults of the shared lookups.
class SummaryLookups
{
public:
    struct Column
    {
        int code = 0;
        bool inUse = false;
    };

    // False, with the reason in error(), when a table could not be read.
    [[nodiscard]] bool load(db::Connection &project);
    QString error() const { return m_error; }

    QString GetBuiName(int bui) const;     // 16 blanks
    int GetBuiVHKbn(int bui) const;        // 0
    QString GetTaikaName(int taika) const; // 16 blanks
    // Painting and fire-proofing names with the caller's default for an unknown code or Null name.
    QString tosouName(int tosou, const QString &fallback) const;
    QString taikaName(int taika, const QString &fallback) const;
    QString GetZaisyuName(int bunrui, const QString &zaisyu) const;        // 20 blanks
    common::Currency GetLossRate(int bunrui, const QString &zaisyu) const; // 0
    // Kind 1 or 2: the material grade's name; 3: the joint's name (8 blanks when unknown); any
    // other kind: the empty text.
    QString GetZaisituName(int kind, const QString &code) const;
    // Kind 2 labels by the part's way (1 the code right-aligned, 2 the floor label, else blanks);
    // every other kind gives the floor label of 節階変換.
    QString GetKaiName(int kind, int code, int bui) const;

    // Rows of the part and process tables in key order, for the pivot columns.
    const QVector<Column> &buiColumns() const { return m_buiColumns; }
    const QVector<Column> &kakouColumns() const { return m_kakouColumns; }
    // Rows of 節階変換 in key order: (階コード, 階).
    const QVector<QPair<int, QString>> &floors() const { return m_floors; }
    // 物件概要２部位 rows in key order (for the zero rows of the part comparison).
    struct Part
    {
        int code = 0;
        QString name; // Null read as empty
        bool inUse = false;
    };
    const QVector<Part> &parts() const { return m_parts; }

    // 延床面積 and 延容積 of the first row of 物件概要１ (Null and a missing row read as 0).
    common::Currency floorArea() const { return m_floorArea; }
    common::Currency volume() const { return m_volume; }

    // The key by which the summaries find a code text: fixed-width codes match with or without
    // their trailing blanks, and case is ignored as the project file compares it.
    static QString codeKey(const QString &code);

private:
    struct Kind
    {
        QString name;
        bool nameNull = true;
        common::Currency lossRate;
    };

    QHash<int, QString> m_buiNames;
    QHash<int, int> m_buiVH;
    QHash<int, QString> m_tosouNames;
    QHash<int, QString> m_taikaNames;
    const Kind *kind(int bunrui, const QString &zaisyu) const;

    QHash<QString, Kind> m_kinds; // "<分類>|<材種>"
    // The kind asked for last: the builders ask for the same one row after row.
    mutable int m_lastBunrui = -1;
    mutable QString m_lastZaisyu;
    mutable const Kind *m_lastKind = nullptr;
    mutable int m_lastZaisituKind = -1;
    mutable QString m_lastZaisitu;
    mutable QString m_lastZaisituName;
    QHash<QString, QString> m_zaisitu;
    QHash<QString, QString> m_tsugite;
    QHash<int, QString> m_floorNames;
    QVector<Column> m_buiColumns;
    QVector<Column> m_kakouColumns;
    QVector<QPair<int, QString>> m_floors;
    QVector<Part> m_parts;
    common::Currency m_floorArea;
    common::Currency m_volume;
    QString m_error;
};

} // namespace qmz3::calc
