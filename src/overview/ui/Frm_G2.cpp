#include "overview/ui/Frm_G2.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "overview/CodeTables.h"
#include "overview/ui/NameCombo.h"
#include "project/ProjectDb.h"
#include "sheets/ui/SheetCellValidator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qmz3::overview::ui {

namespace {

QString fullWidthLetter(int i)
{
    return QString(QChar(0xFF20 + i)); // Ａ..Ｗ
}

void widthFor(QWidget *w, int characters)
{
    w->setMinimumWidth(w->fontMetrics().horizontalAdvance(QString(characters, u'0')) + 32);
}

QCheckBox *check(const QString &name, QWidget *parent)
{
    auto *c = new QCheckBox(parent);
    c->setObjectName(name);
    return c;
}

} // namespace

Frm_G2::Frm_G2(const project::ui::Session &projectSession, QWidget *parent)
    : OverviewScreen(GuidedEntry::Screen::G2, QStringLiteral("物件概要２"), projectSession, parent)
{
    // The masters only suggest names: one not read whole is told, and the screen stays editable.
    QStringList suggestionErrors(2);
    const QStringList materials = gaiyou2MaterialSuggestions(
        common::mstFile(QStringLiteral("鉄骨材質マスター.SD3")), &suggestionErrors[0]);
    const QStringList parts =
        gaiyou2PartSuggestions(common::mstFile(QStringLiteral("鉄骨部位マスター.SD3")), &suggestionErrors[1]);

    auto *columns = new QHBoxLayout(panel());

    auto *zaiBox = new QGroupBox(QStringLiteral("材質名称設定"), panel());
    auto *zaiGrid = new QGridLayout(zaiBox);
    // Rows close together: all 24 materials and the close button fit the opening size.
    zaiGrid->setVerticalSpacing(0);
    for (int i = 1; i <= 23; ++i) {
        chkZai[i] = check(QStringLiteral("chkZai(%1)").arg(i), zaiBox);
        cmbZai[i] = new NameCombo(QStringLiteral("cmbZai(%1)").arg(i), materials, MaterialNameBytes, zaiBox);
        zaiGrid->addWidget(new QLabel(fullWidthLetter(i), zaiBox), i, 0);
        zaiGrid->addWidget(chkZai[i], i, 1);
        zaiGrid->addWidget(cmbZai[i], i, 2);
        widthFor(cmbZai[i], 10);
        connect(cmbZai[i], &NameCombo::nameCommitted, this, [this, i] { refreshDefaultItem(i); });
    }
    auto *chkZaiX = check(QStringLiteral("chkZaiX"), zaiBox);
    chkZaiX->setChecked(true);
    chkZaiX->setEnabled(false);
    zaiGrid->addWidget(new QLabel(QStringLiteral("Ｘ"), zaiBox), 24, 0);
    zaiGrid->addWidget(chkZaiX, 24, 1);
    zaiGrid->addWidget(new QLabel(QStringLiteral("材質無し"), zaiBox), 24, 2);
    zaiGrid->addWidget(
        new QLabel(QStringLiteral("・使用する材質を、半角８(全角４)文字以内で入力（必須）"), zaiBox), 25, 0,
        1, 3);

    auto *middle = new QVBoxLayout;
    auto *defBox = new QGroupBox(QStringLiteral("拾いにおける材質未入力時の基準値（必須）"), panel());
    auto *defGrid = new QGridLayout(defBox);
    Combo1 = new QComboBox(defBox);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo2 = new QComboBox(defBox);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    widthFor(Combo1, 12);
    widthFor(Combo2, 12);
    // The 25 materials open as a list of some rows that fits the screen, not one of all of them.
    for (QComboBox *c : {Combo1, Combo2}) {
        c->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
        c->setMaxVisibleItems(12);
    }
    defGrid->addWidget(new QLabel(QStringLiteral("鋼材の場合 ・・・"), defBox), 0, 0);
    defGrid->addWidget(Combo1, 0, 1);
    defGrid->addWidget(new QLabel(QStringLiteral("とする。"), defBox), 0, 2);
    defGrid->addWidget(new QLabel(QStringLiteral("ﾎﾞﾙﾄの場合 ・・・"), defBox), 1, 0);
    defGrid->addWidget(Combo2, 1, 1);
    defGrid->addWidget(new QLabel(QStringLiteral("とする。"), defBox), 1, 2);
    middle->addWidget(defBox);

    auto *buiBox = new QGroupBox(QStringLiteral("部位名称設定"), panel());
    auto *buiGrid = new QGridLayout(buiBox);
    buiGrid->setVerticalSpacing(0);
    buiGrid->addWidget(new QLabel(QStringLiteral("節階区分"), buiBox), 0, 3);
    for (int k = 1; k <= 16; ++k) {
        chkBui[k] = check(QStringLiteral("chkBui(%1)").arg(k), buiBox);
        cmbBuiM[k] = new NameCombo(QStringLiteral("cmbBuiM(%1)").arg(k), parts, CodeNameBytes, buiBox);
        cmbBuiS[k] = new QComboBox(buiBox);
        cmbBuiS[k]->setObjectName(QStringLiteral("cmbBuiS(%1)").arg(k));
        cmbBuiS[k]->addItems(gaiyou2ClassList());
        buiGrid->addWidget(new QLabel(QString::number(k).rightJustified(2, u' '), buiBox), k, 0);
        buiGrid->addWidget(chkBui[k], k, 1);
        buiGrid->addWidget(cmbBuiM[k], k, 2);
        buiGrid->addWidget(cmbBuiS[k], k, 3);
        widthFor(cmbBuiM[k], 18);
        widthFor(cmbBuiS[k], 6);
    }
    buiGrid->addWidget(
        new QLabel(QStringLiteral("・部位別集計で使用する部位を、半角１６(全角８)\n文字以内で入力（必須）\n"
                                  "・節階区分  [節拾い][階拾い][なし] から選択"),
                   buiBox),
        17, 0, 1, 4);
    middle->addWidget(buiBox);

    auto *kruiBox = new QGroupBox(QStringLiteral("加工分類名称設定"), panel());
    auto *kruiGrid = new QGridLayout(kruiBox);
    kruiGrid->setVerticalSpacing(0);
    for (int k = 1; k <= 16; ++k) {
        chkKRui[k] = check(QStringLiteral("chkKRui(%1)").arg(k), kruiBox);
        imKRui[k] = new QLineEdit(kruiBox);
        imKRui[k]->setObjectName(QStringLiteral("imKRui(%1)").arg(k));
        imKRui[k]->setValidator(new sheets::SheetCellValidator(0, CodeNameBytes, imKRui[k]));
        kruiGrid->addWidget(new QLabel(QString::number(k).rightJustified(2, u' '), kruiBox), k, 0);
        kruiGrid->addWidget(chkKRui[k], k, 1);
        kruiGrid->addWidget(imKRui[k], k, 2);
    }
    kruiGrid->addWidget(
        new QLabel(
            QStringLiteral("・加工別集計で使用する加工分類名称を、\n半角１６(全角８)文字以内で入力（任意）\n"
                           "・拾いで未入力時はコード１になります。"),
            kruiBox),
        17, 0, 1, 3);
    auto *right = new QVBoxLayout;
    right->addWidget(kruiBox);
    auto *close = new QPushButton(QStringLiteral("閉じる"), panel());
    close->setObjectName(QStringLiteral("cmd_FormClose"));
    connect(close, &QPushButton::clicked, this, &Frm_G2::closeScreen);
    right->addWidget(close, 0, Qt::AlignRight);
    right->addStretch();

    columns->addWidget(zaiBox);
    columns->addLayout(middle);
    columns->addLayout(right);

    // Rows packed tightly: the 24 materials, the 16 parts with their notes and the close button
    // all fit the opening size, whatever the font's line spacing, so that nothing needs scrolling.
    const int rowHeight = fontMetrics().height() + 4;
    for (QGridLayout *grid : {zaiGrid, buiGrid, kruiGrid}) {
        for (int i = 0; i < grid->count(); ++i) {
            QWidget *w = grid->itemAt(i)->widget();
            if (qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w)) {
                w->setFixedHeight(rowHeight);
            }
        }
    }

    setRing(gaiyou2Ring());

    QString error;
    const Gaiyou2Form f = gaiyou2Load(session().project(), &error);
    for (int i = 1; i <= 23; ++i) {
        chkZai[i]->setChecked(f.chkZai[i]);
        cmbZai[i]->setEditText(f.cmbZai[i]);
    }
    const QStringList defaults = gaiyou2DefaultList(f);
    Combo1->addItems(defaults);
    Combo2->addItems(defaults);
    Combo1->setCurrentIndex(f.defaultSteel);
    Combo2->setCurrentIndex(f.defaultBolt);
    for (int k = 1; k <= 16; ++k) {
        chkBui[k]->setChecked(f.chkBui[k]);
        cmbBuiM[k]->setEditText(f.cmbBuiM[k]);
        cmbBuiS[k]->setCurrentIndex(f.cmbBuiS[k]);
        chkKRui[k]->setChecked(f.chkKRui[k]);
        imKRui[k]->setText(f.imKRui[k]);
    }
    suggestionErrors.removeAll(QString());
    if (!error.isEmpty()) {
        showUnreadable(error);
    } else if (!suggestionErrors.isEmpty()) {
        common::dialogs().error(suggestionErrors.join(u'\n'));
    }
}

