#pragma once

#include "print/PrintSettings.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace qmz3::db {
class Connection;
}

namespace qmz3::print {

// What the print data checks found, for the gates of the print run. Every flag is 0 or 1.
struct PrintDataFlags
{
    // Overview kinds in use.
    std::uint8_t BuiUseFlg = 0;
    std::uint8_t KakouUseFlg = 0;
    std::uint8_t TosouUseFlg = 0;
    std::uint8_t TaikaUseFlg = 0;
    std::uint8_t SetsuKijunFlg = 0;
    std::array<int, 16> UsedBuiCode{};   // 部位コード of the parts in use, in key order, then 0
    std::array<int, 16> UsedKakouCode{}; // 加工コード likewise
    QStringList KijunSetsuName;          // distinct trimmed 節 of 節階基準, ascending, at most 99

    // Data present.
    std::uint8_t ProofDataFlg = 0;
    std::uint8_t SanshouDataFlg = 0;
    std::uint8_t SumDataFlg = 0;
    std::uint8_t BuiSumDataFlg = 0;
    std::uint8_t KakouSumDataFlg = 0;
    std::uint8_t BuiKouSumDataFlg = 0;
    std::uint8_t KakouKouSumDataFlg = 0;
    std::uint8_t BComparaDataFlg = 0;
    std::uint8_t KigSumDataFlg = 0;
    std::uint8_t KComparaDataFlg = 0;
    std::uint8_t CalcDataFlg = 0;
    std::uint8_t BuiTosouSumDataFlg = 0;
    std::uint8_t KakouTosouSumDataFlg = 0;
    std::uint8_t TaikaSumDataFlg = 0;
    std::uint8_t SuperSumDataFlg = 0;
    std::uint8_t SRCSumDataFlg = 0;
    std::uint8_t PLSDataFlg = 0;
    std::uint8_t PLMDataFlg = 0;
    std::uint8_t SSumDataFlg = 0;

    // The summaries still match the overview (tested only where data are present).
    std::uint8_t BuiSumMatchFlg = 0;
    std::uint8_t KakouSumMatchFlg = 0;
    std::uint8_t BuiKouSumMatchFlg = 0;
    std::uint8_t KakouKouSumMatchFlg = 0;
    std::uint8_t BuiTosouSumMatchFlg = 0;
    std::uint8_t KakouTosouSumMatchFlg = 0;
    std::uint8_t SRCSumMatchFlg = 0;
    std::uint8_t SetsuMatchFlg = 0;

    // A test that could not be made leaves its flag at 0 and says why here, per report it
    // concerns, so that the run reports it rather than passing over it or letting the report through.
    std::array<QString, ReportCount> failure;

    [[nodiscard]] bool failed(ReportCode code) const { return !failure[codeIndex(code)].isEmpty(); }
};

// The checks of every print run, made once the settings are read.
PrintDataFlags CheckPrintData(db::Connection &project, const PrintSettings &settings);

// The column test: every code column of the summary's first row is 0 or equals the code in use
// at its position.
[[nodiscard]] bool columnsMatch(const std::array<int, 16> &columns, const std::array<int, 16> &used);
// The node test over the distinct trimmed 節 of the node summary, in ascending order.
[[nodiscard]] bool nodesMatch(const QStringList &summaryNodes, const QStringList &kijunNodes);

} // namespace qmz3::print
