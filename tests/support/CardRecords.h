#pragma once

#include "exchange/cards/CardImport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace qmz3::test {

// A record manager standing in for a Ver.2.0 card file: it answers the open with openStatus and
// hands over the given records one after the other.
class CardRecords : public exchange::BtrieveFile
{
public:
    explicit CardRecords(QList<QByteArray> records, int openStatus = 0)
        : m_open(openStatus), m_records(std::move(records))
    {}
    int open(const QString &) override { return m_open; }
    int getFirst(QByteArray &r) override
    {
        m_next = 0;
        return getNext(r);
    }
    int getNext(QByteArray &r) override
    {
        if (m_next >= m_records.size()) {
            return EndOfFile;
        }
        r = m_records[m_next++];
        return 0;
    }
    int reset() override { return 0; }
    int stop() override { return 0; }

private:
    int m_open;
    QList<QByteArray> m_records;
    qsizetype m_next = 0;
};

} // namespace qmz3::test
