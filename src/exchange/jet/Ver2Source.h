#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace qmz3::exchange {

// The stored type of a column of a Ver.2 (Jet) table.
enum class JetType {
    Boolean,
    Byte,
    Integer,
    Long,
    Currency,
    Single,
    Double,
    DateTime,
    Binary,
    Text,
    Ole,
    Memo,
    Guid,
    Numeric,
    Other,
};

struct JetColumn
{
    QString name;
    JetType type = JetType::Other;
    int size = 0; // bytes the file gives the column (a text's width)
};

// What the conversions read of a Ver.2 database: its tables, their columns and their rows, by
// name. The Jet file reader implements it; the conversions see nothing else of the file, so they
// are tried over a small stand-in.
//
// Row values come in column order: Null as a null QVariant, Yes/No as -1 or 0, whole numbers as
// qint64, Currency, Single, Double and Numeric as double, dates as QDateTime, texts as QString,
// binary data as QByteArray.
class Ver2Source
{
public:
    virtual ~Ver2Source() = default;

    // The user tables, in the file's order.
    virtual QStringList tables() = 0;
    // The table's columns in their order; false when the file has no such table or it cannot be
    // read (error() says which).
    [[nodiscard]] virtual bool columns(const QString &table, QList<JetColumn> *columns) = 0;
    // Every row of the table in the order the file holds them. each returns false to stop early,
    // which is no failure. False when the table is missing or a row cannot be read.
    [[nodiscard]] virtual bool rows(const QString &table, const std::function<bool(const QVariantList &row)> &each) = 0;
    // What the last failing call could not do, in the user's words.
    virtual QString error() const = 0;

    // Jet finds names without regard to case.
    [[nodiscard]] bool hasTable(const QString &table)
    {
        return tables().contains(table, Qt::CaseInsensitive);
    }
};

} // namespace qmz3::exchange
