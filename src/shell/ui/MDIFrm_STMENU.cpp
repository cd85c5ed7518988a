#include "shell/ui/MDIFrm_STMENU.h"

#include "common/Dialogs.h"
#include "common/MenuIds.h"
#include "common/Paths.h"
#include "common/RunHold.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/PlatformUi.h"
#include "db/DatabaseFiles.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "shell/FileRules.h"
#include "shell/ProjectSession.h"
#include "shell/ShellState.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace qmz3::shell {

namespace {

using Icon = common::Dialogs::Icon;
using Buttons = common::Dialogs::Buttons;
using Answer = common::Dialogs::Answer;

struct Item
{
    menu::Id name;
    const char16_t *caption;
    const char *shortcut;
};

struct TopMenu
{
    menu::Id name;
    const char16_t *caption;
    std::initializer_list<Item> items;
};

// The project-file dialogs of this window start in the project folder with an empty name.
common::Dialogs::FileDialogRequest projectFileRequest(const QString &title)
{
    common::Dialogs::FileDialogRequest request;
    request.title = title;
    request.startFolder = project::projectState().BukkenDir;
    request.filter = QStringLiteral("物件ファイル (*.SD3 *.sd3)");
    return request;
}

} // namespace

MDIFrm_STMENU::MDIFrm_STMENU(project::ProjectDb &project, QWidget *parent)
    : MdiFrame(parent), m_project(project)
{
    setObjectName(common::windowName(common::WindowId::MDIFrm_STMENU));
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("mdiArea"));
    m_area->setBackground(QColor(128, 128, 128));
    setCentralWidget(m_area);
    connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        // A child with a menu bar of its own replaces the frame's menus while it is active.
        showMenusOf(sub);
        if (sub && sub->widget() && sub != m_lastActive) {
            m_lastActive = sub;
            SetMdiMenuState(common::windowIdOf(sub->widget()->objectName()), common::WindowEvent::Activated);
        }
    });

    buildMenus();
    m_frameMenus = menuBar()->actions();
    buildToolbar();
    StatusBarInit();
}

