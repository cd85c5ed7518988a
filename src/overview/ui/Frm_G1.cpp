#include "overview/ui/Frm_G1.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "sheets/ui/SheetCellValidator.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace qmz3::overview::ui {

namespace {
const char *const areaNames[3] = {"K_MENSEKI", "Y_MENSEKI", "N_YOUSEKI"};
const int areaLengths[3] = {8, 9, 10};
} // namespace

QLineEdit *Frm_G1::edit(const QString &name, int maxLength, const QString &pattern)
{
    auto *e = new QLineEdit(panel());
    e->setObjectName(name);
    if (maxLength > 0) {
        e->setMaxLength(maxLength);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(maxLength + 2, u'0')) + 8);
    }
    if (!pattern.isEmpty()) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
    }
    e->installEventFilter(this);
    return e;
}

Frm_G1::Frm_G1(const project::ui::Session &projectSession, QWidget *parent)
    : OverviewScreen(GuidedEntry::Screen::G1, QStringLiteral("物件概要１"), projectSession, parent)
{
    const QString digits = QStringLiteral("[0-9]*");
    K_NO_Y = edit(QStringLiteral("K_NO_Y"), 4, digits);
    K_NO_M = edit(QStringLiteral("K_NO_M"), 2, digits);
    K_NO_D = edit(QStringLiteral("K_NO_D"), 2, digits);
    K_NO_MUNE = edit(QStringLiteral("K_NO_MUNE"), 1, {});
    KMEI = edit(QStringLiteral("KMEI"), 0, {});
    KMEI->setValidator(new sheets::SheetCellValidator(0, KoujiNameBytes, KMEI));
    YOUTO = new QComboBox(panel());
    YOUTO->setObjectName(QStringLiteral("YOUTO"));
    KOZO = new QComboBox(panel());
    KOZO->setObjectName(QStringLiteral("KOZO"));
    for (int i = 0; i < 3; ++i) {
        Text1[i] = edit(QStringLiteral("Text1(%1)").arg(i), 2, digits);
        m_areas[i] = edit(QString::fromLatin1(areaNames[i]), areaLengths[i], QStringLiteral("[0-9.]*"));
    }
    // Sets the name from the project's file name, as a new project's load does.
    auto *setName = new QPushButton(QStringLiteral("ﾌｧｲﾙ名をｾｯﾄ"), panel());
    setName->setObjectName(QStringLiteral("Command1"));
    setName->hide();
    connect(setName, &QPushButton::clicked, this, [this] {
        const QString name = QFileInfo(project::projectState().WorkFile).fileName();
        KMEI->setText(name.left(name.size() - 4));
    });
    auto *exit = new QPushButton(QStringLiteral("閉じる"), panel());
    exit->setObjectName(QStringLiteral("Com_EXIT"));
    connect(exit, &QPushButton::clicked, this, &Frm_G1::closeScreen);

    auto *grid = new QGridLayout(panel());
    int row = 0;
    auto label = [&](const QString &text) { grid->addWidget(new QLabel(text, panel()), row, 0); };
    auto line = [&](std::initializer_list<QWidget *> widgets) {
        auto *box = new QHBoxLayout;
        for (QWidget *w : widgets) {
            box->addWidget(w);
        }
        box->addStretch();
        grid->addLayout(box, row++, 1);
    };
    auto text = [this](const QString &t) { return new QLabel(t, panel()); };
    label(QStringLiteral("①工事ＮＯ．"));
    line({K_NO_Y, text(QStringLiteral("年")), K_NO_M, text(QStringLiteral("月")), K_NO_D,
          text(QStringLiteral("日")), K_NO_MUNE, text(QStringLiteral("棟"))});
    label(QStringLiteral("②工事名称"));
    line({KMEI});
    label(QStringLiteral("③用途"));
    line({YOUTO});
    label(QStringLiteral("④構造"));
    line({KOZO});
    label(QStringLiteral("⑤階構成"));
    line({text(QStringLiteral("B")), Text1[0], Text1[1], text(QStringLiteral("P")), Text1[2]});
    const char16_t *areaLabels[3] = {u"⑥建築面積", u"⑦延床面積", u"⑧延容積"};
    const char16_t *units[3] = {u"㎡", u"㎡", u"m3"};
    for (int i = 0; i < 3; ++i) {
        label(QString::fromUtf16(areaLabels[i]));
        line({m_areas[i], text(QString::fromUtf16(units[i]))});
    }
    grid->addWidget(exit, row++, 1, Qt::AlignRight);
    grid->setRowStretch(row, 1);
    KMEI->setFixedWidth(KMEI->fontMetrics().horizontalAdvance(QString(42, u'0')) + 8);
    for (QComboBox *combo : {YOUTO, KOZO}) {
        combo->setMinimumWidth(combo->fontMetrics().horizontalAdvance(QString(26, u'0')) + 24);
        // A list of a hundred uses opens as a scrolled list of some rows, not over the whole
        // screen's height.
        combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
        combo->setMaxVisibleItems(16);
    }

    setRing(gaiyou1Ring());

    const project::ProjectState &s = project::projectState();
    // A use or structure list not read whole cannot show the stored code, and the close would store
    // it as none: like a row not read, it makes the screen read-only.
    QStringList errors(3);
    const QStringList uses = gaiyou1UseList(common::mstFile(QStringLiteral("鉄骨用途ﾏｽﾀｰ.SD3")), &errors[0]);
    const QStringList structures =
        gaiyou1StructureList(common::mstFile(QStringLiteral("鉄骨構造ﾏｽﾀｰ.SD3")), &errors[1]);
    YOUTO->addItems(uses);
    KOZO->addItems(structures);
    m_loaded =
        gaiyou1Load(session().project(), uses, structures, GuidedEntry::isNewFile(), s.WorkFile, &errors[2]);
    showForm(m_loaded);
    errors.removeAll(QString());
    if (!errors.isEmpty()) {
        showUnreadable(errors.join(u'\n'));
    }
}

