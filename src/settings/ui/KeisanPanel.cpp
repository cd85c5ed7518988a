#include "settings/ui/KeisanPanel.h"

#include "common/Dialogs.h"
#include "common/ui/ModalDialog.h"
#include "settings/ui/AnchorDialog.h"
#include "settings/ui/BoltDialog.h"
#include "settings/ui/BunkaiDialog.h"
#include "settings/ui/HijyuDialog.h"
#include "settings/ui/SettingsPictures.h"
#include "settings/ui/SettingsWidgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qmz3::settings::ui {

namespace {

QPushButton *button(QWidget *parent, QBoxLayout *layout, int n, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QStringLiteral("SSCommand%1").arg(n));
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

QGroupBox *frame(QWidget *parent, const QString &title, const QString &name = {})
{
    auto *f = new QGroupBox(title, parent);
    if (!name.isEmpty()) {
        f->setObjectName(name);
    }
    return f;
}

} // namespace

KeisanPanel::KeisanPanel(Store store, db::Connection &cn, QWidget *parent)
    : QWidget(parent), m_store(store), m_cn(cn)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    // A click on a tab gives the tabs the focus: the field that had it is not moved on into the page
    // now shown (maybe far down it), and the page scrolls to the tabs, not away from them.
    m_tabs->tabBar()->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(m_tabs);

    // Tab 0: decomposition of the six built-up kinds.
    auto *tab0 = new QWidget;
    auto *tab0Layout = new QVBoxLayout(tab0);
    m_frame22 = frame(tab0, QString(), QStringLiteral("Frame22"));
    tab0Layout->addWidget(m_frame22);
    auto *grid0 = new QGridLayout(m_frame22);
    const char16_t *bunkaiTitles[] = {u"①材種ＢＨ(溶接Ｈ形鋼)",   u"②材種ＢＴ(溶接ＣＴ形鋼)",
                                      u"③材種ＴＨ(溶接ＴＨ形鋼)", u"④材種ＢＢ(溶接ＢＯＸ柱)",
                                      u"⑤材種ＢＸ(溶接十字柱)",   u"⑥材種ＢＹ(溶接Ｔ字柱)"};
    for (int n = 0; n < 6; ++n) {
        auto *f = frame(m_frame22, QString::fromUtf16(bunkaiTitles[n]));
        auto *v = new QVBoxLayout(f);
        m_bunkai[n] =
            optionButtons(f, v, QStringLiteral("Option%1").arg(n + 1),
                          {QStringLiteral("鋼板と溶接に分解する"), QStringLiteral("単材として集計する")});
        m_welds[n] = new QCheckBox(QStringLiteral("溶接を自動算出する"), f);
        m_welds[n]->setObjectName(QStringLiteral("Check%1").arg(n + 1));
        v->addWidget(m_welds[n]);
        connect(button(f, v, n + 1, QStringLiteral("詳細設定")), &QPushButton::clicked, this,
                [this, n] { openDialog(n + 1); });
        grid0->addWidget(f, n / 3, n % 3);
    }
    tab0Layout->addStretch();
    m_tabs->addTab(tab0, QStringLiteral("溶接形鋼"));

    // Tab 1: where unit weights come from.
    auto *tab1 = new QWidget;
    auto *tab1Layout = new QHBoxLayout(tab1);
    m_frame7 = frame(tab1, QString(), QStringLiteral("Frame7"));
    m_frame8 = frame(tab1, QString(), QStringLiteral("Frame8"));
    tab1Layout->addWidget(m_frame7);
    tab1Layout->addWidget(m_frame8);
    auto *v7 = new QVBoxLayout(m_frame7);
    const char16_t *singleTitles[] = {u"①材種ＢＨ(溶接Ｈ形鋼・単材)",
                                      u"②材種ＢＴ(溶接ＣＴ形鋼・単材)",
                                      u"③材種ＴＨ(溶接ＴＨ形鋼・単材)",
                                      u"④材種ＢＢ(溶接ＢＯＸ柱・単材)",
                                      u"⑤材種ＢＸ(溶接十字柱・単材)",
                                      u"⑥材種ＢＹ(溶接Ｔ字柱・単材)",
                                      u"⑦材種ＰＬ(鋼板)"};
    for (int i = 0; i < 7; ++i) {
        auto *f = frame(m_frame7, QString::fromUtf16(singleTitles[i]));
        auto *h = new QHBoxLayout(f);
        m_tanjyu[i] = optionButtons(
            f, h, QStringLiteral("Option%1").arg(11 + i),
            {QStringLiteral("サイズから自動計算する"), QStringLiteral("部材マスターの数値を使用する")});
        connect(button(f, h, 7 + i, QStringLiteral("詳細設定")), &QPushButton::clicked, this,
                [this, i] { openDialog(7 + i); });
        v7->addWidget(f);
    }
    auto *v8 = new QVBoxLayout(m_frame8);
    const char16_t *boltTitles[] = {u"①材種ＴＳ(トルシア形高力ボルト)",
                                    u"②材種ＨＴ(高力六角ボルト)",
                                    u"③材種ＢＮ(中ボルト)",
                                    u"④材種ＡＢ(アンカーボルト)",
                                    u"⑤材種ＡＬ(Ｌ形アンカーボルト)",
                                    u"⑥材種ＡＲ(両ネジアンカーボルト)"};
    for (int i = 0; i < 6; ++i) {
        auto *f = frame(m_frame8, QString::fromUtf16(boltTitles[i]));
        auto *h = new QHBoxLayout(f);
        if (i >= 3) {
            m_tanjyu[7 + i - 3] = optionButtons(
                f, h, QStringLiteral("Option%1").arg(18 + i - 3),
                {QStringLiteral("サイズから自動計算する"), QStringLiteral("部材マスターの単重を使用する")});
        } else {
            h->addStretch();
        }
        connect(button(f, h, 14 + i, QStringLiteral("単重設定")), &QPushButton::clicked, this,
                [this, i] { openDialog(14 + i); });
        v8->addWidget(f);
    }
    v8->addStretch();
    m_tabs->addTab(tab1, QStringLiteral("自動単重"));

    // Tab 2: studs, ultrasonic counts, scrap and bolt requirements.
    auto *tab2 = new QWidget;
    auto *tab2Layout = new QVBoxLayout(tab2);
    m_frame23 =
        frame(tab2, QStringLiteral("［スタッド計算］における本数算出方法"), QStringLiteral("Frame23"));
    tab2Layout->addWidget(m_frame23);
    auto *studLayout = new QHBoxLayout(m_frame23);
    auto *studLeft = new QVBoxLayout;
    studLayout->addLayout(studLeft);
    auto *layoutFrame = frame(m_frame23, QStringLiteral("配置"));
    auto *lf = new QHBoxLayout(layoutFrame);
    m_studLayout = optionButtons(layoutFrame, lf, QStringLiteral("Option21"),
                                 {QStringLiteral("ダブル"), QStringLiteral("シングル")});
    studLeft->addWidget(layoutFrame);
    auto *fractionFrame = frame(m_frame23, QStringLiteral("端数処理"));
    auto *ff = new QHBoxLayout(fractionFrame);
    m_studFraction = optionButtons(fractionFrame, ff, QStringLiteral("Option22"),
                                   {QStringLiteral("切り上げ"), QStringLiteral("切り捨て")});
    studLeft->addWidget(fractionFrame);
    auto *pitchRow = new QHBoxLayout;
    pitchRow->addWidget(new QLabel(QStringLiteral("ｐ= "), m_frame23));
    m_pitch = numberBox(m_frame23, QStringLiteral("ImNumber1"), 3);
    pitchRow->addWidget(m_pitch);
    pitchRow->addWidget(new QLabel(QStringLiteral("㎜"), m_frame23));
    pitchRow->addStretch();
    studLeft->addLayout(pitchRow);
    auto *formula = new QHBoxLayout;
    formula->addWidget(new QLabel(QStringLiteral("本数 = (拾い寸法Ｌ/ｐ)"), m_frame23));
    m_arrow = new QLabel(QStringLiteral("↑"), m_frame23);
    m_arrow->setObjectName(QStringLiteral("Label50(0)"));
    m_factor = new QLabel(QStringLiteral("×２"), m_frame23);
    m_factor->setObjectName(QStringLiteral("Label50(1)"));
    formula->addWidget(m_arrow);
    formula->addWidget(m_factor);
    formula->addStretch();
    studLeft->addLayout(formula);
    for (int i = 0; i < 2; ++i) {
        m_studImages[i] = new QLabel(m_frame23);
        m_studImages[i]->setObjectName(QStringLiteral("Image1(%1)").arg(i));
        m_studImages[i]->setPixmap(studPicture(i == 0));
        studLayout->addWidget(m_studImages[i]);
    }
    connect(m_studLayout, &QButtonGroup::idClicked, this, [this] { showStud(); });
    connect(m_studFraction, &QButtonGroup::idClicked, this, [this] { showStud(); });

    auto *row = new QHBoxLayout;
    tab2Layout->addLayout(row);
    auto *f26 = frame(tab2, QStringLiteral("超音波計算"), QStringLiteral("Frame26"));
    auto *v26 = new QVBoxLayout(f26);
    v26->addWidget(new QLabel(QStringLiteral("小数以下の処理"), f26));
    m_ultrasonic = optionButtons(f26, v26, QStringLiteral("Option23"),
                                 {QStringLiteral("切り捨て(最低１箇所を見る)"), QStringLiteral("切り上げ")});
    row->addWidget(f26);
    auto *f28 = frame(tab2, QStringLiteral("スクラップ数量割合"), QStringLiteral("Frame28"));
    auto *v28 = new QVBoxLayout(f28);
    m_scrap = optionButtons(f28, v28, QStringLiteral("Option24"),
                            {QStringLiteral("出力しない"), QStringLiteral("出力する")});
    auto *rateRow = new QHBoxLayout;
    if (store == Store::Project) {
        m_rate = numberBox(f28, QStringLiteral("ImNumber2"), 3);
    } else {
        m_rate = new QLineEdit(f28);
        m_rate->setObjectName(QStringLiteral("ImText1"));
        m_rate->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_rate));
        m_rate->setMaximumWidth(60);
    }
    rateRow->addWidget(m_rate);
    rateRow->addWidget(new QLabel(QStringLiteral("％"), f28));
    rateRow->addStretch();
    v28->addLayout(rateRow);
    row->addWidget(f28);
    auto *f27 = frame(tab2,
                      store == Store::Project ? QStringLiteral("ボルト所要数量計算")
                                              : QStringLiteral("ボルト所要量計算"),
                      QStringLiteral("Frame27"));
    auto *v27 = new QVBoxLayout(f27);
    v27->addWidget(new QLabel(QStringLiteral("小数以下の処理"), f27));
    m_boltRounding = optionButtons(f27, v27, QStringLiteral("Option25"),
                                   {QStringLiteral("切り上げ"), QStringLiteral("四捨五入")});
    row->addWidget(f27);
    tab2Layout->addStretch();
    m_tabs->addTab(tab2, QStringLiteral("その他"));

    connect(m_tabs, &QTabWidget::currentChanged, this, &KeisanPanel::tabChanged);
    tabChanged(0);
}