void MDIFrm_STMENU::listChildWindows(QMenu *menu)
{
    const QList<QAction *> actions = menu->actions();
    for (QAction *a : actions) {
        if (a->property("childEntry").toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    }
    const QList<QMdiSubWindow *> subs = m_area->subWindowList();
    if (!subs.isEmpty()) {
        menu->addSeparator()->setProperty("childEntry", true);
    }
    int n = 0;
    for (QMdiSubWindow *sub : subs) {
        QAction *a = menu->addAction(QStringLiteral("&%1 ").arg(++n) + sub->windowTitle());
        a->setProperty("childEntry", true);
        a->setCheckable(true);
        a->setChecked(sub == m_area->activeSubWindow());
        connect(a, &QAction::triggered, m_area, [this, sub] { m_area->setActiveSubWindow(sub); });
    }
}

void MDIFrm_STMENU::showMenusOf(QMdiSubWindow *sub)
{
    QMenuBar *own = sub && sub->widget() ? sub->widget()->findChild<QMenuBar *>() : nullptr;
    const QList<QAction *> wanted = own ? own->actions() : m_frameMenus;
    if (menuBar()->actions() == wanted) {
        return;
    }
    const QList<QAction *> shown = menuBar()->actions();
    for (QAction *a : shown) {
        menuBar()->removeAction(a);
    }
    menuBar()->addActions(wanted);
}

MDIFrm_STMENU::~MDIFrm_STMENU()
{
    // The children go first, while this window's members still exist for their closing reports.
    delete m_area;
    m_area = nullptr;
}

void MDIFrm_STMENU::buildMenus()
{
    static const TopMenu menus[] = {
        {menu::mnu_file,
         u"ﾌｧｲﾙ(&F)",
         {{menu::mnu_UPDATE, u"上書き保存(&S)", "Ctrl+S"},
          {menu::mnu_SAVE, u"名前を付けて保存(&A)...", nullptr},
          {menu::mnu_CLOSE, u"閉じる(&C)", nullptr},
          {menu::mnu_END, u"QMZ 鉄骨の終了(&X)", nullptr}}},
        {menu::mnu_HENSYUU,
         u"編集(&E)",
         {{menu::mnu_CUT, u"切り取り(&T)", nullptr},
          {menu::mnu_COPY, u"ｺﾋﾟｰ(&C)", "Ctrl+C"},
          {menu::mnu_PASTE, u"貼り付け(&P)", "Ctrl+V"}}},
        {menu::mnu_GAIYOU,
         u"概要(&G)",
         {{menu::mnu_G1, u"物件概要１", nullptr},
          {menu::mnu_G2, u"物件概要２", nullptr},
          {menu::mnu_G3, u"物件概要３", nullptr},
          {menu::mnu_KKIJYUN, u"節・階基準", nullptr}}},
        {menu::mnu_HIROI,
         u"拾い(&H)",
         {{menu::mnu_C1, u"C9 拾い", nullptr}, {menu::mnu_D1, u"D9 参照ﾘｽﾄ", nullptr}}},
        {menu::mnu_MASTER,
         u"ﾏｽﾀｰ(&M)",
         {{menu::mnu_MST_SANSYOU, u"部材ﾏｽﾀｰ参照(&S)...", nullptr},
          {menu::mnu_MST_HENSYUU, u"部材ﾏｽﾀｰ編集(&H)...", nullptr},
          {menu::mnu_MST_SANSYOLIST, u"参照リスト", nullptr}}},
        {menu::mnu_KEISAN,
         u"計算(&C)",
         {{menu::mnu_KKEISAN, u"計算(&C)...", nullptr},
          {menu::mnu_KEISANJYOUKEN, u"計算条件設定(&E)...", nullptr},
          {menu::mnu_SUMINIKU, u"隅肉ｻｲｽﾞ設定(&S)...", nullptr}}},
        {menu::mnu_INSATU, u"印刷(&P)", {{menu::mnu_IINSATU, u"印刷(&P)...", "Ctrl+P"}}},
        {menu::mnu_Option,
         u"ｵﾌﾟｼｮﾝ(&O)",
         {{menu::mnu_Dokkingu, u"鉄骨ﾄﾞｯｷﾝｸﾞ(&D)...", nullptr},
          {menu::mnu_ErrList, u"ｴﾗｰﾘｽﾄ表示(&E)...", nullptr},
          {menu::mnu_ErrTanjyuu, u"単重ｴﾗｰ表示(&T)...", nullptr},
          {menu::mnu_filejyouhou, u"ﾌｧｲﾙ情報(&A)...", nullptr}}},
        {menu::mnu_WINDOW,
         u"ｳｨﾝﾄﾞｳ(&W)",
         {{menu::mnu_UDTILE, u"上下に並べて表示(&O)", nullptr},
          {menu::mnu_LRTILE, u"左右に並べて表示(&V)", nullptr},
          {menu::mnu_CASCADE, u"重ねて表示(&C)", nullptr}}},
    };
    for (const TopMenu &m : menus) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf16(m.caption));
        menu->setObjectName(m.name.name());
        m_menus.insert(menu->objectName(), menu);
        for (const Item &i : m.items) {
            QAction *a = menu->addAction(QString::fromUtf16(i.caption));
            const menu::Id id = i.name;
            const QString name = id.name();
            a->setObjectName(name);
            if (i.shortcut) {
                a->setShortcut(QKeySequence(QString::fromLatin1(i.shortcut)));
            }
            m_actions.insert(name, a);
            connect(a, &QAction::triggered, this, [this, id] { trigger(id); });
        }
    }
    m_actions.value(menu::mnu_MST_SANSYOLIST.name())->setVisible(false);

    // The window menu lists the open child windows after its three arrangement commands.
    QMenu *window = m_menus.value(menu::mnu_WINDOW.name());
    connect(window, &QMenu::aboutToShow, this, [this, window] { listChildWindows(window); });

    setCommand(menu::mnu_UPDATE, [this] { mnu_UPDATE_Click(); });
    setCommand(menu::mnu_SAVE, [this] { mnu_SAVE_Click(); });
    setCommand(menu::mnu_CLOSE, [this] { mnu_Close_Click(); });
    setCommand(menu::mnu_END, [this] { mnu_END_Click(); });
    setCommand(menu::mnu_CUT, [this] { editAction("cut"); });
    setCommand(menu::mnu_COPY, [this] { editAction("copy"); });
    setCommand(menu::mnu_PASTE, [this] { editAction("paste"); });
    setCommand(menu::mnu_MST_SANSYOLIST, [this] { mnu_MST_SANSYOLIST_Click(); });
    setCommand(menu::mnu_Dokkingu, [this] { mnu_Dokkingu_Click(); });
    setCommand(menu::mnu_KKEISAN, [this] { runCalculation(0); });
    setCommand(menu::mnu_UDTILE, [this] { tileChildren(Qt::Vertical); });
    setCommand(menu::mnu_LRTILE, [this] { tileChildren(Qt::Horizontal); });
    setCommand(menu::mnu_CASCADE, [this] { cascadeChildren(); });
}

