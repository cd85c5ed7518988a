#pragma once

#include "common/Currency.h"
#include "reports/SummaryDriver.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace qmz3::print {
class ReportKind;
}

namespace qmz3::reports {

// One row of 記号別比較: a symbol line (データ区分 0) or the line of one part of the symbol above.
struct KComparaRow
{
    int dataKbn = 0;
    int bui = 0;
    QString setsuCode, kaiCode; // 節コード, 階コード as texts (compared as the previous version did)
    QString buiName, setsu, kai;
    int setsuKaiKbn = 0; // 1 by node, 2 by floor within node, 3 neither
    QString kigou, bubun;
    common::Currency baisu, length, area;
    common::Currency steelT, steelKg, boltT, boltKg, bothT, bothKg;
    common::Currency weld, perMetre, perSquareMetre, weldPerTonne;
};

// The detail fields of the report, in the order KComparaLine keeps their texts.
enum KComparaField {
    kBui, kSetu, kKai, kKigou, kShiryouL, kShiryouM, kParenthesesL, kBubun, kKasyo, kParenthesesR,
    kKouzaiT, kKouzaiL, kKouzaiM, kBoltJyuryo, kKouBoltJyuryo, kYouSetuL, kYouSetuT, kFieldCount
};
// The widest reference length and area the fields show whole; longer ones are marked "#".
constexpr int KComparaLengthChars = 9;
constexpr int KComparaAreaChars = 7;

struct KComparaLine
{
    std::array<QString, kFieldCount> texts;
    bool ruleBelow = false;
    bool pageEnds = false;
};

// The lines of the report from its rows, unit 0 tonnes, else kilograms: every field of every line
// is set afresh, totals after every floor, node and part as the part is taken off, the grand total
// last, 33 lines a page.
class KComparaLines
{
public:
    KComparaLines(const std::vector<KComparaRow> &rows, int unit);
    [[nodiscard]] bool atEnd() const { return m_done; }
    // The next line is a data line (it counts for the progress and may be cancelled).
    [[nodiscard]] bool nextIsData() const { return !KaiTotalFlg && !SetsuTotalFlg && !BuiTotalFlg && !AllTotalFlg; }
    KComparaLine next();

private:
    using Totals = std::array<common::Currency, 6>;
    KComparaLine dataLine();
    KComparaLine totalLine();

    const std::vector<KComparaRow> &m_rows;
    int m_unit;
    std::size_t m_at = 0;
    int LineCnt = 0;
    bool m_done = false;
    bool GroupNameFlg = false;
    bool KaiTotalFlg = false, SetsuTotalFlg = false, BuiTotalFlg = false, AllTotalFlg = false;
    KComparaRow m_cur;
    Totals KaiTotal{}, SetsuTotal{}, BuiTotal{}, AllTotal{};
};

void buildKComparaLayout(print::ReportLayout &layout);

class clsPrintKCompara : public SummaryDriver
{
public:
    clsPrintKCompara(db::Connection &project, const print::PrintSettings &settings);

    void Initialize() override;
    void HeadFormat() override;
    void DetailFormat() override;

protected:
    [[nodiscard]] bool OpenSumData() override;
    void CloseSumData() override;
    std::int64_t recordCount() const override { return std::int64_t(m_rows.size()); }
    void start() override;

private:
    std::vector<KComparaRow> m_rows;
    std::unique_ptr<KComparaLines> m_lines;
    std::array<print::ReportControl *, kFieldCount> m_fields{};
    print::ReportControl *m_detailLine = nullptr;
};

std::shared_ptr<print::ReportKind> kComparaReport();

} // namespace qmz3::reports
