#pragma once

#include "common/Currency.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qmz3::exchange {

// The CSV export of a calculated project file: the material bill (kind 0, 大集計内訳形式) or the
// summary by part (kind 1, 部位別集計形式) or by process (kind 2, 加工別集計形式). The project file
// is read in place on a connection of its own, read-only; the output is CP932 with CR LF, every
// field in double quotes.
enum CsvKind { CsvBuzaiSum = 0, CsvBuiSum = 1, CsvKakouSum = 2 };

// Unit codes of the summary layouts: 0 weight in t, 1 weight in kg, 2 quantity.
enum CsvUnit { CsvUnitTon = 0, CsvUnitKg = 1, CsvUnitCount = 2 };

struct CsvOutResult
{
    bool ok = false;
    // What failed, the path and the reason; empty on success.
    QString error;
    // Lines written, the empty lines included.
    int lines = 0;
};

// Writes the whole file or nothing: the output is renamed into place only when complete.
CsvOutResult CsvOut(const QString &source, const QString &output, int kind, int steelUnit, int boltUnit);

// The pieces, for the dialog and the tests.
// A number as "#0.000": three decimals, half away from zero, leading "-" for negative values.
QString csvNumber(double value);
// The loss rate as "#0.0".
QString csvLossRate(double value);
// One line without its CR LF: each field in double quotes with its own quotes doubled, joined by
// commas, in CP932.
QByteArray csvLine(const QStringList &fields);
// Field 2 of the summary layouts: the size text by class, kind, grade and the four sizes.
QString csvSizeText(int daibunrui, const QString &zaisyuCode, const QString &zaisituName,
                    const common::Currency sizes[4]);
// Field 2 and 4 of the material bill by 部材コード.
QString csvBuzaiSpec(int buzaiCode, const QString &upper, const QString &lower);
QString csvBuzaiUnit(int buzaiCode);

} // namespace qmz3::exchange