void MDIFrm_STMENU::tileChildren(Qt::Orientation orientation)
{
    // Vertical: one above the other, full width; horizontal: side by side, full height.
    const QList<QMdiSubWindow *> subs = m_area->subWindowList();
    if (subs.isEmpty()) {
        return;
    }
    const QSize area = m_area->viewport()->size();
    const int n = int(subs.size());
    for (int i = 0; i < n; ++i) {
        subs[i]->showNormal();
        if (orientation == Qt::Vertical) {
            subs[i]->setGeometry(0, i * area.height() / n, area.width(), area.height() / n);
        } else {
            subs[i]->setGeometry(i * area.width() / n, 0, area.width() / n, area.height());
        }
    }
}

void MDIFrm_STMENU::cascadeChildren()
{
    // Each child keeps its own size (forms are laid out for it) and steps down by a title bar.
    const QList<QMdiSubWindow *> subs = m_area->subWindowList();
    const QSize area = m_area->viewport()->size();
    const int step = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
    int offset = 0;
    for (QMdiSubWindow *sub : subs) {
        sub->showNormal();
        QSize size = sub->size().expandedTo(sub->minimumSizeHint());
        size = size.boundedTo(area - QSize(offset, offset));
        sub->setGeometry(offset, offset, size.width(), size.height());
        sub->raise();
        offset += step;
        if (offset > area.height() / 2) {
            offset = 0;
        }
    }
}

void MDIFrm_STMENU::buildToolbar()
{
    struct Button
    {
        menu::Id name;
        const char16_t *caption;
        menu::Id item;
    };
    // Left to right, as the estimator knows the strip.
    static const Button buttons[] = {
        {menu::Command1, u"概要１", menu::mnu_G1},
        {menu::Command2, u"概要２", menu::mnu_G2},
        {menu::Command3, u"概要３", menu::mnu_G3},
        {menu::Command4, u"節・階基準", menu::mnu_KKIJYUN},
        {menu::Command5, u"拾い", menu::mnu_C1},
        {menu::Command6, u"参照ﾘｽﾄ", menu::mnu_D1},
        {menu::Command7, u"部材参照", menu::mnu_MST_SANSYOU},
        {menu::Command8, u"部材編集", menu::mnu_MST_HENSYUU},
        {menu::Command13, u"部材検索置換", menu::Command13},
        {menu::Command9, u"上書き", menu::mnu_UPDATE},
        {menu::Command10, u"計算", menu::mnu_KKEISAN},
        {menu::Command11, u"印刷", menu::mnu_IINSATU},
        {menu::Command12, u"ｴﾗｰ", menu::mnu_ErrList},
    };
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("Picture1"));
    m_toolbar->setAutoFillBackground(true);
    QPalette pal = m_toolbar->palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 255));
    m_toolbar->setPalette(pal);
    // The strip never takes the focus, by a click (a disabled button passes it to the strip) or as
    // the project opens: Tab could not leave it.
    m_toolbar->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QHBoxLayout(m_toolbar);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    for (const Button &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf16(b.caption), m_toolbar);
        const QString name = b.name.name();
        button->setObjectName(name);
        button->setFocusPolicy(Qt::NoFocus);
        // A narrow window does not squeeze a caption: the strip is as wide as its buttons.
        button->setMinimumWidth(button->sizeHint().width());
        layout->addWidget(button);
        m_buttons.insert(name, button);
        const menu::Id item = b.item;
        connect(button, &QPushButton::clicked, this, [this, item] { trigger(item); });
    }
    layout->addStretch();
    // The strip sits under the menu bar, docked and fixed as the estimator knows it.
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("Picture1Bar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setFocusPolicy(Qt::NoFocus);
    bar->addWidget(m_toolbar);
    // Ctrl+Alt+K, the calculation without the input check, is the frame's own while no other window
    // is loaded: the keys the strip had when the frame was alone.
    auto *hidden = new QAction(this);
    hidden->setObjectName(QStringLiteral("Picture1_KeyDown"));
    hidden->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_K));
    hidden->setShortcutContext(Qt::WindowShortcut);
    connect(hidden, &QAction::triggered, this, [this] {
        if (!otherWindowsLoaded()) {
            runCalculation(1);
        }
    });
    addAction(hidden);
    addToolBar(Qt::TopToolBarArea, bar);
    setCommand(menu::Command13, [this] { mnu_MST_BUZAI_CHIKAN_Click(); });
}

