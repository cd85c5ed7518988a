/*
 * Builds the docking menu window, which collects the items to take from a reference project file
 * and runs the docking when ＯＫ is pressed. installDocking's menu command puts the reference file
 * path in the hidden Text1, and reuses a window that is already loaded rather than opening a
 * second. Command1_Click opens a copy of that file through DockingSource. When 拾い is ticked and
 * the overviews differ, it asks m_compare for the overview choices. It then hands everything to
 * runDocking with a progress callback and reopens the shared project database. Every outcome,
 * success or failure, ends by closing the progress display and the window.
 */
#include "exchange/docking/ui/Frm_Dokkingu.h"

#include "common/Dialogs.h"
#include "common/MenuIds.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "common/RunHold.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/MdiFrame.h"
#include "exchange/docking/ui/Frm_Dokkingu_G2.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "project/ui/Session.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace qmz3::exchange {

using namespace Qt::StringLiterals;

namespace {

QString title()
{
    return u"ﾄﾞｯｷﾝｸﾞ処理"_s;
}

} // namespace

// When no comparison is passed in, the default shows Frm_Dokkingu_G2 with this window as parent; a
// caller may supply one that returns choices without showing any window.
Frm_Dokkingu::Frm_Dokkingu(project::ProjectDb &project, QWidget *parent, Compare compare)
    : QWidget(parent), m_project(project), m_compare(std::move(compare))
{
    setObjectName(u"Frm_Dokkingu"_s);
    setWindowTitle(u"ドッキングメニュー"_s);
    // 6825 x 5955 twips.
    resize(455, 397);
    if (!m_compare) {
        m_compare = [this](db::Connection &open, db::Connection &reference) {
            return Frm_Dokkingu_G2::Display(open, reference, this);
        };
    }

    auto *lead = new QLabel(u"ドッキングしたい参照側の項目をチェックしてください。"_s, this);

    auto *lists = new QGroupBox(u"リスト項目"_s, this);
    auto *listLayout = new QVBoxLayout(lists);
    // The order of the three list check boxes is the order items() reads them: 0 節階基準, 1 拾い, 2
    // 参照リスト.
    const QString listCaptions[3] = {u"節階基準"_s, u"拾い"_s, u"参照リスト"_s};
    for (int i = 0; i < 3; ++i) {
        Check1[i] = new QCheckBox(listCaptions[i], lists);
        Check1[i]->setObjectName(u"Check1(%1)"_s.arg(i));
        listLayout->addWidget(Check1[i]);
    }
    listLayout->addWidget(new QLabel(u"※ 節階基準を選択した場合は、\n参照側の内容に置換されます。"_s, lists));

    auto *masters = new QGroupBox(u"マスター項目"_s, this);
    auto *masterLayout = new QVBoxLayout(masters);
    Check2 = new QCheckBox(u"部材マスター"_s, masters);
    Check2->setObjectName(u"Check2"_s);
    masterLayout->addWidget(Check2);
    masterLayout->addWidget(new QLabel(u"同一の材種・サイズが存在した場合、"_s, masters));
    // items() reports overwrite only from button 0, so checking button 1 (取り込まない) gives overwrite
    // false; button 0 is checked by default.
    const QString optionCaptions[2] = {u"参照側を優先して上書きで取り込む。"_s, u"取り込まない。"_s};
    auto *options = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(optionCaptions[i], masters);
        Option1[i]->setObjectName(u"Option1(%1)"_s.arg(i));
        options->addButton(Option1[i], i);
        masterLayout->addWidget(Option1[i]);
    }
    Option1[0]->setChecked(true);

    // Holds the reference file path set by installDocking; it stays hidden and is read only when
    // Command1_Click opens the source.
    Text1 = new QLineEdit(u"ファイル名(非表示)"_s, this);
    Text1->setObjectName(u"Text1"_s);
    Text1->hide();

    Command1 = new QPushButton(u"ＯＫ"_s, this);
    Command1->setObjectName(u"Command1"_s);
    Command3 = new QPushButton(u"ｷｬﾝｾﾙ"_s, this);
    Command3->setObjectName(u"Command3"_s);
    Command4 = new QPushButton(u"ｵｰﾙ選択"_s, this);
    Command4->setObjectName(u"Command4"_s);
    Command2 = new QPushButton(u"ｵｰﾙ解除"_s, this);
    Command2->setObjectName(u"Command2"_s);
    connect(Command1, &QPushButton::clicked, this, &Frm_Dokkingu::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Frm_Dokkingu::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Frm_Dokkingu::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Frm_Dokkingu::Command4_Click);
    common::returnPressesFocusedButton(this);

    auto *groups = new QHBoxLayout;
    groups->addWidget(lists);
    groups->addWidget(masters);
    auto *selection = new QHBoxLayout;
    selection->addWidget(Command4);
    selection->addWidget(Command2);
    selection->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lead);
    layout->addLayout(groups);
    layout->addLayout(selection);
    layout->addStretch();
    layout->addLayout(buttons);
}