void KeisanPanel::tabChanged(int tab)
{
    m_frame22->setEnabled(tab == 0);
    m_frame7->setEnabled(tab == 1);
    m_frame8->setEnabled(tab == 1);
    m_frame23->setEnabled(tab == 2);
}

void KeisanPanel::showStud()
{
    const bool doubleRow = checkedIndex(m_studLayout) == 0;
    m_studImages[0]->setVisible(doubleRow);
    m_studImages[1]->setVisible(!doubleRow);
    m_factor->setText(doubleRow ? QStringLiteral("×２") : QStringLiteral("×１"));
    m_arrow->setText(checkedIndex(m_studFraction) == 1 ? QStringLiteral("↓") : QStringLiteral("↑"));
}

void KeisanPanel::showSettings(const KeisanSettings &s)
{
    for (int n = 0; n < 6; ++n) {
        checkIndex(m_bunkai[n], s.bunkai[n]);
        m_welds[n]->setChecked(s.welds[n]);
    }
    for (int i = 0; i < 10; ++i) {
        checkIndex(m_tanjyu[i], s.tanjyu[i]);
    }
    checkIndex(m_studLayout, s.studLayout);
    checkIndex(m_studFraction, s.studFraction);
    m_pitch->setText(s.studPitch);
    checkIndex(m_ultrasonic, s.ultrasonic);
    checkIndex(m_scrap, s.scrap);
    m_rate->setText(s.scrapRate);
    checkIndex(m_boltRounding, s.boltRounding);
    showStud();
}