void MDIFrm_STMENU::StatusBarInit()
{
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    for (int i = 0; i < 15; ++i) {
        auto *panel = new QLabel(statusBar());
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel->setAlignment(Qt::AlignCenter);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // 1200 twips for the text panels, 500 for the keyboard-state panels (15 twips a pixel).
        panel->setMinimumWidth(i < 11 ? 80 : 34);
        statusBar()->addWidget(panel);
        m_panels << panel;
    }
    // Keyboard lock states cannot be read portably; the panels stay, showing the insert mode only.
    m_panels[13]->setText(QStringLiteral("INS"));
}

void MDIFrm_STMENU::StatusBarDsp(common::KeyHints hints)
{
    static const char16_t *const captions[11] = {u"F1:参照",
                                                 u"",
                                                 u"F3:上ｾﾙ複写",
                                                 u"F5:上行複写",
                                                 u"",
                                                 u"F7:SEQ検索",
                                                 u"",
                                                 u"",
                                                 u"F10:標準入力",
                                                 u"F11:耐火入力",
                                                 u"F12:塗装入力"};
    for (int i = 0; i < 11; ++i) {
        m_panels[i]->setText(hints == common::KeyHints::TakeOff || hints == common::KeyHints::ReferenceList
                                 ? QString::fromUtf16(captions[i])
                                 : QString());
        m_panels[i]->setVisible(true);
    }
}

QStringList MDIFrm_STMENU::statusTexts() const
{
    QStringList texts;
    for (int i = 0; i < 11; ++i) {
        texts << m_panels[i]->text();
    }
    return texts;
}

void MDIFrm_STMENU::updateCaption()
{
    setWindowTitle(programTitle() + QString(6, u' ') + project::projectState().BukkenFile);
}

bool MDIFrm_STMENU::loadProject()
{
    updateCaption();
    EndOnUnload = 0;
    SetMdiMenuState(common::WindowId::MDIFrm_STMENU, common::WindowEvent::Activated);
    if (m_commands.contains(menu::Gusset_Init.name())) {
        m_commands.value(menu::Gusset_Init.name())();
    }
    if (!project::BukkenDB_Open(project::projectState().WorkFile)) {
        common::dialogs().error(project::projectState().WorkFile + QStringLiteral(" を開けませんでした。") +
                                m_project.lastError());
        return false;
    }
    common::showMaximizedOnScreen(this);
    if (project::projectState().NewFileFlag == 1) {
        trigger(menu::mnu_G1);
    }
    if (m_commands.contains(menu::ResetSearch.name())) {
        m_commands.value(menu::ResetSearch.name())();
    }
    return true;
}

QMdiSubWindow *MDIFrm_STMENU::addChild(QWidget *child)
{
    QMdiSubWindow *sub = m_area->addSubWindow(child);
    // A child's own menus show in the frame's bar while it is active (showMenusOf); its ｳｨﾝﾄﾞｳ menu
    // lists the open windows as the frame's does.
    if (auto *own = child->findChild<QMenuBar *>()) {
        own->hide();
        const QList<QAction *> menus = own->actions();
        for (QAction *a : menus) {
            if (a->menu() && a->text() == QStringLiteral("ｳｨﾝﾄﾞｳ(&W)")) {
                QMenu *window = a->menu();
                connect(window, &QMenu::aboutToShow, this, [this, window] { listChildWindows(window); });
            }
        }
    }
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The child reports its closing once it has really gone (a close it refused changes nothing);
    // the rules still count it as loaded for this report.
    const common::WindowId id = common::windowIdOf(child->objectName());
    connect(
        child, &QObject::destroyed, this, [this, id] { SetMdiMenuState(id, common::WindowEvent::Closed); },
        Qt::QueuedConnection);
    // A child opens at the size its form was given (or asks for), as far as the frame's area allows,
    // but never below what its layout needs: a sub-window does not hold its child to the layout's
    // minimum as a top-level window does, and a form sized in twips may be narrower than its captions
    // in this font (the docking window's option ran into its group's frame).
    const QSize given = child->testAttribute(Qt::WA_Resized) ? child->size() : child->sizeHint();
    const QSize wanted = given.expandedTo(child->minimumSizeHint());
    const QSize frame = sub->sizeHint() - child->sizeHint();
    sub->resize((wanted + frame).boundedTo(m_area->viewport()->size()).expandedTo(QSize(200, 120)));
    return sub;
}

