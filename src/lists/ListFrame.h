#pragma once

#include "db/Statement.h"
#include "print/PageGeometry.h"
#include "print/ReportDriver.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace qmz3::db {
class Connection;
}

namespace qmz3::print {
struct PrintMainState;
struct PrintSettings;
class ReportLayout;
class ReportSection;
} // namespace qmz3::print

namespace qmz3::lists {

// What the list reports share: the header line of every page (title, project name, date, page
// number) that keeps its place on the paper whatever the margins, and the tests of a run.

// The page of the list layouts: their widest rule ends at its print width.
inline constexpr const print::PageGeometry &ListPage = print::pages::List;

// Adds lblDocName, HedKoujiName, HedDate and HedPage at their designed places.
void addListHeader(print::ReportSection &header, const QString &docName, int docNameWidth);
// Centres the print width, sets the top margin 1133 and the given bottom margin, and moves the
// header line so that its place on the paper stays fixed: new left = 609 − left margin + designed left.
void placeListHeader(print::ReportLayout &layout, int bottomMargin);
// The bottom margin of most lists: the page body ends 11082 twips down the paper.
int listBottomMargin(const print::ReportLayout &layout);

// "*** <工事名称> ***" of the project; nothing when the overview cannot be read, and the driver has
// failed with the cause.
[[nodiscard]] std::optional<QString> projectTitle(print::ReportDriver &driver, db::Connection &project);
// The date of a list's page headers: the master print dialog's for a master list or while one
// prints, else that of the run's print settings (runPrintSettings). False when those cannot be
// read: the driver has failed.
[[nodiscard]] bool listPrintDate(print::ReportDriver &driver, const print::PrintMainState &run, db::Connection &cn,
                                 bool master, QString &date);
// "PAGE-" and the number padded behind to four characters.
QString pageText(std::int64_t number);
// Progress and cancel are followed in printer output and in combined printing.
[[nodiscard]] bool followsProgress(const print::PrintState &state);

// A list report that prints the rows of one query: the statement and whether it stands on a row.
// At the end of the run the statement goes, so that no read stays open on the database.
class ListRowsDriver : public print::ReportDriver
{
public:
    void ReportEnd() override;

protected:
    // Runs the query and steps to its first row; false when it cannot be read (the report has
    // failed then).
    [[nodiscard]] bool openRows(db::Connection &cn, const QString &sql, const QVariantList &params = {});
    // Steps to the next row; when there is one, closes the group first where `groupEnds` says the
    // new row opens another, then asks for its line. A read error fails the report.
    void nextRow(const std::function<bool()> &groupEnds);

    db::Statement m_rows;
    bool m_hasRow = false;

private:
    db::Connection *m_rowsSource = nullptr;
};

// A 16-character bound of the key ranges: no upper limit, and an upper limit below every key.
inline constexpr char16_t NoUpperKey[] = u"9999999999999999";
inline constexpr char16_t NothingKey[] = u"0000000000000000";

} // namespace qmz3::lists
