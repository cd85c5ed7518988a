#pragma once

#include "settings/SettingsRows.h"

#include <QVector>

#include <array>

namespace qmz3::settings {

// The built-up shapes whose decomposition rule the settings hold, in the order of the settings
// window's frames ① to ⑥.
enum class BunkaiShape { BH, BT, TH, BB, BX, BY };

QString bunkaiTable(BunkaiShape shape);       // "分解ＢＨ" ..
QString bunkaiCode(BunkaiShape shape);        // "BH" ..
QString bunkaiWeldDefault(BunkaiShape shape); // the weld kind saved when none is chosen
[[nodiscard]] bool hasPatterns(BunkaiShape shape);          // BX and BY
// The project windows of BH, BT and BY keep material codes.
[[nodiscard]] bool keepsMaterials(Store store, BunkaiShape shape);

// One item of a drop-down list: the code the window keeps beside it and the text shown.
struct ListItem
{
    QString code;
    QString text;
};

struct BunkaiLists
{
    QVector<ListItem> weldKinds; // 分類コード 3, codes formatted "!@@"
    QVector<ListItem> joints;    // position = 継手コード
    QVector<ListItem> sections;  // 分類コード 1 without the built-up, plate and anchor kinds
    QVector<ListItem> materials; // " " first, then the grades in use; empty when the project has none
};

// Fills the lists: the company windows read the company member master file itself, the project
// windows the project's copies (cn). Materials only for the project.
[[nodiscard]] bool LoadBunkaiLists(Store store, db::Connection &cn, BunkaiLists &lists, QString *error);

// The row as the window shows it: list choices as item indices (-1 none), boxes as texts.
struct BunkaiRow
{
    int weldKind = -1;
    int joint = -1;
    QString thExtra = QStringLiteral("0");
    // 溶接個所, or for BX and BY 溶接個所鋼板, 溶接個所形鋼, 溶接個所形鋼鋼板.
    std::array<QString, 3> places{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    int memo = 0;    // メモフラグ option index
    int pattern = 0; // 鋼材分解パターン
    std::array<int, 3> sections{-1, -1, -1};
    // The material lists: BH and BT use 0 (材質名称１) and 1 (材質名称２); the project BY window keeps
    // eight, three for plates (0..2), two for sections (3, 4), three for a section and plates (5..7).
    std::array<int, 8> materials{-1, -1, -1, -1, -1, -1, -1, -1};
};

[[nodiscard]] bool LoadBunkaiRow(db::Connection &cn, Store store, BunkaiShape shape, const BunkaiLists &lists,
                                 BunkaiRow &row, QString *error);
// Writes the row once, in place; 分解フラグ and 溶接フラグ are the settings window's own.
[[nodiscard]] bool SaveBunkaiRow(db::Connection &cn, Store store, BunkaiShape shape, const BunkaiLists &lists,
                                 const BunkaiRow &row, QString *error);

} // namespace qmz3::settings
