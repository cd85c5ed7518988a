#include "print/PrintSettingsFixture.h"

#include "print/PageDocument.h"
#include "print/PrintMain.h"
#include "print/PrintMainState.h"

#include "print/ui/Frm_PrintNo.h"
#include "print/ui/Frm_印刷設定.h"
#include "print/ui/Frm_印刷設定Sub.h"
#include "print/ui/Frm_印刷設定_塗装重量Sub.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace qmz3;
using namespace qmz3::print;
using namespace Qt::StringLiterals;

namespace {

template <typename T> T *child(QWidget &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

// The window's steps, each the test's own where one is given.
class TestSteps : public ui::PrintSettingsSteps
{
public:
    void unitDialog(int code, int &steel, int &bolt, QWidget *parent) override
    {
        unit ? unit(code, steel, bolt) : PrintSettingsSteps::unitDialog(code, steel, bolt, parent);
    }
    void paintDialog(int &flag, QWidget *parent) override
    {
        paint ? paint(flag) : PrintSettingsSteps::paintDialog(flag, parent);
    }
    int printOrderDialog(const std::array<bool, ReportCount> &checked, PrintChoices &, QWidget *) override
    {
        return order(checked);
    }
    int printRun(int outDev, const PrintChoices &given, db::Connection &, PrintService &) override
    {
        choices = given;
        return run(outDev);
    }

    std::function<void(int code, int &steel, int &bolt)> unit;
    std::function<void(int &flag)> paint;
    std::function<int(const std::array<bool, ReportCount> &checked)> order;
    std::function<int(int outDev)> run;
    PrintChoices choices; // those of the last run
};

class PrintSettingsWindowTest : public test::PrintProjectTest
{
protected:
    void SetUp() override
    {
        test::PrintProjectTest::SetUp();
        insert(u"物件概要２部位"_s,
               {{u"部位コード", 1}, {u"部位名称", u"柱"_s}, {u"垂直水平区分", 1}, {u"使用区分", 1}});
        insert(u"物件概要２部位"_s,
               {{u"部位コード", 2}, {u"部位名称", u"梁"_s}, {u"垂直水平区分", 2}, {u"使用区分", 1}});
        insert(u"節階変換"_s, {{u"階コード", 1}, {u"階", u"1F"_s}, {u"節コード", 1}});
        insert(u"節階変換"_s, {{u"階コード", 2}, {u"階", u"2F"_s}, {u"節コード", 2}});
    }
    std::unique_ptr<ui::Frm_印刷設定> open()
    {
        steps.run = [this](int outDev) {
            runs << outDev;
            return -1;
        };
        steps.order = [this](const std::array<bool, ReportCount> &) { return orderAnswer; };
        auto window = std::make_unique<ui::Frm_印刷設定>(cn, printing, nullptr, &steps);
        EXPECT_TRUE(window->Form_Load());
        return window;
    }
    static void click(QWidget &window, const QString &name) { child<QAbstractButton>(window, name)->click(); }

    TestSteps steps;
    RecordingPresenter presenter;
    PrintService printing{presenter};
    QList<int> runs;
    int orderAnswer = 0;
};

TEST_F(PrintSettingsWindowTest, ShowsTheStoredRowWithItsDate)
{
    PrintSettings s = stored();
    s.selected[codeIndex(ReportCode::Calc)] = 1;
    s.range[codeIndex(ReportCode::Calc)] = 1;
    s.part1[codeIndex(ReportCode::Calc)] = 2;
    s.calcKbn = {2, 0};
    s.calcFrom = {1, 0};
    s.calcTo = {2, 0};
    s.dateFlag = 1;
    s.year = u"2025"_s;
    s.month = u" 3"_s;
    s.day = u"31"_s;
    store(s);
    auto w = open();
    EXPECT_TRUE(child<QCheckBox>(*w, u"chkM(16)"_s)->isChecked());
    EXPECT_TRUE(child<QCheckBox>(*w, u"chkS(16)"_s)->isEnabled());
    EXPECT_EQ(child<QComboBox>(*w, u"cmbS1(16)"_s)->currentText(), u"梁"_s);
    EXPECT_TRUE(child<QComboBox>(*w, u"cmbS1(16)"_s)->isEnabled());
    QComboBox *from = child<QComboBox>(*w, u"cmbS1S(16)"_s);
    EXPECT_EQ(from->count(), 3) << "a blank and the two floors";
    EXPECT_EQ(from->currentText(), u"1F"_s);
    EXPECT_EQ(child<QComboBox>(*w, u"cmbS1E(16)"_s)->currentText(), u"2F"_s);
    EXPECT_EQ(child<QLineEdit>(*w, u"B_H3"_s)->text() + child<QLineEdit>(*w, u"B_H4"_s)->text() +
                  child<QLineEdit>(*w, u"B_H5"_s)->text(),
              u"2025 331"_s);
    EXPECT_TRUE(child<QRadioButton>(*w, u"B_I2"_s)->isChecked()) << "always opens on 画面";
    EXPECT_FALSE(child<QComboBox>(*w, u"cmbS(8)"_s)->isEnabled()) << "a report not checked";
}

TEST_F(PrintSettingsWindowTest, OkSavesAndRunsReportByReport)
{
    auto w = open();
    click(*w, u"chkM(8)"_s);
    click(*w, u"B_I1"_s);
    click(*w, u"PRT_OK(0)"_s);
    EXPECT_EQ(runs, (QList<int>{1}));
    EXPECT_FALSE(steps.choices.combined);
    EXPECT_FALSE(steps.choices.printToFile) << "to the printer itself";
    const PrintSettings s = stored();
    EXPECT_EQ(s.selected[codeIndex(ReportCode::Sum)], 1);
    EXPECT_EQ(s.dateFlag, 0) << "a new project prints no date";
    EXPECT_EQ(s.year, QString::number(QDate::currentDate().year())) << "the boxes opened on today";
    EXPECT_TRUE(w->isEnabled()) << "enabled again after the run";
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PrintSettingsWindowTest, AnInvalidSettingIsToldAndNothingSaved)
{
    auto w = open();
    w->show();
    click(*w, u"chkM(1)"_s);
    click(*w, u"chkS(1)"_s);
    EXPECT_TRUE(child<QComboBox>(*w, u"cmbP1"_s)->isEnabled());
    click(*w, u"PRT_OK(0)"_s);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text, u"ﾌﾟﾙｰﾌﾘｽﾄ　範囲設定が不正です。"_s);
    EXPECT_EQ(dialogs.messages()[0].title, u"印刷設定"_s);
    EXPECT_EQ(dialogs.messages()[0].icon, common::Dialogs::Icon::Critical);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(stored().selected[codeIndex(ReportCode::ProofList)], 0) << "nothing saved";

    // Choosing a part lets it through.
    QComboBox *part = child<QComboBox>(*w, u"cmbP1"_s);
    part->setCurrentIndex(1);
    emit part->activated(1);
    click(*w, u"PRT_OK(0)"_s);
    EXPECT_EQ(runs, (QList<int>{0}));
    EXPECT_EQ(stored().proofPart, 2);
}

TEST_F(PrintSettingsWindowTest, ExcelKeepsOnlyTheWorkbookReportsAndRefusesCombinedPrinting)
{
    auto w = open();
    click(*w, u"chkM(0)"_s);
    click(*w, u"B_I3"_s);
    EXPECT_FALSE(child<QCheckBox>(*w, u"chkM(0)"_s)->isChecked());
    EXPECT_FALSE(child<QCheckBox>(*w, u"chkM(0)"_s)->isEnabled());
    click(*w, u"Command4"_s);
    QStringList checked;
    for (int k = 0; k < ReportCount; ++k) {
        if (child<QCheckBox>(*w, u"chkM(%1)"_s.arg(k))->isChecked()) {
            checked << QString::number(k);
        }
    }
    EXPECT_EQ(checked.join(u','), u"8,9,10,16,24"_s);

    click(*w, u"PRT_OK(1)"_s);
    EXPECT_EQ(dialogs.texts(), (QStringList{u"Excel選択時は一式印刷できません。"_s}));
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(stored().selected[codeIndex(ReportCode::Calc)], 1) << "the settings are saved first";

    // Back to the screen: everything enabled, the others still unchecked.
    click(*w, u"B_I2"_s);
    EXPECT_TRUE(child<QCheckBox>(*w, u"chkM(0)"_s)->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(*w, u"chkM(0)"_s)->isChecked());
}

// 「PDFファイルに出力」 shows a tick only where it applies, the printer; the user's tick comes back
// with the printer.
TEST_F(PrintSettingsWindowTest, ThePdfBoxIsTickedOnlyWithThePrinter)
{
    auto w = open();
    QCheckBox *toFile = child<QCheckBox>(*w, u"B_I4"_s);
    const struct
    {
        const char *click;
        bool ticked;
        bool enabled;
    } steps[] = {
        {"B_I1", false, true}, {"B_I4", true, true},  {"B_I3", false, false},
        {"B_I2", false, false}, {"B_I1", true, true}, {"B_I3", false, false},
    };
    for (const auto &s : steps) {
        click(*w, QString::fromLatin1(s.click));
        EXPECT_EQ(toFile->isChecked(), s.ticked) << s.click;
        EXPECT_EQ(toFile->isEnabled(), s.enabled) << s.click;
    }
}

TEST_F(PrintSettingsWindowTest, CombinedPrintingAsksForTheOrderFirst)
{
    auto w = open();
    click(*w, u"chkM(0)"_s);
    orderAnswer = 1;
    click(*w, u"PRT_OK(1)"_s);
    EXPECT_TRUE(runs.isEmpty()) << "the order dialog was cancelled";
    orderAnswer = 0;
    click(*w, u"PRT_OK(1)"_s);
    EXPECT_EQ(runs, (QList<int>{0}));
    EXPECT_TRUE(steps.choices.combined);
}

TEST_F(PrintSettingsWindowTest, UnitsAndPaintedWeightsGoThroughTheirDialogs)
{
    auto w = open();
    EXPECT_FALSE(child<QPushButton>(*w, u"cmdTani(9)"_s)->isEnabled());
    click(*w, u"chkM(9)"_s);
    click(*w, u"chkM(8)"_s);
    QList<int> asked;
    steps.unit = [&](int code, int &steel, int &bolt) {
        asked << code << steel << bolt;
        steel = 1;
        bolt = 2;
    };
    steps.paint = [](int &flag) { flag = 1; };
    click(*w, u"cmdTani(9)"_s);
    click(*w, u"cmdToso"_s);
    EXPECT_EQ(asked, (QList<int>{9, 0, 0}));
    click(*w, u"PRT_OK(0)"_s);
    const PrintSettings s = stored();
    EXPECT_EQ(s.unitSteel[codeIndex(ReportCode::BuiSum)], 1);
    EXPECT_EQ(s.unitBolt[codeIndex(ReportCode::BuiSum)], 2);
    EXPECT_EQ(s.paintedWeight, 1);
}

TEST(PrintSettingsSubDialogs, UnitDialog)
{
    int steel = 1, bolt = 0;
    ui::Frm_印刷設定Sub comparison(15, steel, bolt);
    EXPECT_EQ(comparison.windowTitle(), u"単位設定 記号別比較表"_s);
    EXPECT_TRUE(comparison.findChild<QWidget *>(u"picBolt"_s)->isHidden());
    EXPECT_TRUE(comparison.findChild<QWidget *>(u"optKozai(2)"_s)->isHidden());
    EXPECT_TRUE(comparison.findChild<QRadioButton *>(u"optKozai(1)"_s)->isChecked());

    // A damaged unit 3 selects nothing and comes back unchanged from Ｏ Ｋ.
    ui::Frm_印刷設定Sub part(9, 3, 1);
    EXPECT_EQ(part.windowTitle(), u"単位設定 部位別集計表"_s);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(part.findChild<QRadioButton *>(u"optKozai(%1)"_s.arg(i))->isChecked());
    }
    part.findChild<QRadioButton *>(u"optBolt(2)"_s)->click();
    part.cmdOK_Click();
    EXPECT_EQ(part.steelUnit(), 3);
    EXPECT_EQ(part.boltUnit(), 2);

