/*
 * Reads the floors of 節階基準 in キー then rowid order and turns each 節 text into a section code from 0
 * to 255, with a blank 節 taking the last code read. It then replaces every row of 節階変換 with those
 * floors, numbered from 1, inside one transaction. All reading ends before the delete, so a bad 節
 * or a failed read returns with 節階変換 not yet touched. The error text and the badInput flag are
 * optional out-parameters.
 */
#include "calc/SetsuKaiHenkan.h"

#include "calc/ExactText.h"
#include "db/Connection.h"
#include "db/Statement.h"

#include <QVector>

namespace qmz3::calc {

using namespace Qt::StringLiterals;

bool RebuildSetsuKaiHenkan(db::Connection &cn, QString *error, bool *badInput)
{
    // Cleared first, so that only a 節 that is not a section number can leave it true.
    if (badInput) {
        *badInput = false;
    }
    // Stores the text only when a target was given, and returns false so that each failure path is
    // a single return.
    auto fail = [&](const QString &text) {
        if (error) {
            *error = text;
        }
        return false;
    };
    auto dbFail = [&]() { return fail(db::failureText(u"節階変換を作成できませんでした。"_s, cn)); };
    struct Floor
    {
        QString kai;
        int setsu;
    };
    QVector<Floor> floors;
    {
        db::Statement st =
            cn.prepare(u"SELECT "_s + db::quoteIdentifier(u"階"_s) + u", "_s + db::quoteIdentifier(u"節"_s) +
                       u" FROM "_s + db::quoteIdentifier(u"節階基準"_s) + u" ORDER BY "_s +
                       db::quoteIdentifier(u"キー"_s) + u", rowid"_s);
        if (!st.isValid()) {
            return dbFail();
        }
        // Starts at 0, so blank 節 rows before the first number get section 0; for 節 values "1",
        // blank, "3" the codes are 1, 1, 3.
        int carried = 0;
        bool bad = false;
        const bool read = st.forEachRow([&] {
            // A null 階 is kept as two blanks.
            const QString kai = st.isNull(0) ? QStringLiteral("  ") : st.value(0).toString();
            const QString setsu = st.isNull(1) ? QString() : st.value(1).toString();
            int code = carried;
            if (!isBlank(setsu)) {
                bool numeric = false;
                const Exact v = numOrZero(setsu, &numeric);
                // A non-numeric text becomes -1, so the one range test below rejects it along with
                // negative numbers and numbers over 255.
                const std::int64_t n = numeric ? wholeTiesEven(v) : -1;
                if (!numeric || n < 0 || n > 255) {
                    if (badInput) {
                        *badInput = true;
                    }
                    fail(u"節・階基準の階「"_s + kai.trimmed() + u"」の節「"_s + setsu.trimmed() +
                         u"」は節の番号ではありません。"_s);
                    bad = true;
                    // Returning false stops forEachRow. The bad flag keeps this error text from
                    // being replaced by the generic database failure checked below.
                    return false;
                }
                code = int(n);
                carried = code;
            }
            floors.append({kai, code});
            return true;
        });
        if (bad) {
            return false;
        }
        if (!read) {
            return dbFail();
        }
    }
    // The delete and all inserts run in one transaction, and each failure returns before the
    // commit.
    db::Transaction tx(cn);
    if (!tx.isActive() || !cn.exec(u"DELETE FROM "_s + db::quoteIdentifier(u"節階変換"_s))) {
        return dbFail();
    }
    db::Statement insert =
        cn.prepare(u"INSERT INTO "_s + db::quoteIdentifier(u"節階変換"_s) + u" ("_s +
                   db::quoteIdentifier(u"階コード"_s) + u", "_s + db::quoteIdentifier(u"階"_s) + u", "_s +
                   db::quoteIdentifier(u"節コード"_s) + u") VALUES (?, ?, ?)"_s);
    if (!insert.isValid()) {
        return dbFail();
    }
    for (qsizetype i = 0; i < floors.size(); ++i) {
        // Reset before each row's binds, so the one prepared statement is used again for every
        // floor.
        insert.reset();
        // The 階コード is the floor's 1-based position in the read order.
        insert.bind(1, qlonglong(i + 1)).bind(2, floors[i].kai).bind(3, floors[i].setsu);
        if (!insert.exec()) {
            return dbFail();
        }
    }
    if (!tx.commit()) {
        return dbFail();
    }
    return true;
}

} // namespace qmz3::calc
