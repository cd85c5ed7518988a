#include "ProgramFixture.h"

#include "app/ShellApp.h"
#include "common/MenuIds.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "common/ui/CloseGuard.h"
#include "common/ui/FormRegistry.h"
#include "db/Connection.h"
#include "masters/ui/BuzaiEditor.h"
#include "masters/ui/BuzaiGrid.h"
#include "masters/ui/CodeMasterWindow.h"
#include "masters/ui/Frm_D1B_MST.h"
#include "masters/ui/TugiteNameDialog.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "settings/ui/SettingsWidgets.h"
#include "shell/CreateBukkenData.h"
#include "shell/RecentFiles.h"
#include "shell/ShellState.h"
#include "shell/ui/Frm_STMAIN.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/ProjectFrame.h"
#include "support/RecordingPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"
#include "support/WindowSystem.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace Qt::StringLiterals;
using Answer = common::Dialogs::Answer;

namespace {

QString scalar(const QString &file, const QString &sql)
{
    db::Connection cn;
    EXPECT_TRUE(cn.open(file, db::Connection::Mode::ReadOnly)) << qPrintable(file + u' ' + cn.lastError());
    return cn.scalar(sql).value().toString();
}

QString projectScalar(const QString &sql)
{
    return project::bukken().connection().scalar(sql).value().toString();
}

template <typename T> T *child(QWidget *w, const QString &name)
{
    T *c = w ? w->findChild<T *>(name) : nullptr;
    EXPECT_NE(c, nullptr) << qPrintable(name);
    return c;
}

void click(QWidget *w, const QString &button)
{
    if (auto *b = child<QPushButton>(w, button)) {
        b->click();
    }
}

using Body = std::function<void(QWidget *)>;
using Opener = std::function<void(test::Program &, const Body &)>;

// A modal window of the launcher's menu: body runs while it is open. One that a failed case left
// open, or hidden with its loop still running, is put away, so that the launcher's command returns.
Opener fromLauncher(menu::Id entry, const QString &name)
{
    return [entry, name](test::Program &, const Body &body) {
        QTimer::singleShot(0, [name, body] {
            QPointer<QWidget> w = QApplication::activeModalWidget();
            if (!w || w->objectName() != name) {
                ADD_FAILURE() << "no " << qPrintable(name) << " came up";
            } else {
                body(w);
            }
            auto *dialog = qobject_cast<QDialog *>(w.data());
            if (dialog && (dialog->isVisible() || ::testing::Test::HasFailure())) {
                dialog->hide();
            }
        });
        test::Program::launcher()->trigger(entry);
    };
}

// The project's member editor, from the project window's menu.
masters::ui::BuzaiEditor *openProjectEditor(test::Program &program)
{
    shell::MDIFrm_STMENU *frame = program.openProjectWindow();
    if (!frame) {
        return nullptr;
    }
    frame->trigger(menu::mnu_MST_HENSYUU);
    return common::loadedWindow<masters::ui::BuzaiEditor>(common::WindowId::Frm_部材編集);
}

int rowOf(masters::ui::BuzaiGrid *grid, const QString &code)
{
    for (int r = 1; r <= grid->rowCount(); ++r) {
        if (grid->cellText(r, 1) == code) {
            return r;
        }
    }
    return -1;
}

// A window of the program whose close asks, and what its answers do.
struct Row
{
    const char *what;
    Opener open;
    std::function<void(QWidget *)> edit;
    std::function<void(QWidget *)> close; // its own button or menu
    std::function<bool(QWidget *)> edited; // the edit still shown
    std::function<QString()> stored;      // what the edit changes where the window saves, after the close
    QString unsaved;                      // that, as it was
    QString saved;                        // that, once saved
    QList<Answer> keep;                   // answers that keep the window open
    QList<Answer> save;                   // ... that close it and save (none: the window never saves)
    QList<Answer> drop;                   // ... that close it and drop the edit
};

enum class Outcome { Kept, Saved, Dropped };

// While a window's own close asks its question, neither a close of the window manager (the title
// bar's ✕) nor a second own close reaches it: the answer is carried out as given. Cancelled, the
// window stays with the edit; はい saves it; いいえ drops it.
TEST(CloseQuestions, NoOtherCloseReachesAWindowWhileItsQuestionIsOpen)
{
    // The project's file, which the close forgets.
    QString projectFile;
    const auto projectFrame = [&](test::Program &program, const Body &body) {
        projectFile = project::projectState().BukkenFile;
        if (QWidget *frame = program.openProjectWindow()) {
            // What a window of the project has written into the work copy.
            EXPECT_TRUE(project::bukken().connection().exec(
                u"UPDATE \"物件メモマスター\" SET \"メモ\" = '閉じる前' WHERE \"キー\" = 1"_s));
            body(frame);
        }
    };
    const auto frameCommand = [](menu::Id entry) {
        return [entry](QWidget *w) { static_cast<shell::MDIFrm_STMENU *>(w)->trigger(entry); };
    };
    const auto projectMemo = [&] {
        return scalar(projectFile, u"SELECT \"メモ\" FROM \"物件メモマスター\" WHERE \"キー\" = 1"_s);
    };
    const auto memoInWork = [](QWidget *) {
        return projectScalar(u"SELECT \"メモ\" FROM \"物件メモマスター\" WHERE \"キー\" = 1"_s) == u"閉じる前"_s;
    };
    const auto company = [](const QString &master, const QString &sql) {
        return [master, sql] { return scalar(common::mstFile(master), sql); };
    };
    const auto steelBB = [](QWidget *w) {
        masters::ui::BuzaiGrid *steel = static_cast<masters::ui::BuzaiEditor *>(w)->ssSyu(0);
        return std::pair{steel, rowOf(steel, u"BB"_s)};
    };
    const auto fillet = [](QWidget *w) { return w->findChild<settings::ui::SettingsGrid *>(); };
    const auto refList = [](QWidget *w) { return static_cast<masters::ui::Frm_D1B_MST *>(w)->SS(); };
    const auto bolts = [](QWidget *w) { return static_cast<masters::ui::BuzaiEditor *>(w)->ssSyu(1); };

    const Row rows[] = {
        {"project window, ファイル→閉じる", projectFrame, [](QWidget *) {}, frameCommand(menu::mnu_CLOSE),
         memoInWork, projectMemo, u"工場溶接"_s, u"閉じる前"_s, {Answer::Cancel}, {Answer::Yes}, {Answer::No, Answer::Yes}},
        {"project window, ファイル→終了", projectFrame, [](QWidget *) {}, frameCommand(menu::mnu_END), memoInWork,
         projectMemo, u"工場溶接"_s, u"閉じる前"_s, {Answer::Cancel}, {Answer::Yes}, {Answer::No, Answer::Yes}},
        {"計算ﾏｽﾀｰ", fromLauncher(menu::mnu_MST_KEISAN, u"Frm_Mst_KEISAN"_s),
         [](QWidget *w) {
             child<QTabWidget>(w, u"SSTab1"_s)->setCurrentIndex(1);
             child<QRadioButton>(w, u"Option11(1)"_s)->click();
         },
         [](QWidget *w) { click(w, u"Command1"_s); },
         [](QWidget *w) { return child<QRadioButton>(w, u"Option11(1)"_s)->isChecked(); },
         company(u"鉄骨計算マスター.SD3"_s, u"SELECT \"ＢＨフラグ\" FROM \"自動単重設定\""_s), u"0"_s, u"1"_s,
         {Answer::Cancel}, {Answer::Yes}, {Answer::No, Answer::Yes}},
        {"隅肉ﾏｽﾀｰ", fromLauncher(menu::mnu_MST_SUMI, u"Frm_Mst_SUMI"_s),
         [&](QWidget *w) { fillet(w)->setCellText(6, 2, u"8"_s); },
         [](QWidget *w) { click(w, u"Command1"_s); },
         [&](QWidget *w) { return fillet(w)->cellText(6, 2) == u"8"; },
         company(u"鉄骨隅肉マスター.SD3"_s, u"SELECT \"隅肉０\" FROM \"隅肉サイズ\" WHERE \"板厚\" = 12"_s), u"9"_s, u"8"_s,
         {Answer::Cancel}, {Answer::Yes}, {Answer::No, Answer::Yes}},
        {"部材ﾏｽﾀｰ, 鋼材 BB ロス率", fromLauncher(menu::mnu_MST_BUZAI, u"Frm_Mst_Buzai"_s),
         [&](QWidget *w) {
             const auto [grid, row] = steelBB(w);
             ASSERT_GT(row, 0);
             grid->setCellText(row, 4, u"4"_s);
         },
         [](QWidget *w) { click(w, u"cmdClose"_s); },
         [&](QWidget *w) {
             const auto [grid, row] = steelBB(w);
             return grid->cellText(row, 4) == u"4";
         },
         company(u"鉄骨部材マスター.SD3"_s,
                 u"SELECT \"ロス率\" FROM \"材種マスター\" WHERE \"分類コード\" = 1 AND \"材種コード\" = 'BB'"_s),
         u"3"_s, u"4"_s, {Answer::Cancel}, {Answer::Yes}, {Answer::No, Answer::Yes}},
        {"参照ﾘｽﾄﾏｽﾀｰ, ファイル→閉じる", fromLauncher(menu::mnu_MST_SANSYOLIST, u"Frm_D1B_MST"_s),
         [&](QWidget *w) {
             refList(w)->setCellText(1, 1, u"NEWLIST"_s);
             refList(w)->setCellText(1, 4, u"H"_s);
         },
         [](QWidget *w) {
             for (QAction *a : w->findChildren<QAction *>()) {
                 if (a->text() == u"閉じる(&C)") {
                     a->trigger();
                     return;
                 }
             }
             ADD_FAILURE() << "no 閉じる in its menu";
         },
         [&](QWidget *w) { return refList(w)->cellText(1, 1) == u"NEWLIST"; },
         company(u"鉄骨参照リストマスター.SD3"_s,
                 u"SELECT COUNT(*) FROM \"鉄骨参照リストマスター（Ｄ１）\" WHERE rtrim(\"登録リスト記号\") = 'NEWLIST'"_s),
         u"0"_s, u"1"_s, {Answer::Cancel}, {Answer::Yes}, {Answer::No, Answer::Yes}},
        {"ﾒﾓﾏｽﾀｰ", fromLauncher(menu::mnu_MST_MEMO, u"Frm_Mst_MEMO"_s),
         [](QWidget *w) { static_cast<masters::ui::CodeMasterWindow *>(w)->grid()->item(0, 0)->setText(u"柱梁"_s); },
         [](QWidget *w) { click(w, u"Command1"_s); },
         [](QWidget *w) {
             return static_cast<masters::ui::CodeMasterWindow *>(w)->grid()->item(0, 0)->text() == u"柱梁";
         },
         company(u"鉄骨メモマスター.SD3"_s, u"SELECT \"メモ\" FROM \"メモ\" WHERE \"キー\" = 1"_s), u"工場溶接"_s, u"柱梁"_s,
         {Answer::Cancel}, {Answer::Yes}, {Answer::No, Answer::Yes}},
        // The project's editor saves as it closes; a failed check refuses the close with its message.
        {"部材編集, a failed check",
         [](test::Program &program, const Body &body) {
             if (QWidget *editor = openProjectEditor(program)) {
                 body(editor);
             }
         },
         [&](QWidget *w) {
             masters::ui::BuzaiGrid *grid = bolts(w);
             const int row = grid->sheet().lastDataRow() + 1;
             grid->setCellText(row, 1, u"h"_s); // the steel kind H in another case
             grid->setCellText(row, 3, u"個"_s);
         },
         [](QWidget *w) { click(w, u"cmdClose"_s); },
         [&](QWidget *w) { return rowOf(bolts(w), u"h"_s) > 0; },
         [] {
             return projectScalar(
                 u"SELECT COUNT(*) FROM \"物件材種マスター\" WHERE \"材種コード\" = 'h' COLLATE BINARY"_s);
         },
         u"0"_s, {}, {Answer::Ok}, {}, {}},
        // The joint names save as they close; a failed save asks before it lets the names go.
        {"継手名称設定, a failed save",
         [](test::Program &program, const Body &body) {
             masters::ui::BuzaiEditor *editor = openProjectEditor(program);
             if (!editor) {
                 return;
             }
             EXPECT_TRUE(project::bukken().connection().exec(
                 u"CREATE TRIGGER fail BEFORE UPDATE ON \"継手コード名称\" "
                 u"BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s));
             // 名称設定 of the welds' materials.
             editor->tabSyuRyo()->setCurrentIndex(1);
             editor->tabSel(1)->setCurrentIndex(2);
             click(editor, u"SSCommand1"_s);
             if (QWidget *names = editor->findChild<masters::ui::TugiteNameDialog *>()) {
                 body(names);
             } else {
                 ADD_FAILURE() << "no 継手名称設定 came up";
             }
         },
         [](QWidget *w) { child<QLineEdit>(w, u"ImText1(2)"_s)->setText(u"新しい名前"_s); },
         [](QWidget *w) { click(w, u"Command1"_s); },
         [](QWidget *w) { return child<QLineEdit>(w, u"ImText1(2)"_s)->text() == u"新しい名前"; },
         [] { return projectScalar(u"SELECT \"継手名称\" FROM \"継手コード名称\" WHERE \"継手コード\" = 2"_s); },
         u"かど"_s, {}, {Answer::Ok, Answer::No}, {}, {Answer::Ok, Answer::Yes}},
    };
    for (const Row &row : rows) {
        for (const Outcome outcome : {Outcome::Kept, Outcome::Saved, Outcome::Dropped}) {
            const QList<Answer> &answers =
                outcome == Outcome::Kept ? row.keep : outcome == Outcome::Saved ? row.save : row.drop;
            if (answers.isEmpty()) {
                continue;
            }
            SCOPED_TRACE(std::string(row.what) + (outcome == Outcome::Kept    ? ", kept"
                                                  : outcome == Outcome::Saved ? ", saved"
                                                                              : ", dropped"));
            test::Program program;
            test::ScriptedDialogs dialogs;
            row.open(program, [&](QWidget *w) {
                QPointer<QWidget> window = w;
                row.edit(window);
                dialogs.clear();
                for (const Answer a : answers) {
                    dialogs.script({a});
                }
                bool delivered = false;
                dialogs.onMessage([&](const test::ScriptedDialogs::Message &) {
                    if (std::exchange(delivered, true) || !window) {
                        return;
                    }
                    EXPECT_FALSE(test::closeFromWindowManager(window)) << "the title bar's ✕ closed it";
                    if (window) {
                        row.close(window);
                    }
                    EXPECT_TRUE(window && window->isVisible()) << "gone under its question";
                });
                row.close(window);
                dialogs.onMessage({});
                EXPECT_EQ(dialogs.messages().size(), answers.size()) << qPrintable(dialogs.texts().join(u'|'));
                if (outcome != Outcome::Kept) {
                    EXPECT_TRUE(!window || !window->isVisible());
                    return;
                }
                ASSERT_TRUE(window && window->isVisible()) << "closed";
                EXPECT_TRUE(row.edited(window)) << "the edit is gone";
                EXPECT_FALSE(common::CloseGuard::isDecidingClose(window));
                if (!row.drop.isEmpty()) {
                    dialogs.clear();
                    for (const Answer a : row.drop) {
                        dialogs.script({a});
                    }
                    row.close(window);
                    EXPECT_TRUE(!window || !window->isVisible()) << "closes once its question is over";
                }
            });
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(row.stored(), outcome == Outcome::Saved ? row.saved : row.unsaved);
        }
    }
}

// The company 計算ﾏｽﾀｰ from the launcher: a change, 閉じる, the title bar's ✕ while すべて保存しますか is
// open, キャンセル. The master stays, its loop running for the launcher. The launcher's open, reached
// while that loop runs, hands a project over to its window and closes the launcher; the launcher,
// whose menu command is still on the stack under the loop, is deleted only once the loop has
// returned.
TEST(CloseQuestions, TheLauncherOutlivesTheMasterLoopItStarted)
{
    test::Program program;
    test::ScriptedDialogs dialogs;
    QPointer<shell::Frm_STMAIN> launcher = test::Program::launcher();
    ASSERT_TRUE(launcher);
    bool thereUnderTheLoop = false;
    fromLauncher(menu::mnu_MST_KEISAN, u"Frm_Mst_KEISAN"_s)(program, [&](QWidget *w) {
        QPointer<QWidget> master = w;
        child<QTabWidget>(w, u"SSTab1"_s)->setCurrentIndex(1);
        child<QRadioButton>(w, u"Option11(1)"_s)->click();
        dialogs.script({Answer::Cancel});
        dialogs.onMessage([&](const test::ScriptedDialogs::Message &) { test::closeFromWindowManager(master); });
        click(w, u"Command1"_s);
        dialogs.onMessage({});
        EXPECT_TRUE(master && master->isVisible()) << "gone under its question";
        EXPECT_EQ(common::ModalLoop::runningFor(launcher), 1);

        dialogs.scriptFiles({project::projectState().BukkenFile});
        launcher->trigger(menu::mnu_OPEN);
        EXPECT_NE(test::projectFrame(), nullptr) << qPrintable(dialogs.texts().join(u'|'));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        thereUnderTheLoop = !launcher.isNull();
        if (master) {
            dialogs.script({Answer::No, Answer::Yes});
            click(master, u"Command1"_s);
        }
    });
    EXPECT_TRUE(thereUnderTheLoop) << "deleted under the loop it started";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(launcher.isNull()) << "then deleted, as its open asked";
    EXPECT_TRUE(project::bukken().isOpen());
}

} // namespace
