#pragma once

#include <QByteArray>
#include <QString>

namespace qmz3::exchange {

// The "ZAZUZID標準TXT" export: the material bill of a calculated project file as fixed-width
// records of 590 CP932 bytes, each followed by CR LF. Three leading records (grand total, building
// work, steel work), then one per row of 部材別集計 in key order.
constexpr int ZazuzidRecordBytes = 590;

// The choices of the export dialog. The three modes are the positions (1 to 7) of the rounding
// lists; they decide only the decimals digit of welds, painting and fire-proofing.
struct ZazuzidOptions
{
    bool steelWithLoss = true; // 鉄骨数量: ロス率込み数量 (所要重量) or ＮＥＴ数量 (設計重量)
    bool boltWithLoss = true;  // ボルト数量: 所要数量 or 設計数量
    bool noteWithLoss = true;  // ボルト備考下段数量: 所要重量 or 設計重量
    int weldMode = 6;
    int paintMode = 6;
    int fireMode = 6;
};

struct ZazuzidResult
{
    bool ok = false;
    // What failed, the path (or the row and field) and the reason; empty on success.
    QString error;
    int records = 0;
};

// Writes the whole file or nothing. A value that does not fit its field (a key above 999, a
// quantity of 10,000,000 or more, a bolt note wider than its field) refuses the export, naming
// the row and the field: the record would otherwise be wider or carry a different number.
ZazuzidResult ZazuzidTxtOut(const QString &project, const QString &output, const ZazuzidOptions &options);

// The project file name without its folder and its last four characters (".SD3").
QString zazuzidBaseName(const QString &project);

// The pieces, for the tests.
// The decimals digit 0, 1 or 2 of a quantity by rounding mode 1..7.
int ZazuzidDecimals(int mode, double quantity);
// Text cut after n CP932 bytes at whole characters, padded with blanks to n bytes.
QByteArray ZazuzidText(const QString &text, int n);
// A whole number of at least n digits, zero-filled; wider when the number needs more.
QByteArray ZazuzidZeroNum(qint64 value, int n);
// A blank and n - 1 zeros.
QByteArray ZazuzidZeroField(int n);
// n - 5 integer digits zero-filled, "." and three decimals, right-aligned in n bytes: a blank in
// front of values from 0, "-" in front of negative ones. Empty when the value does not fit.
QByteArray ZazuzidQty(double value, int n);

// One record (without CR LF) of kind 0, 1 or 2 from the header values; empty with *error set when
// a value does not fit.
struct ZazuzidHeader
{
    QString baseName;
    QString koujiName;
    int rowCount = 0;
};
QByteArray zazuzidHeadRecord(int kind, const ZazuzidHeader &header);

// The fields of one row of 部材別集計 that a kind 3 record reads.
struct ZazuzidRow
{
    qint64 key = 0;
    int buzaiCode = 0;
    QString name;
    QString upper;
    QString lower;
    double sekkeiSuryo = 0;  // 設計数量
    double sekkeiJuryo = 0;  // 設計重量
    double shoyoJuryo = 0;   // 所要重量
    double shoyoSuryo = 0;   // 所要数量
};
QByteArray zazuzidRowRecord(const ZazuzidRow &row, const ZazuzidOptions &options, QString *error);

} // namespace qmz3::exchange
