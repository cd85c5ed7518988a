/*
 * Exercises the floor and section checks: the per-row codes from ChkSetsuKaiRow, the whole-list
 * ordering from ChkSetsuKaiOrder, and CheckCache's floor lookup. The helpers build a CheckCache
 * from short "階|節" rows and flatten the findings into "code@seq" words, so each case compares a
 * single string. ChkSetsuKaiOrder receives the cache's kai list re-sorted by code alongside the
 * cache itself, so the helper sorts a copy before calling.
 */
#include "checks/FloorChecks.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace qmz3::checks;

namespace {

// Builds the caches from floor rows given as "階|節"; ＳＥＱ is the row number right-aligned.
CheckCache floorCache(std::initializer_list<const char *> rows, int sectionPartKubun = 2)
{
    CheckCache cache;
    int n = 0;
    for (const char *row : rows) {
        const QStringList parts = QString::fromUtf8(row).split(u'|');
        // A row written without "|" gets a two-blank section, so "B1" becomes floor "B1" with
        // section "  ".
        cache.addFloorRow(parts[0], parts.value(1, QStringLiteral("  ")),
                          QString::number(++n).rightJustified(5, u' '));
    }
    // The second value of this bui entry decides the blank-first-section case: with 1, " 1|  "
    // followed by " 2| 1" reports A55050 at row 1, and with the default 2 it reports nothing.
    cache.bui.append({1, sectionPartKubun});
    return cache;
}

QString orderFindings(const CheckCache &cache, bool *abort = nullptr)
{
    // Sorts a copy so cache.kai keeps row order. The sort is stable, so equal codes such as two "
    // 2" rows stay in ＳＥＱ order.
    QList<CodeWithSeq> byCode = cache.kai;
    std::stable_sort(byCode.begin(), byCode.end(), [](const CodeWithSeq &a, const CodeWithSeq &b) {
        // The comparison ignores case, so "m1" and "M1" fall together.
        return a.code.compare(b.code, Qt::CaseInsensitive) < 0;
    });
    bool aborted = false;
    QStringList out;
    for (const Finding &f : ChkSetsuKaiOrder(cache, byCode, aborted)) {
        // ＳＥＱ is trimmed, so "    3" prints as "3". A finding with an empty ＳＥＱ prints as
        // "A55010@".
        out << f.code + u'@' + f.seq.trimmed();
    }
    // The abort flag is optional; the order scenarios pass nothing and only look at the findings.
    if (abort) {
        *abort = aborted;
    }
    return out.join(u' ');
}

} // namespace

TEST(FloorChecks, RowCodes)
{
    struct Case
    {
        const char *kai, *setsu, *codes;
    } cases[] = {
        {"B1", "  ", ""},       {"B9", " 1", ""},       {" 5", "99", ""},
        {"80", "10", ""},       {"F ", "  ", ""},       {"R ", "  ", ""},
        {"PR", "  ", ""},       {"P5", "  ", ""},       {"M9", "  ", ""},
        {"1", "  ", "A50010"},  {"P6", "  ", "A50010"}, {"81", "  ", "A50010"},
        {"", "  ", "A50010"},   {"B0", "  ", "A50010"}, {" 1", "05", "A50020"},
        {" 1", " 0", "A50020"}, {" 1", "1", "A50020"},  {"X ", "AA", "A50010 A50020"},
        {" 2", "", ""},
    };
    for (const Case &c : cases) {
        // The codes are joined with single spaces, so an empty expected string means the row
        // raised nothing. The streamed pair shows the exact blanks of a failing case.
        EXPECT_EQ(ChkSetsuKaiRow(QString::fromUtf8(c.kai), QString::fromUtf8(c.setsu)).join(u' '),
                  QString::fromUtf8(c.codes))
            << '"' << c.kai << "\" \"" << c.setsu << '"';
    }
}

TEST(FloorChecks, OrderScenarios)
{
    struct Case
    {
        const char *name;
        CheckCache cache;
        const char *findings;
    } cases[] = {
        {"basement to penthouse in order", floorCache({"B2| 1", "B1", " 1", " 2| 2", " 3", "R ", "PR"}), ""},
        {"gap in general floors", floorCache({" 1| 1", " 3"}), "A55030@2"},
        {"floors out of order", floorCache({" 1| 1", " 3", " 2"}), "A55030@2 A55030@3"},
        {"basements upside down", floorCache({"B1| 1", "B2", " 1"}), "A55030@1 A55030@2 A55030@3"},
        {"M floors falling", floorCache({" 1| 1", "M2", "M1"}), "A55040@3"},
        {"M floor repeated", floorCache({" 1| 1", "M1", "M1"}), "A55020@3 A55040@3"},
        {"floor repeated", floorCache({" 1| 1", " 2", " 2"}), "A55020@3"},
        {"penthouse after roof", floorCache({" 1| 1", "R ", "P1", "P2", "PR"}), ""},
        {"first section blank with sections in use", floorCache({" 1|  ", " 2| 1"}, 1), "A55050@1"},
        {"first section blank without section parts", floorCache({" 1|  ", " 2| 1"}, 2), ""},
        {"section repeated on next rows is one section", floorCache({" 1| 1", " 2| 1", " 3| 2"}), ""},
        {"section falling", floorCache({" 1| 1", " 2| 2", " 3| 1"}), "A55070@3"},
        {"only unusual floors", floorCache({"F | 1", "M1"}), ""},
    };
    for (const Case &c : cases) {
        // The scenario name is streamed so a failing case can be told apart from the others in the
        // table.
        EXPECT_EQ(orderFindings(c.cache), QString::fromUtf8(c.findings)) << c.name;
    }
}

TEST(FloorChecks, EmptyCriteriaAbortsTheRun)
{
    CheckCache cache;
    bool abort = false;
    // A cache with no floor rows yields one finding with an empty ＳＥＱ and sets the abort flag.
    EXPECT_EQ(orderFindings(cache, &abort), QStringLiteral("A55010@"));
    EXPECT_TRUE(abort);
}

TEST(FloorChecks, FloorListHoldsMoreThan255Floors)
{
    CheckCache cache;
    // 300 rows goes past what one byte can count. The codes run from "X0" to "X299".
    for (int i = 0; i < 300; ++i) {
        cache.addFloorRow(QStringLiteral("X%1").arg(i), QStringLiteral("  "), QString::number(i));
    }
    // FindKai answers with a one-based position: "X299" is the 300th row added, so it gives 300.
    EXPECT_EQ(cache.FindKai(QStringLiteral("X299")), 300);
}