void Frm_G1::showForm(const Gaiyou1Form &f)
{
    K_NO_Y->setText(f.kojiNoYear);
    K_NO_M->setText(f.kojiNoMonth);
    K_NO_D->setText(f.kojiNoDay);
    K_NO_MUNE->setText(f.kojiNoMune);
    KMEI->setText(f.kojiMeisho);
    YOUTO->setCurrentIndex(f.youto);
    KOZO->setCurrentIndex(f.kozo);
    for (int i = 0; i < 3; ++i) {
        Text1[i]->setText(f.floorCounts[i]);
        m_areas[i]->setText(f.areas[i]);
    }
}

Gaiyou1Form Frm_G1::form() const
{
    Gaiyou1Form f = m_loaded;
    f.kojiNoYear = K_NO_Y->text();
    f.kojiNoMonth = K_NO_M->text();
    f.kojiNoDay = K_NO_D->text();
    f.kojiNoMune = K_NO_MUNE->text();
    f.kojiMeisho = KMEI->text();
    f.youto = YOUTO->currentIndex();
    f.youtoText = YOUTO->currentText();
    f.kozo = KOZO->currentIndex();
    f.kozoText = KOZO->currentText();
    for (int i = 0; i < 3; ++i) {
        f.floorCounts[i] = Text1[i]->text();
        f.areas[i] = m_areas[i]->text();
    }
    return f;
}

bool Frm_G1::queryUnload()
{
    if (isUnreadable()) {
        return true;
    }
    Gaiyou1Form f = form();
    const CloseResult r = gaiyou1Close(f, session().project(), GuidedEntry::isNewFile(), common::dialogs());
    // The blank-area answer may have filled boxes; show what was (or would be) stored.
    for (int i = 0; i < 3; ++i) {
        m_areas[i]->setText(f.areas[i]);
    }
    if (!r.closed && !r.focus.isEmpty()) {
        focusField(r.focus);
    }
    return r.closed;
}

bool Frm_G1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *e = qobject_cast<QLineEdit *>(watched)) {
            QMetaObject::invokeMethod(e, &QLineEdit::selectAll, Qt::QueuedConnection);
        }
    } else if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < 3; ++i) {
            if (watched == m_areas[i]) {
                // A value whose format is longer than the box stays as typed: cut to the box it
                // would read as another number (the close refuses it with the limit message).
                const QString shown = gaiyou1FormatArea(i, m_areas[i]->text());
                if (shown.size() <= m_areas[i]->maxLength()) {
                    m_areas[i]->setText(shown);
                }
            } else if (watched == Text1[i]) {
                Text1[i]->setText(gaiyou1FormatCount(Text1[i]->text()));
            }
        }
    }
    return OverviewScreen::eventFilter(watched, event);
}

} // namespace qmz3::overview::ui