QString MDIFrm_STMENU::activeChildName() const
{
    QMdiSubWindow *sub = m_area->activeSubWindow();
    return sub && sub->widget() ? sub->widget()->objectName() : QString();
}

common::WindowId MDIFrm_STMENU::activeChild() const
{
    return common::windowIdOf(activeChildName());
}

void MDIFrm_STMENU::trigger(menu::Id item)
{
    // No command of the project window starts under a run that holds the project: saving would
    // close and reopen the file under it, and every other command waits for it as the menus do.
    if (common::RunHold::active()) {
        return;
    }
    const auto it = m_commands.constFind(item.name());
    if (it != m_commands.constEnd() && *it) {
        (*it)();
    }
}

void MDIFrm_STMENU::setCommand(menu::Id item, std::function<void()> handler)
{
    m_commands.insert(item.name(), std::move(handler));
}

MdiMenuContext MDIFrm_STMENU::menuContext() const
{
    MdiMenuContext c;
    c.NewFileFlag = project::projectState().NewFileFlag;
    for (const common::WindowId window : common::reportingWindows()) {
        if (common::Form_IsLoaded(window)) {
            c.loadedWindows << window;
        }
    }
    c.activeChild = activeChild();
    return c;
}

void MDIFrm_STMENU::SetMdiMenuState(common::WindowId window, common::WindowEvent event)
{
    // A free-floating window's activation can reach the frame after the window was closed; the
    // menus then belong to the window that is active now, which its own close already gave them.
    if (const QString name = common::windowName(window);
        event == common::WindowEvent::Activated && !name.isEmpty()) {
        const QWidget *form = common::loadedForm(name);
        if (form && form != this && form->isWindow() && !form->isVisible()) {
            return;
        }
    }
    MdiMenuContext context = menuContext();
    // A closing window is still counted as loaded.
    if (event == common::WindowEvent::Closed && common::reportingWindows().contains(window) &&
        !context.loadedWindows.contains(window)) {
        context.loadedWindows << window;
    }
    const QMap<common::WindowId, bool> before = m_menuState.childMenus;
    shell::SetMdiMenuState(m_menuState, context, window, event);
    applyMenuState();
    for (auto it = m_menuState.childMenus.cbegin(); it != m_menuState.childMenus.cend(); ++it) {
        if (before.value(it.key(), !it.value()) != it.value()) {
            Q_EMIT childMenusChanged(it.key(), it.value());
        }
    }
}

void MDIFrm_STMENU::SetAllMdiMenus(bool enabled)
{
    shell::SetAllMdiMenus(m_menuState, enabled);
    applyMenuState();
}

bool MDIFrm_STMENU::isControlEnabled(const QString &name) const
{
    if (QMenu *m = m_menus.value(name)) {
        return m->menuAction()->isEnabled();
    }
    if (QAction *a = m_actions.value(name)) {
        return a->isEnabled();
    }
    if (QPushButton *b = m_buttons.value(name)) {
        return b->isEnabled();
    }
    return false;
}

void MDIFrm_STMENU::applyMenuState()
{
    for (auto it = m_menus.cbegin(); it != m_menus.cend(); ++it) {
        it.value()->menuAction()->setEnabled(m_menuState.isEnabled(it.key()));
    }
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        if (m_menuState.enabled.contains(it.key())) {
            it.value()->setEnabled(m_menuState.isEnabled(it.key()));
        }
    }
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        it.value()->setEnabled(m_menuState.isEnabled(it.key()));
    }
}

void MDIFrm_STMENU::editAction(const char *slot)
{
    // The focused control of the active child does the clipboard action; a control without one
    // is passed over without a message.
    QMdiSubWindow *sub = m_area->activeSubWindow();
    if (!sub) {
        return;
    }
    QWidget *focus = sub->focusWidget();
    if (!focus) {
        return;
    }
    for (QWidget *w = focus; w && w != sub; w = w->parentWidget()) {
        if (QMetaObject::invokeMethod(w, slot)) {
            return;
        }
    }
}

void MDIFrm_STMENU::mnu_UPDATE_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    (void)SaveProject(); // a save that did not happen has told the user why
    EndOnUnload = 0;
    QApplication::restoreOverrideCursor();
}

