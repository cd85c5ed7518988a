#pragma once

namespace qmz3::sheets {

// The 42 columns of the sheet grid, 1-based as the grid numbers them and as the stored layout
// and the clipboard texts count them. Columns 1 to 35 and 42 hold the stored fields of a member
// row, 36 to 40 the results of the single-sheet calculation.
namespace SheetCol {
constexpr int MasterSymbol = 1;  // the list symbol in the reference-list master grid; empty elsewhere
constexpr int Memo = 2;          // メモ
constexpr int ZaisituTugite = 3; // 材質継手コード
constexpr int Zaisyu = 4;        // 材種コード
constexpr int SizeA = 5;         // サイズＡ integer part; the next column holds its tenth
constexpr int SizeATenth = 6;
constexpr int SizeB = 7;
constexpr int SizeBTenth = 8;
constexpr int SizeC = 9;
constexpr int SizeCTenth = 10;
constexpr int SizeD = 11;
constexpr int SizeDTenth = 12;
constexpr int Fugou = 13;          // 符号
constexpr int SunpouW = 14;        // 寸法Ｗ
constexpr int SunpouL = 15;        // 寸法Ｌ
constexpr int Kasho = 16;          // 個所
constexpr int Baisu = 17;          // 倍数 (take-off rows only)
constexpr int SanshouList = 18;    // 参照リスト記号 (take-off rows only)
constexpr int KakouCode = 19;      // 加工コード (take-off rows only)
constexpr int KougenShiji = 20;     // 工現指示
constexpr int SrcKai = 21;         // ＳＲＣ階 (take-off rows only)
constexpr int UltraKasho = 22;     // 超音波個所
constexpr int SumiShiji = 23;      // 隅肉指示
constexpr int BunkaiYousetsu = 24; // 分解溶接有無
constexpr int TaikaCode = 25;      // 耐火コード
constexpr int TaikaAtsu = 26;      // 耐火厚
constexpr int TaikaKeijou = 27;    // 耐火形状コード
constexpr int TaikaItojaku = 28;   // 耐火糸尺長さ
constexpr int TaikaSunpou = 29;    // 耐火寸法
constexpr int TaikaKai = 30;       // 耐火階 (take-off rows only)
constexpr int TosouShiji = 31;     // 塗装指示
constexpr int TosouCode = 32;      // 塗装コード
constexpr int TosouKeijou = 33;    // 塗装形状コード
constexpr int TosouNagasa = 34;    // 塗装長さ
constexpr int Shouryaku = 35;      // 省略記号
constexpr int ResultQuantity = 36; // results of the single-sheet calculation
constexpr int ResultUnitWeight = 37;
constexpr int ResultWeight = 38;
constexpr int ResultName = 39;
constexpr int ResultSpare = 40;
constexpr int Filler = 41; // no data
constexpr int Seq = 42;    // ＳＥＱ
} // namespace SheetCol

constexpr int GridColumns = 42;
constexpr int FirstStoredColumn = SheetCol::MasterSymbol;
constexpr int LastStoredColumn = SheetCol::Shouryaku;
constexpr int SeqColumn = SheetCol::Seq;

// The input modes: each shows one group of columns after column 17 (the others and column 42
// belong to every mode). The numbers are those the windows keep per sheet kind.
enum class InputMode : int {
    Standard = 0,     // 18..24
    FireProofing = 1, // 25..30
    Painting = 2,     // 31..35
    Results = 3,      // 36..40
};
constexpr int InputModeCount = 4;

constexpr int modeIndex(InputMode mode)
{
    return static_cast<int>(mode);
}

// The first column of the mode's own group.
constexpr int groupFirstColumn(InputMode mode)
{
    constexpr int first[InputModeCount] = {SheetCol::SanshouList, SheetCol::TaikaCode, SheetCol::TosouShiji,
                                           SheetCol::ResultQuantity};
    return first[modeIndex(mode)];
}

} // namespace qmz3::sheets
