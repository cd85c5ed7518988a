#include "shell/ui/Frm_M.h"

#include "common/Dialogs.h"
#include "common/RunHold.h"
#include "common/ui/DialogButtons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

namespace qmz3::shell {

namespace {

// 6660 x 3225 twips at 15 twips per pixel.
constexpr int WindowWidth = 444;
constexpr int WindowHeight = 215;

QFont gothic(double points, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic"),
                   QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("monospace")});
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QLabel *label(QWidget *parent, const QString &name, const QFont &font, Qt::Alignment align)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setFont(font);
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}

} // namespace

Frm_M::Frm_M(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Frm_M"));
    setWindowTitle(QStringLiteral("メッセージ"));
    setModal(false);
    setFont(gothic(9.75, false));
    setFixedSize(WindowWidth, WindowHeight);

    m_command1 = new QPushButton(QStringLiteral("中止"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setGeometry(8, 8, 72, 28);
    m_command1->setAutoDefault(false);
    connect(m_command1, &QPushButton::clicked, this, &Frm_M::Command1_Click);
    common::returnPressesFocusedButton(this);

    m_label4 = label(this, QStringLiteral("Label4"), gothic(15.75, true), Qt::AlignLeft);
    m_label4->setGeometry(88, 8, WindowWidth - 96, 28);
    m_label6 = label(this, QStringLiteral("Label6"), gothic(15.75, true), Qt::AlignHCenter);
    m_label6->setGeometry(0, 48, WindowWidth, 32);
    m_label5 = label(this, QStringLiteral("Label5"), gothic(11.25, true), Qt::AlignHCenter);
    m_label5->setGeometry(0, 86, WindowWidth, 26);

    // The printed scale above the gauge.
    const int gaugeLeft = 24;
    const int gaugeWidth = WindowWidth - 2 * gaugeLeft;
    for (int step = 0; step <= 10; ++step) {
        auto *tick = new QLabel(step == 10 ? QStringLiteral("100 %") : QString::number(step * 10), this);
        tick->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        tick->setGeometry(gaugeLeft + gaugeWidth * step / 10 - (step == 0 ? 0 : 6), 128, 48, 18);
    }
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setGeometry(gaugeLeft, 150, gaugeWidth, 26);
    m_gauge1 = new QProgressBar(frame);
    m_gauge1->setObjectName(QStringLiteral("Gauge1"));
    m_gauge1->setGeometry(0, 0, gaugeWidth, 26);
    m_gauge1->setTextVisible(false);

    resetControls();
}

void Frm_M::resetControls()
{
    m_label4->clear();
    m_label5->clear();
    m_label6->clear();
    m_gauge1->setRange(0, 100);
    m_gauge1->setValue(0);
    m_command1->setVisible(true);
    m_command1->setEnabled(true);
}

void Frm_M::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect s = screen->geometry();
    move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
}

void Frm_M::M_Start(const QString &title1, const QString &title2, std::int32_t max, std::uint8_t comType)
{
    m_label6->setText(title1);
    m_label5->setText(title2);
    m_gauge1->setRange(0, max < 1 ? 1 : max);
    m_gauge1->setValue(0);
    // A 中止 already confirmed stays disabled while the window is loaded; a run that starts afresh,
    // with no stop pending (a preview printing again), has it back.
    m_command1->setVisible(comType == 0);
    m_command1->setEnabled(CancelFlag == 0);
    processEvents();
}

void Frm_M::M_Dsp(const QString &title2, std::int32_t cnt)
{
    m_label5->setText(title2);
    setValue(cnt);
}

void Frm_M::M_End()
{
    m_label6->clear();
    m_label5->clear();
    m_gauge1->setValue(0);
    processEvents();
}

void Frm_M::setTitleLine(const QString &label4)
{
    m_label4->setText(label4);
}

void Frm_M::setPercentRun(const QString &label6)
{
    m_label6->setText(label6);
    m_command1->setVisible(false);
    m_gauge1->setRange(0, 100);
    m_gauge1->setValue(0);
}

void Frm_M::setValue(std::int32_t value)
{
    if (value >= 0 && value <= m_gauge1->maximum()) {
        m_gauge1->setValue(value);
    }
}

void Frm_M::show()
{
    // A run started from a modal window (a preview writing its pages) shows the progress over that
    // window, modal in its turn: left modeless it would be blocked by the modal window, and 中止
    // could not be clicked.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal == this) {
        return QDialog::show();
    }
    const Qt::WindowModality wanted = modal ? Qt::ApplicationModal : Qt::NonModal;
    if (wanted != windowModality()) {
        if (isVisible()) {
            QDialog::hide(); // the modality changes on a hidden window only
        }
        setWindowModality(wanted);
    }
    if (modal) {
        winId();
        if (QWindow *over = modal->window()->windowHandle()) {
            windowHandle()->setTransientParent(over);
        }
    } else if (windowHandle() && !isVisible()) {
        windowHandle()->setTransientParent(nullptr); // on its own again, over no window
    }
    QDialog::show();
    if (modal) {
        // The keyboard with it: Escape there means 中止.
        raise();
        activateWindow();
    }
}

void Frm_M::showEvent(QShowEvent *event)
{
    // Centred when loaded, however it is shown; a later show keeps where the user moved it.
    if (!m_loaded) {
        centreOnScreen();
        m_loaded = true;
    }
    QDialog::showEvent(event);
}

void Frm_M::hide()
{
    QDialog::hide();
}

void Frm_M::processEvents()
{
    QCoreApplication::processEvents();
}

void Frm_M::unload()
{
    if (!m_command1->isHidden()) {
        CancelFlag = 1;
    }
    QDialog::hide();
    resetControls();
    m_loaded = false;
}

std::int32_t Frm_M::gaugeMaximum() const
{
    return m_gauge1->maximum();
}

void Frm_M::closeEvent(QCloseEvent *event)
{
    // Closed by the window manager (its title-bar button, Alt+F4). With no run behind it, the same
    // as unloading it.
    if (!common::RunHold::active()) {
        unload();
        event->accept();
        return;
    }
    // The run goes on and tells through this window until it returns, so the window stays. Where
    // 中止 shows, the close is a cancel, without the question 中止 asks; where the run cannot be
    // cancelled, the close does nothing.
    if (!m_command1->isHidden() && m_command1->isEnabled()) {
        CancelFlag = 1;
        m_command1->setEnabled(false);
    }
    event->ignore();
}

void Frm_M::reject()
{
    if (isVisible() && m_command1->isVisibleTo(this) && m_command1->isEnabled()) {
        Command1_Click();
    }
}

void Frm_M::Command1_Click()
{
    const bool stop =
        common::dialogs().message(QStringLiteral("処理を中止しますか"), QStringLiteral("QMZ/ST"),
                                  common::Dialogs::Icon::None, common::Dialogs::Buttons::YesNo,
                                  common::Dialogs::Answer::Yes) == common::Dialogs::Answer::Yes;
    if (stop) {
        CancelFlag = 1;
    }
    // No withdraws nothing: a cancel the user already confirmed stays in force.
    m_command1->setEnabled(CancelFlag == 0);
}

} // namespace qmz3::shell
