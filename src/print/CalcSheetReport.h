#pragma once

#include "common/Currency.h"
#include "db/Statement.h"
#include "print/PrintSettings.h"
#include "print/ReportDriver.h"

#include <QHash>
#include <QString>
#include <QVariantList>

#include <array>
#include <memory>
#include <vector>

namespace qmz3::db {
class Connection;
}

namespace qmz3::print {

class ReportControl;
class ReportKind;
class ReportLayout;
class ReportRegistry;
class XlsxSheet;

// The rows of 計算 the calculation sheet prints, in its order: the whole table, or the rows of one
// or two parts, each within its 節 or 階 limits. Part 1 always prints before part 2. The codes
// reach the database as bound parameters only. `where` is empty for the whole table.
struct CalcSheetSelection
{
    QString where; // "" or " WHERE ..."
    QString orderBy;
    QVariantList params;
};
CalcSheetSelection calcSheetSelection(const PrintSettings &settings);

// A footer total as the page shows it: empty when 0, else formatted ("0.00" with 2 decimals,
// whole numbers with 0). A text wider than the field (`chars` characters) is not cut at the left,
// which would print a plainly wrong number: the field shows `chars` '#' instead.
QString calcFooterTotal(common::Currency total, int decimals, int chars);
constexpr int CalcFooterTotalChars = 14;
constexpr int CalcLinesPerPage = 36;

// The layout apCalc: page header with the sheet block and column captions, one-line Detail, page
// footer with the six totals.
void buildCalcSheetLayout(ReportLayout &layout);

// The calculation sheet's driver: one page group per sheet group (部位, 節, 階, C1 sheet), 36 lines
// a page, blank lines after a group's last row, the group's totals in the footer of its last page.
class clsPrintCalc : public ReportDriver
{
public:
    // Settings from the print run when one is going on, else read from the project.
    clsPrintCalc(db::Connection &project, const PrintSettings &settings);
    ~clsPrintCalc() override;

    void Initialize() override;
    void ReportStart() override;
    void HeadFormat() override;
    void DetailFormat() override;
    void FootFormat() override;
    void ReportEnd() override;

private:
    [[nodiscard]] bool OpenData();
    void CloseData();
    // False when a name table or the project name cannot be read.
    [[nodiscard]] bool loadNames();
    void fillLine();
    QString kaiName(int kai) const;
    QString zaisituName(int kind, const QString &code) const;
    // The worksheet of a workbook run: 52 rows a page (13 header, 36 detail, 3 footer).
    void xlSetup();
    void xlHeader();
    void xlDetail(bool data);
    void xlFooter(bool totals);

    db::Connection &m_project;
    PrintSettings m_settings;
    db::Statement m_rows;
    bool m_hasRow = false;
    std::int64_t m_recordCount = 0;

    int LineCnt = 0;
    std::int32_t RecCnt = 0;
    std::int32_t PageNum = 1;
    bool GroupEndFlg = false;
    bool EndFlg = false;
    std::array<qint64, 4> m_prevKeys{};
    std::array<common::Currency, 6> Totals{};

    QString m_projectName;
    QString m_date;
    QHash<int, QString> m_buiNames, m_kakouNames, m_tosouNames, m_taikaNames, m_kaiNames, m_tsugiteNames;
    QHash<QString, QString> m_zaisituNames;

    XlsxSheet *m_sheet = nullptr;
    std::vector<int> m_xlBreaks;

    ReportControl *m_detail[23] = {};
    ReportControl *m_head[9] = {};
    ReportControl *m_foot[18] = {};
};

// The calculation sheet as the print run and the bench run it.
std::shared_ptr<ReportKind> calcSheetReport();

} // namespace qmz3::print
