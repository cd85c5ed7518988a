#include "settings/ui/AnchorDialog.h"

#include "common/Dialogs.h"
#include "settings/ui/SettingsPictures.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace qmz3::settings::ui {

namespace {

const WeightMember members[] = {
    {u"AB", u"ＡＢの単重計算", u"材種 ＡＢ(アンカーボルト)",
     u"余長１、ナット２、ワッシャー１、フック(10.5d)"},
    {u"AL", u"ＡＬの単重計算", u"材種 ＡＬ(Ｌ形アンカーボルト)", u"余長１、ナット２、ワッシャー１"},
    {u"AR", u"ＡＲの単重計算", u"材種 ＡＲ(両ネジアンカーボルト)", u"余長２、ナット３、ワッシャー２"},
};

} // namespace

QString AnchorDialog::formName(Store store, AnchorKind kind)
{
    return weightFormName(store, QString::fromUtf16(members[int(kind)].code));
}

AnchorDialog::AnchorDialog(Store store, db::Connection &cn, AnchorKind kind, QWidget *parent)
    : SettingsDialog(formName(store, kind), QString::fromUtf16(members[int(kind)].caption), parent), m_cn(cn),
      m_kind(kind)
{
    auto *layout = new QHBoxLayout(this);
    QVBoxLayout *left = addWeightHead(this, layout, members[int(kind)]);
    addPicture(this, left, anchorPicture(kind));
    left->addStretch();

    auto *right = new QVBoxLayout;
    layout->addLayout(right);
    right->addWidget(new QLabel(QStringLiteral("＜単重の計算式＞"), this));
    right->addWidget(new QLabel(
        QStringLiteral("（ ｻｲｽﾞＢ + ｻｲｽﾞＢを除く軸部長さ ）× 丸鋼単重 ＋ ﾅｯﾄ重量 ＋ ﾜｯｼｬｰ重量　（㎏/本）"),
        this));
    const int columns = anchorColumns(kind);
    const int total = anchorTotalColumn(kind);
    QStringList head = {QStringLiteral("径"),    QStringLiteral("余長"), QStringLiteral("ﾅｯﾄ"),
                        QStringLiteral("ﾜｯｼｬｰ"), QStringLiteral("PL"),   QStringLiteral("ﾓﾙﾀﾙ")};
    if (kind == AnchorKind::AB) {
        head << QStringLiteral("ﾌｯｸ");
    } else if (kind == AnchorKind::AL) {
        head << QStringLiteral("L部");
    }
    head << QStringLiteral("計") << QStringLiteral("丸鋼単量\n(㎏/m)") << QStringLiteral("ﾅｯﾄ重量\n(㎏)")
         << QStringLiteral("ﾜｯｼｬｰ重量\n(㎏)");
    auto *panel = new QLabel(QStringLiteral("ｻｲｽﾞＢを除く軸部長さ(㎜)"), this);
    panel->setObjectName(QStringLiteral("SSPanel1"));
    right->addWidget(panel);
    m_grid = new SettingsGrid(AnchorSettings::Rows, columns, this);
    m_grid->setHorizontalHeaderLabels(head);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setDefaultSectionSize(56);
    m_grid->enterMove = [kind](GridCell from, bool shift) { return anchorEnterMove(kind, from, shift); };
    // 径, 余長, ナット, ワッシャー, ＰＬ, モルタル (and フック or Ｌ部), then the three weights after 計.
    QStringList patterns = {QStringLiteral("[0-9]{0,2}"), QStringLiteral("[0-9]{0,2}(\\.[0-9]?)?"),
                            QStringLiteral("[0-9]{0,3}"), QStringLiteral("-?[0-9]{0,2}(\\.[0-9]?)?"),
                            QStringLiteral("[0-9]{0,3}"), QStringLiteral("[0-9]{0,3}")};
    if (kind != AnchorKind::AR) {
        patterns << QStringLiteral("[0-9]{0,3}");
    }
    patterns << QString();
    for (int i = 0; i < 3; ++i) {
        patterns << QStringLiteral("[0-9]{0,2}(\\.[0-9]{0,3})?");
    }
    for (int c = 0; c < patterns.size(); ++c) {
        m_grid->setColumnPattern(c + 1, patterns[c]);
    }
    for (int r = 0; r < AnchorSettings::Rows; ++r) {
        fixCell(m_grid->item(r, total - 1));
    }
    right->addWidget(m_grid);
    right->addWidget(
        new QLabel(QStringLiteral("(注意)　ボルト径(ｻｲｽﾞＡ)は、最大１１種類の設定ができます。"), this));
    right->addWidget(new QLabel(
        QStringLiteral("　上記以外の径を拾いで入力した場合は、チェック時ワーニングになります。"), this));
    resize(900, 480);

    AnchorSettings a;
    QString error;
    m_loaded = LoadAnchorSettings(cn, kind, a, &error);
    if (!m_loaded) {
        common::dialogs().error(error);
    }
    m_filling = true;
    for (int r = 0; r < AnchorSettings::Rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            m_grid->setCellText(r + 1, c + 1, a.cells[r][c]);
        }
    }
    m_filling = false;
    connect(m_grid, &QTableWidget::cellChanged, this,
            [this](int row, int column) { updateTotal(row + 1, column + 1); });
}

void AnchorDialog::updateTotal(int row, int column)
{
    const int total = anchorTotalColumn(m_kind);
    if (m_filling || column < 2 || column >= total) {
        return;
    }
    m_grid->setCellText(row, total, anchorTotal(m_kind, current().cells[row - 1]));
}

AnchorSettings AnchorDialog::current() const
{
    AnchorSettings a;
    for (int r = 0; r < AnchorSettings::Rows; ++r) {
        for (int c = 0; c < anchorColumns(m_kind); ++c) {
            a.cells[r][c] = m_grid->cellText(r + 1, c + 1);
        }
    }
    return a;
}

bool AnchorDialog::queryClose()
{
    AnchorSettings a = current();
    const QString message = AnchorCloseMessage(a);
    m_filling = true;
    for (int r = 0; r < AnchorSettings::Rows; ++r) {
        m_grid->setCellText(r + 1, 1, a.cells[r][0]);
    }
    m_filling = false;
    if (!message.isEmpty()) {
        common::dialogs().message(message, QString(), common::Dialogs::Icon::Critical,
                                  common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
        return false;
    }
    if (!m_loaded) {
        return true;
    }
    QString error;
    if (!SaveAnchorSettings(m_cn, m_kind, a, &error)) {
        common::dialogs().error(error);
        return false;
    }
    return true;
}

} // namespace qmz3::settings::ui
