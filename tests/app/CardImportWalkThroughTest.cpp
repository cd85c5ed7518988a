// An estimator brings an old OCR card file, or a Ver.2.0 record file of the record manager, into
// the program: it becomes a new project that opens in the project window, goes through the guided
// overview entry, checks and calculates.

#include "app/ShellApp.h"
#include "common/ByteText.h"
#include "common/MenuIds.h"
#include "common/Progress.h"
#include "common/ui/FormRegistry.h"
#include "db/Connection.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "shell/CardImportStart.h"
#include "shell/RecentFiles.h"
#include "shell/ShellState.h"
#include "shell/ui/Frm_STMAIN.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/BtrieveImage.h"
#include "support/ProjectFrame.h"
#include "support/RecordingPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QSettings>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::shell;
using namespace Qt::StringLiterals;
using Answer = common::Dialogs::Answer;

namespace {

QByteArray card(const char *type, std::initializer_list<std::pair<int, QString>> fields)
{
    QByteArray bytes(80, ' ');
    bytes.replace(0, 2, type);
    for (const auto &[column, text] : fields) {
        const QByteArray b = common::toCp932(text);
        bytes.replace(column - 1, b.size(), b);
    }
    return bytes;
}

enum class CardFile { Ocr, Ver20 };

void importCheckAndCalculate(CardFile kind)
{
    test::TempRoot tree;
    ASSERT_TRUE(tree.isValid());
    test::ScriptedDialogs dialogs;
    common::SilentProgress progress;
    common::setProgress(&progress);
    resetShellState(tree.root());
    setRecentFiles(std::make_unique<RecentFiles>(
        std::make_unique<QSettings>(tree.path(u"recent.ini"_s), QSettings::IniFormat)));
    const auto mdi = [] { return test::projectFrame(); };

    // One column sheet of two H sections, as the OCR reader typed it or Ver.2.0 kept it.
    const QList<QByteArray> cards = {
        card("A1", {{10, u"旧工事"_s}}),
        card("C1", {{8, u" 1"_s}, {12, u" 1"_s}, {14, u" 2"_s}, {16, u"C1"_s}}),
        card("C9", {{12, u"A"_s}, {13, u"H "_s}, {15, u" 2000"_s}, {20, u" 1000"_s}, {25, u"  55"_s}, {29, u"  80"_s},
                    {40, u"  3000"_s}, {46, u" 2"_s}}),
    };
    const bool ocr = kind == CardFile::Ocr;
    const QString data = tree.path(ocr ? u"OCRDATA1.TXT"_s : u"KOJISS.BTR"_s);
    if (ocr) {
        QFile f(data);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QByteArray &c : cards) {
            f.write(c + "\r\n");
        }
    } else {
        test::BtrieveImage file;
        file.records = {{test::cardRecord("000000001", cards)}};
        ASSERT_TRUE(file.write(data));
    }

    app::showLauncher(test::recordingPrinting());
    ASSERT_NE(common::loadedWindow<shell::Frm_STMAIN>(), nullptr);
    // The data file, then the new project's name in Frm_OCR.
    CardImportSteps steps;
    steps.Frm_OCR = [ocr](int mode, const QString &, const QString &) {
        EXPECT_EQ(mode, ocr ? 0 : 1);
        return u"旧工事.SD3"_s;
    };
    dialogs.scriptFiles({tree.path(u"MISSING.TXT"_s), data});
    if (ocr) {
        common::loadedWindow<shell::Frm_STMAIN>()->OcrImportStart(steps);
    } else {
        common::loadedWindow<shell::Frm_STMAIN>()->BtrImportStart(steps);
    }
    ASSERT_EQ(dialogs.texts().value(0),
              ocr ? u"選択されたOCRﾃﾞｰﾀは存在しません。"_s : u"選択されたQMZPCﾃﾞｰﾀは存在しません。"_s);
    ASSERT_NE(mdi(), nullptr) << qPrintable(dialogs.texts().join(u'|'));
    EXPECT_EQ(project::projectState().NewFileFlag, 1);
    EXPECT_EQ(project::projectState().BukkenFile, tree.path(u"QMZ3/ST/DATA/旧工事.SD3"_s));
    EXPECT_EQ(project::bukken().rs(project::Slot::C1).recordCount().value(), 1);

    // The guided overview entry, as for any new project.
    const struct
    {
        const char *field;
        const char16_t *text;
    } overview1[] = {{"KMEI", u"旧工事"}, {"Text1(1)", u"3"}, {"K_MENSEKI", u"120"}, {"Y_MENSEKI", u"360"},
                     {"N_YOUSEKI", u"1100"}};
    for (const auto &f : overview1) {
        auto *edit = mdi()->findChild<QLineEdit *>(QString::fromLatin1(f.field));
        ASSERT_NE(edit, nullptr) << f.field;
        edit->setText(QString::fromUtf16(f.text));
    }
    for (int i = 0; i < 6 && !mdi()->mdiArea()->subWindowList().isEmpty(); ++i) {
        if (auto *grade = mdi()->findChild<QCheckBox *>(u"chkZai(1)"_s)) {
            grade->setChecked(true);
            if (auto *name = mdi()->findChild<QComboBox *>(u"cmbZai(1)"_s)) {
                name->setEditText(u"SN490B"_s);
            }
            mdi()->findChild<QCheckBox *>(u"chkBui(1)"_s)->setChecked(true);
            mdi()->findChild<QComboBox *>(u"cmbBuiM(1)"_s)->setEditText(u"柱"_s);
            mdi()->findChild<QComboBox *>(u"cmbBuiS(1)"_s)->setCurrentIndex(2);
            for (const char *combo : {"Combo1", "Combo2"}) {
                if (auto *c = mdi()->findChild<QComboBox *>(QString::fromLatin1(combo)); c && c->count() > 1) {
                    c->setCurrentIndex(1);
                }
            }
        }
        mdi()->mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }
    ASSERT_TRUE(mdi()->mdiArea()->subWindowList().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));

    dialogs.clear();
    dialogs.script({Answer::Ok, Answer::No});
    mdi()->trigger(menu::mnu_KKEISAN);
    ASSERT_EQ(dialogs.texts().size(), 2) << qPrintable(dialogs.texts().join(u'|'));
    EXPECT_EQ(dialogs.texts()[1], u"計算が終了しました。 印刷処理を開始しますか"_s);
    db::Connection work;
    ASSERT_TRUE(work.open(project::projectState().WorkFile));
    // Two sections of 3 m at 20.9 kg/m on each of the floors 1 and 2 the sheet spans.
    EXPECT_NEAR(work.scalar(u"SELECT SUM(\"重量溶接長\") FROM \"計算\""_s).value().toDouble(), 2 * 2 * 3.0 * 20.9, 1e-6);

    delete mdi();
    QApplication::processEvents();
    if (project::bukken().isOpen()) {
        project::BukkenDB_Close();
    }
    common::setProgress(nullptr);
    setRecentFiles({});
    resetShellState();
}

TEST(CardImportWalkThrough, AnOcrFileBecomesAProjectThatChecksAndCalculates)
{
    importCheckAndCalculate(CardFile::Ocr);
}

TEST(CardImportWalkThrough, ARecordManagersCardFileBecomesAProjectThatChecksAndCalculates)
{
    importCheckAndCalculate(CardFile::Ver20);
}

} // namespace