KeisanSettings KeisanPanel::settings() const
{
    KeisanSettings s;
    for (int n = 0; n < 6; ++n) {
        s.bunkai[n] = checkedIndex(m_bunkai[n]) == 0 ? 0 : 1;
        s.welds[n] = m_welds[n]->isChecked();
    }
    for (int i = 0; i < 10; ++i) {
        s.tanjyu[i] = checkedIndex(m_tanjyu[i]) == 0 ? 0 : 1;
    }
    s.studLayout = checkedIndex(m_studLayout) == 0 ? 0 : 1;
    s.studFraction = checkedIndex(m_studFraction) == 0 ? 0 : 1;
    s.studPitch = m_pitch->text();
    s.ultrasonic = checkedIndex(m_ultrasonic) == 0 ? 0 : 1;
    s.scrap = checkedIndex(m_scrap) == 1 ? 1 : 0;
    s.scrapRate = m_rate->text();
    s.boltRounding = checkedIndex(m_boltRounding) == 0 ? 0 : 1;
    return s;
}

bool KeisanPanel::checkScrapRate()
{
    QString text = m_rate->text();
    const QString message = ScrapRateMessage(m_store, checkedIndex(m_scrap) == 1 ? 1 : 0, text);
    m_rate->setText(text);
    if (message.isEmpty()) {
        return true;
    }
    common::dialogs().message(message, QString(), common::Dialogs::Icon::None, common::Dialogs::Buttons::Ok,
                              common::Dialogs::Answer::Ok);
    if (m_store == Store::Project) {
        m_tabs->setCurrentIndex(2);
    }
    m_rate->setFocus();
    return false;
}

void KeisanPanel::openDialog(int n)
{
    if (n >= 1 && n <= 6) {
        common::execModal<BunkaiDialog>(m_store, m_cn, BunkaiShape(n - 1), m_welds[n - 1]->isChecked(),
                                        window());
    } else if (n >= 7 && n <= 13) {
        const bool welds = n <= 12 && m_welds[n - 7]->isChecked();
        common::execModal<HijyuDialog>(m_store, m_cn, HijyuKind(n - 7), welds, window());
    } else if (n >= 14 && n <= 16) {
        common::execModal<BoltDialog>(m_store, m_cn, BoltKind(n - 14), window());
    } else if (n >= 17 && n <= 19) {
        common::execModal<AnchorDialog>(m_store, m_cn, AnchorKind(n - 17), window());
    }
}

} // namespace qmz3::settings::ui
