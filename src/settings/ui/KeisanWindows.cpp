#include "settings/ui/KeisanWindows.h"

#include "common/Dialogs.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/MdiFrame.h"
#include "common/ui/PlatformUi.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qmz3::settings::ui {

namespace {

// The close button above the tabs; the tabs scroll when the window is narrower than they are.
QPushButton *frameWindow(QWidget *window, KeisanPanel *panel)
{
    auto *layout = new QVBoxLayout(window);
    auto *close = new QPushButton(QStringLiteral("閉じる"), window);
    close->setObjectName(QStringLiteral("Command1"));
    close->setAutoDefault(false);
    layout->addWidget(close, 0, Qt::AlignLeft);
    common::returnPressesFocusedButton(window);
    auto *scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("Picture1"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // 13680 twips, or what the captions need when the font is wider: a radio caption is never cut.
    panel->setMinimumWidth(std::max(912, panel->minimumSizeHint().width()));
    scroll->setWidget(panel);
    layout->addWidget(scroll);
    // Inside the project window the sub-window closes, and asks the settings window first.
    QObject::connect(close, &QPushButton::clicked, window, [window] {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
            sub->close();
        } else {
            window->close();
        }
    });
    return close;
}

// The opening size, widened to show the whole panel where the screen allows.
QSize openingSize(const KeisanPanel *panel, QSize size)
{
    const int needed = panel->minimumWidth() + 40;
    int width = std::max(size.width(), needed);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        width = std::min(width, screen->availableGeometry().width() - 20);
    }
    return {std::max(size.width(), width), size.height()};
}

} // namespace

Frm_KEISAN::Frm_KEISAN(db::Connection &cn, common::MdiFrame *frame, QWidget *parent)
    : QWidget(parent), m_cn(cn), m_frame(frame)
{
    setObjectName(common::windowName(common::WindowId::Frm_KEISAN));
    setWindowTitle(QStringLiteral("計算条件設定"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_panel = new KeisanPanel(Store::Project, cn, this);
    frameWindow(this, m_panel);
    resize(openingSize(m_panel, {1018, 627})); // 15270 x 9400 twips
    KeisanSettings s;
    QString error;
    m_loaded = LoadKeisanSettings(cn, s, &error);
    if (!m_loaded) {
        common::dialogs().error(error);
    }
    m_panel->showSettings(s);
}

Frm_KEISAN *Frm_KEISAN::Display(db::Connection &cn, common::MdiFrame *frame)
{
    // One window at a time: a second command brings the loaded one forward.
    if (Frm_KEISAN *open = common::loadedWindow<Frm_KEISAN>()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(open->parentWidget()); sub && frame) {
            frame->mdiArea()->setActiveSubWindow(sub);
        }
        open->activated();
        return open;
    }
    auto *w = new Frm_KEISAN(cn, frame);
    if (frame) {
        QMdiSubWindow *sub = frame->addChild(w);
        QObject::connect(frame->mdiArea(), &QMdiArea::subWindowActivated, w, [w, sub](QMdiSubWindow *active) {
            if (active == sub) {
                w->activated();
            }
        });
        sub->move(1, 1);
        sub->show();
        frame->mdiArea()->setActiveSubWindow(sub);
    } else {
        w->show();
    }
    w->activated();
    return w;
}

void Frm_KEISAN::activated()
{
    if (m_frame) {
        m_frame->SetMdiMenuState(common::WindowId::Frm_KEISAN, common::WindowEvent::Activated);
    }
}

void Frm_KEISAN::closeEvent(QCloseEvent *event)
{
    if (!m_panel->checkScrapRate()) {
        event->ignore();
        return;
    }
    if (m_loaded) {
        QString error;
        if (!SaveKeisanSettings(m_cn, m_panel->settings(), &error)) {
            common::dialogs().error(error);
            event->ignore();
            return;
        }
    }
    event->accept();
    if (m_frame) {
        m_frame->SetMdiMenuState(common::WindowId::Frm_KEISAN, common::WindowEvent::Closed);
    }
}

Frm_Mst_KEISAN::Frm_Mst_KEISAN(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Mst_KEISAN"));
    setWindowTitle(QStringLiteral("計算ﾏｽﾀｰﾒﾝﾃﾅﾝｽ"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(960, 633); // 14400 x 9500 twips
    QString error;
    if (!m_master.open(&error)) {
        common::dialogs().error(error);
        m_panel = nullptr;
        return;
    }
    m_panel = new KeisanPanel(Store::Company, m_master.KeisanMstConn(), this);
    frameWindow(this, m_panel);
    resize(openingSize(m_panel, size()));
    KeisanSettings s;
    m_loaded = LoadKeisanSettings(m_master.KeisanMstConn(), s, &error);
    if (!m_loaded) {
        common::dialogs().error(error);
    }
    m_panel->showSettings(s);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect a = screen->availableGeometry();
        move(a.left() + (a.width() - width()) / 2, a.top() + (a.height() - height()) / 2);
    }
}

Frm_Mst_KEISAN::~Frm_Mst_KEISAN()
{
    // A window that goes without its close question (the program ending) leaves the master as it
    // was; the work copy is dropped like a discard.
    if (!m_closed && m_panel) {
        m_master.discard();
    }
}

void Frm_Mst_KEISAN::reject()
{
    close();
}

void Frm_Mst_KEISAN::closeEvent(QCloseEvent *event)
{
    if (!m_panel) {
        event->accept();
        m_closed = true;
        QDialog::done(QDialog::Rejected);
        return;
    }
    if (!m_panel->checkScrapRate()) {
        event->ignore();
        return;
    }
    bool save = false;
    for (;;) {
        common::SetMousePos(0, 0);
        const auto answer =
            common::dialogs().yesNoCancel(QStringLiteral("すべて保存しますか"), QStringLiteral("確認"));
        if (answer == common::Dialogs::Answer::Cancel) {
            event->ignore();
            return;
        }
        if (answer == common::Dialogs::Answer::Yes) {
            save = true;
            break;
        }
        if (common::dialogs().yesNo(QStringLiteral("保存しなくてもよろしいですか？"),
                                    QStringLiteral("再確認"), common::Dialogs::Icon::Critical)) {
            break;
        }
    }
    if (!save || !m_loaded) {
        m_master.discard();
    } else {
        QString error;
        // The master is replaced only once everything written into the work copy is there.
        if (!SaveKeisanSettings(m_master.KeisanMstConn(), m_panel->settings(), &error) ||
            !m_master.saveBack(&error)) {
            common::dialogs().error(error);
            event->ignore();
            return;
        }
    }
    m_closed = true;
    event->accept();
    QDialog::done(save ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace qmz3::settings::ui
