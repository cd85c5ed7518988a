#include "shell/ui/Frm_STMAIN.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/ui/PlatformUi.h"
#include "db/DatabaseFiles.h"
#include "project/ProjectState.h"
#include "shell/FileRules.h"
#include "shell/LauncherChecks.h"
#include "shell/LauncherExchange.h"
#include "shell/NotYetAvailable.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectManage.h"
#include "shell/RecentFiles.h"
#include "shell/Repair.h"
#include "shell/ShellState.h"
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

#include <memory>

namespace qmz3::shell {

namespace {

using Icon = common::Dialogs::Icon;

QPointer<Frm_STMAIN> g_instance;
std::function<bool()> g_projectWindow;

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
    setWindowTitle(QStringLiteral("QMZ/ST for Windows Ver.3.0"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto *backdrop = new QWidget(this);
    backdrop->setStyleSheet(QStringLiteral("background: rgb(128,128,128)"));
    setCentralWidget(backdrop);
    m_unloadFlag = new QLabel(QStringLiteral("ﾒｲﾝﾌｫｰﾑのｱﾝﾛｰﾄﾞﾌﾗｸﾞ(非表示)"), backdrop);
    m_unloadFlag->setObjectName(QStringLiteral("Main_Unload_F"));
    m_unloadFlag->hide();
    buildMenus();
    g_instance = this;
}

Frm_STMAIN::~Frm_STMAIN() = default;

Frm_STMAIN *Frm_STMAIN::instance()
{
    return g_instance;
}

void Frm_STMAIN::setProjectWindowFactory(std::function<bool()> factory)
{
    g_projectWindow = std::move(factory);
}

QAction *Frm_STMAIN::addEntry(QMenu *menu, const char *name, const QString &caption,
                              const QKeySequence &shortcut)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    a->setShortcut(shortcut);
    m_actions.insert(QLatin1String(name), a);
    connect(a, &QAction::triggered, this, [this, n = QString::fromLatin1(name)] { trigger(n); });
    return a;
}

void Frm_STMAIN::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    addEntry(file, "mnu_NEW", QStringLiteral("新規作成(&N)..."), QKeySequence(Qt::CTRL | Qt::Key_N));
    addEntry(file, "mnu_OPEN", QStringLiteral("開く(&O)..."), QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addSeparator()->setObjectName(QStringLiteral("mnuSprit1"));
    for (int n = 1; n <= RecentFiles::Slots; ++n) {
        const QByteArray name = "mnu_FileRecent" + QByteArray::number(n);
        QAction *a = file->addAction(captionOf(n));
        a->setObjectName(QString::fromLatin1(name));
        a->setVisible(n == 1);
        m_actions.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this, [this, n] { mnu_FileRecent_Click(n); });
    }
    QAction *sprit2 = file->addSeparator();
    sprit2->setObjectName(QStringLiteral("mnu_Sprit2"));
    sprit2->setVisible(false);
    m_actions.insert(sprit2->objectName(), sprit2);
    addEntry(file, "mnu_END", QStringLiteral("QMZ 鉄骨の終了(&X)"));

    QMenu *projects = menuBar()->addMenu(QStringLiteral("物件管理(&B)"));
    addEntry(projects, "mnu_COPY", QStringLiteral("複写(&C)..."));
    addEntry(projects, "mnu_DEL", QStringLiteral("削除(&D)..."));
    addEntry(projects, "mnu_FDDS", QStringLiteral("圧縮保存(&S)..."));
    addEntry(projects, "mnu_FDDR", QStringLiteral("圧縮ﾌｧｲﾙ読込(&R)..."));
    addEntry(projects, "mnu_REN", QStringLiteral("名前の変更(&M)..."));
    addEntry(projects, "mnu_REP", QStringLiteral("修復(&A)..."));

