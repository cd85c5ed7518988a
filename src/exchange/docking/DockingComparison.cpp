/*
 * Reads the overview-2 tables (materials, parts, processes) and the two standard materials of 計算情報
 * from the open and the reference project. Gaiyo2Match walks each table in code order on both
 * connections at once and stops at the first difference. loadGaiyo2Comparison fills a
 * Gaiyo2Comparison grid with both sides' names and a preset choice per row. Both treat a failed
 * read as a failure whose reason comes from readFailure, never as a missing row. kindText and
 * kindCode turn the kind number into the grid's text and back.
 */
#include "exchange/docking/Docking.h"

#include "db/Sql.h"
#include "db/Statement.h"
#include "exchange/docking/DockingText.h"

#include <QStringList>
#include <QVariant>

namespace qmz3::exchange {

using namespace Qt::StringLiterals;

namespace {

using detail::names;
using detail::readFailure;

// Two values of the agreement test: a Null on either side agrees with anything.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // Values are compared as strings, so an integer 1 and a text "1" agree, and a Null on one side
    // agrees even when the other side has a value.
    return a.isNull() || b.isNull() || a.toString() == b.toString();
}

// Walks one ordered query on both sides; Agree when every pair agrees and both end together.
Gaiyo2Result walkTable(db::Connection &open, db::Connection &reference, const QString &table,
                       const QStringList &columns, QString *error)
{
    // The same SQL runs on both connections, ordered by the first column (the code), so row n of
    // one side is paired with row n of the other.
    const QString sql = u"SELECT "_s + db::nameList(columns) + u" FROM "_s + db::quoteIdentifier(table) +
                        u" ORDER BY "_s + db::quoteIdentifier(columns.first());
    db::Statement a = open.prepare(sql);
    db::Statement b = reference.prepare(sql);
    // One row of a side into has; false (with the error) when the read failed.
    const auto step = [&](db::Statement &st, bool isReference, db::Connection &c, bool &has) {
        switch (st.fetch()) {
        case db::Fetch::Row:
            has = true;
            return true;
        case db::Fetch::End:
            has = false;
            return true;
        case db::Fetch::Failed:
            *error = readFailure(table, isReference, st, c);
            return false;
        }
        return false;
    };
    for (;;) {
        bool hasA = false;
        bool hasB = false;
        // The reference side is stepped only after the open side succeeded; a failure on either
        // side returns Failed with the message already written by step.
        if (!step(a, false, open, hasA) || !step(b, true, reference, hasB)) {
            return Gaiyo2Result::Failed;
        }
        // At least one side ran out. The result is Agree only if both did, so 3 material rows
        // against 4 gives Differ even when the first 3 pairs agree.
        if (!hasA || !hasB) {
            return hasA == hasB ? Gaiyo2Result::Agree : Gaiyo2Result::Differ;
        }
        for (int i = 0; i < columns.size(); ++i) {
            if (!sameValue(a.value(i), b.value(i))) {
                return Gaiyo2Result::Differ;
            }
        }
    }
}

// The first row of 計算情報 (its two standard materials), Null when the table is empty.
bool readStandards(db::Connection &c, bool reference, QVariant standards[2], QString *error)
{
    db::Statement st = c.prepare(u"SELECT "_s + db::quoteIdentifier(u"材質基準値鋼材"_s) + u", "_s +
                                 db::quoteIdentifier(u"材質基準値ボルト"_s) + u" FROM "_s +
                                 db::quoteIdentifier(u"計算情報"_s) + u" ORDER BY rowid LIMIT 1"_s);
    // Cleared first, so an empty 計算情報 leaves both as Null, which sameValue treats as agreeing with
    // anything.
    standards[0] = standards[1] = QVariant();
    switch (st.fetch()) {
    case db::Fetch::Row:
        standards[0] = st.value(0);
        standards[1] = st.value(1);
        break;
    case db::Fetch::End:
        break;
    case db::Fetch::Failed:
        *error = readFailure(u"計算情報"_s, reference, st, c);
        return false;
    }
    return true;
}

} // namespace