// Maps the widgets to DockingItems; the master option is reported even when Check2 is unticked.
DockingItems Frm_Dokkingu::items() const
{
    DockingItems items;
    items.setsuKaiKijun = Check1[0]->isChecked();
    items.hiroi = Check1[1]->isChecked();
    items.sanshouList = Check1[2]->isChecked();
    items.buzaiMaster = Check2->isChecked();
    items.overwrite = Option1[0]->isChecked();
    return items;
}

void Frm_Dokkingu::Command2_Click()
{
    // Only the four check boxes are cleared; the master option keeps its choice.
    for (QCheckBox *box : Check1) {
        box->setChecked(false);
    }
    Check2->setChecked(false);
}

void Frm_Dokkingu::Command4_Click()
{
    // Only the four check boxes are ticked; the master option keeps its choice.
    for (QCheckBox *box : Check1) {
        box->setChecked(true);
    }
    Check2->setChecked(true);
}

void Frm_Dokkingu::Command3_Click()
{
    unload();
}

void Frm_Dokkingu::gauge_put(int n)
{
    // n is scaled against m_total, which is floored at 1 so a zero total cannot divide by zero;
    // for example 3 of 12 gives 25. qint64 keeps n * 100 from overflowing int, and results above
    // 100 are dropped rather than passed to the bar.
    const qint64 percent = qint64(n) * 100 / std::max(m_total, 1);
    if (percent <= 100) {
        common::progress().setValue(int(percent));
    }
}

void Frm_Dokkingu::setButtons(bool enabled)
{
    for (QPushButton *b : {Command1, Command2, Command3, Command4}) {
        b->setEnabled(enabled);
    }
}

void Frm_Dokkingu::setShown(bool shown)
{
    // Inside an MDI area the QMdiSubWindow is the visible frame, so hiding only this widget would
    // leave an empty frame on screen.
    QWidget *window = qobject_cast<QMdiSubWindow *>(parentWidget()) ? parentWidget() : this;
    window->setVisible(shown);
}

void Frm_Dokkingu::unload()
{
    // Closing the sub-window removes the MDI frame as well; outside an MDI area the widget closes
    // itself.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        sub->close();
    } else {
        close();
    }
}

void Frm_Dokkingu::failed(const QString &text)
{
    // The message says the open project is unchanged, so it is only used before anything has been
    // written or when the run itself failed.
    common::dialogs().message(u"ドッキングできませんでした。編集中の物件は変更されていません。\n"_s + text, title(),
                              common::Dialogs::Icon::Critical, common::Dialogs::Buttons::Ok,
                              common::Dialogs::Answer::Ok);
}