    QMenu *masters = menuBar()->addMenu(QStringLiteral("ﾏｽﾀｰ管理(&M)"));
    QMenu *maintenance = masters->addMenu(QStringLiteral("ﾒﾝﾃﾅﾝｽ(&M)"));
    maintenance->menuAction()->setObjectName(QStringLiteral("mnu_MST_M"));
    m_actions.insert(QStringLiteral("mnu_MST_M"), maintenance->menuAction());
    addEntry(maintenance, "mnu_MST_BUZAI", QStringLiteral("部材ﾏｽﾀｰ"));
    addEntry(maintenance, "mnu_MST_ZAISITU", QStringLiteral("材質ﾏｽﾀｰ"));
    addEntry(maintenance, "mnu_MST_BUI", QStringLiteral("部位ﾏｽﾀｰ"));
    addEntry(maintenance, "mnu_MST_TOSOU", QStringLiteral("塗装ﾏｽﾀｰ"));
    addEntry(maintenance, "mnu_MST_TAIKA", QStringLiteral("耐火ﾏｽﾀｰ"));
    addEntry(maintenance, "mnu_MST_KEISAN", QStringLiteral("計算ﾏｽﾀｰ"));
    addEntry(maintenance, "mnu_MST_SUMI", QStringLiteral("隅肉ﾏｽﾀｰ"));
    addEntry(maintenance, "mnu_MST_MEMO", QStringLiteral("ﾒﾓﾏｽﾀｰ"));
    addEntry(maintenance, "mnu_MST_YOTO", QStringLiteral("用途ﾏｽﾀｰ"));
    addEntry(maintenance, "mnu_MST_KOZO", QStringLiteral("構造ﾏｽﾀｰ"));
    addEntry(masters, "mnu_MST_FDDS", QStringLiteral("圧縮保存(&S)..."));
    addEntry(masters, "mnu_MST_FDDR", QStringLiteral("圧縮ﾌｧｲﾙ読込(&R)..."));
    addEntry(masters, "mnu_MST_REP", QStringLiteral("修復(&A)..."));

    QMenu *exchange = menuBar()->addMenu(QStringLiteral("外部入出力(&G)"));
    addEntry(exchange, "mnu_ver2BKN_henkanIn", QStringLiteral("Ver.2物件ﾃﾞｰﾀ変換入力"));
    addEntry(exchange, "mnu_ver2MST_henkanIn", QStringLiteral("Ver.2ﾏｽﾀｰ変換入力"));
    exchange->addSeparator()->setObjectName(QStringLiteral("mnu_Sprit3"));
    addEntry(exchange, "mnu_COMTXT_out", QStringLiteral("ZAZUZID標準TXT出力"));
    addEntry(exchange, "mnu_CSV", QStringLiteral("CSV出力(&C)..."));
    addEntry(exchange, "mnu_ver2BKN_henkanOut", QStringLiteral("Ver.2物件ﾃﾞｰﾀ変換出力"));

