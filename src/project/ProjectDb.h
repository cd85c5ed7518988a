#pragma once

#include "db/Connection.h"
#include "db/Recordset.h"
#include "project/SheetKind.h"
#include "project/Slot.h"

#include <QString>

#include <array>

namespace qmz3::project {

static_assert(headerSlot(SheetKind::TakeOff) == Slot::C1 && detailSlot(SheetKind::TakeOff) == Slot::C9 &&
              headerSlot(SheetKind::ReferenceList) == Slot::D1 &&
              detailSlot(SheetKind::ReferenceList) == Slot::D9);

// The table behind a slot.
QString slotTable(Slot slot);

// One project connection and its twenty table recordsets. The open project's instance is
// `bukken()`; the other-project viewer keeps one of its own on a read-only copy.
class ProjectDb
{
public:
    ProjectDb() = default;
    ProjectDb(const ProjectDb &) = delete;
    ProjectDb &operator=(const ProjectDb &) = delete;

    // Opens the connection on the file, runs the project schema upgrade (unless the file is opened
    // read-only) and opens the twenty recordsets, each on its first row with index "PrimaryKey"
    // (Slot::Version and
    // Slot::Gaiyou1 without index). False, with the connection closed, when anything fails;
    // false too when the connection is already open.
    [[nodiscard]] bool open(const QString &file, bool readOnly = false);
    // Closes the recordsets and the connection; false when any of them was not open. Ignoring
    // that is right: closing has no failure of its own to report (the connection logs it).
    bool close();
    [[nodiscard]] bool isOpen() const { return m_connection.isOpen(); }

    // Reopens the header slot of the kind on its table.
    [[nodiscard]] bool reopenHeader(SheetKind kind);

    db::Connection &connection() { return m_connection; }
    db::Recordset &rs(Slot slot) { return m_recordsets[static_cast<int>(slot)]; }
    // Why the last open() failed.
    QString lastError() const { return m_lastError; }

private:
    db::Connection m_connection;
    std::array<db::Recordset, SlotCount> m_recordsets;
    QString m_lastError;
};

// The open project's connection and recordsets (gBukkenCn and gBukkenRs).
ProjectDb &bukken();

[[nodiscard]] bool BukkenDB_Open(const QString &workFile);
// Ignoring the result is right, as for ProjectDb::close().
bool BukkenDB_Close();

} // namespace qmz3::project
