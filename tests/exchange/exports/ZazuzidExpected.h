#pragma once

// The records of the ZAZUZID標準TXT export as the layout table gives them: each field put at its
// offset in 590 blanks, written independently of the export's own record builder.

#include "common/ByteText.h"
#include "exchange/exports/ZazuzidTxtOut.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace qmz3::test::zazuzid {

using namespace Qt::StringLiterals;

inline QByteArray sj(const QString &text)
{
    return common::toCp932(text);
}

// A record written from the layout table: 590 blanks with each field put at its offset.
class Expected
{
public:
    Expected() : m_bytes(exchange::ZazuzidRecordBytes, ' ') {}
    Expected &at(int offset, const QByteArray &field)
    {
        EXPECT_LE(offset + field.size(), exchange::ZazuzidRecordBytes) << offset;
        m_bytes.replace(offset, field.size(), field);
        return *this;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// The fields every record shares (the constants of fields 70, 71 and 83 to 87), and those of
// kinds 1 to 3 (fields 72 to 82).
inline Expected shared(int kind)
{
    Expected e;
    e.at(504, "00").at(506, " 000000.000").at(553, "0").at(554, "0").at(555, "00").at(589, "0");
    if (kind > 0) {
        e.at(517, "20").at(519, kind == 1 ? "000" : "080");
        e.at(522, "000").at(525, "000").at(528, "000").at(531, "000").at(534, "0").at(535, "000000");
        e.at(541, "0000").at(545, "0000").at(549, "0000");
    }
    return e;
}

// The three quantity groups at 196, 264 and 332.
inline void groups(Expected &e, const QByteArray &qty, const QByteArray &unit, char digit)
{
    for (int base : {196, 264, 332}) {
        e.at(base, qty).at(base + 12, unit).at(base + 16, " 0000000000").at(base + 27, " 000000000000");
        e.at(base + 40, QByteArray(1, digit)).at(base + 41, "00").at(base + 57, "0");
    }
}

inline QByteArray kind0(const QByteArray &base, const QByteArray &kouji)
{
    Expected e = shared(0);
    e.at(0, "0").at(1, "000000000000000000000000000").at(29, "0").at(34, "01");
    e.at(36, base).at(68, kouji);
    groups(e, " 0000000.000", "    ", '0');
    e.at(440, sj(u"　　総　　合　　計"_s));
    return e.bytes();
}

inline QByteArray kind1()
{
    Expected e = shared(1);
    e.at(0, "1001000").at(7, "000000000000000000").at(25, "001").at(28, "S2SM").at(34, "00");
    e.at(36, sj(u"建    築        工    事"_s));
    groups(e, " 0000001.000", sj(u"式  "_s), '0');
    e.at(440, sj(u"            計"_s));
    return e.bytes();
}

inline QByteArray kind2(bool rows)
{
    Expected e = shared(2);
    e.at(0, "2001001").at(7, "000000000000000000").at(25, "001").at(28, rows ? "S3MM" : "S0 M").at(34, "00");
    e.at(36, sj(u"鉄      骨      工    事"_s));
    groups(e, " 0000001.000", sj(u"式  "_s), '0');
    if (rows) {
        e.at(440, sj(u"        小        計"_s));
    }
    return e.bytes();
}

inline QByteArray kind3(const char *key, const QByteArray &name, const QByteArray &upper, const QByteArray &lower,
                 const QByteArray &qty, const QByteArray &unit, char digit, const QByteArray &note = {})
{
    Expected e = shared(3);
    e.at(0, "3001001").at(7, key).at(10, "000000000000000").at(25, key).at(28, "M0 M").at(34, "10");
    e.at(100, name).at(132, upper).at(164, lower);
    groups(e, qty, unit, digit);
    e.at(420, note);
    return e.bytes();
}

} // namespace qmz3::test::zazuzid