    ui::Frm_印刷設定Sub cancelled(24, 0, 0);
    cancelled.findChild<QRadioButton *>(u"optKozai(2)"_s)->click();
    cancelled.cmdCancel_Click();
    EXPECT_EQ(cancelled.steelUnit(), 0);
}

TEST(PrintSettingsSubDialogs, PaintedWeightDialog)
{
    ui::Frm_印刷設定_塗装重量Sub on(1);
    EXPECT_TRUE(on.findChild<QRadioButton *>(u"optOutputFlg(0)"_s)->isChecked());
    on.findChild<QRadioButton *>(u"optOutputFlg(1)"_s)->click();
    on.cmdOK_Click();
    EXPECT_EQ(on.flag(), 0);

    ui::Frm_印刷設定_塗装重量Sub odd(5);
    EXPECT_FALSE(odd.findChild<QRadioButton *>(u"optOutputFlg(0)"_s)->isChecked());
    EXPECT_FALSE(odd.findChild<QRadioButton *>(u"optOutputFlg(1)"_s)->isChecked());
    odd.cmdOK_Click();
    EXPECT_EQ(odd.flag(), 5);

    ui::Frm_印刷設定_塗装重量Sub cancelled(0);
    cancelled.findChild<QRadioButton *>(u"optOutputFlg(0)"_s)->click();
    cancelled.cmdCancel_Click();
    EXPECT_EQ(cancelled.flag(), 0);
}

