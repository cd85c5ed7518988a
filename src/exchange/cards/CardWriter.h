#pragma once

#include "common/Currency.h"
#include "db/Connection.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace qmz3::exchange {

// One 80-column card of the previous version's card data: the bytes of its Shift-JIS form, blank
// padded or cut to 80. Columns are 1-based byte positions, so a double-byte character takes two
// columns and a range may cut one in half (that half reads as "?").
class Card
{
public:
    static constexpr int Columns = 80;

    Card();
    // Type and body as they stand in a record or a line; padded with blanks or cut to 80 bytes.
    explicit Card(const QByteArray &bytes);

    const QByteArray &bytes() const { return m_bytes; }
    // The card type, columns 1 and 2 ("A1" .. "C9").
    QByteArray type() const { return m_bytes.left(2); }
    // Columns first..last as the text they form.
    QString text(int first, int last) const;
    QString text(int column) const { return text(column, column); }
    // True when nothing but blanks stands in columns first..last.
    [[nodiscard]] bool blank(int first, int last) const;

private:
    QByteArray m_bytes;
};

// Where a card comes from: the Ver.2.0 PC data file converts Ver.2.0's code system further than
// the OCR text does.
enum class CardSource { Ver20, Ocr };
// The table a member row goes into.
enum class CardSheet { TakeOff, ReferenceList };

// What the cards of one import have given so far (the flags and counters the closing steps read).
struct CardImportState
{
    int setsuKaiNo = 0;
    bool a1Seen = false;
    bool a2Seen = false;
    bool a4Seen = false;
    bool sumiDone = false;
    std::array<bool, 4> sumiGiven{};
    std::array<std::array<common::Currency, 17>, 4> sumiValues{};
};

// The writers of every card type into a freshly created project: the overview (A1, A2), the
// fillet table (A3, written by the closing step), parts (A4), processes (A5), node/floor criteria
// (A6), the project member master (A7, A8, A9, B1), sheet headers (C1) and member rows (C9), and
// the two closing steps of a Ver.2.0 import. Ver.2.0's code system is converted on the way: process
// codes raised by 1, material digits turned into letters, WH and WT into BH and BT.
//
// A card that fails its blank test, a check or a seek writes nothing; the writers answer false
// only when the project cannot be read or written (error() says what).
class CardWriter
{
public:
    // project: the new project's work copy; mstDir: the folder of the use and structure masters
    // the A1 card reads.
    CardWriter(db::Connection &project, const QString &mstDir);
    ~CardWriter();
    CardWriter(const CardWriter &) = delete;
    CardWriter &operator=(const CardWriter &) = delete;

    // Opens the use and structure masters (read-only). A master that is missing only leaves the
    // names blank; false when the project lacks a table the cards write.
    [[nodiscard]] bool open();
    void close();

    [[nodiscard]] bool A1(const Card &card);
    [[nodiscard]] bool A2(const Card &card);
    void A3(const Card &card);
    [[nodiscard]] bool A4(const Card &card);
    [[nodiscard]] bool A5(const Card &card);
    [[nodiscard]] bool A6(const Card &card);
    [[nodiscard]] bool A7(const Card &card);
    [[nodiscard]] bool A8(const Card &card);
    [[nodiscard]] bool A9(const Card &card);
    [[nodiscard]] bool B1(const Card &card);
    // A take-off sheet header (CnvCardC1) and a reference-list header (CnvCardD1).
    [[nodiscard]] bool C1(qint64 key, qint64 seq, const Card &card);
    [[nodiscard]] bool D1(qint64 key, qint64 seq, const Card &card);
    // A member row (CnvCardC9) of the sheet with the key, numbered row.
    [[nodiscard]] bool C9(CardSource source, CardSheet sheet, qint64 key, qint64 row, qint64 seq, const Card &card);

    // The closing steps of a Ver.2.0 import: the fillet table from the A3 rows, then the defaults
    // of what the file did not give.
    [[nodiscard]] bool CnvSumiSize();
    [[nodiscard]] bool CnvDefaults();

    CardImportState state;
    QString error() const { return m_error; }

private:
    [[nodiscard]] bool exec(const QString &sql, const QVariantList &params);
    // The first row's rowid of a table, 0 when it has none (-1 on a read error).
    qint64 firstRow(const QString &table);
    [[nodiscard]] bool updateFirst(const QString &table, const QStringList &fields, const QVariantList &values);
    // The rowid of the row whose key columns equal the values, 0 when there is none (-1 on error).
    qint64 find(const QString &table, const QStringList &key, const QVariantList &values);
    // The name of a code in a code master; blanks without the master or the row, nothing (and
    // the reason in m_error) when the master cannot be read.
    std::optional<QString> masterName(db::Connection &master, const QString &table, const QString &codeField,
                                      const QString &nameField, int code);

    db::Connection &m_project;
    QString m_mstDir;
    db::Connection m_yoto;
    db::Connection m_kozo;
    QString m_error;
};

// Text helpers of the card rules, shared with the readers.
// The number a text stands for (NumOrZero): 0 when it is no number.
common::Currency cardNumber(const QString &text);
// "right-aligned n": the whole number in n characters, blanks on the left.
QString rightAligned(qint64 value, int width);

} // namespace qmz3::exchange
