#include "settings/ui/BoltDialog.h"

#include "common/Dialogs.h"
#include "settings/ui/SettingsPictures.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qmz3::settings::ui {

namespace {

const WeightMember members[] = {
    {u"TS", u"ＴＳの単重計算", u"材種 ＴＳ(トルシア形高力ボルト)", u"ボルト１、ナット１、座金１"},
    {u"HT", u"ＨＴの単重計算", u"材種 ＨＴ(高力六角ボルト)", u"ボルト１、ナット１、座金２"},
    {u"BN", u"ＢＮの単重計算", u"材種 ＢＮ(中ボルト)", u"ボルト１、ナット１、座金１"},
};

} // namespace

QString BoltDialog::formName(Store store, BoltKind kind)
{
    return weightFormName(store, QString::fromUtf16(members[int(kind)].code));
}

BoltDialog::BoltDialog(Store store, db::Connection &cn, BoltKind kind, QWidget *parent)
    : SettingsDialog(formName(store, kind), QString::fromUtf16(members[int(kind)].caption), parent), m_cn(cn),
      m_kind(kind)
{
    auto *layout = new QHBoxLayout(this);
    QVBoxLayout *left = addWeightHead(this, layout, members[int(kind)]);
    left->addWidget(new QLabel(QStringLiteral("＜単重の計算式＞"), this));
    left->addWidget(new QLabel(QStringLiteral("ｻｲｽﾞＡ：ボルト径"), this));
    left->addWidget(new QLabel(QStringLiteral("ｻｲｽﾞＢ：締付長さ"), this));
    addPicture(this, left, boltPicture());
    auto *frame = new QGroupBox(QStringLiteral("首下長さの算出方法"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *options = new QVBoxLayout(frame);
    options->addWidget(new QLabel(QStringLiteral("(Ｂ＋加える長さ)に対して"), frame));
    m_rounding =
        optionButtons(frame, options, QStringLiteral("Option1"),
                      {QStringLiteral("５㎜単位で切り上げ"), QStringLiteral("５㎜単位で２捨３入,７捨８入")});
    left->addWidget(frame);
    left->addStretch();

    auto *right = new QVBoxLayout;
    layout->addLayout(right);
    right->addWidget(new QLabel(QStringLiteral("セット単重表　（単位：ｇ/組）"), this));
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("SSPanel1"));
    auto *head = new QGridLayout(panel);
    head->setContentsMargins(0, 0, 0, 0);
    head->addWidget(new QLabel(QStringLiteral("径"), panel), 0, 0);
    head->addWidget(new QLabel(QStringLiteral("加える長さ"), panel), 1, 0);
    for (int d = 0; d < BoltSettings::Diameters; ++d) {
        head->addWidget(new QLabel(QStringLiteral("Ｍ%1").arg(boltDiameters()[d]), panel), 0, d + 1,
                        Qt::AlignCenter);
        m_boxes[d] = numberBox(panel, QStringLiteral("ImNumber1(%1)").arg(d), 2);
        m_boxes[d]->installEventFilter(this);
        head->addWidget(m_boxes[d], 1, d + 1);
    }
    right->addWidget(panel);
    m_grid = new SettingsGrid(BoltSettings::Rows, 11, this);
    m_grid->horizontalHeader()->setVisible(false);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setDefaultSectionSize(48);
    m_grid->enterMove = [](GridCell from, bool shift) { return boltEnterMove(from, shift); };
    for (int c = 2; c <= 11; ++c) {
        m_grid->setColumnPattern(c, QStringLiteral("[0-9]{0,4}"));
    }
    for (int r = 1; r <= BoltSettings::Rows; ++r) {
        QTableWidgetItem *length = m_grid->item(r - 1, 0);
        length->setText(QString::number(r * 5));
        fixCell(length);
    }
    right->addWidget(m_grid);
    right->addWidget(
        new QLabel(QStringLiteral("(注意)　ボルト径(ｻｲｽﾞＡ)は、上記１０種類以外は設定できません。"), this));
    resize(900, 640);

    BoltSettings b;
    QString error;
    m_loaded = LoadBoltSettings(cn, kind, b, &error);
    if (!m_loaded) {
        common::dialogs().error(error);
    }
    checkIndex(m_rounding, b.rounding);
    for (int d = 0; d < BoltSettings::Diameters; ++d) {
        m_boxes[d]->setText(b.allowance[d]);
        for (int r = 0; r < BoltSettings::Rows; ++r) {
            m_grid->setCellText(r + 1, d + 2, b.weights[r][d]);
        }
    }
}

bool BoltDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const auto it = std::find(m_boxes.begin(), m_boxes.end(), watched);
        if (it != m_boxes.end() && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            const int next = boltBoxMove(int(it - m_boxes.begin()), key->modifiers() & Qt::ShiftModifier);
            m_boxes[next]->setFocus();
            m_boxes[next]->selectAll();
            return true;
        }
    }
    return SettingsDialog::eventFilter(watched, event);
}

bool BoltDialog::queryClose()
{
    if (!m_loaded) {
        return true;
    }
    BoltSettings b;
    b.rounding = checkedIndex(m_rounding) == 0 ? 0 : 1;
    for (int d = 0; d < BoltSettings::Diameters; ++d) {
        b.allowance[d] = m_boxes[d]->text();
        for (int r = 0; r < BoltSettings::Rows; ++r) {
            b.weights[r][d] = m_grid->cellText(r + 1, d + 2);
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool saved = SaveBoltSettings(m_cn, m_kind, b, &error);
    QApplication::restoreOverrideCursor();
    if (!saved) {
        common::dialogs().error(error);
        return false;
    }
    return true;
}

} // namespace qmz3::settings::ui
