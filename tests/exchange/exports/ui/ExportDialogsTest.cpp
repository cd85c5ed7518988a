// The export dialogs: their checks and messages, what they pass to the writers, and that a failed
// export is never reported as finished.

#include "common/Paths.h"
#include "exchange/exports/ZazuzidTxtOut.h"
#include "exchange/exports/ui/Frm_CSV_OUT.h"
#include "exchange/exports/ui/Frm_Zazuzid_Txt_Out.h"

#include "support/ScriptedDialogs.h"
#include "support/TestProject.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::exchange;
using namespace Qt::StringLiterals;
using Answer = common::Dialogs::Answer;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class ExportDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(p.ok);
        common::paths().setRoot(p.root.root());
        p.insert(u"物件概要１"_s, {{u"キー", 1}, {u"工事名称", u"工事"_s}});
        ASSERT_TRUE(p.errors.isEmpty());
        project = p.cn.path();
    }

    test::TestProject p;
    QString project;
};

} // namespace

TEST_F(ExportDialogs, TextExportChecksTheOutputPathBeforeWriting)
{
    const QString plainFile = p.root.path(u"QMZ3/plain.txt"_s);
    writeFile(plainFile, "keep");
    const struct
    {
        QString project;
        QString output;
        QString message;
    } cases[] = {
        {{}, p.root.path(u"QMZ3/X.TXT"_s), u"物件ﾌｧｲﾙ名が指定されていません。"_s},
        {project, u"  "_s, u"新ﾌｧｲﾙ名が指定されていません。"_s},
        {project, p.root.path(u"QMZ3/A B.TXT"_s), u"ﾌｧｲﾙ名にｽﾍﾟｰｽが含まれています。"_s},
        {project, p.root.path(u"QMZ3/A　B.TXT"_s), u"ﾌｧｲﾙ名にｽﾍﾟｰｽが含まれています。"_s},
        {project, u"CPSTDW3.TXT"_s, u"保存するフォルダ名を指定してください。"_s},
        {project, p.root.path(u"QMZ3/none/X.TXT"_s), u"指定されたパスが存在しません。"_s},
        {project, plainFile + u"/X.TXT"_s, u"指定されたパスが存在しません。"_s},
    };
    for (const auto &c : cases) {
        test::ScriptedDialogs dialogs;
        Frm_Zazuzid_Txt_Out form(c.project, u"テスト"_s);
        form.outputBox()->setText(c.output);
        EXPECT_FALSE(form.cmdOK_Click());
        EXPECT_EQ(dialogs.texts(), QStringList{c.message}) << c.output.toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.output.trimmed()) && QFileInfo(c.output.trimmed()).isFile());
    }
    EXPECT_EQ(readFile(plainFile), "keep");
}

TEST_F(ExportDialogs, TextExportAsksBeforeReplacingAndReportsOnlyAFinishedExport)
{
    // The first time in the user's documents, never in the program's tree.
    const QString out = common::documentsFolder() + u"/CPSTDW3.TXT"_s;
    writeFile(out, "old");
    {
        test::ScriptedDialogs dialogs({Answer::No});
        Frm_Zazuzid_Txt_Out form(project, u"テスト"_s);
        EXPECT_EQ(form.outputBox()->text(), out); // the default path
        EXPECT_FALSE(form.cmdOK_Click());
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].text, out + u"は既に存在します。上書きしますか？"_s);
        EXPECT_EQ(dialogs.messages()[0].title, u"ファイル名確認"_s);
        EXPECT_EQ(readFile(out), "old");
    }
    {
        // A project that cannot be read: the reason with its path, no completion message.
        test::ScriptedDialogs dialogs({Answer::Yes});
        const QString missing = p.root.path(u"QMZ3/missing.SD3"_s);
        Frm_Zazuzid_Txt_Out form(missing, u"missing"_s);
        EXPECT_FALSE(form.cmdOK_Click());
        ASSERT_EQ(dialogs.texts().size(), 2);
        EXPECT_TRUE(dialogs.texts()[1].contains(missing)) << dialogs.texts()[1].toStdString();
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(readFile(out), "old");
    }
    {
        test::ScriptedDialogs dialogs({Answer::Yes});
        Frm_Zazuzid_Txt_Out form(project, u"テスト"_s);
        EXPECT_TRUE(form.cmdOK_Click());
        EXPECT_EQ(dialogs.texts().last(), u"ZAZUZID標準TXT出力の変換が終了しました\r\n"_s + QDir::toNativeSeparators(out));
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(readFile(out).size(), 3 * 592);
    }
}

