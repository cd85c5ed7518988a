#pragma once

#include "lists/ListFrame.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>

namespace qmz3::db {
class Connection;
}

namespace qmz3::print {
class ReportControl;
class ReportKind;
class ReportLayout;
} // namespace qmz3::print

namespace qmz3::lists {

constexpr int ErrorRowsPerPage = 40;

// The origin name printed for a finding's 区分: 節階基準, 材種ﾏｽﾀｰ, 拾い, 参照ﾘｽﾄ or nothing.
QString errorOriginName(const QString &kubun);

void buildErrorListLayout(print::ReportLayout &layout);

// The error list: the findings of the last input check, 40 rows a page, completed from the error
// catalogue; after them one blank row, the error and warning counts and blank rows that close the
// last page at exactly 40 rows with its bottom rule.
class clsPrintErrorList : public ListRowsDriver
{
public:
    // catalogue: the error catalogue's file; a catalogue that cannot be read leaves the findings
    // without their texts.
    clsPrintErrorList(db::Connection &project, const print::PrintMainState &run, const QString &catalogue);

    void Initialize() override;
    void ReportStart() override;
    void HeadFormat() override;
    void DetailFormat() override;
    void ReportEnd() override;

private:
    struct Entry
    {
        QString field, level, message, remedy;
    };
    enum class RowKind { Finding, Count, Empty };
    void show(RowKind kind);
    // One row of the page: a break after the 40th, which carries the bottom rule.
    void rowStep();
    // False when the catalogue is there but cannot be read: the report has failed.
    [[nodiscard]] bool loadCatalogue();

    db::Connection &m_project;
    const print::PrintMainState &m_run;
    QString m_cataloguePath;
    QHash<QString, Entry> m_catalogue;
    std::int32_t m_pageNumber = 1;
    bool m_newSection = false;
    QString m_prevOrigin;
    int m_rowsOnPage = 0;
    std::int64_t m_errors = 0, m_warnings = 0;
    bool m_end = false;
    int m_blankBefore = 0, m_blankAfter = 0;
    int m_step[4] = {1, 1, 1, 1};
    QString m_projectTitle, m_date;

    print::ReportControl *m_kbnMei = nullptr, *m_kbn = nullptr, *m_seq = nullptr, *m_field = nullptr,
                         *m_level = nullptr, *m_errNo = nullptr, *m_msg = nullptr, *m_edit = nullptr,
                         *m_weMsg = nullptr, *m_weCnt = nullptr, *m_bottom = nullptr;
};

std::shared_ptr<print::ReportKind> errorListReport();

} // namespace qmz3::lists