// Only codes 1 to 3 have a text; any other code, 0 included, shows as an empty string, which
// kindCode maps back to 0.
QString kindText(int code)
{
    switch (code) {
    case 1:
        return u"節拾い"_s;
    case 2:
        return u"階拾い"_s;
    case 3:
        return u"なし"_s;
    default:
        return {};
    }
}

// Inverse of kindText; any text not among the three, the empty string included, gives 0.
int kindCode(const QString &text)
{
    if (text == u"節拾い"_s) {
        return 1;
    }
    if (text == u"階拾い"_s) {
        return 2;
    }
    if (text == u"なし"_s) {
        return 3;
    }
    return 0;
}

Gaiyo2Result Gaiyo2Match(db::Connection &open, db::Connection &reference, QString *error)
{
    QString ignored;
    // error may be null; messages then go to a local string, so the helpers can write through the
    // reference without a null check.
    QString &why = error ? *error : ignored;
    const struct
    {
        const char16_t *table;
        std::initializer_list<const char16_t *> columns;
    } tables[] = {
        {u"物件概要２材質", {u"材質コード", u"材質名称"}},
        {u"物件概要２部位", {u"部位コード", u"部位名称", u"垂直水平区分"}},
        {u"物件概要２加工", {u"加工コード", u"加工名称"}},
    };
    // Tables in the listed order. The first Differ or Failed is returned without reading the rest,
    // so the standards are compared only when all three tables agree.
    for (const auto &t : tables) {
        const Gaiyo2Result r = walkTable(open, reference, QString::fromUtf16(t.table), names(t.columns), &why);
        if (r != Gaiyo2Result::Agree) {
            return r;
        }
    }
    QVariant a[2], b[2];
    if (!readStandards(open, false, a, &why) || !readStandards(reference, true, b, &why)) {
        return Gaiyo2Result::Failed;
    }
    return sameValue(a[0], b[0]) && sameValue(a[1], b[1]) ? Gaiyo2Result::Agree : Gaiyo2Result::Differ;
}

