#pragma once

#include "exchange/jet/Ver2Source.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qmz3::db {
class Connection;
}

namespace qmz3::exchange {

// Projects and masters of the previous version (Ver.2.2, Jet files) brought into this version's
// files: each table of a list is filled row by row from the Ver.2 table of the same name, every
// Ver.2 column into the column of the same name, and then the columns Ver.2 did not have are set.
// The result is built in a scratch file and renamed into place only when it is complete, so a
// failure leaves the file that was there before and reports what failed: a missing table or a
// column the target lacks by name.

// The tables of a project in the order the conversions copy them (ConvTables). The Ver.2 files
// lack the last two (the node summary), which are never copied.
QStringList Ver3ConvTables();
constexpr int kConvCopiedTables = 57;

// The percentage the project conversion shows when it reaches position i of the list, or -1 at
// the positions where the progress window is left as it is (it changes at every sixth table).
int ver3ConvPercentAt(int i);

// A column set on every copied row after the Ver.2 columns, whatever the Ver.2 row held.
struct SetColumn
{
    QString column;
    QVariant value;
};
// The columns the project conversion sets in a table (none for most tables).
QList<SetColumn> ver3SetColumns(const QString &table);
// The columns the master conversion sets in a table of the calculation master (kind 6).
QList<SetColumn> ver3MstSetColumns(const QString &table);

// The tables of a master kind (1 to 10), in their copy order (Ver3MstConvTables); empty for any
// other kind.
QStringList Ver3MstConvTables(int kind);
// The percentage the master conversion shows at table i of a kind, given the one shown before.
int ver3MstPercentAt(int kind, int i, int previous);

// Copies the rows of one Ver.2 table into the open target's table of the same name, after the
// target's existing rows; set is applied to every row. False, with the reason, when the Ver.2
// table is missing, a Ver.2 column has no column of that name in the target, or a row cannot be
// read or written; rows written until then stay in the caller's transaction.
[[nodiscard]] bool copyVer2Table(Ver2Source &source, db::Connection &target, const QString &table,
                   const QList<SetColumn> &set, QString *error);

// The project conversion on an open source: a copy of the template filled with the tables of the
// list, renamed to target when complete. False, with the reason, leaving target as it was.
[[nodiscard]] bool convertVer2Project(Ver2Source &source, const QString &templatePath, const QString &target,
                        QString *error);
// The master conversion on an open source: the tables of the kind in a copy of the master target
// are emptied and refilled, and the copy replaces target when complete. False, with the reason,
// leaving target as it was.
[[nodiscard]] bool convertVer2Master(Ver2Source &source, const QString &target, int kind, QString *error);

// The launcher's routines: the Ver.2 file at source read as a Jet file, progress on the progress
// window, a failure shown in a message. 0 when the conversion ran to its end, 1 when it failed.
int Ver3Conv(const QString &source, const QString &target);
int Ver3MstConv(const QString &source, const QString &target, int kind);

} // namespace qmz3::exchange