TEST(PrintOrderDialog, ListsReordersAndHandsTheOrderOn)
{
    std::array<bool, ReportCount> checked{};
    checked[codeIndex(ReportCode::BCompara)] = true;
    checked[codeIndex(ReportCode::SSum)] = true;
    checked[codeIndex(ReportCode::BGaiyou)] = true;
    PrintChoices choices;
    ui::Frm_PrintNo dialog(checked, choices);
    auto *grid = dialog.findChild<QTableWidget *>(u"SS"_s);
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(1, 0)->text(), u"節別集計表"_s);
    EXPECT_EQ(grid->item(2, 0)->text(), u"部位別比較表"_s);
    grid->setCurrentCell(0, 0);
    dialog.findChild<QPushButton *>(u"cmdDspChg(0)"_s)->click(); // ↑ on the first row
    EXPECT_EQ(grid->item(0, 0)->text(), u"物件概要"_s);
    dialog.findChild<QPushButton *>(u"cmdDspChg(1)"_s)->click();
    EXPECT_EQ(grid->item(1, 0)->text(), u"物件概要"_s);
    EXPECT_EQ(grid->currentRow(), 1);
    auto *first = dialog.findChild<QSpinBox *>(u"imNumber1"_s);
    EXPECT_EQ(first->minimum(), 1);
    EXPECT_EQ(first->maximum(), 9999);
    first->setValue(12);
    dialog.PRT_OK_Click();
    EXPECT_EQ(dialog.result_(), 0);
    EXPECT_EQ(choices.order, (std::vector<std::uint8_t>{24, 0, 13}));
    EXPECT_EQ(choices.firstPage, 12);

    ui::Frm_PrintNo cancelled(checked, choices);
    cancelled.CANCEL_Click();
    EXPECT_EQ(cancelled.result_(), 1);
    EXPECT_EQ(choices.firstPage, 12) << "kept";
}

} // namespace

