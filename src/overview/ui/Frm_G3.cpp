/*
 * Builds the 物件概要３ screen: two side-by-side group boxes, painting and fire-proofing, each with
 * nine rows of a check box and a name combo whose suggestions come from two master files. The
 * constructor builds the widgets, loads the project's Gaiyou3Form and copies it into them. form()
 * reads the widgets back into a Gaiyou3Form, and queryUnload saves it with gaiyou3Save. Rows run 1
 * to 9 in every array here, so slot 0 is never created or read.
 */
#include "overview/ui/Frm_G3.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "db/Connection.h"
#include "overview/CodeTables.h"
#include "overview/ui/NameCombo.h"
#include "project/ProjectDb.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qmz3::overview::ui {

Frm_G3::Frm_G3(const project::ui::Session &projectSession, QWidget *parent)
    : OverviewScreen(GuidedEntry::Screen::G3, QStringLiteral("物件概要３"), projectSession, parent)
{
    // The masters only suggest names: one not read whole is told, and the screen stays editable.
    QStringList suggestionErrors(2);
    // Each master writes into its own slot of the two-element list, so the messages keep
    // paint-then-fire order and an untouched slot stays empty.
    const QStringList paints = gaiyou3PaintSuggestions(
        common::mstFile(QStringLiteral("鉄骨塗装マスター.SD3")), &suggestionErrors[0]);
    const QStringList fires =
        gaiyou3FireSuggestions(common::mstFile(QStringLiteral("鉄骨耐火マスター.SD3")), &suggestionErrors[1]);

    auto *outer = new QVBoxLayout(panel());
    auto *columns = new QHBoxLayout;
    outer->addLayout(columns);
    // Fills rows 1..9 of the given arrays and names the widgets after the prefix, e.g. "chkTos(3)"
    // and "cmbTos(3)"; row 10 holds the note spanning all three columns.
    auto area = [&](const QString &title, const QString &prefix, const QStringList &items,
                    std::array<QCheckBox *, 10> &checks, std::array<NameCombo *, 10> &boxes,
                    const QString &what) {
        auto *box = new QGroupBox(title, panel());
        auto *grid = new QGridLayout(box);
        for (int i = 1; i <= 9; ++i) {
            checks[i] = new QCheckBox(box);
            checks[i]->setObjectName(QStringLiteral("chk%1(%2)").arg(prefix).arg(i));
            boxes[i] =
                new NameCombo(QStringLiteral("cmb%1(%2)").arg(prefix).arg(i), items, CodeNameBytes, box);
            grid->addWidget(new QLabel(QString::number(i).rightJustified(2, u' '), box), i, 0);
            grid->addWidget(checks[i], i, 1);
            grid->addWidget(boxes[i], i, 2);
            // Wide enough for eighteen digit widths of the combo's own font, plus 32 pixels.
            boxes[i]->setMinimumWidth(boxes[i]->fontMetrics().horizontalAdvance(QString(18, u'0')) + 32);
        }
        grid->addWidget(
            new QLabel(
                what + QStringLiteral("\n半角１６(全角８)"
                                      "文字以内で入力\n・拾いにおいて名称未入力時は、\nコード１になります。"),
                box),
            10, 0, 1, 3);
        columns->addWidget(box);
    };
    area(QStringLiteral("塗装名称設定"), QStringLiteral("Tos"), paints, chkTos, cmbTos,
         QStringLiteral("・錆止め塗装を拾う場合、名称を"));
    area(QStringLiteral("耐火被覆名称設定"), QStringLiteral("Tai"), fires, chkTai, cmbTai,
         QStringLiteral("・耐火被覆を拾う場合、名称を"));
    auto *close = new QPushButton(QStringLiteral("閉じる"), panel());
    close->setObjectName(QStringLiteral("cmd_FormClose"));
    connect(close, &QPushButton::clicked, this, &Frm_G3::closeScreen);
    outer->addWidget(close, 0, Qt::AlignRight);
    outer->addStretch();

    setRing(gaiyou3Ring());

    QString error;
    // Read after every widget exists, since the loop below writes straight into them.
    const Gaiyou3Form f = gaiyou3Load(session().project(), GuidedEntry::isNewFile(), &error);
    for (int i = 1; i <= 9; ++i) {
        chkTos[i]->setChecked(f.chkTos[i]);
        cmbTos[i]->setEditText(f.cmbTos[i]);
        chkTai[i]->setChecked(f.chkTai[i]);
        cmbTai[i]->setEditText(f.cmbTai[i]);
    }
    // Drops the empty slots, so only failing masters remain: if the paint master reads but the
    // fire master does not, one message is left.
    suggestionErrors.removeAll(QString());
    // A load error is shown on its own; the suggestion messages are then not shown.
    if (!error.isEmpty()) {
        showUnreadable(error);
    } else if (!suggestionErrors.isEmpty()) {
        common::dialogs().error(suggestionErrors.join(u'\n'));
    }
}

Gaiyou3Form Frm_G3::form() const
{
    Gaiyou3Form f;
    for (int i = 1; i <= 9; ++i) {
        f.chkTos[i] = chkTos[i]->isChecked();
        f.cmbTos[i] = cmbTos[i]->currentText();
        f.chkTai[i] = chkTai[i]->isChecked();
        f.cmbTai[i] = cmbTai[i]->currentText();
    }
    return f;
}

bool Frm_G3::queryUnload()
{
    // A screen that was not read closes without saving.
    if (isUnreadable()) {
        return true;
    }
    // On a failed save the database's failure text is shown and false keeps the screen open.
    if (!gaiyou3Save(form(), session().project())) {
        common::dialogs().runtimeError(
            QStringLiteral("Frm_G3"), 0,
            db::failureText(QStringLiteral("物件概要３を保存できませんでした。"), session().project().connection()));
        return false;
    }
    return true;
}

} // namespace qmz3::overview::ui
