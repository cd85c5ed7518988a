#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace qmz3::print {

// The look of a cell. Cells of equal look share one workbook format.
struct XlsxFormat
{
    QString fontName = QStringLiteral("ＭＳ 明朝");
    double fontSize = 9.0;
    bool bold = false;
    QString numberFormat; // Excel's format code, as "0.000"; empty: General
    enum class Align : std::uint8_t { General, Left, Center, Right } align = Align::General;
    bool shrink = false;
    // Thin borders on the four sides.
    bool borderTop = false, borderBottom = false, borderLeft = false, borderRight = false;

    friend bool operator==(const XlsxFormat &, const XlsxFormat &) = default;
    void setBox() { borderTop = borderBottom = borderLeft = borderRight = true; }
};
size_t qHash(const XlsxFormat &format, size_t seed = 0);

// A worksheet of an XlsxWorkbook; rows and columns from 0. Write failures are kept and reported
// by XlsxWorkbook::commit.
class XlsxSheet
{
public:
    const QString &name() const { return m_name; }

    void writeText(int row, int col, const QString &text, const XlsxFormat *format = nullptr);
    void writeNumber(int row, int col, double value, const XlsxFormat *format = nullptr);
    void writeBlank(int row, int col, const XlsxFormat &format);
    void mergeRange(int firstRow, int firstCol, int lastRow, int lastCol, const QString &text,
                    const XlsxFormat &format);
    // Width in characters, as Excel counts them.
    void setColumnWidth(int firstCol, int lastCol, double width);
    void setRowHeight(int row, double points);
    // Page set-up: A4 landscape, margins in inches, fit to one page wide, page breaks before rows.
    void setA4Landscape();
    void setMargins(double left, double right, double top, double bottom);
    void fitToPagesWide(int wide);
    // Manual page breaks before the given rows. Excel keeps at most MaxRowBreaks of them; the rest
    // are dropped and later pages follow the printer's own paging.
    static constexpr int MaxRowBreaks = 1023;
    void setRowBreaks(const std::vector<int> &rowsBefore);
    void repeatRows(int firstRow, int lastRow);

    // For what the wrapper does not offer.
    lxw_worksheet *handle() const { return m_sheet; }

private:
    friend class XlsxWorkbook;
    XlsxSheet(class XlsxWorkbook &book, lxw_worksheet *sheet, const QString &name)
        : m_book(book), m_sheet(sheet), m_name(name)
    {}
    class XlsxWorkbook &m_book;
    lxw_worksheet *m_sheet;
    QString m_name;
    std::vector<std::unique_ptr<std::vector<std::uint32_t>>> m_breaks;
};

// A workbook that is written to a scratch file beside the target and renamed over it only when it
// is complete (commit). Until then the user's file stays as it was; a workbook that is discarded or
// destroyed without commit leaves nothing behind.
class XlsxWorkbook
{
public:
    explicit XlsxWorkbook(const QString &targetPath);
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook &) = delete;
    XlsxWorkbook &operator=(const XlsxWorkbook &) = delete;

    // Creates the scratch workbook; false with the reason when it cannot be made.
    [[nodiscard]] bool open(QString *error = nullptr);
    [[nodiscard]] bool isOpen() const { return m_book != nullptr; }
    const QString &targetPath() const { return m_target; }

    // The worksheet of a report: the first report takes the workbook's first sheet ("Sheet1" until
    // then) under its own name, every later report gets a new sheet at the end.
    XlsxSheet &takeReportSheet(const QString &name);
    XlsxSheet &addSheet(const QString &name);
    int sheetCount() const { return int(m_sheets.size()); }
    XlsxSheet &sheet(int index) { return *m_sheets[std::size_t(index)]; }

    lxw_format *format(const XlsxFormat &format);

    // Closes the workbook and renames it over the target. False with the reason when the workbook
    // could not be written or moved; the scratch file is then removed and the target left alone.
    [[nodiscard]] bool commit(QString *error = nullptr);
    // Drops the workbook: the scratch file goes, the target stays as it was.
    void discard();

private:
    friend class XlsxSheet;
    QString m_target;
    QString m_file; // what the workbook replaces: the target, or the file its link points at
    QString m_scratch;
    int m_hold = -1; // keeps the scratch file marked as in use while the workbook is written
    lxw_workbook *m_book = nullptr;
    std::vector<std::unique_ptr<XlsxSheet>> m_sheets;
    QHash<XlsxFormat, lxw_format *> m_formats;
    QString m_writeError;
    bool m_firstSheetTaken = false;
    // Rows go to disk as they are written, so a workbook of any size keeps little in memory; a
    // sheet must then be written row by row, top to bottom, and a write above the last row written
    // fails the commit rather than vanish.
    bool m_constantMemory = true;
    QByteArray m_tmpdir;
    void noteError(int lxwError);
    void releaseHold();
};

} // namespace qmz3::print
