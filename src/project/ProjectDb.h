#pragma once

#include "db/Connection.h"
#include "db/Recordset.h"
#include "project/SheetKind.h"

#include <QString>

#include <array>

namespace qmz3::project {

// Fixed slots of the shared recordsets; every subsystem addresses project tables by them.
enum Slot : int {
    SlotVersion = 0,         // バージョン (one row, no index)
    SlotC1 = 1,              // 拾い（Ｃ１）
    SlotC9 = 2,              // 拾い（Ｃ９）
    SlotSetsuKaiKijun = 3,   // 節階基準
    SlotD1 = 4,              // 登録リスト（Ｄ１）
    SlotD9 = 5,              // 登録リスト（Ｄ９）
    SlotGaiyou1 = 6,         // 物件概要１ (one row, no index)
    SlotKakou = 7,           // 物件概要２加工
    SlotSuminiku = 8,        // 隅肉サイズ
    SlotKeisanInfo = 9,      // 計算情報
    SlotZaisitu = 10,        // 物件概要２材質
    SlotBui = 11,            // 物件概要２部位
    SlotZaisyu = 12,         // 物件材種マスター
    SlotZairyou = 13,        // 物件材料マスター
    SlotYousetsu = 14,       // 物件溶接マスター
    SlotTosou = 15,          // 物件概要３塗装
    SlotTaika = 16,          // 物件概要３耐火
    SlotMemo = 17,           // 物件メモマスター
    SlotTsugite = 18,        // 継手コード名称
    SlotSetsuKaiHenkan = 19, // 節階変換
    SlotCount = 20
};

static_assert(headerSlot(SheetKind::TakeOff) == SlotC1 && detailSlot(SheetKind::TakeOff) == SlotC9 &&
              headerSlot(SheetKind::ReferenceList) == SlotD1 &&
              detailSlot(SheetKind::ReferenceList) == SlotD9);

QString slotTable(int slot);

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
    // (slots 0 and 6 without index). False, with the connection closed, when anything fails;
    // false too when the connection is already open.
    [[nodiscard]] bool open(const QString &file, bool readOnly = false);
    // Closes the recordsets and the connection; false when any of them was not open. Ignoring
    // that is right: closing has no failure of its own to report (the connection logs it).
    bool close();
    [[nodiscard]] bool isOpen() const { return cn.isOpen(); }

    // Reopens the header slot of the kind on its table and remembers the table as HeaderTable.
    [[nodiscard]] bool reopenHeader(SheetKind kind);

    db::Recordset &rs(int slot) { return recordsets[slot]; }

    db::Connection cn;
    std::array<db::Recordset, SlotCount> recordsets;
    QString HeaderTable;
    QString lastError;
};

// The open project's connection and recordsets (gBukkenCn and gBukkenRs).
ProjectDb &bukken();

[[nodiscard]] bool BukkenDB_Open(const QString &workFile);
// Ignoring the result is right, as for ProjectDb::close().
bool BukkenDB_Close();

} // namespace qmz3::project
