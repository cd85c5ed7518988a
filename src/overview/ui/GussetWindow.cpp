/*
 * Runs a modal calculator for the gusset (PL①) and stiffener (PL②) plates of an H-section picked
 * from a list, read from the member master file when no project is given or else from the open
 * project. The constructor restores the last settings from sheets::gGussetParam. Command3_Click
 * packs the inputs into a GussetInput and shows gussetCalc's result in eight labels.
 * Command1_Click checks those label texts with gussetCheckInput before storing the hand-over that
 * Display returns. done() writes the settings back to the same shared block on every close, and
 * eventFilter moves focus along m_ring on Return.
 */
#include "overview/ui/GussetWindow.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/ui/DialogButtons.h"
#include "common/ui/ModalDialog.h"
#include "common/ui/PlatformUi.h"
#include "common/ui/TabOrder.h"
#include "db/Connection.h"
#include "overview/OverviewState.h"
#include "project/ProjectDb.h"
#include "sheets/SheetCalculators.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qmz3::overview::ui {

namespace {

// The two plates at an H-section, with α and β marked.
class GussetPicture : public QWidget
{
public:
    explicit GussetPicture(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Image1"));
        // The fixed size fits the drawing coordinates used in paintEvent, which reach x 190 and y
        // 172.
        setFixedSize(200, 176);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The H-section seen along its axis: PL② fills the flange panel on one side of the web,
        // PL① the other side and reaches α beyond the flange tips, less a corner of height β.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont small(p.font().family(), 8);
        p.setFont(small);
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(255, 220, 200));
        p.drawRect(QRectF(20, 28, 36, 114)); // PL②
        p.setBrush(QColor(200, 220, 255));
        p.drawPolygon(QPolygonF({QPointF(64, 28), QPointF(100, 28), QPointF(100, 60), QPointF(160, 60),
                                 QPointF(160, 142), QPointF(64, 142)})); // PL①
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(QRectF(20, 20, 80, 8)); // flanges
        p.drawRect(QRectF(20, 142, 80, 8));
        p.drawRect(QRectF(56, 28, 8, 114)); // web
        p.setPen(Qt::black);
        p.drawText(QRectF(20, 70, 36, 20), Qt::AlignCenter, QStringLiteral("PL②"));
        p.drawText(QRectF(90, 95, 60, 20), Qt::AlignCenter, QStringLiteral("PL①"));
        p.setPen(QPen(Qt::red, 1));
        // The α mark spans x 100 to 160: from the flange tips, which end at x 100, to the far edge
        // of PL①.
        p.drawLine(QPointF(100, 158), QPointF(160, 158));
        p.drawLine(QPointF(100, 153), QPointF(100, 163));
        p.drawLine(QPointF(160, 153), QPointF(160, 163));
        p.drawText(QRectF(100, 158, 60, 14), Qt::AlignCenter, QStringLiteral("α"));
        // The β mark spans y 28 to 60, the height of the corner cut from PL① beside the flange.
        p.drawLine(QPointF(170, 28), QPointF(170, 60));
        p.drawLine(QPointF(165, 28), QPointF(175, 28));
        p.drawLine(QPointF(165, 60), QPointF(175, 60));
        p.drawText(QRectF(174, 36, 16, 16), Qt::AlignCenter, QStringLiteral("β"));
    }
};

// A sunken, right-aligned panel for one computed value; showResult writes it and result() reads
// its text back.
QLabel *resultLabel(const QString &name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setMinimumWidth(56);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    return l;
}

// Gives the 1/0 form stored in the PLCheck, Approx and MmUnit fields of GussetParam.
int tick(QCheckBox *c)
{
    return c->isChecked() ? 1 : 0;
}

} // namespace

