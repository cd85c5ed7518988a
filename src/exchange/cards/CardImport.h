#pragma once

#include "exchange/cards/CardWriter.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace qmz3::exchange {

// The readers of the previous version's card data into a freshly created project (its work copy):
// OcrConv over an OCR text file ("OCRDATA*.TXT", one card a line, only the C1 and C9 cards used)
// and BtrConv over the Ver.2.0 PC data file ("*SS.BTR", records of sixteen cards each, read
// through the record manager's calls). Both show their progress with 中止 on the progress window
// and stop at the next record or line once it is pressed.
//
// The import writes in one transaction: a failed or cancelled import leaves nothing in the work
// copy (which the launcher deletes anyway), and its result says what failed: the file, the record
// or line and the card.

// The record manager's calls on one data file, as the Ver.2.0 reader makes them. Each answers the
// manager's status, 0 for success; getNext answers 9 at the end of the file. A record is 1300
// bytes.
class BtrieveFile
{
public:
    static constexpr int RecordLength = 1300;
    static constexpr int EndOfFile = 9;
    // The manager is not running: the open fails without a message of its own.
    static constexpr int ManagerInactive = 20;

    virtual ~BtrieveFile() = default;
    virtual int open(const QString &path) = 0;
    virtual int getFirst(QByteArray &record) = 0;
    virtual int getNext(QByteArray &record) = 0;
    virtual int reset() = 0;
    virtual int stop() = 0;
};

struct CardImportResult
{
    bool ok = false;
    bool cancelled = false;
    // What failed, for the user; empty on success and on a cancel.
    QString error;
    // Lines or cards that were read in a way the user should know of (short lines filled with
    // blanks, characters that are no Shift-JIS, rows without a sheet); the import went on.
    QStringList notices;
    int takeOffSheets = 0;
    int referenceLists = 0;
    int rows = 0;
};

// The sheet kind a C1 card begins: a take-off sheet when its columns 3 to 7 are blank.
enum class CardSheetMode { None, TakeOff, ReferenceList };

// Imports the OCR text file into the work copy. A file that cannot be read whole is told and
// nothing of it is imported: the cards read before the failure would pass for the whole file.
CardImportResult OcrConv(const QString &path, const QString &workFile);
// The same over an open device; path names the file in the messages.
CardImportResult OcrConv(QIODevice &file, const QString &path, const QString &workFile);
// Imports the Ver.2.0 data file, read through file, into the work copy; mstDir holds the use and
// structure masters the A1 card reads.
CardImportResult BtrConv(const QString &path, BtrieveFile &file, const QString &workFile, const QString &mstDir);

// The 16 cards of a Ver.2.0 record: card k is its 2-byte type at 9 + 80 × (k − 1) and its 78-byte
// body after it. A card whose body is blank is left out.
QList<Card> splitRecord(const QByteArray &record);

} // namespace qmz3::exchange