void MDIFrm_STMENU::mnu_SAVE_Click()
{
    for (;;) {
        const QString chosen =
            common::dialogs().saveFile(projectFileRequest(QStringLiteral("名前を付けて保存")));
        if (chosen.isEmpty()) {
            return;
        }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const CommandResult r = SaveProjectAs(chosen);
        QApplication::restoreOverrideCursor();
        if (r == CommandResult::AskAgain) {
            continue;
        }
        EndOnUnload = 0;
        updateCaption();
        return;
    }
}

void MDIFrm_STMENU::mnu_Close_Click()
{
    EndOnUnload = 0;
    close();
}

void MDIFrm_STMENU::mnu_END_Click()
{
    EndOnUnload = 1;
    close();
}

bool MDIFrm_STMENU::otherWindowsLoaded() const
{
    // A run that holds the project (the calculation) counts, whatever became of its progress
    // window: it still works on this project, and lets the close and Ctrl+Alt+K in through the
    // events it runs.
    if (!m_area->subWindowList().isEmpty() || common::RunHold::active()) {
        return true;
    }
    // Free-floating tool windows of the project (error lists, member reference, search windows).
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        if (w != this && w->isVisible() && w->objectName().startsWith(QLatin1String("Frm_")) &&
            w->objectName() != QLatin1String("Frm_M") && w->objectName() != QLatin1String("Frm_STMAIN")) {
            return true;
        }
    }
    return false;
}

void MDIFrm_STMENU::closeEvent(QCloseEvent *event)
{
    if (!QueryCloseProject(otherWindowsLoaded())) {
        if (!otherWindowsLoaded()) {
            EndOnUnload = 0;
        }
        event->ignore();
        return;
    }
    event->accept();
    if (EndOnUnload == 1) {
        QApplication::quit();
    } else {
        onReturnToLauncher();
    }
}

void MDIFrm_STMENU::mnu_MST_SANSYOLIST_Click()
{
    const QString master = common::mstFile(QStringLiteral("鉄骨参照リストマスター.SD3"));
    if (isReadOnlyFile(master)) {
        common::dialogs().message(QStringLiteral("このファイルは読み取り専用です。"),
                                  QStringLiteral("鉄骨参照リストマスター"), Icon::Warning, Buttons::Ok,
                                  Answer::Ok);
        return;
    }
    // The window opened from here browses the master itself, read-only, so no TEMP copy is made:
    // one would either meet the work copy of a project named like the master or overwrite the
    // unsaved editing that a killed master editor left.
    trigger(menu::Frm_D1B_MST);
}

void MDIFrm_STMENU::mnu_MST_SANSYOU_Click()
{
    trigger(menu::mnu_MST_SANSYOU);
}

void MDIFrm_STMENU::mnu_MST_HENSYUU_Click()
{
    trigger(menu::mnu_MST_HENSYUU);
}

void MDIFrm_STMENU::mnu_MST_BUZAI_CHIKAN_Click()
{
    trigger(menu::Frm_部材検索置換);
}

void MDIFrm_STMENU::mnu_Dokkingu_Click()
{
    // キャンセル (and Escape with it) stops the command; without it Escape answered No and the
    // file chooser came up all the same.
    const Answer save = common::dialogs().message(QStringLiteral("編集中の物件を上書き保存しますか"),
                                                  QStringLiteral("ﾄﾞｯｷﾝｸﾞ処理"), Icon::Question,
                                                  Buttons::YesNoCancel, Answer::Yes);
    if (save == Answer::Cancel) {
        return;
    }
    if (save == Answer::Yes) {
        mnu_UPDATE_Click();
    }
    for (;;) {
        const QString chosen =
            common::dialogs().openFile(projectFileRequest(QStringLiteral("ﾄﾞｯｷﾝｸﾞﾌｧｲﾙ選択")));
        if (chosen.isEmpty()) {
            return;
        }
        if (!IsInDataFolder(chosen)) {
            common::dialogs().message(dataFolderMessage(), QString(), Icon::None, Buttons::Ok, Answer::Ok);
            continue;
        }
        if (chosen.trimmed().compare(project::projectState().BukkenFile.trimmed(), Qt::CaseInsensitive) ==
            0) {
            common::dialogs().message(chosen + QStringLiteral("以外の物件ファイルを選択してください"),
                                      QStringLiteral("ファイル名確認"), Icon::Warning, Buttons::Ok,
                                      Answer::Ok);
            continue;
        }
        setProperty("dockingFile", chosen);
        trigger(menu::Frm_Dokkingu);
        return;
    }
}

} // namespace qmz3::shell