GussetWindow::GussetWindow(project::ProjectDb *project, const QString &kind, double a, double b, double c,
                           double d, QWidget *parent)
    : QDialog(parent)
{
    // No project means master mode: the object name and the source of the section list both switch
    // on this.
    const bool master = !project;
    setObjectName(master ? QStringLiteral("Frm_参照ﾘｽﾄﾏｽﾀ_ガセット") : QStringLiteral("Frm_ガセット"));
    setWindowTitle(QStringLiteral("ガセット・スチフナーの寸法計算"));
    setWindowFlag(Qt::WindowStaysOnTopHint);

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("ガセット・スチフナー計算"), this);
    layout->addWidget(title);
    auto *top = new QHBoxLayout;
    layout->addLayout(top);
    top->addWidget(new GussetPicture(this));

    auto *frame1 = new QGroupBox(QStringLiteral("寸法計算するＰＬ"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto *f1 = new QVBoxLayout(frame1);
    // Index i of Check1 feeds in.check[i] in Command3_Click and PLCheck[i] in the shared settings,
    // so this order must match both.
    const char16_t *checks[] = {u"ＰＬ①のＷ寸法・Ｌ寸法", u"ＰＬ①の溶接寸法", u"ＰＬ②のＷ寸法・Ｌ寸法",
                                u"ＰＬ②の溶接寸法"};
    for (int i = 0; i < 4; ++i) {
        Check1[i] = new QCheckBox(QString::fromUtf16(checks[i]), frame1);
        Check1[i]->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        f1->addWidget(Check1[i]);
    }
    top->addWidget(frame1);

    // The settings beside the results, the paste mode beside the buttons: stacked one under the
    // other the window is taller than a small screen.
    auto *middle = new QHBoxLayout;
    layout->addLayout(middle);
    auto *bottom = new QHBoxLayout;

    auto *frame2 = new QGroupBox(QStringLiteral("詳細設定"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto *f2 = new QGridLayout(frame2);
    Combo1 = new QComboBox(frame2);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setFont(QFont(QStringLiteral("Noto Sans Mono CJK JP")));
    f2->addWidget(new QLabel(QStringLiteral("① 接続するＨ形鋼のサイズ"), frame2), 0, 0);
    f2->addWidget(Combo1, 0, 1, 1, 2);
    const char16_t *labels[] = {u"② α寸法", u"③ β寸法"};
    for (int i = 0; i < 2; ++i) {
        ImNumber1[i] = new QLineEdit(frame2);
        ImNumber1[i]->setObjectName(QStringLiteral("ImNumber1(%1)").arg(i));
        // The validator still lets the box be empty, which Command3_Click reads as 0.
        ImNumber1[i]->setValidator(new QIntValidator(0, 9999, ImNumber1[i]));
        ImNumber1[i]->setAlignment(Qt::AlignRight);
        f2->addWidget(new QLabel(QString::fromUtf16(labels[i]), frame2), 1 + i, 0);
        f2->addWidget(ImNumber1[i], 1 + i, 1);
        f2->addWidget(new QLabel(QStringLiteral("㎜"), frame2), 1 + i, 2);
    }
    SSCheck1 = new QCheckBox(QStringLiteral("ＰＬ①は近似寸法で計算する"), frame2);
    SSCheck1->setObjectName(QStringLiteral("SSCheck1"));
    SSCheck2 = new QCheckBox(QStringLiteral("寸法の端数は㎜まで計算する"), frame2);
    SSCheck2->setObjectName(QStringLiteral("SSCheck2"));
    f2->addWidget(new QLabel(QStringLiteral("④"), frame2), 3, 0, Qt::AlignRight);
    f2->addWidget(SSCheck1, 3, 1, 1, 2);
    f2->addWidget(new QLabel(QStringLiteral("⑤"), frame2), 4, 0, Qt::AlignRight);
    f2->addWidget(SSCheck2, 4, 1, 1, 2);
    auto *calc = new QPushButton(QStringLiteral("計算実行"), frame2);
    calc->setObjectName(QStringLiteral("Command3"));
    f2->addWidget(new QLabel(QStringLiteral("⑥"), frame2), 5, 0, Qt::AlignRight);
    f2->addWidget(calc, 5, 1);
    middle->addWidget(frame2);

    auto *frame3 = new QGroupBox(QStringLiteral("計算結果"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto *f3 = new QGridLayout(frame3);
    // LB1 holds PL① W, L, the cut piece's W and L, and the weld; LB2 holds PL② W, L and the weld,
    // as the grid below places them.
    for (int i = 0; i < 5; ++i) {
        LB1[i] = resultLabel(QStringLiteral("LB1(%1)").arg(i), frame3);
    }
    for (int i = 0; i < 3; ++i) {
        LB2[i] = resultLabel(QStringLiteral("LB2(%1)").arg(i), frame3);
    }
    auto text = [frame3](const QString &t) { return new QLabel(t, frame3); };
    f3->addWidget(text(QStringLiteral("Ｗ")), 0, 1);
    f3->addWidget(text(QStringLiteral("Ｌ")), 0, 3);
    f3->addWidget(text(QStringLiteral("・ＰＬ①寸法")), 1, 0);
    f3->addWidget(LB1[0], 1, 1);
    f3->addWidget(text(QStringLiteral("×")), 1, 2);
    f3->addWidget(LB1[1], 1, 3);
    QLabel *minus = text(QStringLiteral("－"));
    QLabel *times = text(QStringLiteral("×"));
    f3->addWidget(minus, 2, 0, Qt::AlignRight);
    f3->addWidget(LB1[2], 2, 1);
    f3->addWidget(times, 2, 2);
    f3->addWidget(LB1[3], 2, 3);
    // The second PL① row (the minus sign and the cut W × L) is hidden while SSCheck1 is on; see
    // the toggle handler and the restore step below.
    m_cutPiece = {minus, LB1[2], times, LB1[3]};
    f3->addWidget(text(QStringLiteral("・ＰＬ①溶接")), 3, 0);
    f3->addWidget(LB1[4], 3, 1);
    f3->addWidget(text(QStringLiteral("・ＰＬ②寸法")), 4, 0);
    f3->addWidget(LB2[0], 4, 1);
    f3->addWidget(text(QStringLiteral("×")), 4, 2);
    f3->addWidget(LB2[1], 4, 3);
    f3->addWidget(text(QStringLiteral("・ＰＬ②溶接")), 5, 0);
    f3->addWidget(LB2[2], 5, 1);
    middle->addWidget(frame3);

    auto *frame4 = new QGroupBox(QStringLiteral("貼り付けモード"), this);
    frame4->setObjectName(QStringLiteral("Frame4"));
    auto *f4 = new QVBoxLayout(frame4);
    auto *group = new QButtonGroup(this);
    group->setExclusive(false); // neither may be set, as the settings carried over allow
    const char16_t *modes[] = {u"上書きで拾い画面に貼り付ける", u"行挿入で拾い画面に貼り付ける"};
    for (int i = 0; i < 2; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf16(modes[i]), frame4);
        Option1[i]->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        // With auto-exclusion off, both buttons may be off; the handler below clears the other
        // button when one turns on. This keeps at most one on: turning Option1(1) on clears
        // Option1(0), and turning either off leaves both off.
        Option1[i]->setAutoExclusive(false);
        f4->addWidget(Option1[i]);
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                Option1[1 - i]->setChecked(false);
            }
        });
    }
    layout->addLayout(bottom);
    bottom->addWidget(frame4);

    auto *buttons = new QHBoxLayout;
    auto *set = new QPushButton(QStringLiteral("計算結果をセット"), this);
    set->setObjectName(QStringLiteral("Command1"));
    auto *cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    buttons->addStretch();
    buttons->addWidget(set);
    buttons->addWidget(cancel);
    bottom->addLayout(buttons);
    bottom->setAlignment(buttons, Qt::AlignBottom);
    // With autoDefault off, focusing one of these buttons does not make it the dialog's default
    // for Return.
    set->setAutoDefault(false);
    cancel->setAutoDefault(false);
    calc->setAutoDefault(false);
    common::returnPressesFocusedButton(this);

    connect(calc, &QPushButton::clicked, this, &GussetWindow::Command3_Click);
    // The window stays open, with the message from Command1_Click, when the results are refused.
    connect(set, &QPushButton::clicked, this, [this] {
        if (Command1_Click()) {
            close();
        }
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    connect(SSCheck1, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget *w : m_cutPiece) {
            w->setVisible(!on);
        }
    });

    // The sections of the kinds marked for the calculator, and the member passed in.
    QStringList items;
    QString listError;
    if (master) {
        db::Connection cn;
        if (cn.open(common::mstFile(QStringLiteral("鉄骨部材マスター.SD3")),
                    db::Connection::Mode::ReadOnly)) {
            items = gussetListItems(cn, true, &listError);
        } else {
            listError = db::failureText(QStringLiteral("部材マスターを読み込めませんでした。"), cn);
        }
    } else if (project->isOpen()) {
        items = gussetListItems(project->connection(), false, &listError);
    }
    if (!listError.isEmpty()) {
        // The list offers what was read; the calculation itself writes nothing.
        common::dialogs().error(listError);
    }
    Combo1->addItems(items);
    Combo1->setCurrentIndex(gussetFindItem(items, kind, a, b, c, d));

    // Defaults first, then the values done() kept from the previous opening override them.
    for (QCheckBox *box : Check1) {
        box->setChecked(true);
    }
    ImNumber1[0]->setText(QStringLiteral("0"));
    ImNumber1[1]->setText(QStringLiteral("0"));
    Result_Clear();
    const sheets::GussetParam &g = sheets::gGussetParam();
    for (int i = 0; i < 4; ++i) {
        Check1[i]->setChecked(g.PLCheck[i] != 0);
    }
    ImNumber1[0]->setText(g.AlphaBeta[0]);
    ImNumber1[1]->setText(g.AlphaBeta[1]);
    SSCheck1->setChecked(g.Approx != 0);
    SSCheck2->setChecked(g.MmUnit != 0);
    // Applied directly, because the setChecked above emits toggled only when the state changes.
    for (QWidget *w : m_cutPiece) {
        w->setVisible(!SSCheck1->isChecked());
    }
    // If both stored modes are set, checking Option1(1) second clears Option1(0) through the
    // toggle handler, so only insertion remains.
    Option1[0]->setChecked(g.PasteMode[0] != 0);
    Option1[1]->setChecked(g.PasteMode[1] != 0);

    // The calculate button is last. Return on it is not intercepted by eventFilter, so it reaches
    // the button itself.
    m_ring = {Check1[0],    Check1[1],    Check1[2], Check1[3], Combo1,
              ImNumber1[0], ImNumber1[1], SSCheck1,  SSCheck2,  calc};
    for (QWidget *w : m_ring) {
        w->installEventFilter(this);
    }
    common::setTabRing(this, m_ring);
    adjustSize();
    common::centreOnScreen(this);
}

std::optional<GussetHandOver> GussetWindow::Display(project::ProjectDb *project, const QString &kind,
                                                    double a, double b, double c, double d)
{
    // The hand-over is empty unless Command1_Click succeeded before the window closed.
    common::ModalDialog<GussetWindow> w(project, kind, a, b, c, d);
    w.exec();
    return w->handOver();
}

void GussetWindow::Result_Clear()
{
    for (QLabel *l : LB1) {
        l->clear();
    }
    for (QLabel *l : LB2) {
        l->clear();
    }
}

GussetResult GussetWindow::result() const
{
    // Taken from the label texts, so what is handed over is exactly what is shown, including empty
    // labels after Result_Clear.
    GussetResult r;
    for (int i = 0; i < 5; ++i) {
        r.gusset[i] = LB1[i]->text();
    }
    for (int i = 0; i < 3; ++i) {
        r.stiffener[i] = LB2[i]->text();
    }
    return r;
}

void GussetWindow::showResult(const GussetResult &r)
{
    for (int i = 0; i < 5; ++i) {
        LB1[i]->setText(r.gusset[i]);
    }
    for (int i = 0; i < 3; ++i) {
        LB2[i]->setText(r.stiffener[i]);
    }
}

void GussetWindow::Command3_Click()
{
    // Cleared first, so no earlier result stays on screen while the new one is computed.
    Result_Clear();
    GussetInput in;
    // With no selection, or a text gussetItemSizes cannot split, in.size keeps its default.
    if (Combo1->currentIndex() >= 0) {
        std::array<common::Currency, 4> sizes{};
        if (gussetItemSizes(Combo1->currentText(), sizes)) {
            in.size = sizes;
        }
    }
    // An empty α or β box counts as 0.
    in.alpha = common::Currency::fromInt(ImNumber1[0]->text().trimmed().toInt());
    in.beta = common::Currency::fromInt(ImNumber1[1]->text().trimmed().toInt());
    for (int i = 0; i < 4; ++i) {
        in.check[i] = Check1[i]->isChecked();
    }
    in.approx = SSCheck1->isChecked();
    in.mmUnit = SSCheck2->isChecked();
    showResult(gussetCalc(in));
}

bool GussetWindow::Command1_Click()
{
    const GussetResult r = result();
    // Both paste options go to the check, so the message can also concern the paste mode and not
    // only the results.
    const QString message = gussetCheckInput(r, Option1[0]->isChecked(), Option1[1]->isChecked());
    if (!message.isEmpty()) {
        common::dialogs().error(message);
        return false;
    }
    m_handOver = GussetHandOver{r, Option1[1]->isChecked()};
    return true;
}

// QDialog routes accept, reject and a window close through done(), so these settings are kept
// whichever way the window ends.
void GussetWindow::done(int r)
{
    // Kept however the window closes, so that the next opening starts from them.
    sheets::GussetParam &g = sheets::gGussetParam();
    for (int i = 0; i < 4; ++i) {
        g.PLCheck[i] = tick(Check1[i]);
    }
    g.AlphaBeta[0] = ImNumber1[0]->text();
    g.AlphaBeta[1] = ImNumber1[1]->text();
    g.Approx = tick(SSCheck1);
    g.MmUnit = tick(SSCheck2);
    // A checked mode is stored as -1; the constructor reads any non-zero value as checked.
    g.PasteMode[0] = Option1[0]->isChecked() ? -1 : 0;
    g.PasteMode[1] = Option1[1]->isChecked() ? -1 : 0;
    QDialog::done(r);
}

// Return or Enter moves to the next ring widget, and Shift moves to the previous one, wrapping
// round. With n = 10, Shift+Return on Check1(0) gives (0 + 9) % 10 = 9, the calculate button.
// Return on that last widget is passed on unchanged.
bool GussetWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const int i = int(m_ring.indexOf(static_cast<QWidget *>(watched)));
            if (i >= 0 && i < m_ring.size() - 1) {
                const int n = int(m_ring.size());
                m_ring[(i + ((key->modifiers() & Qt::ShiftModifier) ? n - 1 : 1)) % n]->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qmz3::overview::ui
