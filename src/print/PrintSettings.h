#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

namespace qmz3::db {
class Connection;
}

namespace qmz3::print {

// The 25 reports of a project. The code is the index of the report's check box on the print
// settings dialog, the value kept in the print order and the key of the report's gate in the run.
enum class ReportCode : std::uint8_t {
    BGaiyou = 0,        // 物件概要
    ProofList = 1,      // プルーフリスト
    SanshouList = 2,    // 参照リスト
    ErrorList = 3,      // エラーリスト
    ZaisyuList = 4,     // 材種リスト
    KozaiList = 5,      // 鋼材リスト
    BoltList = 6,       // ボルトリスト
    YosetuList = 7,     // 溶接リスト
    Sum = 8,            // 大集計表
    BuiSum = 9,         // 部位別集計表
    KakouSum = 10,      // 加工別集計表
    BuiKouSum = 11,     // 部位別鋼材寸法別集計表
    KakouKouSum = 12,   // 加工別鋼材寸法別集計表
    BCompara = 13,      // 部位別比較表
    KigSum = 14,        // 記号別集計表
    KCompara = 15,      // 記号別比較表
    Calc = 16,          // 計算書
    BuiTosouSum = 17,   // 部位別塗装集計表
    KakouTosouSum = 18, // 加工別塗装集計表
    TaikaSum = 19,      // 耐火被覆集計表
    SuperSum = 20,      // 超音波集計表
    SRCSum = 21,        // ＳＲＣ階別集計表
    PLS = 22,           // ＰＬ展開集計表
    PLM = 23,           // ＰＬ展開明細書
    SSum = 24,          // 節別集計表
};
constexpr int ReportCount = 25;

constexpr int codeIndex(ReportCode code)
{
    return static_cast<int>(code);
}

struct ReportInfo
{
    ReportCode code;
    QStringView flagField; // the selecting field of 印刷情報, also the report's name
    QStringView caption;   // the check box caption, also shown in the print order
    bool excel;            // may go into the workbook
};
const ReportInfo &reportInfo(ReportCode code);
const ReportInfo &reportInfo(int code);

// The order of individual output and of the print order dialog: 0..10, 24, 11..23.
const std::array<ReportCode, ReportCount> &individualOrder();
// The reports of the workbook output, in the order their sheets follow each other.
const std::array<ReportCode, 5> &excelOrder();

// The one row of 印刷情報. Arrays are indexed by report code; an entry whose report has no such
// setting is unused. The defaults are those of a new project.
struct PrintSettings
{
    int dateFlag = 0; // 日付有無: 1 = the headers carry a date
    int dateType = 1; // 日付タイプ: 1 "9999.99.99", 2 "9999/99/99", 3 "9999年99月99日", 0 none
    // 日付年, 日付月, 日付日 as stored: the typed digits right-aligned in 4 / 2 / 2 characters, or
    // "0" for a blank box.
    QString year = QStringLiteral("0");
    QString month = QStringLiteral("0");
    QString day = QStringLiteral("0");

    std::array<int, ReportCount> selected{}; // the report flags
    std::array<int, ReportCount> range{};    // <report>範囲: 1, 2, 5..10, 14, 16, 24

    int proofPart = 0; // プルーフリスト区分: 1 節・階基準, 2 拾い, 0 none
    std::array<std::int32_t, 3> seqFrom{0, 1, 1}; // [1] プルーフリストＳ, [2] 参照リストＳ
    std::array<std::int32_t, 3> seqTo{0, 99999, 99999}; // [1] プルーフリストＥ, [2] 参照リストＥ

    std::array<QString, ReportCount> kindFrom; // <list>Ｓ of 5, 6, 7: a 材種コード, two blanks = none
    std::array<QString, ReportCount> kindTo;   // <list>Ｅ
    std::array<int, ReportCount> firstPage;    // <report>Ｐ初期値: 5..10, 14, 16, 24
    std::array<int, ReportCount> cls{};       // <report>分類: 8, 9, 10, 24; 1 鋼材, 2 ボルト, 3 溶接
    std::array<int, ReportCount> unitSteel{}; // 単位鋼材 of 9, 10, 14, 24; 記号別比較表単位 for 15
    std::array<int, ReportCount> unitBolt{};  // 単位ボルト of 9, 10, 14, 24
    std::array<int, ReportCount> loss{};      // ロス込選択 of 9, 10, 24
    int paintedWeight = 0;                    // 大集計表塗装有重量

    std::array<int, ReportCount> part1{}; // １部位 of 14 and 16: a 部位コード, 0 none
    std::array<int, ReportCount> part2{}; // ２部位
    // The two ranges of the calculation sheet: 節階区分 (1 by 節, 2 by 階, else none) and limits.
    std::array<int, 2> calcKbn{};
    std::array<int, 2> calcFrom{};
    std::array<int, 2> calcTo{};

    PrintSettings();

    bool operator==(const PrintSettings &) const = default;

    [[nodiscard]] bool isSelected(ReportCode code) const { return selected[codeIndex(code)] == 1; }
    [[nodiscard]] bool isRange(ReportCode code) const { return range[codeIndex(code)] == 1; }
};

enum class PrintInfoRead { Loaded, NoRow, Failed };

// Reads the first row of 印刷情報. A Null field reads as its default; NoRow leaves settings as
// they were. Failed: the table cannot be read (error says why).
[[nodiscard]] PrintInfoRead readPrintInfo(db::Connection &project, PrintSettings &settings, QString &error);
// Rewrites every field but the reserved ones, adding the row when the table is empty.
[[nodiscard]] bool writePrintInfo(db::Connection &project, const PrintSettings &settings, QString &error);

} // namespace qmz3::print
