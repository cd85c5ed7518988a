/*
 * Provides a test base for the summary calculation. A test writes rows straight into a project
 * made from the template, runs `calc::SumMain` on its connection and reads back the result tables
 * as column maps. `keisan` fills a 計算 row with blank-text and zero defaults under a running key,
 * and `insert` writes any other table from name-and-value pairs. The silent progress window is
 * installed after the base fixture's setup and removed before its teardown. The `num` and `str`
 * helpers turn values into text for comparison with worked numbers.
 */
#pragma once

#include "support/ProjectFixture.h"

#include "calc/BuzaiSumMain.h"
#include "calc/SumMain.h"
#include "common/Progress.h"
#include "support/QtPrint.h"
#include "support/ScriptedDialogs.h"

#include <QStringList>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

// googletest uses this overload to print a QStringList in failure messages, joining the items with
// " | " inside brackets.
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace qmz3::test {

using Fields = std::initializer_list<std::pair<const char16_t *, QVariant>>;

// A project from the template whose calculated rows a test writes directly, then summarised.
class SummaryFixture : public ProjectFixture
{
protected:
    // The base fixture is set up first, so the project exists before summarising can report
    // progress.
    void SetUp() override
    {
        ProjectFixture::SetUp();
        common::setProgress(&progress);
    }
    // Clears the global pointer to `progress` before the base teardown, in the reverse of
    // `SetUp`'s order.
    void TearDown() override
    {
        common::setProgress(nullptr);
        ProjectFixture::TearDown();
    }

    // Builds one parametrised INSERT naming only the given columns. Two fields give "INSERT INTO
    // table (a, b) VALUES (?, ?)" with the values bound in the same order. Columns not given take
    // their table defaults.
    void insert(const char16_t *table, Fields fields)
    {
        QStringList names, marks;
        QVariantList values;
        for (const auto &[name, value] : fields) {
            names << db::quoteIdentifier(QString::fromUtf16(name));
            marks << QStringLiteral("?");
            values << value;
        }
        exec(QStringLiteral("INSERT INTO ") + db::quoteIdentifier(QString::fromUtf16(table)) +
                 QStringLiteral(" (") + names.join(u", ") + QStringLiteral(") VALUES (") + marks.join(u", ") +
                 u')',
             values);
    }

    // A calculated row: the next キー, the given columns, 0 or blanks elsewhere (as the writer
    // leaves a cleared row), factory work.
    void keisan(Fields fields)
    {
        // The key is pre-incremented, so the first row of a test gets 1, then 2, and so on. The
        // given fields replace these defaults and may even set キー.
        QVariantMap row = {
            {QStringLiteral("キー"), ++m_keisanKey},
            {QStringLiteral("Ｃ１記号"), QStringLiteral("          ")},
            {QStringLiteral("Ｃ１部分名称"), QStringLiteral("          ")},
            {QStringLiteral("Ｃ１倍数"), 1},
            {QStringLiteral("メモ"), QString(16, u' ')},
            {QStringLiteral("材質継手コード"), QStringLiteral(" ")},
            {QStringLiteral("材種コード"), QStringLiteral("  ")},
            {QStringLiteral("符号"), QStringLiteral(" ")},
            {QStringLiteral("参照リスト記号"), QString(16, u' ')},
            {QStringLiteral("省略記号"), QString(5, u' ')},
            {QStringLiteral("分解前材種"), QStringLiteral("  ")},
            {QStringLiteral("工現指示"), 1},
        };
        for (const auto &[name, value] : fields) {
            row.insert(QString::fromUtf16(name), value);
        }
        // Adds 0 only for columns the test did not give, so a given value, even Null, is kept.
        for (const char16_t *n :
             {u"部位コード",       u"節コード",       u"階コード",   u"垂直水平コード", u"Ｃ１ＳＥＱＮＯ",
              u"Ｃ９ＳＥＱＮＯ",   u"大分類コード",   u"加工コード", u"ＳＲＣ階コード", u"Ｄ１ＳＥＱＮＯ",
              u"Ｄ９ＳＥＱＮＯ",   u"材種出力順ＮＯ", u"サイズＡ",   u"サイズＢ",       u"サイズＣ",
              u"サイズＤ",         u"寸法Ｗ",         u"寸法Ｌ",     u"個所",           u"倍数",
              u"個所倍数",         u"数量",           u"単位コード", u"単重換算率",     u"重量溶接長",
              u"塗装コード",       u"単位面積",       u"塗装面積",   u"耐火コード",     u"耐火厚",
              u"耐火糸尺長さ",     u"耐火寸法",       u"耐火面積",   u"耐火階コード",   u"超音波数量",
              u"超音波節階コード", u"塗装有重量"}) {
            if (!row.contains(QString::fromUtf16(n))) {
                row.insert(QString::fromUtf16(n), 0);
            }
        }
        QStringList names, marks;
        QVariantList values;
        // Names and values are collected in one pass over the map, so each placeholder lines up
        // with its column even though the map orders the keys itself.
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            names << db::quoteIdentifier(it.key());
            marks << QStringLiteral("?");
            values << it.value();
        }
        exec(QStringLiteral("INSERT INTO \"計算\" (") + names.join(u", ") + QStringLiteral(") VALUES (") +
                 marks.join(u", ") + u')',
             values);
    }

    // Adds a part row. `vh` is stored as 垂直水平区分, and `inUse` defaults to 1.
    void part(int code, const QString &name, int vh, int inUse = 1)
    {
        insert(u"物件概要２部位",
               {{u"部位コード", code}, {u"部位名称", name}, {u"垂直水平区分", vh}, {u"使用区分", inUse}});
    }
    // Adds a kind row with the given loss rate, 0 by default. The other columns take their
    // defaults.
    void kind(int bunrui, const QString &code, const QString &name, double loss = 0)
    {
        insert(u"物件材種マスター",
               {{u"分類コード", bunrui}, {u"材種コード", code}, {u"材種名称", name}, {u"ロス率", loss}});
    }
    // Numbers the floors from 1 in list order: {"1F","2F"} give 階コード 1 and 2, both with 節コード 0.
    void floors(const QStringList &labels)
    {
        for (int i = 0; i < labels.size(); ++i) {
            insert(u"節階変換", {{u"階コード", i + 1}, {u"階", labels[i]}, {u"節コード", 0}});
        }
    }

    // Uses EXPECT rather than ASSERT, so a failed summary is recorded with its error text and the
    // result is still returned for further checks.
    calc::SumResult summarise()
    {
        const calc::SumResult r = calc::SumMain(m_project.connection());
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        return r;
    }

    // The rows of a table in the given order, as maps of column name to value.
    QList<QVariantMap> rows(const char16_t *table, const QString &orderBy = QStringLiteral("rowid"))
    {
        QList<QVariantMap> out;
        db::Statement st = m_project.connection().prepare(QStringLiteral("SELECT * FROM ") +
                                                          db::quoteIdentifier(QString::fromUtf16(table)) +
                                                          QStringLiteral(" ORDER BY ") + orderBy);
        EXPECT_TRUE(st.isValid()) << qPrintable(m_project.connection().lastError());
        EXPECT_TRUE(st.forEachRow([&] {
            QVariantMap m;
            for (int c = 0; c < st.columnCount(); ++c) {
                m.insert(st.columnName(c), st.value(c));
            }
            out << m;
        })) << qPrintable(st.errorText());
        return out;
    }
    // A failed query gives an invalid variant and so a count of 0.
    qint64 count(const QString &table)
    {
        return m_project.connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + db::quoteIdentifier(table)).value()
            .toLongLong();
    }
    qint64 count(const char16_t *table) { return count(QString::fromUtf16(table)); }

    common::SilentProgress progress;
    ScriptedDialogs dialogs;
    // Starts at 0, so the first `keisan` row gets キー 1.
    int m_keisanKey = 0;
};

// A column value as a decimal text of its four-decimal form ("0.471", "14", "" for Null), so that
// expectations read as the worked numbers.
inline QString num(const QVariant &v)
{
    // Null gives an empty string rather than "0".
    return v.isNull() ? QString() : common::Currency::fromVariant(v).toString();
}
// A column the row lacks gives an empty string.
inline QString str(const QVariantMap &row, const char16_t *column)
{
    return row.value(QString::fromUtf16(column)).toString();
}
// A column the row lacks gives an invalid variant, which counts as Null and so gives an empty
// string.
inline QString num(const QVariantMap &row, const char16_t *column)
{
    return num(row.value(QString::fromUtf16(column)));
}

} // namespace qmz3::test
