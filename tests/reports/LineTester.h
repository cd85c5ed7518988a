#pragma once

// A small summary report on the line engine, for the engine's tests: a table of material rows
// with value columns v1..vN, printed with a row total and, beside it, the columns on column pages
// of eight.

#include "common/Currency.h"
#include "db/Connection.h"
#include "print/PageDocument.h"
#include "print/PageModel.h"
#include "print/ReportEngine.h"
#include "print/ReportLayout.h"
#include "reports/ColumnPages.h"
#include "reports/SummaryLines.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace qmz3::test {

using common::Currency;

struct TestRow
{
    int bunrui = 1;
    int kougen = 1;
    QString zaisyu;
    QString zaisitu;
    double sizeA = 0;
    std::vector<double> values; // v1..vN
};

// Writes the rows into table 集計 of a fresh in-memory database (キー in the given order).
inline void writeRows(db::Connection &cn, const std::vector<TestRow> &rows, int columns)
{
    QStringList defs{QStringLiteral("\"キー\" INTEGER"), QStringLiteral("\"大分類コード\" INTEGER"),
                     QStringLiteral("\"工現指示\" INTEGER"), QStringLiteral("\"材種コード\" TEXT"),
                     QStringLiteral("\"材種名称\" TEXT"), QStringLiteral("\"材質継手コード\" TEXT"),
                     QStringLiteral("\"材質継手名称\" TEXT"), QStringLiteral("\"サイズＡ\" REAL"),
                     QStringLiteral("\"サイズＢ\" REAL"), QStringLiteral("\"サイズＣ\" REAL"),
                     QStringLiteral("\"サイズＤ\" REAL")};
    for (int k = 1; k <= columns; ++k) {
        defs << QStringLiteral("\"v%1\" REAL").arg(k);
    }
    (void)cn.exec(QStringLiteral("DROP TABLE IF EXISTS \"集計\""));
    (void)cn.exec(QStringLiteral("CREATE TABLE \"集計\" (") + defs.join(u", ") + u')');
    (void)cn.exec(QStringLiteral("BEGIN"));
    int key = 0;
    for (const TestRow &r : rows) {
        QVariantList v{++key, r.bunrui, r.kougen, r.zaisyu, QStringLiteral("種") + r.zaisyu, r.zaisitu, QStringLiteral("質") + r.zaisitu,
                       r.sizeA, 0, 0, 0};
        QStringList marks(11, QStringLiteral("?"));
        for (int k = 0; k < columns; ++k) {
            v << (k < int(r.values.size()) ? r.values[std::size_t(k)] : 0.0);
            marks << QStringLiteral("?");
        }
        (void)cn.exec(QStringLiteral("INSERT INTO \"集計\" VALUES (") + marks.join(u", ") + u')', v);
    }
    (void)cn.exec(QStringLiteral("COMMIT"));
}

constexpr int TesterHeaderH = 600;
constexpr int TesterDetailH = 200;

// Detail fields, left to right.
enum TesterField { fKind, fMat, fSize, fTotal, fSlot1 };
constexpr int TesterSlotX = 5000;
constexpr int TesterSlotW = 900;

class LineTester : public reports::SummaryLineDriver
{
public:
    LineTester(db::Connection &cn, int columns, int linesPerPage, reports::SizeLevel sizes)
        : m_cn(cn), m_columnCount(columns), m_lpp(linesPerPage), m_sizes(sizes), m_pages(8)
    {}

    static void buildLayout(print::ReportLayout &layout)
    {
        using namespace print;
        layout.setTitle(QStringLiteral("試験"));
        layout.setPrintWidth(14000);
        layout.centreHorizontally();
        ReportSection &ph = layout.section(SectionKind::PageHeader, TesterHeaderH);
        ph.addField(QStringLiteral("HedPage"), 0, 0, 2000, 200);
        ph.addField(QStringLiteral("HedClass"), 2000, 0, 2000, 200);
        for (int s = 1; s <= 8; ++s) {
            ph.addField(QStringLiteral("HedCap%1").arg(s), TesterSlotX + (s - 1) * TesterSlotW, 300, TesterSlotW, 200);
        }
        ReportSection &d = layout.section(SectionKind::Detail, TesterDetailH);
        d.addField(QStringLiteral("fldKind"), 0, 0, 1400, 200);
        d.addField(QStringLiteral("fldMat"), 1500, 0, 1400, 200);
        d.addField(QStringLiteral("fldSize"), 3000, 0, 900, 200);
        d.addField(QStringLiteral("fldTotal"), 4000, 0, 900, 200);
        for (int s = 1; s <= 8; ++s) {
            d.addField(QStringLiteral("fldSlot%1").arg(s), TesterSlotX + (s - 1) * TesterSlotW, 0, TesterSlotW, 200);
        }
    }

    void ReportStart() override
    {
        QStringList names = reports::MaterialColumns::names();
        for (int k = 1; k <= m_columnCount; ++k) {
            names << QStringLiteral("v%1").arg(k);
        }
        (void)Rows.load(m_cn, QStringLiteral("集計"), names);
        Mat = reports::MaterialColumns::find(Rows);
        Sums.resize(m_columnCount + 1);
        m_pages.clear();
        for (int k = 1; k <= m_columnCount; ++k) {
            m_pages.addNamed(k, QStringLiteral("列%1").arg(k));
        }
        Columns = &m_pages;
        for (int i = 0; i < 4; ++i) {
            m_f[std::size_t(i)] = &layout().control(QStringList{QStringLiteral("fldKind"), QStringLiteral("fldMat"), QStringLiteral("fldSize"), QStringLiteral("fldTotal")}[i]);
        }
        for (int s = 1; s <= 8; ++s) {
            m_slot[s - 1] = &layout().control(QStringLiteral("fldSlot%1").arg(s));
            m_cap[s - 1] = &layout().control(QStringLiteral("HedCap%1").arg(s));
        }
        startReport();
    }

