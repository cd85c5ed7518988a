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
struct PrintSettings;
} // namespace qmz3::print

namespace qmz3::lists {

// Where the member-master lists read: the open project's copies (物件材種マスター …) or, in master
// mode, the member master's own tables.
struct ListSource
{
    db::Connection &cn;
    bool master = false;
    const print::PrintMainState &run; // the state of the run that prints the list
};

// A span of material-kind codes and the number of the list's first page.
struct KindRange
{
    bool on = false;
    QString from, to; // an empty bound is open
    std::int32_t firstPage = 1;
};
// The range of list 5, 6 or 7 in a project run: the stored kinds, the stored first page (or the
// combined document's next page, as the run's state says).
KindRange projectKindRange(const print::PrintState &state, const print::PrintSettings &settings,
                           int listIndex);

// The unit name of a kind's 単位コード: 個, ｍ, ㎡; nothing for any other code.
QString unitName(const QString &code);

// 材種リスト: every kind, grouped by class, each class opened by a band with that class's columns.
void buildZaisyuListLayout(print::ReportLayout &layout);
class clsPrintZaisyuList : public ListRowsDriver
{
public:
    explicit clsPrintZaisyuList(ListSource source);

    void Initialize() override;
    void ReportStart() override;
    void HeadFormat() override;
    void GroupHeader() override;
    void DetailFormat() override;

private:
    ListSource m_src;
    std::int32_t m_pageCounter = 1;
    QString m_projectTitle, m_date;
    QHash<QString, QString> m_gradeNames;
};

// 鋼材リスト (zairyoKbn 1) and ボルトリスト (2): the sizes of the kinds of that class.
void buildZairyoListLayout(print::ReportLayout &layout);
class clsPrintZairyoList : public ListRowsDriver
{
public:
    clsPrintZairyoList(ListSource source, int zairyoKbn, const KindRange &range);

    void Initialize() override;
    void ReportStart() override;
    void HeadFormat() override;
    void GroupHeader() override;
    void DetailFormat() override;

private:
    void prepareLayout();

    ListSource m_src;
    int m_kbn;
    KindRange m_range;
    QString m_key;
    int m_sinceLabel = 1;
    bool m_labelFlag = true;
    QString m_projectTitle, m_date;
};

// 溶接リスト: the weld sizes of the class-3 kinds, one band per joint and kind.
void buildYosetuListLayout(print::ReportLayout &layout);
class clsPrintYosetuList : public ListRowsDriver
{
public:
    clsPrintYosetuList(ListSource source, const KindRange &range);

    void Initialize() override;
    void ReportStart() override;
    void HeadFormat() override;
    void GroupHeader() override;
    void DetailFormat() override;
    void ReportEnd() override;

private:
    QString rowKey() const;

    ListSource m_src;
    KindRange m_range;
    QString m_key;
    int m_sinceLabel = 1;
    bool m_labelFlag = true;
    QHash<qint64, QString> m_joints;
    QString m_projectTitle, m_date;
};

// The lists as the print run runs them (codes 4 to 7).
std::shared_ptr<print::ReportKind> zaisyuListReport();
std::shared_ptr<print::ReportKind> zairyoListReport(int zairyoKbn);
std::shared_ptr<print::ReportKind> yosetuListReport();
// The same lists on the member master, for its print dialog.
std::shared_ptr<print::ReportKind> masterZaisyuListReport(db::Connection &master);
std::shared_ptr<print::ReportKind> masterZairyoListReport(db::Connection &master, int zairyoKbn, const KindRange &range);
std::shared_ptr<print::ReportKind> masterYosetuListReport(db::Connection &master, const KindRange &range);

} // namespace qmz3::lists
