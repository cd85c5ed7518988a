#pragma once

#include "common/MenuIds.h"
#include "shell/CardImportStart.h"
#include "shell/LauncherExchange.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QLabel;
class QMenu;

namespace qmz3::shell {

// The launcher: the program's main window while no project is open. Its menus create, open,
// copy, rename, delete and repair projects, repair masters, set the project folder and show the
// version; the master editors, conversions, exports and backups are connected by setCommand().
class Frm_STMAIN : public QMainWindow
{
    Q_OBJECT

public:
    explicit Frm_STMAIN(QWidget *parent = nullptr);
    ~Frm_STMAIN() override;

    // The load of the launcher: flags, masters, project folder, recent menu.
    void Form_Load();
    // Fills the recent-file entries from the store.
    void AppSetRecent();

    // Runs a menu entry.
    void trigger(menu::Id entry);
    QAction *entry(menu::Id entry) const { return m_actions.value(entry.name()); }
    // Connects an entry whose window later work provides. For the master editors the handler runs
    // after the read-only check and the TEMP copy the entry makes.
    void setCommand(menu::Id entry, std::function<void()> handler);

    // Where an opened or created project goes (the project window); false keeps the launcher.
    static void setProjectWindowFactory(std::function<bool()> factory);

public Q_SLOTS:
    void mnu_NEW_Click();
    void mnu_OPEN_Click();
    void mnu_FileRecent_Click(int index);
    void mnu_END_Click();
    void mnu_COPY_Click();
    void mnu_REN_Click();
    void mnu_DEL_Click();
    void mnu_REP_Click();
    void mnu_MST_REP_Click();
    void mnu_KIHON_Click();
    void mnu_VER_Click();
    void mnu_ver2BKN_henkanIn_Click();
    void mnu_ver2MST_henkanIn_Click();
    void mnu_COMTXT_out_Click();
    void mnu_CSV_Click();
    void mnu_ver2BKN_henkanOut_Click();
    void mnu_FDDS_Click();
    void mnu_FDDR_Click();
    void mnu_MST_FDDS_Click();
    void mnu_MST_FDDR_Click();
    // The card imports, which no menu command calls (shell/CardImportStart.h); the name dialog is
    // the launcher's own unless steps give one.
    void OcrImportStart(const CardImportSteps &steps = {});
    void BtrImportStart(const CardImportSteps &steps = {});

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildMenus();
    QAction *addEntry(QMenu *menu, menu::Id entry, const QString &caption,
                      const QKeySequence &shortcut = {});
    void runCommand(const QString &entryName);
    void masterEditor(const QString &entryName, const QString &file, const QString &title, bool tempCopy);
    // The launcher's open dialog on the project folder; empty when cancelled.
    QString chooseProject(const QString &title, const QString &filter);
    void handOverToProject(int newFileFlag);
    // An exchange entry: its dialog until the entry is done with it; ready runs before each dialog.
    void exchangeEntry(const std::function<bool()> &ready, const std::function<ExchangeDialog()> &dialog,
                       const std::function<CommandResult(const QString &)> &run);

    QHash<QString, QAction *> m_actions;
    QHash<QString, std::function<void()>> m_commands;
    QLabel *m_unloadFlag;
    QList<QPointer<QWidget>> m_hiddenByMinimise;
};

} // namespace qmz3::shell
