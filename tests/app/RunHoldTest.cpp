// While a run lets window events through, the user can reach the windows around it: the progress
// window's title-bar button, the window that started the run, the launcher's Ctrl+O and Ctrl+N.
// None of them may take the project from under the run or put another in its place, whatever
// becomes of the progress window; the run ends on its own project, cancelled where it can be.

#include "ProgramFixture.h"

#include "common/MenuIds.h"
#include "common/RunHold.h"
#include "db/Connection.h"
#include "exchange/backup/ui/BackupWindows.h"
#include "exchange/docking/ui/Frm_Dokkingu.h"
#include "print/PrintMain.h"
#include "print/PrintMainOutput.h"
#include "print/PrintService.h"
#include "print/PrintSettings.h"
#include "print/ReportState.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "shell/CardImportStart.h"
#include "shell/ui/Frm_M.h"
#include "shell/ui/Frm_STMAIN.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/HandEnteredProject.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"
#include "support/WalkThroughSteps.h"
#include "support/WindowSystem.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace Qt::StringLiterals;
using Answer = common::Dialogs::Answer;

namespace {

// The program's progress window, which tells the test each time its run lets events through.
class WatchedProgress : public shell::Frm_M
{
public:
    std::function<void()> onEvents;

    void processEvents() override
    {
        shell::Frm_M::processEvents();
        if (onEvents) {
            onEvents();
        }
    }
    // The title line and the first message line, where a run names its phase.
    QString phase() const
    {
        return findChild<QLabel *>(u"Label4"_s)->text() + u'|' + findChild<QLabel *>(u"Label6"_s)->text();
    }
    bool cancelOffered() const
    {
        const auto *cancel = findChild<QPushButton *>(u"Command1"_s);
        return !cancel->isHidden() && cancel->isEnabled();
    }
};

QByteArray bytesOf(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The window manager's close of a window that is on the screen (a window a modal one blocks takes
// none, as Qt has it): true when the window is still there.
bool staysAfterTheWindowManagersClose(QWidget *window)
{
    const QPointer<QWidget> w(window);
    if (!w->isVisible()) {
        return true;
    }
    (void)test::closeFromWindowManager(w);
    return w && w->isVisible();
}

int calcStatus()
{
    return project::bukken()
        .connection()
        .scalar(u"SELECT \"チェック計算フラグ\" FROM \"バージョン\""_s)
        .value()
        .toInt();
}

struct HeldRun
{
    const char *name;
    // The phase the user acts in: a part of the progress window's title or first line.
    const char16_t *phase;
    bool cancellable;
    // Starts the run from its window, with the answers and files it asks for.
    std::function<void(test::Program &, test::ScriptedDialogs &)> start;
    // How it ended, once it has returned.
    std::function<void(test::Program &, test::ScriptedDialogs &)> ended;
};

// The project window on a project that passes the check, so that a calculation goes through every
// phase.
shell::MDIFrm_STMENU *handEnteredProjectWindow(test::Program &program)
{
    const QString data = project::projectState().BukkenFile;
    EXPECT_TRUE(QFile::remove(data));
    EXPECT_TRUE(QFile::copy(program.path(u"QMZ3/MST/鉄骨空ＤＢ.SD3"_s), data));
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
    {
        db::Connection cn;
        EXPECT_TRUE(cn.open(data));
        EXPECT_TRUE(cn.execScript(QString::fromUtf8(test::HandEnteredProject))) << qPrintable(cn.lastError());
    }
    return program.openProjectWindow();
}

void calculation(test::Program &program, test::ScriptedDialogs &dialogs)
{
    shell::MDIFrm_STMENU *frame = handEnteredProjectWindow(program);
    ASSERT_NE(frame, nullptr);
    // 計算処理を開始しますか; the refused close's message; いいえ to the print at the end.
    dialogs.script({Answer::Ok, Answer::Ok, Answer::No});
    frame->trigger(menu::mnu_KKEISAN);
}

std::function<void(test::Program &, test::ScriptedDialogs &)> calculationEnded(int status)
{
    return [status](test::Program &, test::ScriptedDialogs &dialogs) {
        ASSERT_TRUE(project::bukken().isOpen());
        EXPECT_EQ(project::bukken().connection().path(), project::projectState().WorkFile)
            << "the run's own project is still the open one";
        EXPECT_EQ(calcStatus(), status);
        EXPECT_TRUE(dialogs.texts().contains(u"修正中の画面をすべて閉じてください。"_s))
            << qPrintable(dialogs.texts().join(u'|'));
        EXPECT_NE(test::projectFrame(), nullptr);
    };
}

TEST(RunHold, NothingTakesTheProjectFromARunWhateverBecomesOfItsProgressWindow)
{
    const HeldRun runs[] = {
        {"calculation: SEQ renumbering", u"ＳＥＱリナンバー処理中", false, calculation, calculationEnded(1)},
        {"calculation: input check", u"チェック初期処理", true, calculation, calculationEnded(4)},
        {"calculation: calculation", u"|計算", true, calculation, calculationEnded(4)},
        {"calculation: summaries", u"大集計", true, calculation, calculationEnded(4)},
        {"calculation: material bill", u"部材別集計", false, calculation, calculationEnded(1)},
        {"PDF output", u"大集計表印刷中", true,
         [](test::Program &program, test::ScriptedDialogs &dialogs) {
             calculation(program, dialogs);
             ASSERT_EQ(calcStatus(), 1);
             dialogs.clear();
             print::PrintSettings settings;
             settings.selected[print::codeIndex(print::ReportCode::Sum)] = 1;
             QString error;
             ASSERT_TRUE(print::writePrintInfo(project::bukken().connection(), settings, error)) << qPrintable(error);
             // As the print settings start it: the printer's output to a PDF file.
             static print::RecordingPresenter presenter;
             static print::PrintService reports(presenter);
             if (!reports.registry().find(print::ReportCode::Sum)) {
                 app::addReports(reports);
             }
             dialogs.scriptFiles({program.path(u"QMZ3/ST/DATA/集計.pdf"_s)});
             print::PrintChoices toFile;
             toFile.printToFile = true;
             (void)print::PrintMain(1, project::bukken().connection(), reports, toFile);
         },
         [](test::Program &program, test::ScriptedDialogs &dialogs) {
             EXPECT_FALSE(QFile::exists(program.path(u"QMZ3/ST/DATA/集計.pdf"_s))) << "cancelled, nothing written";
             calculationEnded(1)(program, dialogs);
         }},
        {"docking", u"ドッキング処理中", false,
         [](test::Program &program, test::ScriptedDialogs &dialogs) {
             shell::MDIFrm_STMENU *frame = handEnteredProjectWindow(program);
             ASSERT_NE(frame, nullptr);
             const QString theirs = program.path(u"QMZ3/ST/DATA/他物件.SD3"_s);
             ASSERT_TRUE(QFile::copy(project::projectState().BukkenFile, theirs));
             // No save first; the other project's file; OK to the refused close's message.
             dialogs.script({Answer::No, Answer::Ok});
             dialogs.scriptFiles({theirs});
             frame->trigger(menu::mnu_Dokkingu);
             auto *docking = qobject_cast<exchange::Frm_Dokkingu *>(common::loadedForm(u"Frm_Dokkingu"_s));
             ASSERT_NE(docking, nullptr) << qPrintable(dialogs.texts().join(u'|'));
             docking->Check1[1]->setChecked(true);
             docking->Command1->click();
         },
         [](test::Program &program, test::ScriptedDialogs &dialogs) {
             ASSERT_TRUE(project::bukken().isOpen());
             EXPECT_EQ(project::bukken().connection().path(), project::projectState().WorkFile);
             EXPECT_EQ(project::bukken().rs(project::Slot::C1).recordCount().value(), 4)
                 << "the other project's two sheets docked on; " << qPrintable(dialogs.texts().join(u'|'));
             EXPECT_EQ(bytesOf(program.path(u"QMZ3/ST/DATA/他物件.SD3"_s)),
                       bytesOf(project::projectState().BukkenFile))
                 << "the other project read, never written";
         }},
        {"new project", u"新規ファイル作成中", false,
         [](test::Program &program, test::ScriptedDialogs &dialogs) {
             dialogs.scriptFiles({program.path(u"QMZ3/ST/DATA/新物件.SD3"_s)});
             test::Program::launcher()->trigger(menu::mnu_NEW);
         },
         [](test::Program &program, test::ScriptedDialogs &) {
             ASSERT_TRUE(project::bukken().isOpen()) << "the new project went on into its window";
             EXPECT_EQ(project::projectState().BukkenFile, program.path(u"QMZ3/ST/DATA/新物件.SD3"_s));
         }},
        {"project backup", u"ＦＤＤ書込み中", false,
         [](test::Program &program, test::ScriptedDialogs &dialogs) {
             const QString folder = program.path(u"USB"_s);
             ASSERT_TRUE(QDir().mkpath(folder));
             dialogs.scriptFiles({project::projectState().BukkenFile});
             test::onNextWindow<exchange::ui::Frm_FDD_Write>([folder](exchange::ui::Frm_FDD_Write *w) {
                 w->findChild<QLineEdit *>(u"Folder"_s)->setText(folder);
                 w->findChild<QPushButton *>(u"Close"_s)->click();
             });
             test::Program::launcher()->trigger(menu::mnu_FDDS);
         },
         [](test::Program &program, test::ScriptedDialogs &) {
             EXPECT_TRUE(QFile::exists(program.path(u"USB/テストビル.001"_s)));
         }},
        {"OCR card import", u"ＯＣＲ データ変換中", true,
         [](test::Program &program, test::ScriptedDialogs &dialogs) {
             const QString cards = program.path(u"OCRDATA1.TXT"_s);
             QFile f(cards);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("A1       " + QByteArray(71, ' ') + "\r\n");
             f.close();
             dialogs.scriptFiles({cards});
             shell::CardImportSteps steps;
             steps.Frm_OCR = [](int, const QString &, const QString &) { return u"旧工事.SD3"_s; };
             test::Program::launcher()->OcrImportStart(steps);
         },
         [](test::Program &program, test::ScriptedDialogs &dialogs) {
             EXPECT_FALSE(QFile::exists(program.path(u"QMZ3/ST/DATA/旧工事.SD3"_s)))
                 << "cancelled: no project made; " << qPrintable(dialogs.texts().join(u'|'));
             EXPECT_EQ(test::projectFrame(), nullptr);
         }},
        {"Ver.2 project conversion", u"Ver.3.0 物件データ変換", false,
         [](test::Program &program, test::ScriptedDialogs &dialogs) {
             ASSERT_TRUE(QDir().mkpath(program.path(u"QMZ2/ST/DATA"_s)));
             const QString v2 = program.path(u"QMZ2/ST/DATA/旧物件.SD2"_s);
             ASSERT_TRUE(QFile::copy(test::fixturePath(u"jet/nwind-jet3.mdb"_s), v2));
             dialogs.scriptFiles({v2});
             test::Program::launcher()->trigger(menu::mnu_ver2BKN_henkanIn);
         },
         [](test::Program &, test::ScriptedDialogs &dialogs) {
             // Not a project of the previous version: told as the conversion ends, on its own.
             ASSERT_FALSE(dialogs.texts().isEmpty());
             EXPECT_TRUE(dialogs.texts().last().contains(u"物件概要１"_s)) << qPrintable(dialogs.texts().last());
         }},
    };
    for (const HeldRun &r : runs) {
        SCOPED_TRACE(r.name);
        WatchedProgress progress;
        test::ScriptedDialogs dialogs;
        test::Program program(&progress);
        const QString dataFile = project::projectState().BukkenFile;
        QByteArray dataBefore;
        bool acted = false;
        progress.onEvents = [&] {
            // The user reaches the window once it is on the screen.
            if (acted || !progress.isVisible() || !progress.phase().contains(QString::fromUtf16(r.phase))) {
                return;
            }
            acted = true;
            EXPECT_TRUE(common::RunHold::active());
            const bool cancelOffered = progress.cancelOffered();
            EXPECT_EQ(cancelOffered, r.cancellable);
            // The progress window's ✕ (as Alt+F4): the window stays, a cancel where it offers one.
            EXPECT_FALSE(test::closeFromWindowManager(&progress));
            EXPECT_TRUE(progress.isVisible());
            EXPECT_EQ(progress.CancelFlag == 1, r.cancellable);
            // Then the windows that could end the project or the program, and a new project or
            // another one opened from the launcher.
            dataBefore = bytesOf(dataFile);
            if (shell::MDIFrm_STMENU *frame = test::projectFrame()) {
                EXPECT_TRUE(staysAfterTheWindowManagersClose(frame));
            }
            if (shell::Frm_STMAIN *launcher = test::Program::launcher()) {
                const qsizetype fileDialogs = dialogs.fileDialogs().size();
                launcher->trigger(menu::mnu_OPEN);
                launcher->trigger(menu::mnu_NEW);
                launcher->trigger(menu::mnu_FileRecent[0]);
                EXPECT_EQ(dialogs.fileDialogs().size(), fileDialogs) << "neither Ctrl+O nor Ctrl+N began";
                EXPECT_TRUE(staysAfterTheWindowManagersClose(launcher));
            }
        };
        r.start(program, dialogs);
        progress.onEvents = {};
        EXPECT_TRUE(acted) << "the run never reached " << QString::fromUtf16(r.phase).toStdString()
                           << "; it said " << qPrintable(dialogs.texts().join(u'|'));
        EXPECT_FALSE(common::RunHold::active()) << "the run gave its hold back";
        EXPECT_FALSE(progress.isVisible()) << "the run put its window away";
        r.ended(program, dialogs);
        EXPECT_EQ(bytesOf(dataFile), dataBefore) << "the saved project is as it was";
    }
}

} // namespace