bool loadGaiyo2Comparison(db::Connection &open, db::Connection &reference, Gaiyo2Comparison &grid, QString *error)
{
    QString ignored;
    QString &why = error ? *error : ignored;
    // Reset first, so a row that neither side has keeps empty names and select false.
    grid = Gaiyo2Comparison();
    // Materials: seek each letter on both sides.
    const QString materialSql = u"SELECT "_s + db::quoteIdentifier(u"材質名称"_s) + u", "_s +
                                db::quoteIdentifier(u"使用区分"_s) + u" FROM "_s +
                                db::quoteIdentifier(u"物件概要２材質"_s) + u" WHERE "_s +
                                db::quoteIdentifier(u"材質コード"_s) + u" = ? ORDER BY rowid LIMIT 1"_s;
    db::Statement ma = open.prepare(materialSql);
    db::Statement mb = reference.prepare(materialSql);
    // Each letter from A to W is bound again after a reset; LIMIT 1 takes the first row by rowid
    // when a code appears more than once.
    for (int i = 0; i < Gaiyo2Comparison::MaterialRows; ++i) {
        ma.reset();
        mb.reset();
        ma.bind(1, Gaiyo2Comparison::materialCode(i));
        mb.bind(1, Gaiyo2Comparison::materialCode(i));
        // A row of each side; a read that failed is told, never taken for a code the side lacks.
        const auto found = [&](db::Statement &st, bool isReference, db::Connection &c, bool &has) {
            switch (st.fetch()) {
            case db::Fetch::Row:
                has = true;
                return true;
            case db::Fetch::End:
                has = false;
                return true;
            case db::Fetch::Failed:
                why = readFailure(u"物件概要２材質"_s, isReference, st, c);
                return false;
            }
            return false;
        };
        bool inOpen = false;
        bool inReference = false;
        if (!found(ma, false, open, inOpen) || !found(mb, true, reference, inReference)) {
            return false;
        }
        Gaiyo2Comparison::Material &row = grid.materials[i];
        if (inOpen) {
            row.open = ma.text(0);
        }
        if (inReference) {
            row.reference = mb.text(0);
        }
        // The preset holds only when the code exists on both sides, the reference project uses it
        // (使用区分 1) and the open project does not (0). The short-circuit means the 使用区分 values are
        // read only when both rows were found.
        row.select = inOpen && inReference && mb.integer(1) == 1 && ma.integer(1) == 0;
    }
    QVariant a[2], b[2];
    if (!readStandards(open, false, a, &why) || !readStandards(reference, true, b, &why)) {
        return false;
    }
    // The two standard rows get their values but no preset choice: select stays false until the
    // user sets it.
    for (int i = 0; i < 2; ++i) {
        grid.standards[i].open = a[i].toString();
        grid.standards[i].reference = b[i].toString();
    }
    // Parts and processes: every row of each side by its code; the open project's rows preset the
    // choice of the codes it does not use, the reference project's clear it for codes it does not
    // use either.
    struct Side
    {
        db::Connection &c;
        bool reference;
    };
    // Open first, then reference. The order matters because the reference pass can clear a choice
    // the open pass set.
    const Side sides[2] = {{open, false}, {reference, true}};
    for (const Side &side : sides) {
        db::Statement st = side.c.prepare(
            u"SELECT "_s + db::nameList(names({u"部位コード", u"部位名称", u"垂直水平区分", u"使用区分"})) +
            u" FROM "_s + db::quoteIdentifier(u"物件概要２部位"_s) + u" ORDER BY "_s +
            db::quoteIdentifier(u"部位コード"_s));
        const bool read = st.forEachRow([&] {
            const qint64 code = st.integer(0);
            // Codes outside 1..16 have no grid row and are skipped; code c goes to parts[c - 1].
            if (code < 1 || code > Gaiyo2Comparison::PartRows) {
                return;
            }
            Gaiyo2Comparison::Part &row = grid.parts[code - 1];
            // Worked case for code 5: if the open project has it with 使用区分 0, select becomes true.
            // If the reference then has it with 0, select is cleared to false; with 1, or with no
            // row at all, it stays true.
            const bool unused = st.integer(3) == 0;
            if (side.reference) {
                row.referenceName = st.text(1);
                row.referenceKind = kindText(int(st.integer(2)));
                if (unused) {
                    row.select = false;
                }
            } else {
                row.openName = st.text(1);
                row.openKind = kindText(int(st.integer(2)));
                if (unused) {
                    row.select = true;
                }
            }
        });
        // A false from forEachRow is taken as a failed read; the message names the table and the
        // side.
        if (!read) {
            why = readFailure(u"物件概要２部位"_s, side.reference, st, side.c);
            return false;
        }
    }
    for (const Side &side : sides) {
        db::Statement st =
            side.c.prepare(u"SELECT "_s + db::nameList(names({u"加工コード", u"加工名称", u"使用区分"})) +
                           u" FROM "_s + db::quoteIdentifier(u"物件概要２加工"_s) + u" ORDER BY "_s +
                           db::quoteIdentifier(u"加工コード"_s));
        // Same preset rule as for parts: unused in the open project sets the choice, unused in the
        // reference project clears it.
        const bool read = st.forEachRow([&] {
            const qint64 code = st.integer(0);
            if (code < 1 || code > Gaiyo2Comparison::ProcessRows) {
                return;
            }
            Gaiyo2Comparison::Process &row = grid.processes[code - 1];
            const bool unused = st.integer(2) == 0;
            if (side.reference) {
                row.reference = st.text(1);
                if (unused) {
                    row.select = false;
                }
            } else {
                row.open = st.text(1);
                if (unused) {
                    row.select = true;
                }
            }
        });
        if (!read) {

            why = readFailure(u"物件概要２加工"_s, side.reference, st, side.c);
            return false;
        }
    }
    return true;
}

} // namespace qmz3::exchange
