#include "support/ProjectFixture.h"

#include "common/Progress.h"
#include "shell/SeqRenumber.h"

using namespace qmz3;

namespace {

// Keeps every value the gauge was given.
class GaugeProgress : public common::SilentProgress
{
public:
    void setValue(std::int32_t v) override
    {
        SilentProgress::setValue(v);
        values << v;
    }
    QList<int> values;
};

class SeqRenumberTest : public test::ProjectFixture
{
protected:
    QString seqs(const char16_t *table, const char *order)
    {
        return m_project.connection()
            .scalar(QStringLiteral("SELECT group_concat(s, '|') FROM (SELECT \"ＳＥＱ\" AS s FROM ") +
                    db::quoteIdentifier(QString::fromUtf16(table)) + QStringLiteral(" ORDER BY ") +
                    QString::fromUtf8(order) + u')').value()
            .toString();
    }
};

TEST_F(SeqRenumberTest, NumbersRunThroughSheetsInDisplayOrder)
{
    // Sheet key 2 is shown first; key 1 second. A detail row of a missing sheet keeps its number.
    exec(QStringLiteral("INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\", \"ＳＥＱ\") VALUES (1, 2, "
                        "'x'), (2, 1, 'x')"));
    exec(QStringLiteral("INSERT INTO \"拾い（Ｃ９）\" (\"リンクキー\", \"明細キー\", \"ＳＥＱ\") VALUES "
                        "(1, 5, 'x'), (1, 2, 'x'), (2, 1, 'x'), (2, 3, 'x'), (2, 4, 'x'), (7, 1, 'keep')"));
    exec(QStringLiteral("INSERT INTO \"登録リスト（Ｄ１）\" (\"キー\", \"出力順キー\") VALUES (1, 1)"));
    exec(QStringLiteral("INSERT INTO \"登録リスト（Ｄ９）\" (\"リンクキー\", \"明細キー\") VALUES (1, 1)"));
    GaugeProgress progress;
    common::setProgress(&progress);
    ASSERT_TRUE(shell::SeqRenumber(m_project, 1));
    common::setProgress(nullptr);
    EXPECT_EQ(seqs(u"拾い（Ｃ１）", "\"キー\""), QStringLiteral("    5|    1"));
    EXPECT_EQ(seqs(u"拾い（Ｃ９）", "\"リンクキー\", \"明細キー\""),
              QStringLiteral("    6|    7|    2|    3|    4|keep"));
    EXPECT_EQ(seqs(u"登録リスト（Ｄ１）", "\"キー\""), QStringLiteral("    1"));
    EXPECT_EQ(seqs(u"登録リスト（Ｄ９）", "\"リンクキー\", \"明細キー\""), QStringLiteral("    2"));
    EXPECT_EQ(progress.label6, QStringLiteral("ＳＥＱリナンバー処理中"));
    EXPECT_FALSE(progress.cancelVisible);
    // Once per sheet, the series' number of its header against all ten rows: the reference lists
    // start again.
    EXPECT_EQ(progress.values, (QList<int>{10, 50, 10}));
}

} // namespace