void Frm_G2::refreshDefaultItem(int i)
{
    const QString item = QString(QChar(u'A' + i - 1)) + u':' + cmbZai[i]->currentText();
    Combo1->setItemText(i, item);
    Combo2->setItemText(i, item);
}

Gaiyou2Form Frm_G2::form() const
{
    Gaiyou2Form f;
    for (int i = 1; i <= 23; ++i) {
        f.chkZai[i] = chkZai[i]->isChecked();
        f.cmbZai[i] = cmbZai[i]->currentText();
    }
    f.defaultSteel = Combo1->currentIndex();
    f.defaultBolt = Combo2->currentIndex();
    for (int k = 1; k <= 16; ++k) {
        f.chkBui[k] = chkBui[k]->isChecked();
        f.cmbBuiM[k] = cmbBuiM[k]->currentText();
        f.cmbBuiS[k] = cmbBuiS[k]->currentIndex();
        f.chkKRui[k] = chkKRui[k]->isChecked();
        f.imKRui[k] = imKRui[k]->text();
    }
    return f;
}

bool Frm_G2::queryUnload()
{
    if (isUnreadable()) {
        return true;
    }
    Gaiyou2Form f = form();
    const CloseResult r = gaiyou2Close(f, session().project(), common::dialogs());
    // The defaults' letters stay marked used even when a later check fails.
    for (int i = 1; i <= 23; ++i) {
        chkZai[i]->setChecked(f.chkZai[i]);
    }
    if (!r.closed && !r.focus.isEmpty()) {
        focusField(r.focus);
    }
    return r.closed;
}

} // namespace qmz3::overview::ui
