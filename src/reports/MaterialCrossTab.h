#pragma once

#include "print/PrintSettings.h"
#include "reports/ColumnPages.h"
#include "reports/SummaryLines.h"

#include <QHash>

#include <array>
#include <memory>

namespace qmz3::print {
class ReportKind;
class ReportLayout;
} // namespace qmz3::print

namespace qmz3::reports {

constexpr int CrossTabLinesPerPage = 38;

// The layout shared by the node summary (apSSum) and the part and process summaries (apBKSum):
// the material columns, a row-total column and eight value slots.
void buildCrossTabLayout(print::ReportLayout &layout, const QString &title);

// What the node, part and process summaries share: a row-total column, eight slots of value
// columns on column pages, units and loss by class, and the worksheet.
class MaterialCrossTab : public SummaryLineDriver
{
public:
    MaterialCrossTab(db::Connection &project, const print::PrintSettings &settings, print::ReportCode code,
                   const QString &name, const QString &table);

    void Initialize() override;
    void ReportStart() override;
    void HeadFormat() override;
    void ReportEnd() override;

protected:
    int linesPerPage() const override { return CrossTabLinesPerPage; }
    // A last total line on line 37 ends the page; the look-ahead is each report's own.
    PageRules pageRules() const override { return {true, CrossTabLinesPerPage - 1}; }
    void formatHeading() override;
    void formatTotal(Level level) override;
    void beginLine() override;
    void endLine(bool ruleUnder) override;

    // The columns read besides the key fields.
    virtual QStringList valueColumns() const = 0;
    // Fills the column table.
    virtual void makeColumns() = 0;

    // The unit of a class (0 t, 1 kg, 2 quantity; welds print kg-lengths) and whether figures
    // include the loss.
    int unitOf(int bunrui) const;
    [[nodiscard]] bool withLoss() const;
    // "0.00" for welds and kilograms, else "0.000".
    const QString &formatOf(int bunrui) const;
    // Prints an item line: sizes of the row at hand, the row total (first column page) and the
    // cells of the page's columns (cells[k] for column k), each added to the sums as printed.
    void printItem(Currency rowTotal, const std::vector<Currency> &cells);

    db::Connection &m_project;
    print::PrintSettings m_settings;
    print::ReportCode m_code;
    QString m_name;
    QString m_table;
    ColumnPages m_columns{8};
    int m_lineClass = 0;
    bool m_lineBlank = false; // the empty class total of a class printed in quantities
    XlPager m_xl;
    XlRowCells m_xlLine;
    std::array<print::ReportControl *, 8> m_slot{};
    std::array<print::ReportControl *, 8> m_slotRule{};
    std::array<print::ReportControl *, 8> m_headRule{};

private:
    void xlSetup();
    void xlHeader(int bunrui, int kougen);
    std::pair<QString, QString> rowTotalCaptions(int bunrui) const;
};

// 節別集計表: the items of 節別集計 with one column per node of 節階基準.
class clsPrintSSum : public MaterialCrossTab
{
public:
    clsPrintSSum(db::Connection &project, const print::PrintSettings &settings);

protected:
    QStringList valueColumns() const override;
    void makeColumns() override;
    void formatItem() override;
    int itemRows(int offset) const override { return itemRowCount(Rows, Mat, offset); }
    [[nodiscard]] bool checkPageBreak(int mode) override;

private:
    QHash<QString, int> m_nodeColumn; // node text → column
};

// 部位別集計表 (data type 0) and 加工別集計表 (1): the items of 部位別集計 / 加工別集計 with one column
// per part or process in use.
class clsPrintBKSum : public MaterialCrossTab
{
public:
    clsPrintBKSum(db::Connection &project, const print::PrintSettings &settings, int dataType);

protected:
    QStringList valueColumns() const override;
    void makeColumns() override;
    void formatItem() override;
    [[nodiscard]] bool checkPageBreak(int mode) override;

private:
    int m_dataType;
};

std::shared_ptr<print::ReportKind> nodeSummaryReport();
std::shared_ptr<print::ReportKind> partSummaryReport(int dataType);

} // namespace qmz3::reports
