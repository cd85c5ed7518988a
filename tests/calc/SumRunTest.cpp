#include "support/SummaryFixture.h"

using namespace qmz3;
using namespace qmz3::test;

namespace {

// Records the titles of the progress runs and presses 中止 at a chosen row of a chosen run.
class RecordingProgress : public common::SilentProgress
{
public:
    void M_Start(const QString &title1, const QString &title2, std::int32_t max,
                 std::uint8_t comType) override
    {
        SilentProgress::M_Start(title1, title2, max, comType);
        titles << title1;
    }
    void M_Dsp(const QString &title2, std::int32_t cnt) override
    {
        SilentProgress::M_Dsp(title2, cnt);
        if (label6 == cancelIn && cnt == cancelAtRow) {
            CancelFlag = 1;
        }
    }
    QStringList titles;
    QString cancelIn;
    int cancelAtRow = 0;
};

class SumRunTest : public SummaryFixture
{
protected:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        common::setProgress(&recording);
    }
    RecordingProgress recording;
};

TEST_F(SumRunTest, AnEmptyProjectRunsEveryKindInOrderAndWritesNothing)
{
    recording.CancelFlag = 1; // left over from an earlier run: the summaries start afresh
    const calc::SumResult r = summarise();
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(recording.CancelFlag, 0);
    EXPECT_EQ(recording.titles.join(u','),
              QStringLiteral(
                  "大集計,大集計,部位別集計,加工別集計,部位別鋼材寸法集計,加工別鋼材寸法集計,部位別比較,"
                  "記号別集計横軸,記号別集計,記号別比較,部位別塗装集計,加工別塗装集計,耐火被覆集計横軸,"
                  "耐火被覆集計,超音波集計横軸,超音波集計,ＳＲＣ階集計,ＰＬ展開集計,節別集計横軸,節別集計"));
    for (const QString &t : calc::summaryOutputTables()) {
        EXPECT_EQ(count(t), 0) << t.toStdString();
    }
}

TEST_F(SumRunTest, ACancelLeavesEarlierKindsWholeTheCurrentPartialAndTheRestEmpty)
{
    part(1, QStringLiteral("柱"), 1);
    for (int i = 1; i <= 3; ++i) {
        keisan({{u"部位コード", 1},
                {u"節コード", 1},
                {u"大分類コード", 1},
                {u"材種コード", QStringLiteral("PL")},
                {u"サイズＡ", 6 + 3 * i},
                {u"寸法Ｌ", 1.0},
                {u"個所倍数", 1},
                {u"数量", 1.0},
                {u"重量溶接長", 10.0}});
    }
    recording.cancelIn = QStringLiteral("部位別鋼材寸法集計");
    recording.cancelAtRow = 2;
    const calc::SumResult r = calc::SumMain(m_project.connection());
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(recording.CancelFlag, 1);
    EXPECT_EQ(count(u"大集計"), 3);
    EXPECT_EQ(count(u"部位別集計"), 3);
    EXPECT_EQ(count(u"加工別集計"), 3);
    EXPECT_EQ(count(u"部位別鋼材寸法集計"), 1) << "the item pending at the cancel is not written";
    for (const char16_t *t : {u"加工別鋼材寸法集計", u"部位別比較", u"記号別集計横軸", u"記号別集計",
                              u"節別集計横軸", u"節別集計"}) {
        EXPECT_EQ(count(t), 0) << QString::fromUtf16(t).toStdString();
    }
    EXPECT_EQ(recording.titles.last(), QStringLiteral("部位別鋼材寸法集計"));
}

TEST_F(SumRunTest, ASumPastTheRangeFailsTheSummariesInsteadOfWrappingToANegativeWeight)
{
    part(1, QStringLiteral("柱"), 1);
    // Each weight fits the fixed-point type; their sum does not.
    for (int i = 1; i <= 2; ++i) {
        keisan({{u"部位コード", 1},
                {u"節コード", 1},
                {u"大分類コード", 1},
                {u"材種コード", QStringLiteral("PL")},
                {u"サイズＡ", 9},
                {u"寸法Ｌ", 1.0},
                {u"個所倍数", 1},
                {u"数量", 1.0},
                {u"重量溶接長", 600000000000000.0}});
    }
    const calc::SumResult r = calc::SumMain(m_project.connection());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.outOfRange);
    EXPECT_EQ(
        r.error,
        QStringLiteral(
            "集計結果が大きすぎて集計できません。単位重量・単位面積・寸法・個所・倍数を確かめてください。"));
    EXPECT_EQ(count(u"大集計"), 0) << "no summary of wrong figures is kept";
}

} // namespace
