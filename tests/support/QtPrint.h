#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <ostream>

// Readable failure messages for Qt values in GoogleTest.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << "bytes " << b.toHex(' ').toStdString();
}

inline void PrintTo(const QVariant &v, std::ostream *os)
{
    if (v.isNull()) {
        *os << "Null";
    } else {
        *os << v.typeName() << ' ' << v.toString().toStdString();
    }
}
