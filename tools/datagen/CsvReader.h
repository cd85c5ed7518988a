#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace qmz3::datagen {

// Reads UTF-8 CSV text as RFC 4180 writes it: fields separated by commas, records by CRLF or LF,
// a field in double quotes may hold commas, line breaks and doubled quotes. An empty unquoted
// field reads as a null QVariant (the column's NULL); a quoted empty field "" reads as the empty
// text, so the two stay apart. Every other field reads as a QString, blanks kept as typed.
class CsvReader
{
public:
    struct Record
    {
        int line = 0; // line of the text on which the record starts, from 1
        QList<QVariant> fields;
    };

    // Parses the whole text; false with error() set on a malformed quote.
    bool parse(const QString &text);
    const QList<Record> &records() const { return m_records; }
    QString error() const { return m_error; }

private:
    QList<Record> m_records;
    QString m_error;
};

} // namespace qmz3::datagen
