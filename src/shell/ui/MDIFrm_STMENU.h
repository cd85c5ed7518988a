#pragma once

#include "common/Hook.h"
#include "shell/MenuRules.h"

#include "common/ui/MdiFrame.h"

#include <QHash>
#include <QPointer>

#include <cstdint>
#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPushButton;
class QWidget;

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::shell {

// The main window while a project is open: an MDI frame whose menus and toolbar reach every
// editing function of the project. The windows of the editing subsystems are connected through
// setCommand(); an item whose window is not connected is present and follows the menu rules.
class MDIFrm_STMENU : public common::MdiFrame
{
    Q_OBJECT

public:
    // The frame of the open project's connection, which loadProject opens.
    explicit MDIFrm_STMENU(project::ProjectDb &project, QWidget *parent = nullptr);
    ~MDIFrm_STMENU() override;

    // Opens the project connection on the work copy and shows the window (the load of the frame).
    // False when the project could not be opened (then the window is not shown).
    [[nodiscard]] bool loadProject();
    project::ProjectDb &project() const { return m_project; }

    QMdiArea *mdiArea() const override { return m_area; }
    // Adds an editing window as an MDI child; its object name is the window's name.
    QMdiSubWindow *addChild(QWidget *child) override;
    // The object name of the active child window, empty when there is none.
    QString activeChildName() const;
    // The active child window, None when there is none.
    common::WindowId activeChild() const;

    void trigger(menu::Id item) override;
    // Connects the handler of a menu item or button to the window that later work provides.
    void setCommand(menu::Id item, std::function<void()> handler) override;

    // The menu rules, called by the reporting windows on activation and closing.
    void SetMdiMenuState(common::WindowId window, common::WindowEvent event) override;
    void SetAllMdiMenus(bool enabled);
    [[nodiscard]] bool isControlEnabled(const QString &name) const;

    // Function-key hints of the sheet windows.
    void StatusBarDsp(common::KeyHints hints) override;
    void StatusBarInit();
    QStringList statusTexts() const;

    // 1 when the program ends as the window closes, 0 when the launcher comes back.
    std::uint8_t EndOnUnload = 0;
    // Called when the window has closed with EndOnUnload 0 (the launcher comes back).
    common::Hook<void()> onReturnToLauncher{"onReturnToLauncher"};

public Q_SLOTS:
    void mnu_UPDATE_Click();
    void mnu_SAVE_Click();
    void mnu_Close_Click();
    void mnu_END_Click();
    void mnu_MST_SANSYOLIST_Click();
    void mnu_MST_SANSYOU_Click();
    void mnu_MST_HENSYUU_Click();
    void mnu_MST_BUZAI_CHIKAN_Click();
    void mnu_Dokkingu_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    // The menus of the frame's bar: the active child's own menus while it has some, else the
    // frame's. The bar never hides, so the button strip under it keeps its place.
    void showMenusOf(QMdiSubWindow *sub);
    // Fills a ｳｨﾝﾄﾞｳ menu (the frame's or a child's) with the open child windows after its
    // arrangement commands.
    void listChildWindows(QMenu *menu);
    void tileChildren(Qt::Orientation orientation);
    void cascadeChildren();
    void applyMenuState();
    void editAction(const char *slot);
    void updateCaption();
    [[nodiscard]] bool otherWindowsLoaded() const;
    // The calculation run on the open project (mode 0 with the input check, 1 without), for
    // 計算(&C)..., the 計算 button and Ctrl+Alt+K.
    void runCalculation(int mode);
    MdiMenuContext menuContext() const;

    project::ProjectDb &m_project;
    QMdiArea *m_area = nullptr;
    QWidget *m_toolbar = nullptr;
    QHash<QString, QAction *> m_actions;
    QHash<QString, QMenu *> m_menus;
    QList<QAction *> m_frameMenus;
    QHash<QString, QPushButton *> m_buttons;
    QHash<QString, std::function<void()>> m_commands;
    QList<QLabel *> m_panels;
    MdiMenuState m_menuState;
    // Held as a QObject: the pointer is read while a closing sub-window is half destroyed, when it
    // is no longer a QMdiSubWindow; it clears itself once the window has gone.
    QPointer<QObject> m_lastActive;
};

} // namespace qmz3::shell
