// A new user exports a calculated project from the launcher in each CSV layout and as
// ZAZUZID標準TXT, and reads the files.

#include "app/ShellApp.h"
#include "common/ByteText.h"
#include "common/MenuIds.h"
#include "common/ui/FormRegistry.h"
#include "db/Connection.h"
#include "exchange/exports/ui/Frm_CSV_OUT.h"
#include "exchange/exports/ui/Frm_Zazuzid_Txt_Out.h"
#include "shell/ShellState.h"
#include "shell/ui/Frm_STMAIN.h"
#include "support/RecordingPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"
#include "support/WalkThroughSteps.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::test;
using namespace Qt::StringLiterals;

namespace {

// Drives both export menus of the launcher on one project filled by hand: the CSV text of layouts
// 0 to 2 is read back line by line, the standard text by its fixed byte positions, and the
// project's bytes are compared at the end.
TEST(ExportWalkThrough, EachCsvLayoutAndTheStandardTextFromTheLauncher)
{
    TempRoot tree;
    ASSERT_TRUE(tree.isValid());
    ScriptedDialogs dialogs;
    shell::resetShellState(tree.root());
    app::showLauncher(test::recordingPrinting());
    auto *launcher = common::loadedWindow<shell::Frm_STMAIN>();
    ASSERT_NE(launcher, nullptr);
    const DeleteAtEnd launcherGone(launcher);

    // What a calculation run leaves in the file: the bill, a part summary and its part names.
    const QString project = tree.path(u"QMZ3/ST/DATA/本社ビル.SD3"_s);
    // A copy of the empty master database gives the project every table the exports read, with no
    // rows but those inserted below.
    ASSERT_TRUE(QFile::copy(tree.path(u"QMZ3/MST/鉄骨空ＤＢ.SD3"_s), project));
    {
        db::Connection c;
        ASSERT_TRUE(c.open(project));
        ASSERT_TRUE(c.exec(u"INSERT INTO 物件概要１ (キー, 工事名称) VALUES (1, '本社ビル新築工事')"_s));
        ASSERT_TRUE(c.exec(u"INSERT INTO 部材別集計 (キー, 部材コード, 材料名称, 規格名称上段, 規格名称下段, 単位, "
                           u"設計数量, 単重換算率, 設計重量, ロス率, 所要重量, 所要数量) VALUES "
                           u"(1, 1, 'Ｈ形鋼', 'SS400', 'H-400X200X8X13', 'ｔ', 24, 66, 1.584, 3, 1.632, 25), "
                           u"(2, 2, '高力ボルト', 'S10T', 'M20 L=60', '個', 100, 0.35, 0.035, 5, 0.037, 105)"_s));
        // Sixteen part codes, 柱 for code 1 and 梁 for the rest, with only codes 1 and 2 marked in
        // use; the layout 1 header check below expects 柱 and 梁 after (計).
        for (int code = 1; code <= 16; ++code) {
            ASSERT_TRUE(c.exec(u"INSERT INTO 物件概要２部位 (部位コード, 部位名称, 使用区分) VALUES (?, ?, ?)"_s,
                               {code, code == 1 ? u"柱"_s : u"梁"_s, code <= 2 ? 1 : 0}));
        }
        ASSERT_TRUE(c.exec(u"INSERT INTO 部位別集計 (キー, 大分類コード, 工現指示, 材種コード, 材種名称, 材質継手名称, "
                           u"サイズＡ, サイズＢ, サイズＣ, サイズＤ, 設計重量ｔ, 重量ｔ1, 重量ｔ2) VALUES "
                           u"(1, 1, 1, 'H', 'Ｈ形鋼', 'SS400', 400, 200, 8, 13, 1.584, 1.0, 0.584)"_s));
    }
    // Kept so that the end of the test can show that neither export wrote the project.
    const QByteArray original = readFile(project);

    for (int layout = 0; layout < 3; ++layout) {
        const QString out = tree.path(u"QMZ3/OUT%1.CSV"_s.arg(layout));
        // The project is scripted for the file chooser again before each trigger, as each export
        // run asks for one.
        dialogs.scriptFiles({project});
        // Set up before the menu is triggered, so it acts on the window the trigger opens: it
        // picks the layout, names the output and clicks both buttons.
        onNextWindow<exchange::Frm_CSV_OUT>([&](exchange::Frm_CSV_OUT *w) {
            w->layoutOption(layout)->click();
            w->fileNameBox()->setText(out);
            w->findChild<QPushButton *>(u"Command1"_s)->click();
            w->findChild<QPushButton *>(u"Command2"_s)->click();
        });
        launcher->trigger(menu::mnu_CSV);
        EXPECT_EQ(dialogs.texts().last(), u"ＣＳＶファイル出力終了\r\n"_s + out);
        const QString text = common::fromCp932(readFile(out));
        const QStringList lines = text.split(u"\r\n"_s);
        ASSERT_GE(lines.size(), 3) << text.toStdString();
        // The header's columns: ten for the bill, 19 for the summaries.
        EXPECT_EQ(lines[0].count(u"\",\""_s) + 1, layout == 0 ? 10 : 19);
        EXPECT_TRUE(lines[1].isEmpty());
        if (layout == 0) {
            // The numbers are the first inserted bill row's: 所要重量 1.632, 設計数量 24 and 単重換算率 66 to
            // three decimals, 設計重量 1.584, ロス率 3 to one decimal.
            EXPECT_EQ(lines[2], u"\"Ｈ形鋼\",\"SS400 H-400X200X8X13\",\"1.632\",\"ｔ\",\" \",\"24.000\",\"66.000\","
                                u"\"1.584\",\"3.0\",\"1.632\""_s);
        } else if (layout == 1) {
            EXPECT_TRUE(lines[0].startsWith(u"\"名称\",\"規格\",\"(計)\",\"柱\",\"梁\",\"\""_s));
            // 設計重量ｔ 1.584 as the total, then 重量ｔ1 1.000 under 柱 and 重量ｔ2 0.584 under 梁.
            EXPECT_TRUE(lines[2].startsWith(u"\"Ｈ形鋼\",\"SS400 H-400X200X8X13\",\"1.584\",\"1.000\",\"0.584\",\" \""_s));
        }
    }

    const QString txt = tree.path(u"QMZ3/CPSTDW3.TXT"_s);
    dialogs.scriptFiles({project});
    onNextWindow<exchange::Frm_Zazuzid_Txt_Out>([&](exchange::Frm_Zazuzid_Txt_Out *w) {
        EXPECT_EQ(w->findChild<QLineEdit *>(u"ImText1"_s)->text(), u"本社ビル"_s);
        w->outputBox()->setText(txt);
        w->findChild<QPushButton *>(u"cmdOK"_s)->click();
    });
    launcher->trigger(menu::mnu_COMTXT_out);
    EXPECT_EQ(dialogs.texts().last(), u"ZAZUZID標準TXT出力の変換が終了しました\r\n"_s + QDir::toNativeSeparators(txt));
    // Split on LF: each record keeps its CR, and the LF after the last record leaves an empty
    // sixth element.
    const QList<QByteArray> records = readFile(txt).split('\n');
    ASSERT_EQ(records.size(), 6); // five records and the end
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(records[i].size(), 591) << i; // 590 bytes and the CR
    }
    // Bytes 36 to 67 hold the name in CP932: four double-byte characters make 8 bytes, padded with
    // 24 spaces to 32.
    EXPECT_EQ(records[0].mid(36, 32), common::toCp932(u"本社ビル"_s) + QByteArray(24, ' '));
    // Twelve-byte fields with a leading space and zero padding: 1.632 and 105 are 所要重量 of the
    // first bill row and 所要数量 of the second.
    EXPECT_EQ(records[3].mid(196, 12), " 0000001.632");
    EXPECT_EQ(records[4].mid(196, 12), " 0000105.000");

    // The exports read the project and never write it.
    EXPECT_EQ(readFile(project), original);
    // Undoes the shell state bound to the temporary tree at the start of the test.
    shell::resetShellState();
}

} // namespace
