#include "settings/KeisanSettings.h"

#include "common/NumericText.h"

namespace qmz3::settings {

const std::array<QString, 6> &bunkaiTables()
{
    static const std::array<QString, 6> tables = {
        QStringLiteral("分解ＢＨ"), QStringLiteral("分解ＢＴ"), QStringLiteral("分解ＴＨ"),
        QStringLiteral("分解ＢＢ"), QStringLiteral("分解ＢＸ"), QStringLiteral("分解ＢＹ"),
    };
    return tables;
}

const std::array<QString, 10> &tanjyuFlagFields()
{
    static const std::array<QString, 10> fields = {
        QStringLiteral("ＢＨフラグ"), QStringLiteral("ＢＴフラグ"), QStringLiteral("ＴＨフラグ"),
        QStringLiteral("ＢＢフラグ"), QStringLiteral("ＢＸフラグ"), QStringLiteral("ＢＹフラグ"),
        QStringLiteral("ＰＬフラグ"), QStringLiteral("ＡＢフラグ"), QStringLiteral("ＡＬフラグ"),
        QStringLiteral("ＡＲフラグ"),
    };
    return fields;
}

namespace {

QString boxText(const QVariant &v)
{
    return v.isNull() ? QStringLiteral("0") : numberText(v);
}

} // namespace

bool LoadKeisanSettings(db::Connection &cn, KeisanSettings &s, QString *error)
{
    QVariantMap row;
    for (int n = 0; n < 6; ++n) {
        if (!readFirstRow(cn, bunkaiTables()[n], row, error)) {
            return false;
        }
        s.bunkai[n] = optionIndex(row.value(QStringLiteral("分解フラグ")), 1);
        s.welds[n] = optionIndex(row.value(QStringLiteral("溶接フラグ")), 1) == 0;
    }
    if (!readFirstRow(cn, QStringLiteral("自動単重設定"), row, error)) {
        return false;
    }
    for (int i = 0; i < 10; ++i) {
        s.tanjyu[i] = optionIndex(row.value(tanjyuFlagFields()[i]), 0);
    }
    if (!readFirstRow(cn, QStringLiteral("画面オプション"), row, error)) {
        return false;
    }
    s.studLayout = optionIndex(row.value(QStringLiteral("スタッド配置")), 0);
    s.studFraction = optionIndex(row.value(QStringLiteral("スタッド端数")), 0);
    s.studPitch = boxText(row.value(QStringLiteral("スタッドピッチ")));
    s.ultrasonic = optionIndex(row.value(QStringLiteral("超音波小数")), 1);
    s.scrap = optionIndex(row.value(QStringLiteral("スクラップ数量")), 0);
    s.scrapRate = boxText(row.value(QStringLiteral("スクラップ数量割合")));
    s.boltRounding = optionIndex(row.value(QStringLiteral("ボルト所要数量")), 0);
    return true;
}

bool SaveKeisanSettings(db::Connection &cn, const KeisanSettings &s, QString *error)
{
    db::Transaction tx(cn);
    if (!tx.isActive()) {
        if (error) {
            *error = db::failureText(QStringLiteral("計算条件を保存できませんでした。"), cn);
        }
        return false;
    }
    for (int n = 0; n < 6; ++n) {
        if (!writeFirstRow(cn, bunkaiTables()[n],
                           {{QStringLiteral("分解フラグ"), s.bunkai[n] == 0 ? 1 : 0},
                            {QStringLiteral("溶接フラグ"), s.welds[n] ? 1 : 0}},
                           error)) {
            return false;
        }
    }
    FieldValues flags;
    for (int i = 0; i < 10; ++i) {
        flags.append({tanjyuFlagFields()[i], s.tanjyu[i] == 0 ? 0 : 1});
    }
    if (!writeFirstRow(cn, QStringLiteral("自動単重設定"), flags, error)) {
        return false;
    }
    if (!writeFirstRow(cn, QStringLiteral("画面オプション"),
                       {{QStringLiteral("スタッド配置"), s.studLayout == 0 ? 0 : 1},
                        {QStringLiteral("スタッド端数"), s.studFraction == 0 ? 0 : 1},
                        {QStringLiteral("スタッドピッチ"), wholeOrZero(s.studPitch)},
                        {QStringLiteral("超音波小数"), s.ultrasonic == 0 ? 1 : 0},
                        {QStringLiteral("スクラップ数量"), s.scrap == 0 ? 0 : 1},
                        {QStringLiteral("スクラップ数量割合"), wholeOrZero(s.scrapRate)},
                        {QStringLiteral("ボルト所要数量"), s.boltRounding == 0 ? 0 : 1}},
                       error)) {
        return false;
    }
    if (!tx.commit()) {
        if (error) {
            *error = db::failureText(QStringLiteral("計算条件を保存できませんでした。"), cn);
        }
        return false;
    }
    return true;
}

QString ScrapRateMessage(Store store, int scrapOption, QString &rateText)
{
    if (scrapOption == 0) {
        return {};
    }
    if (rateText.trimmed().isEmpty()) {
        rateText = QStringLiteral("0");
    }
    const std::optional<common::Currency> v = common::numericValue(rateText);
    if (!v) {
        return QStringLiteral("スクラップ数量割合を正しく入力してください。");
    }
    if (store == Store::Project && *v < common::Currency::fromInt(0)) {
        return QStringLiteral("スクラップ数量割合には０以上を入力してください。");
    }
    if (*v > common::Currency::fromInt(100)) {
        return store == Store::Project
                   ? QStringLiteral("スクラップ数量割合には１００以下を入力してください。")
                   : QStringLiteral("１００以下を入力してください。");
    }
    return {};
}

} // namespace qmz3::settings
