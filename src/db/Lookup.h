#pragma once

#include <QtGlobal>

#include <utility>

namespace qmz3::db {

// What a look-up of the file gave: a value, or a read that failed. A failed read has no value:
// it is never "no such table", "no such column" or "no row", which a caller would act on (add
// the column, rewrite the rows without it, call the file another program's). There is no
// conversion to bool, whose meaning ("read" or "found") a reader could take either way; the
// caller asks failed() and only then takes value().
template <typename T>
class [[nodiscard]] Lookup
{
public:
    static Lookup of(T value) { return Lookup(std::move(value), false); }
    static Lookup failure() { return Lookup(T(), true); }

    [[nodiscard]] bool failed() const { return m_failed; }
    // The value of a look-up that did not fail. Taken from a failed one it stops the program: a
    // default in its place would be read as the file's own answer.
    [[nodiscard]] const T &value() const &
    {
        check();
        return m_value;
    }
    [[nodiscard]] T value() &&
    {
        check();
        return std::move(m_value);
    }

private:
    Lookup(T value, bool failed) : m_value(std::move(value)), m_failed(failed) {}
    void check() const
    {
        if (m_failed) {
            qFatal("the value of a failed look-up was taken");
        }
    }

    T m_value;
    bool m_failed;
};

} // namespace qmz3::db