namespace {

// Two pages of 大集計表.
class TwoPages : public ReportKind
{
public:
    std::unique_ptr<PageDocument> run(ReportContext &) override
    {
        auto doc = std::make_unique<PageDocument>();
        for (int n = 1; n <= 2; ++n) {
            PageBuilder b;
            b.line(0, 0, 1000, 1000, 10);
            doc->addPage(b.take(), n);
        }
        ++runs;
        return doc;
    }
    int runs = 0;
};

} // namespace

// A desktop without a printer still prints: the printer output goes to a PDF file the user names.
TEST_F(PrintSettingsWindowTest, ThePrinterOutputCanGoToAPdfFile)
{
    insert(u"大集計"_s, {{u"キー", 1}, {u"大分類コード", 1}});
    auto report = std::make_shared<TwoPages>();
    printing.registry().add(ReportCode::Sum, report);
    auto w = open();
    steps.run = [&](int outDev) { return PrintMain(outDev, cn, printing, steps.choices); };
    QCheckBox *toFile = child<QCheckBox>(*w, u"B_I4"_s);
    EXPECT_FALSE(toFile->isEnabled()) << "only with the printer";
    click(*w, u"chkM(8)"_s);
    click(*w, u"B_I1"_s);
    ASSERT_TRUE(toFile->isEnabled());
    click(*w, u"B_I4"_s);
    const QString pdf = root.path(u"QMZ3/ST/DATA/出力.pdf"_s);
    dialogs.scriptFiles({pdf});
    click(*w, u"PRT_OK(0)"_s);
    EXPECT_EQ(report->runs, 1);
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    EXPECT_EQ(dialogs.fileDialogs()[0].request.filter, u"PDFファイル (*.pdf)"_s);
    EXPECT_EQ(dialogs.texts(), (QStringList{QDir::toNativeSeparators(pdf) + u"の出力が終了しました．"_s}));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    EXPECT_TRUE(w->isEnabled());
}
