/*
 * Fixture for the overview screen tests. SetUp adds the fixed rows to a fresh ProjectFixture
 * database, and two helpers read results back. scalar asks the project connection for a single
 * value with optional bound parameters. floorRows turns the whole 節階基準 table into strings, so one
 * expectation can compare the entire list.
 */
#pragma once

#include "support/ProjectFixture.h"

namespace qmz3::test {

// A project holding the fixed rows that new-project creation writes: 物件概要１ キー 1, the
// material codes A..X, parts and processes 1..16, painting and fire-proofing 1..9, 計算情報 キー 1.
class OverviewFixture : public ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        exec(QStringLiteral("INSERT INTO \"物件概要１\" (\"キー\") VALUES (1)"));
        // 'A' + 0..23 gives the 24 codes A..X. Material names start as eight spaces; the name
        // columns in the loops below start as sixteen.
        for (int i = 0; i < 24; ++i) {
            exec(QStringLiteral("INSERT OR IGNORE INTO \"物件概要２材質\" VALUES (?, ?, 0)"),
                 {QString(QChar(u'A' + i)), QString(8, u' ')});
        }
        for (int i = 1; i <= 16; ++i) {
            exec(QStringLiteral("INSERT INTO \"物件概要２部位\" VALUES (?, ?, 0, 0)"),
                 {i, QString(16, u' ')});
            exec(QStringLiteral("INSERT INTO \"物件概要２加工\" VALUES (?, ?, 0)"), {i, QString(16, u' ')});
        }
        for (int i = 1; i <= 9; ++i) {
            exec(QStringLiteral("INSERT INTO \"物件概要３塗装\" VALUES (?, ?, 0)"), {i, QString(16, u' ')});
            exec(QStringLiteral("INSERT INTO \"物件概要３耐火\" VALUES (?, ?, 0)"), {i, QString(16, u' ')});
        }
        // Both material defaults start as code A.
        exec(QStringLiteral("INSERT INTO \"計算情報\" (\"キー\", \"材質基準値鋼材\", \"材質基準値ボルト\") "
                            "VALUES (1, 'A', 'A')"));
    }

    QVariant scalar(const QString &sql, const QVariantList &params = {})
    {
        return m_project.connection().scalar(sql, params).value();
    }

    // The 節階基準 rows in key order as "キー|階|節|ＳＥＱ" lines.
    QStringList floorRows()
    {
        QStringList rows;
        db::Statement st = m_project.connection().prepare(QStringLiteral(
            "SELECT \"キー\", \"階\", \"節\", \"ＳＥＱ\" FROM \"節階基準\" ORDER BY \"キー\""));
        // forEachRow's result goes through EXPECT_TRUE, so a failed read fails the test without
        // ending it, and the rows gathered up to then are still returned.
        EXPECT_TRUE(st.forEachRow([&] {
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                             st.value(3).toString());
        }));
        return rows;
    }
};

} // namespace qmz3::test
