#include "shell/ui/Frm_STMAIN.h"

#include "common/Dialogs.h"
#include "common/Hook.h"
#include "common/MenuIds.h"
#include "common/Paths.h"
#include "common/RunHold.h"
#include "common/ui/ModalDialog.h"
#include "common/ui/PlatformUi.h"
#include "db/DatabaseFiles.h"
#include "exchange/backup/ui/BackupWindows.h"
#include "exchange/cards/ui/Frm_OCR.h"
#include "exchange/exports/ui/Frm_CSV_OUT.h"
#include "exchange/exports/ui/Frm_Zazuzid_Txt_Out.h"
#include "exchange/ver2/ui/Frm_BKCNV.h"
#include "project/ProjectState.h"
#include "shell/CardImportStart.h"
#include "shell/FileRules.h"
#include "shell/LauncherChecks.h"
#include "shell/LauncherExchange.h"
#include "shell/CommandNotConnected.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectManage.h"
#include "shell/RecentFiles.h"
#include "shell/Repair.h"
#include "shell/ShellState.h"
#include "shell/WorkCopies.h"
#include "shell/ui/Dlg_About.h"
#include "shell/ui/Frm_Copy.h"
#include "shell/ui/Frm_DELETE.h"
#include "shell/ui/Frm_Kihon.h"
#include "shell/ui/Frm_Repair_Msg.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <iterator>
#include <memory>

