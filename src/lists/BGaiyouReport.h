#pragma once

#include "print/PrintSettings.h"
#include "print/ReportDriver.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace qmz3::db {
class Connection;
}

namespace qmz3::print {
class ReportKind;
class ReportLayout;
} // namespace qmz3::print

namespace qmz3::lists {

// "○" for a use flag of 1, else nothing.
QString GetMarkText(qint64 flag);
// 垂直水平区分 of a part: 節拾い, 階拾い, なし; nothing for any other value.
QString GetHiroiKbnName(qint64 kbn);

// The project overview on one page: the header of 物件概要１, the five name lists of the overview
// with their use marks, and the base materials of steel and bolts.
void buildBGaiyouLayout(print::ReportLayout &layout);

class clsPrintBGaiyou : public print::ReportDriver
{
public:
    // settings: the run's print settings, whose date the header carries.
    clsPrintBGaiyou(db::Connection &project, const print::PrintSettings &settings);

    void Initialize() override;
    void ReportStart() override;
    void HeadFormat() override;
    void DetailFormat() override;

private:
    // False when the overview cannot be read.
    [[nodiscard]] bool fillHeader();
    [[nodiscard]] bool fillLists();
    [[nodiscard]] bool fillBaseMaterials();

    db::Connection &m_project;
    QString m_projectTitle;
    QString m_date;
    std::int32_t m_pageNumber = 1;
    bool m_done = false;
};

std::shared_ptr<print::ReportKind> bGaiyouReport();

} // namespace qmz3::lists
