#include "settings/ui/BunkaiDialog.h"

#include "common/Dialogs.h"
#include "settings/ui/SettingsPictures.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qmz3::settings::ui {

namespace {

const char16_t *const captions[] = {u"ＢＨの分解計算", u"ＢＴの詳細設定", u"ＴＨの詳細設定",
                                    u"ＢＢの詳細設定", u"ＢＸの詳細設定", u"ＢＹの詳細設定"};
const char16_t *const titles[] = {u"材種 ＢＨ", u"材種 ＢＴ", u"材種 ＴＨ",
                                  u"材種 ＢＢ", u"材種 ＢＸ", u"材種 ＢＹ"};

QComboBox *combo(QWidget *parent, const QString &name, const QVector<ListItem> &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    for (const ListItem &i : items) {
        c->addItem(i.text);
    }
    return c;
}

// A part row: "・材種..." and its count, optionally followed by a widget.
void partRow(QWidget *parent, QGridLayout *grid, int row, const QString &part, const QString &count,
             QWidget *tail = nullptr)
{
    grid->addWidget(new QLabel(part, parent), row, 0);
    grid->addWidget(new QLabel(count, parent), row, 1);
    if (tail) {
        grid->addWidget(tail, row, 2);
    }
}

} // namespace

QString BunkaiDialog::formName(Store store, BunkaiShape shape)
{
    return (store == Store::Company ? QStringLiteral("Frm_MST_分解") : QStringLiteral("Frm_分解")) +
           bunkaiCode(shape);
}