TEST_F(ExportDialogs, TextExportDefaultsAndChoices)
{
    Frm_Zazuzid_Txt_Out form(project, u"テスト"_s);
    ZazuzidOptions o = form.options();
    EXPECT_TRUE(o.steelWithLoss && o.boltWithLoss && o.noteWithLoss);
    EXPECT_EQ(o.weldMode, 6);
    EXPECT_EQ(o.paintMode, 6);
    EXPECT_EQ(o.fireMode, 6);
    EXPECT_EQ(form.modeList(0)->count(), 7);
    EXPECT_EQ(form.modeList(0)->currentText(), u"数量が100未満の時1桁 第2位四捨五入 100以上小数なし 第1位四捨五入"_s);
    form.option(0, 1)->setChecked(true);
    form.option(2, 1)->setChecked(true);
    form.modeList(0)->setCurrentIndex(0);
    form.modeList(2)->setCurrentIndex(6);
    o = form.options();
    EXPECT_FALSE(o.steelWithLoss);
    EXPECT_TRUE(o.boltWithLoss);
    EXPECT_FALSE(o.noteWithLoss);
    EXPECT_EQ(o.weldMode, 1);
    EXPECT_EQ(o.paintMode, 6);
    EXPECT_EQ(o.fireMode, 7);
}

TEST_F(ExportDialogs, CsvDialogLayoutsUnitsAndMessages)
{
    Frm_CSV_OUT form(project);
    const auto tani = [&](int i) { return form.findChild<QPushButton *>(u"cmdTani_%1"_s.arg(i)); };
    ASSERT_TRUE(tani(0) && tani(1));
    EXPECT_TRUE(form.layoutOption(0)->isChecked());
    EXPECT_FALSE(tani(0)->isEnabled());
    EXPECT_FALSE(tani(1)->isEnabled());
    form.Option1_Click(1);
    EXPECT_TRUE(tani(0)->isEnabled());
    EXPECT_FALSE(tani(1)->isEnabled());
    form.Option1_Click(2);
    EXPECT_FALSE(tani(0)->isEnabled());
    EXPECT_TRUE(tani(1)->isEnabled());

    EXPECT_EQ(form.fileNameBox()->text(), u"STDATA.CSV"_s);
    EXPECT_EQ(form.outputPath(), common::documentsFolder() + u"/STDATA.CSV"_s);
    const QString out = p.root.path(u"QMZ3/STDATA.CSV"_s);
    {
        test::ScriptedDialogs dialogs;
        form.fileNameBox()->setText(u" "_s);
        EXPECT_FALSE(form.Command1_Click());
        EXPECT_EQ(dialogs.texts(), QStringList{u"出力ファイル名を入力してください。"_s});
    }
    form.fileNameBox()->setText(out);
    writeFile(out, "old");
    {
        // No is the default of the question.
        test::ScriptedDialogs dialogs;
        EXPECT_FALSE(form.Command1_Click());
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].text, u"このﾌｧｲﾙは存在します。上書きしますか"_s);
        EXPECT_EQ(dialogs.messages()[0].defaultAnswer, Answer::No);
        EXPECT_EQ(readFile(out), "old");
    }
    {
        // The process layout with its own units: bolts as quantities.
        form.setUnitCode(1, 1, 2);
        test::ScriptedDialogs dialogs({Answer::Yes});
        EXPECT_TRUE(form.Command1_Click());
        EXPECT_EQ(dialogs.texts().last(), u"ＣＳＶファイル出力終了\r\n"_s + out);
        EXPECT_TRUE(readFile(out).startsWith("\"\x96\xBC\x8F\xCC\",")); // "名称"
        EXPECT_EQ(readFile(out).count('\n'), 2);
    }
    {
        const QString plainFile = p.root.path(u"QMZ3/plain.txt"_s);
        writeFile(plainFile, "keep");
        form.fileNameBox()->setText(plainFile + u"/X.CSV"_s);
        test::ScriptedDialogs dialogs;
        EXPECT_FALSE(form.Command1_Click());
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].contains(plainFile + u"/X.CSV"_s)) << dialogs.texts()[0].toStdString();
        EXPECT_NE(dialogs.texts()[0], u"ＣＳＶファイル出力終了"_s);
    }
}