void Frm_Dokkingu::Command1_Click()
{
    const DockingItems chosen = items();
    // With nothing ticked, ＯＫ does nothing and the window stays open.
    if (!chosen.any()) {
        return;
    }
    // Events run while it works; nothing may open, close or replace a project meanwhile.
    const common::RunHold hold;
    // The buttons are never enabled again, because every path from here ends in finish, which
    // closes the window.
    setButtons(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    common::Progress &m = common::progress();
    m.setPercentRun(u"ドッキング処理中"_s);
    m.show();
    m.processEvents();
    // Starts at 1 so gauge_put divides safely until runDocking reports its real total.
    m_total = 1;
    // Tracks whether an override cursor is pushed, so finish restores only one that is set; the
    // comparison branch pops it before its dialog and pushes it again afterwards.
    bool waitCursor = true;
    const auto finish = [&] {
        m.processEvents();
        if (waitCursor) {
            QApplication::restoreOverrideCursor();
        }
        m.unload();
        unload();
    };

    DockingSource source;
    // The source is a copy under the temp directory; on failure its error text already names the
    // chosen file.
    if (!source.open(Text1->text(), common::tempDir())) {
        failed(source.error());
        finish();
        return;
    }
    std::optional<Gaiyo2Comparison> choices;
    // The overview check runs only when 拾い is ticked; otherwise choices stays empty and runDocking
    // receives nullptr.
    if (chosen.hiroi) {
        QString why;
        const Gaiyo2Result match = Gaiyo2Match(m_project.connection(), source.cn(), &why);
        if (match == Gaiyo2Result::Failed) {
            failed(why);
            finish();
            return;
        }
        if (match == Gaiyo2Result::Differ) {
            // While the overviews are compared, the progress display and this window are hidden
            // and the wait cursor dropped, so the user can work the comparison window.
            m.hide();
            setShown(false);
            QApplication::restoreOverrideCursor();
            waitCursor = false;
            choices = m_compare(m_project.connection(), source.cn());
            if (!choices) {
                // Abandoned: nothing has been written.
                source.close();
                finish();
                return;
            }
            // Once choices are made, the window, the progress display and the wait cursor come
            // back for the docking run.
            setShown(true);
            m.show();
            QApplication::setOverrideCursor(Qt::WaitCursor);
            waitCursor = true;
        }
    }
    // The callback stores the run's total before each update, so gauge_put's percentage follows
    // runDocking's own count.
    const DockingResult result = runDocking(m_project.connection(), source.cn(), chosen,
                                            choices ? &*choices : nullptr, [this](int count, int total) {
                                                m_total = total;
                                                gauge_put(count);
                                            });
    // The copy is removed before the result is checked, so it goes on success and failure alike.
    source.close();
    if (!result.ok) {
        failed(result.error);
        finish();
        return;
    }
    // The shared recordsets see the new rows only when opened again.
    project::BukkenDB_Close();
    // The docking has already succeeded here, so failed(), whose message says the project is
    // unchanged, is not used for a failed reopen.
    if (!project::BukkenDB_Open(project::projectState().WorkFile)) {
        common::dialogs().message(project::projectState().WorkFile + u" を開き直せませんでした。"_s, title(),
                                  common::Dialogs::Icon::Critical, common::Dialogs::Buttons::Ok,
                                  common::Dialogs::Answer::Ok);
    }
    finish();
}

void installDocking(const project::ui::Session &session)
{
    common::MdiFrame *mdi = session.frame();
    Q_ASSERT(mdi);
    project::ProjectDb *project = &session.project();
    mdi->setCommand(menu::Frm_Dokkingu, [mdi, project] {
        // The file is read from the frame's dockingFile property each time the command runs.
        const QString file = mdi->property("dockingFile").toString();
        // Only one docking window exists at a time: a loaded one receives the new file and is
        // activated instead of a second being built.
        if (auto *loaded = common::loadedWindow<Frm_Dokkingu>()) {
            loaded->Text1->setText(file);
            if (auto *sub = qobject_cast<QMdiSubWindow *>(loaded->parentWidget())) {
                mdi->mdiArea()->setActiveSubWindow(sub);
            }
            return;
        }
        auto *w = new Frm_Dokkingu(*project);
        w->Text1->setText(file);
        QMdiSubWindow *sub = mdi->addChild(w);
        // Each activation of this sub-window sets the frame's menu state for the docking window; w
        // as context object ends the connection when the window goes.
        QObject::connect(mdi->mdiArea(), &QMdiArea::subWindowActivated, w, [mdi, sub](QMdiSubWindow *active) {
            if (active == sub) {
                mdi->SetMdiMenuState(common::WindowId::Frm_Dokkingu, common::WindowEvent::Activated);
            }
        });
        // Centred across the frame, near its top.
        sub->move(std::max(0, (mdi->mdiArea()->viewport()->width() - sub->width()) / 2), 100 / 15);
        sub->show();
        mdi->mdiArea()->setActiveSubWindow(sub);
        mdi->SetMdiMenuState(common::WindowId::Frm_Dokkingu, common::WindowEvent::Activated);
    });
}

} // namespace qmz3::exchange
