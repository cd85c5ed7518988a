#include "settings/Hijyu.h"

#include "common/NumberText.h"
#include "common/NumericText.h"

namespace qmz3::settings {

QString hijyuCode(HijyuKind kind)
{
    static const char16_t *const codes[] = {u"BH", u"BT", u"TH", u"BB", u"BX", u"BY", u"PL"};
    return QString::fromUtf16(codes[int(kind)]);
}

QString hijyuField(HijyuKind kind)
{
    static const char16_t *const fields[] = {u"ＢＨ比重", u"ＢＴ比重", u"ＴＨ比重", u"ＢＢ比重",
                                             u"ＢＸ比重", u"ＢＹ比重", u"ＰＬ比重"};
    return QString::fromUtf16(fields[int(kind)]);
}

bool LoadHijyu(db::Connection &cn, HijyuKind kind, Hijyu &h, QString *error)
{
    QVariantMap row;
    if (!readFirstRow(cn, QStringLiteral("自動単重設定"), row, error)) {
        return false;
    }
    const QVariant g = row.value(hijyuField(kind));
    h.gravity = g.isNull() ? QStringLiteral("0") : common::FormatNum(g, QStringLiteral("#0.00"));
    if (kind == HijyuKind::TH) {
        h.thExtra = numberText(row.value(QStringLiteral("ＴＨ余長")));
    }
    if (kind == HijyuKind::BB) {
        const QVariant f = row.value(QStringLiteral("ＢＢ塗装計算式"));
        const int v = f.isNull() ? 0 : f.toInt();
        h.bbFormula = v == 0 ? 0 : v == 1 ? 1 : 2;
    }
    return true;
}

bool SaveHijyu(db::Connection &cn, HijyuKind kind, const Hijyu &h, QString *error)
{
    FieldValues fields{{hijyuField(kind), numberOrZero(h.gravity)}};
    if (kind == HijyuKind::TH) {
        fields.append({QStringLiteral("ＴＨ余長"), wholeOrZero(h.thExtra)});
    }
    if (kind == HijyuKind::BB) {
        fields.append({QStringLiteral("ＢＢ塗装計算式"), h.bbFormula == 0 ? 0 : h.bbFormula == 1 ? 1 : 2});
    }
    return writeFirstRow(cn, QStringLiteral("自動単重設定"), fields, error);
}

QString HijyuMessage(const QString &gravity)
{
    const std::optional<common::NumericText> n = common::NumericText::parse(gravity);
    if (!n) {
        return QStringLiteral("比重を正しく入力してください。");
    }
    const double v = n->toDouble();
    if (v < 0) {
        return QStringLiteral("０以上を入力してください。");
    }
    if (v > 99.99) {
        return QStringLiteral("９９．９９以下を入力してください。");
    }
    return {};
}

} // namespace qmz3::settings
