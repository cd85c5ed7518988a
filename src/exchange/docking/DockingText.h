#pragma once

#include "db/Connection.h"
#include "db/Statement.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

// What the merge and the overview comparison of the docking share: name lists, and the messages
// that say which project a table belongs to.
namespace qmz3::exchange::detail {

using namespace Qt::StringLiterals;

inline QStringList names(std::initializer_list<const char16_t *> list)
{
    QStringList out;
    for (const char16_t *n : list) {
        out << QString::fromUtf16(n);
    }
    return out;
}

// Names which project a message speaks of.
inline QString sideName(bool reference)
{
    return reference ? u"取込物件"_s : u"編集物件"_s;
}

inline QString readFailure(const QString &table, bool reference, const QString &detail, int code)
{
    return db::failureText(sideName(reference) + u"の表「"_s + table + u"」を読めませんでした。"_s, detail, code);
}

inline QString readFailure(const QString &table, bool reference, const db::Statement &st, db::Connection &c)
{
    return readFailure(table, reference, st.errorText().isEmpty() ? c.lastError() : st.errorText(),
                       c.lastErrorCode());
}

} // namespace qmz3::exchange::detail