    void HeadFormat() override
    {
        startPage();
        layout().control(QStringLiteral("HedPage")).setText(reports::pageField(engine().pageNumber()));
        layout().control(QStringLiteral("HedClass")).setText(reports::classCaption(int(Rows.number(Mat.bunrui).toDouble())));
        for (int s = 1; s <= 8; ++s) {
            const reports::SumColInfo *c = m_pages.slot(s);
            m_cap[s - 1]->setText(c ? c->CaptionU : QString());
        }
    }

    int linesPerPage() const override { return m_lpp; }
    reports::SizeLevel sizeLevel() const override { return m_sizes; }

    void formatHeading() override
    {
        m_f[fKind]->setText(Rows.text(Mat.zaisyuName));
        m_f[fMat]->setText(Rows.text(Mat.zaisituName));
    }
    void formatItem() override
    {
        m_f[fSize]->setText(reports::figure(Rows.number(Mat.size[0]), reports::fmt::Size));
        if (m_pages.firstPage()) {
            Currency total;
            for (int k = 1; k <= m_columnCount; ++k) {
                total += Rows.number(Mat.size[3] + k);
            }
            m_f[fTotal]->setText(reports::figure(total, reports::fmt::Qty));
            Sums.addPrinted(0, m_f[fTotal]->text());
        }
        for (int s = 1; s <= 8; ++s) {
            const int c = m_pages.columnOfSlot(s);
            if (c > 0) {
                m_slot[s - 1]->setText(reports::figure(Rows.number(Mat.size[3] + c), reports::fmt::Qty));
                Sums.addPrinted(c, m_slot[s - 1]->text());
            }
        }
        Rows.next();
    }
    void formatTotal(reports::Level level) override
    {
        m_f[fMat]->setText(reports::totalCaption(level));
        if (m_pages.firstPage()) {
            m_f[fTotal]->setText(reports::figure(Sums.at(level, 0), reports::fmt::Qty));
        }
        for (int s = 1; s <= 8; ++s) {
            const int c = m_pages.columnOfSlot(s);
            if (c > 0) {
                m_slot[s - 1]->setText(reports::figure(Sums.at(level, c), reports::fmt::Qty));
            }
        }
        m_pages.clearPageSums(Sums, level);
    }

private:
    db::Connection &m_cn;
    int m_columnCount;
    int m_lpp;
    reports::SizeLevel m_sizes;
    reports::ColumnPages m_pages;
    std::array<print::ReportControl *, 4> m_f{};
    std::array<print::ReportControl *, 8> m_slot{};
    std::array<print::ReportControl *, 8> m_cap{};
};

// A printed line, read back from a page by the x of its texts.
struct TestLine
{
    QString kind, mat, size, total;
    std::array<QString, 8> cells;
    bool isTotal() const { return mat.startsWith(u' '); }
    bool isHeading() const { return !kind.isEmpty(); }
    bool isItem() const { return !isTotal() && !isHeading(); }
};

struct TestPage
{
    QString page;
    std::array<QString, 8> captions;
    std::vector<TestLine> lines;
};

inline std::vector<TestPage> readPages(const print::PageDocument &doc, const print::ReportLayout &layout)
{
    std::vector<TestPage> pages;
    const int x0 = layout.leftMargin();
    const int bodyTop = layout.topMargin() + TesterHeaderH;
    for (const print::PageModel &m : print::pageModels(doc)) {
        TestPage p;
        std::map<int, TestLine> byY;
        for (const print::PageText &t : m.texts) {
            const int x = t.x - x0;
            if (t.y < bodyTop) {
                if (x == 0) {
                    p.page = t.text;
                } else if (x >= TesterSlotX) {
                    p.captions[std::size_t((x - TesterSlotX) / TesterSlotW)] = t.text;
                }
                continue;
            }
            TestLine &l = byY[t.y];
            if (x >= TesterSlotX) {
                l.cells[std::size_t((x - TesterSlotX) / TesterSlotW)] = t.text;
            } else if (x >= 4000) {
                l.total = t.text;
            } else if (x >= 3000) {
                l.size = t.text;
            } else if (x >= 1500) {
                l.mat = t.text;
            } else {
                l.kind = t.text;
            }
        }
        // Empty lines have no texts; their place is kept by counting detail heights.
        if (!byY.empty()) {
            const int lastY = byY.rbegin()->first;
            for (int y = bodyTop; y <= lastY; y += TesterDetailH) {
                p.lines.push_back(byY.count(y) ? byY[y] : TestLine{});
            }
        }
        pages.push_back(std::move(p));
    }
    return pages;
}

// Runs the tester over the rows and reads its pages.
struct TesterRun
{
    print::ReportLayout layout;
    std::unique_ptr<LineTester> driver;
    std::unique_ptr<print::ReportEngine> engine;
    std::vector<TestPage> pages;
};

inline std::unique_ptr<TesterRun> runTester(db::Connection &cn, int columns, int lpp, reports::SizeLevel sizes)
{
    auto run = std::make_unique<TesterRun>();
    LineTester::buildLayout(run->layout);
    run->driver = std::make_unique<LineTester>(cn, columns, lpp, sizes);
    run->engine = std::make_unique<print::ReportEngine>(run->layout, *run->driver);
    (void)run->engine->run();
    run->pages = readPages(run->engine->pages(), run->layout);
    return run;
}

} // namespace qmz3::test