// The box holds a name in the folder of 参照: the dot of its extension stays, a path in it is
// read from that folder, and the closing message names the file written.
TEST_F(ExportDialogs, CsvOutputNameLiesInTheChosenFolder)
{
    Frm_CSV_OUT form(project);
    const QString out = p.root.path(u"out"_s);
    ASSERT_TRUE(QDir().mkpath(out + u"/sub"_s));
    {
        test::ScriptedDialogs dialogs;
        dialogs.scriptFiles({out + u"/PJA.csv"_s});
        form.cmdRef_Click();
        ASSERT_EQ(dialogs.fileDialogs().size(), 1);
        EXPECT_EQ(dialogs.fileDialogs()[0].request.startFolder, common::documentsFolder());
        EXPECT_EQ(dialogs.fileDialogs()[0].request.fileName, u"STDATA.CSV"_s);
    }
    EXPECT_EQ(form.folder(), out);
    EXPECT_EQ(form.fileNameBox()->text(), u"PJA.csv"_s);

    const struct
    {
        QString typed;
        QString written;
    } cases[] = {
        {u"PJA.csv"_s, out + u"/PJA.csv"_s},
        {u"sub/PJB.csv"_s, out + u"/sub/PJB.csv"_s},
        {out + u"/sub/PJC.csv"_s, out + u"/sub/PJC.csv"_s},
        {p.root.path(u"QMZ3/PJD.csv"_s), p.root.path(u"QMZ3/PJD.csv"_s)},
    };
    const QLabel *folderLabel = form.findChild<QLabel *>(u"lblFolder"_s);
    ASSERT_NE(folderLabel, nullptr);
    for (const auto &c : cases) {
        form.fileNameBox()->clear();
        QTest::keyClicks(form.fileNameBox(), c.typed);
        EXPECT_EQ(form.fileNameBox()->text(), c.typed) << c.typed.toStdString();
        // 出力先ﾌｫﾙﾀﾞ shows where the file will go, also for a typed path.
        EXPECT_EQ(folderLabel->text(), QDir::toNativeSeparators(QFileInfo(c.written).path()))
            << c.typed.toStdString();
        test::ScriptedDialogs dialogs;
        EXPECT_TRUE(form.Command1_Click()) << c.typed.toStdString();
        EXPECT_EQ(dialogs.texts(), QStringList{u"ＣＳＶファイル出力終了\r\n"_s + c.written})
            << c.typed.toStdString();
        EXPECT_TRUE(QFileInfo(c.written).isFile()) << c.typed.toStdString();
    }
    // The next CSV starts where the last one went.
    Frm_CSV_OUT next(project);
    EXPECT_EQ(next.folder(), p.root.path(u"QMZ3"_s));
}

TEST_F(ExportDialogs, UnitDialogKeepsACodeOutsideItsOptions)
{
    const struct
    {
        int kozai, bolt;
        int pickKozai, pickBolt; // -1: nothing clicked
        int wantKozai, wantBolt;
    } cases[] = {
        {0, 0, 1, 2, 1, 2},
        {2, 1, -1, -1, 2, 1},
        {5, 1, -1, 0, 5, 0}, // no option selected for 5: the code stays
    };
    for (const auto &c : cases) {
        Frm_CSV_SUB form(0, c.kozai, c.bolt);
        EXPECT_EQ(form.windowTitle(), u"単位設定 部位別集計表"_s);
        if (c.pickKozai >= 0) {
            form.findChild<QRadioButton *>(u"optKozai_%1"_s.arg(c.pickKozai))->setChecked(true);
        }
        if (c.pickBolt >= 0) {
            form.findChild<QRadioButton *>(u"optBolt_%1"_s.arg(c.pickBolt))->setChecked(true);
        }
        form.cmdOK_Click();
        EXPECT_EQ(form.kozai(), c.wantKozai);
        EXPECT_EQ(form.bolt(), c.wantBolt);
    }
}
