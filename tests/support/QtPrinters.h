#pragma once

#include "support/QtPrint.h"

#include <QStringList>

inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << list.join(u' ').toStdString();
}