BunkaiDialog::BunkaiDialog(Store store, db::Connection &cn, BunkaiShape shape, bool welds, QWidget *parent)
    : SettingsDialog(formName(store, shape), QString::fromUtf16(captions[int(shape)]), parent),
      m_store(store), m_cn(cn), m_shape(shape), m_welds(welds)
{
    QString error;
    m_loaded = LoadBunkaiLists(store, cn, m_lists, &error) &&
               LoadBunkaiRow(cn, store, shape, m_lists, m_row, &error);
    if (!m_loaded) {
        common::dialogs().error(error);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(closeButton(), 0, Qt::AlignLeft);
    auto *title = new QLabel(QString::fromUtf16(titles[int(shape)]), this);
    title->setObjectName(QStringLiteral("Label5"));
    layout->addWidget(title);
    auto *body = new QHBoxLayout;
    layout->addLayout(body);
    auto *leftSide = new QVBoxLayout;
    body->addLayout(leftSide);
    buildPictures(leftSide);
    auto *rightSide = new QVBoxLayout;
    body->addLayout(rightSide);
    buildParts(rightSide);
    buildWeldParts(rightSide);
    showRow();
}

void BunkaiDialog::buildPictures(QVBoxLayout *leftSide)
{
    auto *picturePanel = new QWidget(this);
    picturePanel->setObjectName(QStringLiteral("Label1"));
    picturePanel->setStyleSheet(QStringLiteral("#Label1 { background-color: #C0FFC0; }"));
    picturePanel->setAttribute(Qt::WA_StyledBackground);
    auto *pictures = new QVBoxLayout(picturePanel);
    leftSide->addWidget(picturePanel);
    const auto section = Section(int(m_shape));
    const int imageCount = hasPatterns(m_shape) ? 6 : 2;
    for (int i = 0; i < imageCount; ++i) {
        auto *image = new QLabel(picturePanel);
        image->setObjectName(QStringLiteral("Image1(%1)").arg(i));
        image->setPixmap(hasPatterns(m_shape) ? patternPicture(section, i % 3, i < 3)
                                              : sectionPicture(section, i == 0));
        pictures->addWidget(image);
        m_images << image;
    }
    if (hasPatterns(m_shape)) {
        auto *frame = new QGroupBox(QStringLiteral("分解パターン"), this);
        frame->setObjectName(QStringLiteral("Frame2"));
        auto *v = new QVBoxLayout(frame);
        m_pattern = optionButtons(
            frame, v, QStringLiteral("Option2"),
            {QStringLiteral("鋼板に分解"), QStringLiteral("形鋼に分解"), QStringLiteral("形鋼と鋼板に分解")});
        leftSide->addWidget(frame);
        connect(m_pattern, &QButtonGroup::idClicked, this, &BunkaiDialog::showPattern);
    }
    leftSide->addStretch();
}

void BunkaiDialog::buildParts(QVBoxLayout *rightSide)
{
    const bool materials = keepsMaterials(m_store, m_shape) && !hasPatterns(m_shape);
    auto materialCombo = [&](int n) {
        m_materials[n] = combo(this, QStringLiteral("Combo%1").arg(n + 3), m_lists.materials);
        return m_materials[n];
    };
    const bool bx = m_shape == BunkaiShape::BX;
    switch (m_shape) {
    case BunkaiShape::BH:
    case BunkaiShape::BT:
    case BunkaiShape::BB: {
        rightSide->addWidget(new QLabel(QStringLiteral("＜鋼板＞"), this));
        auto *grid = new QGridLayout;
        rightSide->addLayout(grid);
        const bool bb = m_shape == BunkaiShape::BB;
        partRow(
            this, grid, 0, bb ? QStringLiteral("・材種ＰＬ(ｻｲｽﾞＣ)") : QStringLiteral("・材種ＰＬ(ｻｲｽﾞＤ)"),
            m_shape == BunkaiShape::BT ? QStringLiteral("・・・ １個所") : QStringLiteral("・・・ ２個所"),
            materials ? materialCombo(0) : nullptr);
        partRow(this, grid, 1,
                bb ? QStringLiteral("・材種ＰＬ(ｻｲｽﾞＤ)") : QStringLiteral("・材種ＰＬ(ｻｲｽﾞＣ)"),
                bb ? QStringLiteral("・・・ ２個所") : QStringLiteral("・・・ １個所"),
                materials ? materialCombo(1) : nullptr);
        break;
    }
    case BunkaiShape::TH: {
        rightSide->addWidget(new QLabel(QStringLiteral("＜Ｔ形鋼＞"), this));
        auto *grid = new QGridLayout;
        rightSide->addLayout(grid);
        partRow(this, grid, 0, QStringLiteral("・材種Ｔ(ｻｲｽﾞＢxＤ) "), QStringLiteral("・・・ ２個所"));
        rightSide->addWidget(new QLabel(QStringLiteral("＜鋼板＞"), this));
        auto *grid2 = new QGridLayout;
        rightSide->addLayout(grid2);
        partRow(this, grid2, 0, QStringLiteral("・材種ＰＬ(ｻｲｽﾞＣ)"), QStringLiteral("・・・ １個所"));
        auto *w = new QHBoxLayout;
        w->addWidget(new QLabel(QStringLiteral("Ｗ = Ａ－(Ｄ＋"), this));
        m_extra = numberBox(this, QStringLiteral("ImNumber0"), 3);
        w->addWidget(m_extra);
        w->addWidget(new QLabel(QStringLiteral(")×２"), this));
        w->addStretch();
        rightSide->addLayout(w);
        break;
    }
    case BunkaiShape::BX:
    case BunkaiShape::BY: {
        const QStringList counts0 =
            bx ? QStringList{QStringLiteral("４"), QStringLiteral("１"), QStringLiteral("２")}
               : QStringList{QStringLiteral("３"), QStringLiteral("１"), QStringLiteral("１")};
        for (int p = 0; p < 3; ++p) {
            auto *panel = new QWidget(this);
            panel->setObjectName(QStringLiteral("Picture1(%1)").arg(p));
            auto *v = new QVBoxLayout(panel);
            auto *grid = new QGridLayout;
            if (p == 0) {
                v->addWidget(new QLabel(QStringLiteral("＜鋼板＞"), panel));
                v->addLayout(grid);
                partRow(panel, grid, 0, QStringLiteral("・材種 ＰＬ(ｻｲｽﾞＤ)"),
                        QStringLiteral("・・・ %1個所").arg(counts0[0]));
                partRow(panel, grid, 1, QStringLiteral("・材種 ＰＬ(ｻｲｽﾞＣ)"),
                        QStringLiteral("・・・ %1個所").arg(counts0[1]));
                partRow(panel, grid, 2, QStringLiteral("・材種 ＰＬ(ｻｲｽﾞＣ)"),
                        QStringLiteral("・・・ %1個所").arg(counts0[2]));
            } else if (p == 1) {
                v->addWidget(new QLabel(QStringLiteral("＜形鋼＞"), panel));
                v->addLayout(grid);
                m_sections[0] = combo(panel, QStringLiteral("Combo3"), m_lists.sections);
                m_sections[1] = combo(panel, QStringLiteral("Combo4"), m_lists.sections);
                grid->addWidget(new QLabel(QStringLiteral("・材種"), panel), 0, 0);
                grid->addWidget(m_sections[0], 0, 1);
                grid->addWidget(new QLabel(QStringLiteral("・・・ １個所"), panel), 0, 2);
                grid->addWidget(new QLabel(QStringLiteral("・材種"), panel), 1, 0);
                grid->addWidget(m_sections[1], 1, 1);
                grid->addWidget(
                    new QLabel(bx ? QStringLiteral("・・・ ２個所") : QStringLiteral("・・・ １個所"), panel),
                    1, 2);
            } else {
                v->addWidget(new QLabel(QStringLiteral("＜形鋼と鋼板＞"), panel));
                v->addLayout(grid);
                m_sections[2] = combo(panel, QStringLiteral("Combo5"), m_lists.sections);
                grid->addWidget(new QLabel(QStringLiteral("・材種"), panel), 0, 0);
                grid->addWidget(m_sections[2], 0, 1);
                grid->addWidget(new QLabel(QStringLiteral("・・・ １個所"), panel), 0, 2);
                const QString n = bx ? QStringLiteral("２") : QStringLiteral("１");
                grid->addWidget(new QLabel(QStringLiteral("・材種 ＰＬ(ｻｲｽﾞＤ)"), panel), 1, 0);
                grid->addWidget(new QLabel(QStringLiteral("・・・ %1個所").arg(n), panel), 1, 2);
                grid->addWidget(new QLabel(QStringLiteral("・材種 ＰＬ(ｻｲｽﾞＣ)"), panel), 2, 0);
                grid->addWidget(new QLabel(QStringLiteral("・・・ %1個所").arg(n), panel), 2, 2);
            }
            rightSide->addWidget(panel);
            m_panels << panel;
        }
        break;
    }
    }
}

void BunkaiDialog::buildWeldParts(QVBoxLayout *rightSide)
{
    const bool bx = m_shape == BunkaiShape::BX;
    rightSide->addWidget(new QLabel(QStringLiteral("＜溶接＞"), this));
    auto *weldRow = new QHBoxLayout;
    weldRow->addWidget(new QLabel(QStringLiteral("・材種"), this));
    m_weldKind = combo(this, QStringLiteral("Combo1"), m_lists.weldKinds);
    weldRow->addWidget(m_weldKind);
    rightSide->addLayout(weldRow);
    auto *jointRow = new QHBoxLayout;
    jointRow->addWidget(new QLabel(QStringLiteral("継手形状ﾀｲﾌﾟ"), this));
    m_joint = combo(this, QStringLiteral("Combo2"), m_lists.joints);
    jointRow->addWidget(m_joint);
    rightSide->addLayout(jointRow);
    auto *placeRow = new QHBoxLayout;
    placeRow->addWidget(new QLabel(m_shape == BunkaiShape::BB ? QStringLiteral("(板厚ｔ=ｻｲｽﾞＤ)")
                                                              : QStringLiteral("(板厚ｔ=ｻｲｽﾞＣ)"),
                                   this));
    placeRow->addWidget(new QLabel(QStringLiteral("・・・"), this));
    if (hasPatterns(m_shape)) {
        for (int i = 0; i < 3; ++i) {
            m_places[i] = numberBox(this, QStringLiteral("ImNumber1(%1)").arg(i), i == 0 && bx ? 1 : 2);
            placeRow->addWidget(m_places[i]);
        }
    } else {
        m_places[0] = numberBox(this, QStringLiteral("ImNumber1"), 2);
        placeRow->addWidget(m_places[0]);
    }
    placeRow->addWidget(new QLabel(QStringLiteral("個所"), this));
    placeRow->addStretch();
    rightSide->addLayout(placeRow);
    auto *memo = new QGroupBox(QStringLiteral("計算書のメモ印刷"), this);
    memo->setObjectName(QStringLiteral("Frame1"));
    auto *memoLayout = new QVBoxLayout(memo);
    m_memo = optionButtons(memo, memoLayout, QStringLiteral("Option1"),
                           {QStringLiteral("拾いのメモを優先して印刷する"),
                            QStringLiteral("[ＦＬＧ][ＷＥＢ][ＷＥＬ]として自動印刷する")});
    rightSide->addWidget(memo);
    rightSide->addStretch();
}

void BunkaiDialog::showRow()
{
    m_weldKind->setCurrentIndex(m_row.weldKind);
    m_joint->setCurrentIndex(m_row.joint);
    if (m_extra) {
        m_extra->setText(m_row.thExtra);
    }
    for (int i = 0; i < 3; ++i) {
        if (m_places[i]) {
            m_places[i]->setText(m_row.places[i]);
        }
        if (m_sections[i]) {
            m_sections[i]->setCurrentIndex(m_row.sections[i]);
        }
    }
    for (int n = 0; n < 2; ++n) {
        if (m_materials[n]) {
            m_materials[n]->setCurrentIndex(m_row.materials[n]);
        }
    }
    checkIndex(m_memo, m_row.memo);
    if (m_pattern) {
        checkIndex(m_pattern, m_row.pattern);
        showPattern(m_row.pattern);
    } else {
        m_images[0]->setVisible(m_welds);
        m_images[1]->setVisible(!m_welds);
    }
}

void BunkaiDialog::showPattern(int pattern)
{
    if (pattern < 0 || pattern > 2) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        m_panels[i]->setVisible(i == pattern);
        m_places[i]->setVisible(i == pattern);
    }
    const int shown = m_welds ? pattern : pattern + 3;
    for (int i = 0; i < m_images.size(); ++i) {
        m_images[i]->setVisible(i == shown);
    }
}

bool BunkaiDialog::queryClose()
{
    if (!m_loaded) {
        return true;
    }
    BunkaiRow row = m_row;
    row.weldKind = m_weldKind->currentIndex();
    row.joint = m_joint->currentIndex();
    if (m_extra) {
        row.thExtra = m_extra->text();
    }
    for (int i = 0; i < 3; ++i) {
        if (m_places[i]) {
            row.places[i] = m_places[i]->text();
        }
        if (m_sections[i]) {
            row.sections[i] = m_sections[i]->currentIndex();
        }
    }
    for (int n = 0; n < 2; ++n) {
        if (m_materials[n]) {
            row.materials[n] = m_materials[n]->currentIndex();
        }
    }
    row.memo = checkedIndex(m_memo) == 0 ? 0 : 1;
    if (m_pattern && checkedIndex(m_pattern) >= 0) {
        row.pattern = checkedIndex(m_pattern);
    }
    QString error;
    if (!SaveBunkaiRow(m_cn, m_store, m_shape, m_lists, row, &error)) {
        common::dialogs().error(error);
        return false;
    }
    return true;
}

} // namespace qmz3::settings::ui
