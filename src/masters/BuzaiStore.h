#pragma once

#include "masters/BuzaiSheet.h"

#include <QString>
#include <QStringList>

#include <array>

namespace qmz3::db {
class Connection;
}

namespace qmz3::masters {

// The member master's tables: the company master file's, or the project's copies.
struct BuzaiTables
{
    QString kinds;
    QString sizes;
    QString welds;
    QString joints;
    static BuzaiTables company();
    static BuzaiTables project();
};

// What a load or a save did: ok, or the failure in the user's words (the technical detail goes to
// the log).
struct StoreResult
{
    bool ok = true;
    QString error;
    explicit operator bool() const { return ok; }
};

// Rows added below the loaded ones, so that the user has room to type.
inline constexpr int SpareRows = 20;

// Fills the sheet of the mode from the store: the class's kinds (modes 1..6), the sizes of a kind
// (7, 8) or the weld sizes of a kind under a joint type (9), each in key order, then SpareRows
// empty rows.
StoreResult LoadBuzaiSheet(db::Connection &cn, const BuzaiTables &tables, BuzaiMode mode, const QString &kind,
                           int joint, BuzaiSheet &sheet);

// Replaces the mode's scope in the store by the sheet's non-blank rows, in one transaction: a
// failure leaves the store as it was. Material rows take the kind (and joint type) given, never the
// typed text. Values reach SQL only as bound parameters.
StoreResult SaveBuzaiSheet(db::Connection &cn, const BuzaiTables &tables, BuzaiMode mode, const QString &kind,
                           int joint, const BuzaiSheet &sheet);

// A kind of the kinds table: its name and unit name, when found; failed when it could not be read.
struct KindInfo
{
    bool found = false;
    bool failed = false;
    QString name;
    QString unitName;
};
KindInfo findKind(db::Connection &cn, const BuzaiTables &tables, int classCode, const QString &kind);

// The items of the grade drop-down: the company editor's " ", "A".."W", "X"; the project editor's
// ten blanks, then "code:name" for each grade the project uses ("材質無し" for "X").
QStringList companyGradeItems();
// A list not read whole holds what was read, and *result (when given) says why.
QStringList projectGradeItems(db::Connection &cn, StoreResult *result = nullptr);

// The joint names of codes 1..3; a missing row reads as an empty text (present[i] false).
struct TugiteNames
{
    std::array<QString, 3> names;
    std::array<bool, 3> present{false, false, false};
    bool tableEmpty = true;
};
StoreResult LoadTugiteNames(db::Connection &cn, const BuzaiTables &tables, TugiteNames &names);
// Writes the three names (an empty name as one blank), adding missing rows; row 0 is never touched.
StoreResult SaveTugiteNames(db::Connection &cn, const BuzaiTables &tables,
                            const std::array<QString, 3> &names);
// The caption of joint option i (1..3): the code, ":" and the name.
QString tsugiteCaption(int code, const QString &name);
// The captions the options carry before any name is loaded: " :（なし）", "1:突合継手", ...
QString designedTsugiteCaption(int code);

} // namespace qmz3::masters