    QMenu *options = menuBar()->addMenu(QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    addEntry(options, "mnu_KIHON", QStringLiteral("基本情報設定(&S)..."));
    addEntry(options, "mnu_VER", QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."));
}

void Frm_STMAIN::setCommand(const QString &entryName, std::function<void()> handler)
{
    m_commands.insert(entryName, std::move(handler));
}

void Frm_STMAIN::trigger(const QString &entryName)
{
    static const QHash<QString, void (Frm_STMAIN::*)()> own = {
        {QStringLiteral("mnu_NEW"), &Frm_STMAIN::mnu_NEW_Click},
        {QStringLiteral("mnu_OPEN"), &Frm_STMAIN::mnu_OPEN_Click},
        {QStringLiteral("mnu_END"), &Frm_STMAIN::mnu_END_Click},
        {QStringLiteral("mnu_COPY"), &Frm_STMAIN::mnu_COPY_Click},
        {QStringLiteral("mnu_REN"), &Frm_STMAIN::mnu_REN_Click},
        {QStringLiteral("mnu_DEL"), &Frm_STMAIN::mnu_DEL_Click},
        {QStringLiteral("mnu_REP"), &Frm_STMAIN::mnu_REP_Click},
        {QStringLiteral("mnu_MST_REP"), &Frm_STMAIN::mnu_MST_REP_Click},
        {QStringLiteral("mnu_KIHON"), &Frm_STMAIN::mnu_KIHON_Click},
        {QStringLiteral("mnu_VER"), &Frm_STMAIN::mnu_VER_Click},
        {QStringLiteral("mnu_ver2BKN_henkanIn"), &Frm_STMAIN::mnu_ver2BKN_henkanIn_Click},
        {QStringLiteral("mnu_ver2MST_henkanIn"), &Frm_STMAIN::mnu_ver2MST_henkanIn_Click},
        {QStringLiteral("mnu_COMTXT_out"), &Frm_STMAIN::mnu_COMTXT_out_Click},
        {QStringLiteral("mnu_CSV"), &Frm_STMAIN::mnu_CSV_Click},
        {QStringLiteral("mnu_ver2BKN_henkanOut"), &Frm_STMAIN::mnu_ver2BKN_henkanOut_Click},
        {QStringLiteral("mnu_FDDS"), &Frm_STMAIN::mnu_FDDS_Click},
        {QStringLiteral("mnu_FDDR"), &Frm_STMAIN::mnu_FDDR_Click},
        {QStringLiteral("mnu_MST_FDDS"), &Frm_STMAIN::mnu_MST_FDDS_Click},
        {QStringLiteral("mnu_MST_FDDR"), &Frm_STMAIN::mnu_MST_FDDR_Click},
    };
    struct Master
    {
        const char16_t *file;
        const char16_t *title;
        bool tempCopy;
    };
    static const QHash<QString, Master> masterEntries = {
        {QStringLiteral("mnu_MST_BUZAI"), {u"鉄骨部材マスター.SD3", u"鉄骨部材マスター", true}},
        {QStringLiteral("mnu_MST_ZAISITU"), {u"鉄骨材質マスター.SD3", u"鉄骨材質マスター", false}},
        {QStringLiteral("mnu_MST_BUI"), {u"鉄骨部位マスター.SD3", u"鉄骨部位マスター", false}},
        {QStringLiteral("mnu_MST_TOSOU"), {u"鉄骨塗装マスター.SD3", u"鉄骨塗装マスター", false}},
        {QStringLiteral("mnu_MST_TAIKA"), {u"鉄骨耐火マスター.SD3", u"鉄骨耐火マスター", false}},
        {QStringLiteral("mnu_MST_KEISAN"), {u"鉄骨計算マスター.SD3", u"鉄骨計算マスター", true}},
        {QStringLiteral("mnu_MST_SUMI"), {u"鉄骨隅肉マスター.SD3", u"鉄骨隅肉マスター", false}},
        {QStringLiteral("mnu_MST_MEMO"), {u"鉄骨メモマスター.SD3", u"鉄骨メモマスター", false}},
        {QStringLiteral("mnu_MST_YOTO"), {u"鉄骨用途ﾏｽﾀｰ.SD3", u"用途ﾏｽﾀｰ", false}},
        {QStringLiteral("mnu_MST_KOZO"), {u"鉄骨構造ﾏｽﾀｰ.SD3", u"構造ﾏｽﾀｰ", false}},
    };
    // The conversions, exports and backups run through the data exchange's routines; an entry
    // whose routine is not connected says so instead of ending without a word.
    static const QHash<QString, bool (*)(const ExchangeServices &)> exchangeReady = {
        {QStringLiteral("mnu_ver2BKN_henkanIn"), [](const ExchangeServices &x) { return bool(x.Ver3Conv); }},
        {QStringLiteral("mnu_ver2MST_henkanIn"),
         [](const ExchangeServices &x) { return bool(x.Ver3MstConv); }},
        {QStringLiteral("mnu_COMTXT_out"), [](const ExchangeServices &x) { return bool(x.ZazuzidTxtOut); }},
        {QStringLiteral("mnu_CSV"), [](const ExchangeServices &x) { return bool(x.CsvOut); }},
        {QStringLiteral("mnu_ver2BKN_henkanOut"),
         [](const ExchangeServices &x) { return x.Ver2ConvChk && x.BKCNV_DlgMain && x.Ver2Conv; }},
        {QStringLiteral("mnu_FDDS"), [](const ExchangeServices &x) { return bool(x.FddWrite); }},
        {QStringLiteral("mnu_FDDR"), [](const ExchangeServices &x) { return bool(x.FddWrite); }},
        {QStringLiteral("mnu_MST_FDDS"), [](const ExchangeServices &x) { return bool(x.MstWrite); }},
        {QStringLiteral("mnu_MST_FDDR"), [](const ExchangeServices &x) { return bool(x.MstWrite); }},
    };
    if (const auto ready = exchangeReady.find(entryName);
        ready != exchangeReady.end() && !ready.value()(exchangeServices())) {
        notYetAvailable();
    } else if (const auto it = own.find(entryName); it != own.end()) {
        (this->*it.value())();
    } else if (const auto m = masterEntries.find(entryName); m != masterEntries.end()) {
        masterEditor(entryName, QString::fromUtf16(m->file), QString::fromUtf16(m->title), m->tempCopy);
    } else if (entryName.startsWith(QStringLiteral("mnu_FileRecent"))) {
        mnu_FileRecent_Click(entryName.right(1).toInt());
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
        notYetAvailable();
    }
}

void Frm_STMAIN::masterEditor(const QString &entryName, const QString &file, const QString &title,
                              bool tempCopy)
{
    if (!m_commands.value(entryName)) {
        notYetAvailable();
        return;
    }
    const project::ProjectState &state = project::projectState();
    const QString path = common::mstFile(file);
    if (isReadOnlyFile(path)) {
        common::dialogs().message(QStringLiteral("このファイルは読み取り専用です。"), title, Icon::Warning,
                                  common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
        return;
    }
    // The editor works on a TEMP copy and copies it back itself.
    if (tempCopy && !db::copyDatabase(path, common::tempFile(file))) {
        common::dialogs().error(file + QStringLiteral("がありません"));
        return;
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
    m_actions.value(QStringLiteral("mnu_Sprit2"))->setVisible(false);
    for (int n = 1; n <= RecentFiles::Slots; ++n) {
        QAction *a = m_actions.value(QStringLiteral("mnu_FileRecent") + QString::number(n));
        a->setText(captionOf(n));
        a->setVisible(n == 1);
    }
    for (int n = 1; n <= RecentFiles::Slots; ++n) {
        const QString path = recentFiles().entry(n).fullPath;
        if (path.isEmpty()) {
            continue;
        }
        m_actions.value(QStringLiteral("mnu_Sprit2"))->setVisible(true);
        QAction *a = m_actions.value(QStringLiteral("mnu_FileRecent") + QString::number(n));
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
    if (!g_projectWindow || !g_projectWindow()) {
        // No project window took the project: the launcher stays, and closing it ends the program.
        shellState().Main_Unload_F = QStringLiteral("255");
        m_unloadFlag->setText(shellState().Main_Unload_F);
        return;
    }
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
    const QString path = m_actions.value(QStringLiteral("mnu_FileRecent") + QString::number(index))->text();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const CommandResult r = OpenProjectFromRecent(path);
    QApplication::restoreOverrideCursor();
    if (r == CommandResult::Done) {
        handOverToProject(0);
    } else {
        AppSetRecent();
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
            Frm_Copy(path, false, this).exec();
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
            Frm_Copy(path, true, this).exec();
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
            Frm_DELETE(path, this).exec();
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
    Frm_Kihon(this).exec();
    setEnabled(true);
}

void Frm_STMAIN::mnu_VER_Click()
{
    common::SetMousePos(0, 0);
    Dlg_About(this).exec();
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
    exchangeEntry(&ver3TemplateReady, &ver2ProjectInDialog, &Ver2ProjectIn);
}

void Frm_STMAIN::mnu_ver2MST_henkanIn_Click()
{
    exchangeEntry({}, &ver2MasterInDialog, &Ver2MasterIn);
}

void Frm_STMAIN::mnu_COMTXT_out_Click()
{
    exchangeEntry({}, &zazuzidDialog, &ZazuzidTxtOut);
}

void Frm_STMAIN::mnu_CSV_Click()
{
    exchangeEntry({}, &csvDialog, &CsvOut);
}

void Frm_STMAIN::mnu_ver2BKN_henkanOut_Click()
{
    exchangeEntry(&ver2TemplateReady, &ver2ProjectOutDialog, &Ver2ProjectOut);
}

void Frm_STMAIN::mnu_FDDS_Click()
{
    exchangeEntry({}, &projectBackupDialog, &ProjectBackup);
}

void Frm_STMAIN::mnu_FDDR_Click()
{
    // The launcher stays disabled while the backup window shows.
    if (const auto &run = exchangeServices().FddWrite) {
        setEnabled(false);
        run(project::projectState().BukkenDir, true);
        setEnabled(true);
    }
}

void Frm_STMAIN::mnu_MST_FDDS_Click()
{
    if (const auto &run = exchangeServices().MstWrite) {
        setEnabled(false);
        run(false);
        setEnabled(true);
    }
}

void Frm_STMAIN::mnu_MST_FDDR_Click()
{
    if (const auto &run = exchangeServices().MstWrite) {
        setEnabled(false);
        run(true);
        setEnabled(true);
    }
}

void Frm_STMAIN::closeEvent(QCloseEvent *event)
{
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
    // task bar.
    if (isMinimized()) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            if (w != this && w->isVisible() && w->objectName() != QStringLiteral("MDIFrm_STMENU")) {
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
