#pragma once

#include "db/Connection.h"
#include "exchange/jet/Ver2Source.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

#include <utility>

namespace qmz3::test {

// A Ver.2 database in memory: tables in their order, each with its columns and rows.
class Ver2StandIn : public exchange::Ver2Source
{
public:
    struct Table
    {
        QString name;
        QList<exchange::JetColumn> columns;
        QList<QVariantList> rows;
    };

    Table &add(const QString &name, const QStringList &columnNames)
    {
        Table t{name, {}, {}};
        for (const QString &c : columnNames) {
            t.columns.append({c, exchange::JetType::Text, 0});
        }
        m_tables.append(t);
        return m_tables.last();
    }
    Table *find(const QString &name)
    {
        for (Table &t : m_tables) {
            if (t.name == name) {
                return &t;
            }
        }
        return nullptr;
    }
    void remove(const QString &name)
    {
        m_tables.removeIf([&](const Table &t) { return t.name == name; });
    }
    // Sets a column of a row by name; a new column or row is added, Null elsewhere.
    void set(const QString &table, int row, const QString &column, const QVariant &value)
    {
        Table *t = find(table);
        int at = 0;
        while (at < t->columns.size() && t->columns[at].name != column) {
            ++at;
        }
        while (t->rows.size() <= row) {
            t->rows.append(QVariantList(t->columns.size()));
        }
        if (at == t->columns.size()) {
            t->columns.append({column, exchange::JetType::Text, 0});
        }
        for (QVariantList &r : t->rows) {
            while (r.size() < t->columns.size()) {
                r.append(QVariant());
            }
        }
        t->rows[row][at] = value;
    }

    // The tables of a project file as a Ver.2 file would hold them: each with the file's columns
    // less the ones Ver.2 did not have, and the file's rows.
    static Ver2StandIn fromProject(db::Connection &project, const QStringList &tables,
                                   const std::function<QStringList(const QString &)> &notInVer2)
    {
        Ver2StandIn source;
        for (const QString &table : tables) {
            QStringList names, quoted;
            const QStringList dropped = notInVer2(table);
            for (const db::ColumnInfo &c : project.columns(table).value()) {
                if (!dropped.contains(c.name)) {
                    names << c.name;
                    quoted << db::quoteIdentifier(c.name);
                }
            }
            Table &t = source.add(table, names);
            db::Statement rows = project.prepare(QStringLiteral("SELECT ") + quoted.join(u',') +
                                                 QStringLiteral(" FROM ") + db::quoteIdentifier(table));
            EXPECT_TRUE(rows.forEachRow([&] {
                QVariantList row;
                for (int i = 0; i < names.size(); ++i) {
                    row << rows.value(i);
                }
                t.rows.append(row);
            })) << qPrintable(rows.errorText());
        }
        return source;
    }

    QStringList tables() override
    {
        QStringList names;
        for (const Table &t : m_tables) {
            names << t.name;
        }
        return names;
    }
    bool columns(const QString &table, QList<exchange::JetColumn> *columns) override
    {
        const Table *t = lookup(table);
        if (!t) {
            return false;
        }
        *columns = t->columns;
        return true;
    }
    bool rows(const QString &table, const std::function<bool(const QVariantList &)> &each) override
    {
        const Table *t = lookup(table);
        if (!t) {
            return false;
        }
        for (const QVariantList &row : t->rows) {
            if (!each(row)) {
                break;
            }
        }
        return true;
    }
    QString error() const override { return m_error; }

private:
    QList<Table> m_tables;
    QString m_error;

    const Table *lookup(const QString &table)
    {
        for (const Table &t : m_tables) {
            if (t.name == table) {
                return &t;
            }
        }
        m_error = QStringLiteral("テーブル「") + table + QStringLiteral("」がありません。");
        return nullptr;
    }
};

} // namespace qmz3::test
