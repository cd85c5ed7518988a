#pragma once

#include <QString>
#include <QStringList>

namespace qmz3::db {
class Connection;
}

namespace qmz3::overview {

// Byte widths of the stored names of the overview code tables.
constexpr int MaterialNameBytes = 8; // 材質名称
constexpr int CodeNameBytes = 16;    // 部位名称, 加工名称, 塗装名称, 耐火名称

// A name cut to its byte width at a whole character (never padded), or blanks of the full width
// when it is blank.
QString cutName(const QString &text, int width);

// A stored name as its box shows it: without the blanks that pad it to its width, so that a click
// into the box does not leave the cursor behind them and typed text does not land beyond the width.
QString shownName(const QString &stored);

// Suggestions of an editable name box: an entry of blanks of the field's width, then every name of
// the master table that is not blank, in key order, as shownName shows it. A master that could not
// be read whole gives what was read, and error (when given) says why.
QStringList nameSuggestions(const QString &masterFile, const QString &table, const QString &column, int width,
                            QString *error = nullptr);

} // namespace qmz3::overview
