#include "settings/ui/HijyuDialog.h"

#include "common/Dialogs.h"
#include "settings/ui/SettingsPictures.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace qmz3::settings::ui {

namespace {

const char16_t *const wideCodes[] = {u"ＢＨ", u"ＢＴ", u"ＴＨ", u"ＢＢ", u"ＢＸ", u"ＢＹ", u"ＰＬ"};

QLabel *label(QWidget *parent, QBoxLayout *layout, const QString &text, const QString &name = {})
{
    auto *l = new QLabel(text, parent);
    if (!name.isEmpty()) {
        l->setObjectName(name);
    }
    layout->addWidget(l);
    return l;
}

} // namespace

QString HijyuDialog::formName(Store store, HijyuKind kind)
{
    return weightFormName(store, hijyuCode(kind));
}

HijyuDialog::HijyuDialog(Store store, db::Connection &cn, HijyuKind kind, bool welds, QWidget *parent)
    : SettingsDialog(formName(store, kind),
                     QString::fromUtf16(wideCodes[int(kind)]) + QStringLiteral("の単重計算"), parent),
      m_cn(cn), m_kind(kind)
{
    const QString wide = QString::fromUtf16(wideCodes[int(kind)]);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(closeButton(), 0, Qt::AlignLeft);
    label(this, layout,
          kind == HijyuKind::PL ? QStringLiteral("材種 ＰＬ") : QStringLiteral("材種 %1（単材）").arg(wide),
          QStringLiteral("Label5"));

    auto *body = new QHBoxLayout;
    layout->addLayout(body);
    auto *pictures = new QVBoxLayout;
    body->addLayout(pictures);
    const auto section = Section(int(kind));
    for (int i = 0; i < (kind == HijyuKind::PL ? 1 : 2); ++i) {
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image1(%1)").arg(i));
        image->setPixmap(sectionPicture(section, i == 0 && kind != HijyuKind::PL));
        image->setStyleSheet(QStringLiteral("background-color: #C0FFC0;"));
        pictures->addWidget(image);
    }

    auto *text = new QVBoxLayout;
    body->addLayout(text);
    // The box takes digits and points only; what they make is checked at close.
    m_gravity = new QLineEdit(this);
    m_gravity->setObjectName(QStringLiteral("ImText1"));
    m_gravity->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), m_gravity));
    m_gravity->setMaximumWidth(60);
    m_gravity->installEventFilter(this);
    auto mirrorLabel = [this](const QString &name) {
        auto *l = new QLabel(QStringLiteral("99.99"), this);
        l->setObjectName(name);
        m_mirrors << l;
        return l;
    };
    label(this, text, QStringLiteral("＜単重の計算式＞"));
    auto *weight = new QHBoxLayout;
    auto *weight2 = new QHBoxLayout;
    text->addLayout(weight);
    text->addLayout(weight2);
    auto add = [this](QHBoxLayout *row, const QString &t) { row->addWidget(new QLabel(t, this)); };
    switch (kind) {
    case HijyuKind::BH:
        label(this, text, QStringLiteral("ＢＨを単材集計するとした場合の、ｍ当たりの重量（㎏/ｍ）"));
        add(weight, QStringLiteral("｛ ( B X D X"));
        weight->addWidget(m_gravity);
        add(weight, QStringLiteral(") X 2 ｝"));
        add(weight2, QStringLiteral("+｛ ( A - D X 2 ) X C X"));
        weight2->addWidget(mirrorLabel(QStringLiteral("Label0")));
        add(weight2, QStringLiteral("｝"));
        break;
    case HijyuKind::BT:
        label(this, text, QStringLiteral("ＢＴを単材集計するとした場合の、ｍ当たりの重量（㎏/ｍ）"));
        add(weight, QStringLiteral("｛ ( B X D X"));
        weight->addWidget(m_gravity);
        add(weight, QStringLiteral(")｝"));
        add(weight2, QStringLiteral("+｛ ( A - D ) X C X"));
        weight2->addWidget(mirrorLabel(QStringLiteral("Label0")));
        add(weight2, QStringLiteral("｝"));
        break;
    case HijyuKind::TH:
        label(this, text, QStringLiteral("ＴＨを単材集計するとした場合の、ｍ当たりの重量（㎏/ｍ）"));
        add(weight, QStringLiteral("｛ 材種Ｔ(ｻｲｽﾞB X D)の単重 X 2 ｝"));
        add(weight2, QStringLiteral("+｛ ( A - ( D +"));
        m_extra = numberBox(this, QStringLiteral("ImNumber1"), 3);
        weight2->addWidget(m_extra);
        add(weight2, QStringLiteral(") X 2 ) X C X"));
        weight2->addWidget(m_gravity);
        add(weight2, QStringLiteral("｝"));
        break;
    case HijyuKind::BB:
        label(this, text, QStringLiteral("ＢＢを単材集計するとした場合の、ｍ当たりの重量（㎏/ｍ）"));
        add(weight, QStringLiteral("｛ ( A X C X"));
        weight->addWidget(m_gravity);
        add(weight, QStringLiteral(") X 2 ｝"));
        add(weight2, QStringLiteral("+｛ ( B - C X 2 ) X D X"));
        weight2->addWidget(mirrorLabel(QStringLiteral("Label0")));
        add(weight2, QStringLiteral("X 2 ｝"));
        break;
    case HijyuKind::BX:
    case HijyuKind::BY: {
        const bool bx = kind == HijyuKind::BX;
        label(this, text, QStringLiteral("%1を単材集計するとした場合の、ｍ当たりの重量（㎏/ｍ）").arg(wide));
        add(weight, QStringLiteral("｛ ( B X D X"));
        weight->addWidget(m_gravity);
        add(weight, bx ? QStringLiteral(") X 4 ｝") : QStringLiteral(") X 3 ｝"));
        add(weight2, QStringLiteral("+｛ ( A - D X 2 ) X C X"));
        weight2->addWidget(mirrorLabel(QStringLiteral("Label0(0)")));
        add(weight2, QStringLiteral("X 1 ｝"));
        auto *weight3 = new QHBoxLayout;
        text->addLayout(weight3);
        add(weight3,
            bx ? QStringLiteral("+｛ ( A - D X 2 - C ) X C X") : QStringLiteral("+｛ ( A - D - C/2 ) X C X"));
        weight3->addWidget(mirrorLabel(QStringLiteral("Label0(1)")));
        add(weight3, QStringLiteral("X 1 ｝"));
        break;
    }
    case HijyuKind::PL:
        label(this, text, QStringLiteral("㎡当たりの重量（㎏/㎡）"));
        add(weight, QStringLiteral("A X"));
        weight->addWidget(m_gravity);
        break;
    }
    weight->addStretch();
    weight2->addStretch();
    label(this, text, QStringLiteral("＜面積の計算式＞"));
    if (kind == HijyuKind::PL) {
        label(this, text, QStringLiteral("㎡当たりの塗装面積（㎡/㎡）"));
        label(this, text, QStringLiteral("拾い寸法　W X L X 2"));
    } else {
        label(this, text,
              QStringLiteral("%1を単材集計するとした場合の、ｍ当たりの塗装面積（㎡/ｍ）").arg(wide));
    }
    switch (kind) {
    case HijyuKind::BH:
    case HijyuKind::TH:
        label(this, text, QStringLiteral("( A + B X 2 - C ) X 2"));
        break;
    case HijyuKind::BT:
        label(this, text, QStringLiteral("( A + B ) X 2"));
        break;
    case HijyuKind::BB: {
        auto *box = new QGroupBox(this);
        auto *v = new QVBoxLayout(box);
        m_formula =
            optionButtons(box, v, QStringLiteral("Option1"),
                          {QStringLiteral("( A + B ) X 2"), QStringLiteral("( A X 4 ) + ( B - C X 2 ) X 4"),
                           QStringLiteral("( A + B ) X 2 + ( A - D X 2 ) X 2 + ( B - C X 2 ) X 2")});
        text->addWidget(box);
        break;
    }
    case HijyuKind::BX:
        label(this, text, QStringLiteral("( A X 4 ) + ( B - C ) X 8"));
        break;
    case HijyuKind::BY:
        label(this, text, QStringLiteral("( A X 4 ) + ( B X 6 ) - ( C X 5 )"));
        break;
    case HijyuKind::PL:
        break;
    }
    text->addStretch();

    Hijyu h;
    QString error;
    m_loaded = LoadHijyu(cn, kind, h, &error);
    if (!m_loaded) {
        common::dialogs().error(error);
    }
    m_gravity->setText(h.gravity);
    if (m_extra) {
        m_extra->setText(h.thExtra);
    }
    if (m_formula) {
        checkIndex(m_formula, h.bbFormula);
    }
    mirror();
    if (kind != HijyuKind::PL) {
        findChild<QLabel *>(QStringLiteral("Image1(0)"))->setVisible(welds);
        findChild<QLabel *>(QStringLiteral("Image1(1)"))->setVisible(!welds);
    }
}

void HijyuDialog::mirror()
{
    for (QLabel *l : std::as_const(m_mirrors)) {
        l->setText(m_gravity->text());
    }
}

bool HijyuDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_gravity && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            mirror();
            return true;
        }
    }
    return SettingsDialog::eventFilter(watched, event);
}

bool HijyuDialog::queryClose()
{
    const QString message = HijyuMessage(m_gravity->text());
    if (!message.isEmpty()) {
        common::dialogs().message(message, QString(), common::Dialogs::Icon::None,
                                  common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
        m_gravity->setFocus();
        return false;
    }
    if (!m_loaded) {
        // Nothing was read, so nothing the user saw can be written over the stored values.
        return true;
    }
    Hijyu h;
    h.gravity = m_gravity->text();
    h.thExtra = m_extra ? m_extra->text() : QString();
    h.bbFormula = m_formula ? checkedIndex(m_formula) : 0;
    QString error;
    if (!SaveHijyu(m_cn, m_kind, h, &error)) {
        common::dialogs().error(error);
        return false;
    }
    return true;
}

} // namespace qmz3::settings::ui