namespace qmz3::shell {

namespace {

using Icon = common::Dialogs::Icon;

// The project window of app/, which takes the opened project over.
common::Hook<bool()> g_projectWindow("projectWindowFactory");

static_assert(std::size(menu::mnu_FileRecent) == RecentFiles::Slots);

// 1 to 4 for a recent-file entry, 0 for any other.
int recentEntryNumber(menu::Id entry)
{
    for (int n = 1; n <= RecentFiles::Slots; ++n) {
        if (entry == menu::mnu_FileRecent[n - 1]) {
            return n;
        }
    }
    return 0;
}

const QString &dataFilter()
{
    static const QString f = QStringLiteral("ﾃﾞｰﾀﾌｧｲﾙ(*.SD3 *.sd3)");
    return f;
}

QString captionOf(int n)
{
    static const char16_t *const digits[] = {u"１", u"２", u"３", u"４"};
    return QStringLiteral("最近使ったファイル") + QString::fromUtf16(digits[n - 1]);
}

// Shows the repair window while a repair runs.
RepairView repairView(QWidget *parent, std::unique_ptr<Frm_Repair_Msg> &window)
{
    return {[parent, &window](const QString &name) {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                window = std::make_unique<Frm_Repair_Msg>(name, parent);
                window->show();
                QApplication::processEvents();
            },
            [&window] {
                window.reset();
                QApplication::restoreOverrideCursor();
            }};
}

} // namespace

Frm_STMAIN::Frm_STMAIN(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Frm_STMAIN"));
    setWindowTitle(programTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    auto *backdrop = new QWidget(this);
    backdrop->setStyleSheet(QStringLiteral("background: rgb(128,128,128)"));
    setCentralWidget(backdrop);
    m_unloadFlag = new QLabel(QStringLiteral("ﾒｲﾝﾌｫｰﾑのｱﾝﾛｰﾄﾞﾌﾗｸﾞ(非表示)"), backdrop);
    m_unloadFlag->setObjectName(QStringLiteral("Main_Unload_F"));
    m_unloadFlag->hide();
    buildMenus();
}

Frm_STMAIN::~Frm_STMAIN() = default;

void Frm_STMAIN::setProjectWindowFactory(std::function<bool()> factory)
{
    g_projectWindow = std::move(factory);
}

QAction *Frm_STMAIN::addEntry(QMenu *menu, menu::Id entry, const QString &caption,
                              const QKeySequence &shortcut)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(entry.name());
    a->setShortcut(shortcut);
    m_actions.insert(entry.name(), a);
    connect(a, &QAction::triggered, this, [this, entry] { trigger(entry); });
    return a;
}

void Frm_STMAIN::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    addEntry(file, menu::mnu_NEW, QStringLiteral("新規作成(&N)..."), QKeySequence(Qt::CTRL | Qt::Key_N));
    addEntry(file, menu::mnu_OPEN, QStringLiteral("開く(&O)..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addSeparator()->setObjectName(QStringLiteral("mnuSprit1"));
    for (int n = 1; n <= RecentFiles::Slots; ++n) {
        QAction *a = file->addAction(captionOf(n));
        a->setObjectName(menu::mnu_FileRecent[n - 1].name());
        a->setVisible(n == 1);
        m_actions.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this, [this, n] { trigger(menu::mnu_FileRecent[n - 1]); });
    }
    QAction *sprit2 = file->addSeparator();
    sprit2->setObjectName(menu::mnu_Sprit2.name());
    sprit2->setVisible(false);
    m_actions.insert(sprit2->objectName(), sprit2);
    addEntry(file, menu::mnu_END, QStringLiteral("QMZ 鉄骨の終了(&X)"));

    QMenu *projects = menuBar()->addMenu(QStringLiteral("物件管理(&B)"));
    addEntry(projects, menu::mnu_COPY, QStringLiteral("複写(&C)..."));
    addEntry(projects, menu::mnu_DEL, QStringLiteral("削除(&D)..."));
    addEntry(projects, menu::mnu_FDDS, QStringLiteral("圧縮保存(&S)..."));
    addEntry(projects, menu::mnu_FDDR, QStringLiteral("圧縮ﾌｧｲﾙ読込(&R)..."));
    addEntry(projects, menu::mnu_REN, QStringLiteral("名前の変更(&M)..."));
    addEntry(projects, menu::mnu_REP, QStringLiteral("修復(&A)..."));

    QMenu *masters = menuBar()->addMenu(QStringLiteral("ﾏｽﾀｰ管理(&M)"));
    QMenu *maintenance = masters->addMenu(QStringLiteral("ﾒﾝﾃﾅﾝｽ(&M)"));
    maintenance->menuAction()->setObjectName(menu::mnu_MST_M.name());
    m_actions.insert(menu::mnu_MST_M.name(), maintenance->menuAction());
    addEntry(maintenance, menu::mnu_MST_BUZAI, QStringLiteral("部材ﾏｽﾀｰ"));
    addEntry(maintenance, menu::mnu_MST_ZAISITU, QStringLiteral("材質ﾏｽﾀｰ"));
    addEntry(maintenance, menu::mnu_MST_BUI, QStringLiteral("部位ﾏｽﾀｰ"));
    addEntry(maintenance, menu::mnu_MST_TOSOU, QStringLiteral("塗装ﾏｽﾀｰ"));
    addEntry(maintenance, menu::mnu_MST_TAIKA, QStringLiteral("耐火ﾏｽﾀｰ"));
    addEntry(maintenance, menu::mnu_MST_KEISAN, QStringLiteral("計算ﾏｽﾀｰ"));
    addEntry(maintenance, menu::mnu_MST_SUMI, QStringLiteral("隅肉ﾏｽﾀｰ"));
    addEntry(maintenance, menu::mnu_MST_MEMO, QStringLiteral("ﾒﾓﾏｽﾀｰ"));
    addEntry(maintenance, menu::mnu_MST_YOTO, QStringLiteral("用途ﾏｽﾀｰ"));
    addEntry(maintenance, menu::mnu_MST_KOZO, QStringLiteral("構造ﾏｽﾀｰ"));
    // The reference-list master has an entry that no one sees; its command runs all the same.
    addEntry(maintenance, menu::mnu_MST_SANSYOLIST, QStringLiteral("参照ﾘｽﾄﾏｽﾀｰ"))->setVisible(false);
    addEntry(masters, menu::mnu_MST_FDDS, QStringLiteral("圧縮保存(&S)..."));
    addEntry(masters, menu::mnu_MST_FDDR, QStringLiteral("圧縮ﾌｧｲﾙ読込(&R)..."));
    addEntry(masters, menu::mnu_MST_REP, QStringLiteral("修復(&A)..."));

    QMenu *exchange = menuBar()->addMenu(QStringLiteral("外部入出力(&G)"));
    addEntry(exchange, menu::mnu_ver2BKN_henkanIn, QStringLiteral("Ver.2物件ﾃﾞｰﾀ変換入力"));
    addEntry(exchange, menu::mnu_ver2MST_henkanIn, QStringLiteral("Ver.2ﾏｽﾀｰ変換入力"));
    exchange->addSeparator()->setObjectName(menu::mnu_Sprit3.name());
    addEntry(exchange, menu::mnu_COMTXT_out, QStringLiteral("ZAZUZID標準TXT出力"));
    addEntry(exchange, menu::mnu_CSV, QStringLiteral("CSV出力(&C)..."));
    addEntry(exchange, menu::mnu_ver2BKN_henkanOut, QStringLiteral("Ver.2物件ﾃﾞｰﾀ変換出力"));

    QMenu *options = menuBar()->addMenu(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    addEntry(options, menu::mnu_KIHON, QStringLiteral("基本情報設定(&S)..."));
    addEntry(options, menu::mnu_VER, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."));
}

void Frm_STMAIN::setCommand(menu::Id entry, std::function<void()> handler)
{
    m_commands.insert(entry.name(), std::move(handler));
}

void Frm_STMAIN::trigger(menu::Id entry)
{
    // Every command of the launcher opens, replaces, writes or ends something that a run may be
    // using: none starts while a run holds.
    if (common::RunHold::active()) {
        return;
    }
    const QString entryName = entry.name();
    static const QHash<QString, void (Frm_STMAIN::*)()> own = {
        {menu::mnu_NEW.name(), &Frm_STMAIN::mnu_NEW_Click},
        {menu::mnu_OPEN.name(), &Frm_STMAIN::mnu_OPEN_Click},
        {menu::mnu_END.name(), &Frm_STMAIN::mnu_END_Click},
        {menu::mnu_COPY.name(), &Frm_STMAIN::mnu_COPY_Click},
        {menu::mnu_REN.name(), &Frm_STMAIN::mnu_REN_Click},
        {menu::mnu_DEL.name(), &Frm_STMAIN::mnu_DEL_Click},
        {menu::mnu_REP.name(), &Frm_STMAIN::mnu_REP_Click},
        {menu::mnu_MST_REP.name(), &Frm_STMAIN::mnu_MST_REP_Click},
        {menu::mnu_KIHON.name(), &Frm_STMAIN::mnu_KIHON_Click},
        {menu::mnu_VER.name(), &Frm_STMAIN::mnu_VER_Click},
        {menu::mnu_ver2BKN_henkanIn.name(), &Frm_STMAIN::mnu_ver2BKN_henkanIn_Click},
        {menu::mnu_ver2MST_henkanIn.name(), &Frm_STMAIN::mnu_ver2MST_henkanIn_Click},
        {menu::mnu_COMTXT_out.name(), &Frm_STMAIN::mnu_COMTXT_out_Click},
        {menu::mnu_CSV.name(), &Frm_STMAIN::mnu_CSV_Click},
        {menu::mnu_ver2BKN_henkanOut.name(), &Frm_STMAIN::mnu_ver2BKN_henkanOut_Click},
        {menu::mnu_FDDS.name(), &Frm_STMAIN::mnu_FDDS_Click},
        {menu::mnu_FDDR.name(), &Frm_STMAIN::mnu_FDDR_Click},
        {menu::mnu_MST_FDDS.name(), &Frm_STMAIN::mnu_MST_FDDS_Click},
        {menu::mnu_MST_FDDR.name(), &Frm_STMAIN::mnu_MST_FDDR_Click},
    };
    struct Master
    {
        const char16_t *file;
        const char16_t *title;
        bool tempCopy;
    };
    static const QHash<QString, Master> masterEntries = {
        {menu::mnu_MST_BUZAI.name(), {u"鉄骨部材マスター.SD3", u"鉄骨部材マスター", true}},
        {menu::mnu_MST_ZAISITU.name(), {u"鉄骨材質マスター.SD3", u"鉄骨材質マスター", false}},
        {menu::mnu_MST_BUI.name(), {u"鉄骨部位マスター.SD3", u"鉄骨部位マスター", false}},
        {menu::mnu_MST_TOSOU.name(), {u"鉄骨塗装マスター.SD3", u"鉄骨塗装マスター", false}},
        {menu::mnu_MST_TAIKA.name(), {u"鉄骨耐火マスター.SD3", u"鉄骨耐火マスター", false}},
        {menu::mnu_MST_KEISAN.name(), {u"鉄骨計算マスター.SD3", u"鉄骨計算マスター", true}},
        {menu::mnu_MST_SUMI.name(), {u"鉄骨隅肉マスター.SD3", u"鉄骨隅肉マスター", false}},
        {menu::mnu_MST_MEMO.name(), {u"鉄骨メモマスター.SD3", u"鉄骨メモマスター", false}},
        {menu::mnu_MST_YOTO.name(), {u"鉄骨用途ﾏｽﾀｰ.SD3", u"用途ﾏｽﾀｰ", false}},
        {menu::mnu_MST_KOZO.name(), {u"鉄骨構造ﾏｽﾀｰ.SD3", u"構造ﾏｽﾀｰ", false}},
        {menu::mnu_MST_SANSYOLIST.name(), {u"鉄骨参照リストマスター.SD3", u"鉄骨参照リストマスター", true}},
    };
    if (const auto it = own.find(entryName); it != own.end()) {
        (this->*it.value())();
    } else if (const auto m = masterEntries.find(entryName); m != masterEntries.end()) {
        masterEditor(entryName, QString::fromUtf16(m->file), QString::fromUtf16(m->title), m->tempCopy);
    } else if (const int recent = recentEntryNumber(entry)) {
        mnu_FileRecent_Click(recent);
    } else {
        runCommand(entryName);
    }
}

void Frm_STMAIN::runCommand(const QString &entryName)
{
    const auto it = m_commands.find(entryName);
    if (it != m_commands.end() && it.value()) {
        it.value()();
    } else {
        commandNotConnected();
    }
}

void Frm_STMAIN::masterEditor(const QString &entryName, const QString &file, const QString &title,
                              bool tempCopy)
{
    if (!m_commands.value(entryName)) {
        commandNotConnected();
        return;
    }
    const QString path = common::mstFile(file);
    if (isReadOnlyFile(path)) {
        common::dialogs().message(QStringLiteral("このファイルは読み取り専用です。"), title, Icon::Warning,
                                  common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
        return;
    }
    // The editor works on a TEMP copy and copies it back itself.
    if (tempCopy) {
        switch (takeMasterWorkCopy(file)) {
        case MasterWorkCopy::Ready:
            break;
        case MasterWorkCopy::Cancelled:
            return;
        case MasterWorkCopy::Failed:
            common::dialogs().error(file + QStringLiteral("がありません"));
            return;
        }
    }
    runCommand(entryName);
}

void Frm_STMAIN::Form_Load()
{
    LauncherLoad();
    m_unloadFlag->setText(shellState().Main_Unload_F);
    AppSetRecent();
}

void Frm_STMAIN::AppSetRecent()
{
    // From the empty list's look (the placeholder alone), so an entry dropped since disappears.
    m_actions.value(menu::mnu_Sprit2.name())->setVisible(false);
    for (int n = 1; n <= RecentFiles::Slots; ++n) {
        QAction *a = m_actions.value(menu::mnu_FileRecent[n - 1].name());
        a->setText(captionOf(n));
        a->setVisible(n == 1);
    }
    for (int n = 1; n <= RecentFiles::Slots; ++n) {
        const QString path = recentFiles().entry(n).fullPath;
        if (path.isEmpty()) {
            continue;
        }
        m_actions.value(menu::mnu_Sprit2.name())->setVisible(true);
        QAction *a = m_actions.value(menu::mnu_FileRecent[n - 1].name());
        a->setText(path);
        a->setVisible(true);
    }
}

QString Frm_STMAIN::chooseProject(const QString &title, const QString &filter)
{
    common::Dialogs::FileDialogRequest request;
    request.title = title;
    request.startFolder = project::projectState().BukkenDir;
    request.filter = filter;
    return common::dialogs().openFile(request).trimmed();
}

void Frm_STMAIN::handOverToProject(int newFileFlag)
{
    handOver(newFileFlag);
    m_unloadFlag->setText(shellState().Main_Unload_F);
    if (!g_projectWindow()) {
        // No project window took the project: the launcher stays, and closing it ends the program.
        dropFailedOpen();
        shellState().Main_Unload_F = QStringLiteral("255");
        m_unloadFlag->setText(shellState().Main_Unload_F);
        return;
    }
    shellState().workCopyMadeByOpen = false;
    close();
}

void Frm_STMAIN::mnu_OPEN_Click()
{
    for (;;) {
        const QString path = chooseProject(QStringLiteral("ﾌｧｲﾙ名の入力"), dataFilter());
        if (path.isEmpty()) {
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const CommandResult r = OpenProjectFromDialog(path);
        QApplication::restoreOverrideCursor();
        if (r == CommandResult::Done) {
            handOverToProject(0);
        }
        if (r != CommandResult::AskAgain) {
            return;
        }
    }
}

void Frm_STMAIN::mnu_FileRecent_Click(int index)
{
    // The placeholder of an empty list names no file.
    if (recentFiles().entry(index).fullPath.isEmpty()) {
        common::dialogs().message(QStringLiteral("ﾌｧｲﾙが見つかりませんでした"), {}, Icon::None,
                                  common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
        return;
    }
    const QString path = m_actions.value(menu::mnu_FileRecent[index - 1].name())->text();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CommandResult r = OpenProjectFromRecent(path);
    QApplication::restoreOverrideCursor();
    if (r == CommandResult::Done) {
        handOverToProject(0);
    } else {
        AppSetRecent();
    }
}

namespace {

// The card imports' steps: the name dialog Frm_OCR unless the caller gave one.
CardImportSteps withNameDialog(CardImportSteps steps)
{
    if (!steps.Frm_OCR) {
        steps.Frm_OCR = [](int mode, const QString &proposal, const QString &dir) {
            return exchange::Frm_OCR::Display(mode, proposal, dir, QApplication::activeWindow());
        };
    }
    return steps;
}

} // namespace

void Frm_STMAIN::OcrImportStart(const CardImportSteps &steps)
{
    if (shell::OcrImportStart(withNameDialog(steps)) == CommandResult::Done) {
        activateWindow();
        handOverToProject(1);
    }
}

void Frm_STMAIN::BtrImportStart(const CardImportSteps &steps)
{
    if (shell::BtrImportStart(withNameDialog(steps)) == CommandResult::Done) {
        activateWindow();
        handOverToProject(1);
    }
}

void Frm_STMAIN::mnu_NEW_Click()
{
    for (;;) {
        common::Dialogs::FileDialogRequest request;
        request.title = QStringLiteral("新規ﾌｧｲﾙ名の入力");
        request.startFolder = project::projectState().BukkenDir;
        request.filter = dataFilter();
        const QString path = common::dialogs().saveFile(request).trimmed();
        if (path.isEmpty()) {
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const CommandResult r = CreateProject(path);
        QApplication::restoreOverrideCursor();
        if (r == CommandResult::Done) {
            activateWindow();
            handOverToProject(1);
        }
        if (r != CommandResult::AskAgain) {
            return;
        }
    }
}

void Frm_STMAIN::mnu_END_Click()
{
    shellState().Main_Unload_F = QStringLiteral("255");
    m_unloadFlag->setText(shellState().Main_Unload_F);
    close();
}

void Frm_STMAIN::mnu_COPY_Click()
{
    for (;;) {
        const QString path = chooseProject(QStringLiteral("複写"), dataFilter());
        if (path.isEmpty()) {
            return;
        }
        if (checkChosenProject(path, ManageCommand::Copy) == CommandResult::Done) {
            common::SetMousePos(0, 0);
            common::execModal<Frm_Copy>(path, false, this);
            return;
        }
    }
}

void Frm_STMAIN::mnu_REN_Click()
{
    for (;;) {
        const QString path = chooseProject(QStringLiteral("名前の変更"), dataFilter());
        if (path.isEmpty()) {
            return;
        }
        if (checkChosenProject(path, ManageCommand::Rename) == CommandResult::Done) {
            common::SetMousePos(0, 0);
            common::execModal<Frm_Copy>(path, true, this);
            return;
        }
    }
}

void Frm_STMAIN::mnu_DEL_Click()
{
    for (;;) {
        const QString path =
            chooseProject(QStringLiteral("削除"), dataFilter() + QStringLiteral(";;すべてのﾌｧｲﾙ(*)"));
        if (path.isEmpty()) {
            return;
        }
        if (checkChosenProject(path, ManageCommand::Delete) == CommandResult::Done) {
            common::SetMousePos(0, 0);
            common::execModal<Frm_DELETE>(path, this);
            return;
        }
    }
}

void Frm_STMAIN::mnu_REP_Click()
{
    for (;;) {
        const QString path = chooseProject(QStringLiteral("修復"), dataFilter());
        if (path.isEmpty()) {
            return;
        }
        std::unique_ptr<Frm_Repair_Msg> window;
        if (RepairProject(path, repairView(this, window)) != CommandResult::AskAgain) {
            return;
        }
    }
}

void Frm_STMAIN::mnu_MST_REP_Click()
{
    for (;;) {
        common::Dialogs::FileDialogRequest request;
        request.title = QStringLiteral("修復");
        request.startFolder = common::mstDir();
        request.filter = QStringLiteral("ﾏｽﾀﾌｧｲﾙ(*.SD3 *.FD3 *.sd3 *.fd3)");
        const QString path = common::dialogs().openFile(request).trimmed();
        if (path.isEmpty()) {
            return;
        }
        std::unique_ptr<Frm_Repair_Msg> window;
        if (RepairMaster(path, repairView(this, window)) != CommandResult::AskAgain) {
            return;
        }
    }
}

void Frm_STMAIN::mnu_KIHON_Click()
{
    if (isReadOnlyFile(common::mstFile(QStringLiteral("鉄骨基本情報.SD3")))) {
        common::dialogs().message(QStringLiteral("このファイルは読み取り専用です。"),
                                  QStringLiteral("鉄骨基本情報"), Icon::Warning, common::Dialogs::Buttons::Ok,
                                  common::Dialogs::Answer::Ok);
        return;
    }
    common::SetMousePos(0, 0);
    setEnabled(false);
    common::ModalDialog<Frm_Kihon> form(this);
    form.exec();
    if (form) {
        setEnabled(true);
    }
}

void Frm_STMAIN::mnu_VER_Click()
{
    common::SetMousePos(0, 0);
    common::execModal<Dlg_About>(this);
}

void Frm_STMAIN::exchangeEntry(const std::function<bool()> &ready,
                               const std::function<ExchangeDialog()> &dialog,
                               const std::function<CommandResult(const QString &)> &run)
{
    for (;;) {
        if (ready && !ready()) {
            return;
        }
        const ExchangeDialog d = dialog();
        const QString path = common::dialogs().openFile({d.title, d.startFolder, {}, d.filter}).trimmed();
        if (path.isEmpty()) {
            return;
        }
        // The launcher stays disabled while a conversion runs.
        setEnabled(false);
        const CommandResult r = run(path);
        setEnabled(true);
        if (r != CommandResult::AskAgain) {
            return;
        }
    }
}

void Frm_STMAIN::mnu_ver2BKN_henkanIn_Click()
{
    exchangeEntry(&ver3TemplateReady, &ver2ProjectInDialog,
                  [](const QString &chosen) { return Ver2ProjectIn(chosen); });
}

void Frm_STMAIN::mnu_ver2MST_henkanIn_Click()
{
    exchangeEntry({}, &ver2MasterInDialog, [](const QString &chosen) { return Ver2MasterIn(chosen); });
}

void Frm_STMAIN::mnu_COMTXT_out_Click()
{
    exchangeEntry({}, &zazuzidDialog, [](const QString &chosen) {
        return ZazuzidTxtOut(chosen, [](const QString &path, const QString &stem) {
            // The dialog has told the user how the export went.
            (void)exchange::Frm_Zazuzid_Txt_Out::Display(path, stem, QApplication::activeWindow());
        });
    });
}

void Frm_STMAIN::mnu_CSV_Click()
{
    exchangeEntry({}, &csvDialog, [](const QString &chosen) {
        return CsvOut(chosen, [](const QString &path) {
            common::execModal<exchange::Frm_CSV_OUT>(path, QApplication::activeWindow());
        });
    });
}

void Frm_STMAIN::mnu_ver2BKN_henkanOut_Click()
{
    exchangeEntry(&ver2TemplateReady, &ver2ProjectOutDialog, [](const QString &chosen) {
        return Ver2ProjectOut(chosen, [](const QString &stem) {
            return exchange::Frm_BKCNV::DlgMain(stem, QApplication::activeWindow());
        });
    });
}

void Frm_STMAIN::mnu_FDDS_Click()
{
    exchangeEntry({}, &projectBackupDialog, [](const QString &chosen) {
        return ProjectBackup(chosen, [](const QString &path) {
            exchange::ui::projectBackup(path, QApplication::activeWindow());
        });
    });
}

void Frm_STMAIN::mnu_FDDR_Click()
{
    // The launcher stays disabled while the backup window shows.
    setEnabled(false);
    exchange::ui::projectRestore(project::projectState().BukkenDir);
    setEnabled(true);
}

void Frm_STMAIN::mnu_MST_FDDS_Click()
{
    setEnabled(false);
    exchange::ui::masterBackup(QApplication::activeWindow());
    setEnabled(true);
}

void Frm_STMAIN::mnu_MST_FDDR_Click()
{
    setEnabled(false);
    exchange::ui::masterRestore();
    setEnabled(true);
}

void Frm_STMAIN::closeEvent(QCloseEvent *event)
{
    // A run goes on (a conversion, a restore, a new project's creation, or any run of the project
    // window) and the launcher is disabled while one of its own does: the ✕ is ignored, as a
    // disabled window's is, rather than ending the program under the run.
    if (common::RunHold::active() || !isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    // Unloading the launcher ends the program unless a project window has taken over.
    if (shellState().Main_Unload_F != QStringLiteral("0")) {
        QApplication::quit();
    }
}

void Frm_STMAIN::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) {
        return;
    }
    // Free-floating windows (a conversion's progress) follow the launcher into and out of the
    // task bar. A modal window stays: hidden, it would end its own loop as if cancelled.
    if (isMinimized()) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            if (w != this && w->isVisible() && !w->isModal() &&
                w->objectName() != QStringLiteral("MDIFrm_STMENU")) {
                w->hide();
                m_hiddenByMinimise << w;
            }
        }
    } else {
        for (const QPointer<QWidget> &w : std::as_const(m_hiddenByMinimise)) {
            if (w) {
                w->show();
            }
        }
        m_hiddenByMinimise.clear();
    }
}

} // namespace qmz3::shell
