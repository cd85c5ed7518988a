#include "settings/AnchorTables.h"

#include "common/NumberText.h"
#include "common/NumericText.h"
#include "db/Recordset.h"

#include <QSet>

namespace qmz3::settings {

QString anchorTable(AnchorKind kind)
{
    static const char16_t *const tables[] = {u"自動単重ＡＢ", u"自動単重ＡＬ", u"自動単重ＡＲ"};
    return QString::fromUtf16(tables[int(kind)]);
}

QStringList anchorFields(AnchorKind kind)
{
    QStringList f = {QStringLiteral("径"),         QStringLiteral("余長"), QStringLiteral("ナット"),
                     QStringLiteral("ワッシャー"), QStringLiteral("ＰＬ"), QStringLiteral("モルタル")};
    if (kind == AnchorKind::AB) {
        f << QStringLiteral("フック");
    } else if (kind == AnchorKind::AL) {
        f << QStringLiteral("Ｌ部");
    }
    f << QStringLiteral("計") << QStringLiteral("丸鋼単重") << QStringLiteral("ナット重量")
      << QStringLiteral("ワッシャー重量");
    return f;
}

int anchorColumns(AnchorKind kind)
{
    return kind == AnchorKind::AR ? 10 : 11;
}

int anchorTotalColumn(AnchorKind kind)
{
    return kind == AnchorKind::AR ? 7 : 8;
}

bool LoadAnchorSettings(db::Connection &cn, AnchorKind kind, AnchorSettings &a, QString *error)
{
    a.cells = {};
    const QString what = anchorTable(kind) + QStringLiteral("を読めませんでした。");
    const QStringList fields = anchorFields(kind);
    db::Recordset rs;
    if (!rs.open(cn, anchorTable(kind)) || !rs.setIndex(QStringLiteral("PrimaryKey"))) {
        if (error) {
            *error = failure(what, rs.lastError());
        }
        return false;
    }
    for (int r = 0; r < AnchorSettings::Rows && rs.hasRow(); ++r, rs.moveNext()) {
        for (int c = 0; c < fields.size(); ++c) {
            a.cells[r][c] =
                c + 1 == anchorTotalColumn(kind)
                    ? common::FormatNum(rs.value(fields[c]).isNull() ? QVariant(0) : rs.value(fields[c]),
                                        QStringLiteral("0.0"))
                    : numberText(rs.value(fields[c]));
        }
    }
    if (rs.failed()) {
        if (error) {
            *error = failure(what, rs.lastError());
        }
        return false;
    }
    return true;
}

bool SaveAnchorSettings(db::Connection &cn, AnchorKind kind, const AnchorSettings &a, QString *error)
{
    const QString what = anchorTable(kind) + QStringLiteral("を保存できませんでした。");
    const QStringList fields = anchorFields(kind);
    const int total = anchorTotalColumn(kind);
    db::Transaction tx(cn);
    if (!tx.isActive()) {
        if (error) {
            *error = db::failureText(what, cn);
        }
        return false;
    }
    db::Recordset rs;
    if (!rs.open(cn, anchorTable(kind)) || !rs.setIndex(QStringLiteral("PrimaryKey"))) {
        if (error) {
            *error = failure(what, rs.lastError());
        }
        return false;
    }
    for (int r = 1; r <= AnchorSettings::Rows; ++r) {
        if (!rs.seek({r})) {
            if (rs.failed()) {
                if (error) {
                    *error = failure(what, rs.lastError());
                }
                return false;
            }
            continue;
        }
        const auto &row = a.cells[r - 1];
        rs.setValue(QStringLiteral("キー"), r);
        rs.setValue(fields[0], wholeOrZero(row[0]));
        common::Currency sum;
        for (int c = 1; c < total - 1; ++c) {
            const std::optional<common::Currency> v = common::numericValue(row[c]);
            sum += v.value_or(common::Currency());
            rs.setValue(fields[c], v ? v->toDouble() : 0.0);
        }
        rs.setValue(fields[total - 1], sum.toDouble());
        for (int c = total; c < fields.size(); ++c) {
            rs.setValue(fields[c], numberOrZero(row[c]));
        }
        if (!rs.update()) {
            if (error) {
                *error = failure(what, rs.lastError());
            }
            return false;
        }
    }
    rs.close();
    if (!tx.commit()) {
        if (error) {
            *error = db::failureText(what, cn);
        }
        return false;
    }
    return true;
}

QString anchorTotal(AnchorKind kind, const std::array<QString, 11> &row)
{
    common::Currency sum;
    for (int c = 1; c < anchorTotalColumn(kind) - 1; ++c) {
        sum += common::numericValue(row[c]).value_or(common::Currency());
    }
    return common::FormatNum(sum, QStringLiteral("0.0"));
}

QString AnchorCloseMessage(AnchorSettings &a)
{
    for (auto &row : a.cells) {
        if (!common::isNumericText(row[0])) {
            row[0] = QStringLiteral("0");
        }
    }
    for (const auto &row : a.cells) {
        if (common::numericValue(row[0]).value_or(common::Currency()) == common::Currency()) {
            return QStringLiteral("径０は入力できません。");
        }
    }
    QSet<qint64> seen;
    for (const auto &row : a.cells) {
        const qint64 raw = common::numericValue(row[0])->raw();
        if (seen.contains(raw)) {
            return QStringLiteral("同一径は入力できません。");
        }
        seen.insert(raw);
    }
    return {};
}

GridCell anchorEnterMove(AnchorKind kind, GridCell from, bool shift)
{
    const int total = anchorTotalColumn(kind);
    const int last = anchorColumns(kind);
    if (!shift) {
        int column = 1;
        if (from.column >= 1 && from.column < last && from.column != total - 1 && from.column != total) {
            column = from.column + 1;
        } else if (from.column == total - 1) {
            column = total + 1;
        } else if (from.column == total) {
            column = total + 1;
        }
        const int row = column == 1 && from.row < AnchorSettings::Rows ? from.row + 1 : from.row;
        return {row, column};
    }
    int column = last;
    if (from.column == total + 1) {
        column = total - 1;
    } else if (from.column >= 2 && from.column <= last) {
        column = from.column - 1;
    }
    const int row = column == last && from.row > 1 ? from.row - 1 : from.row;
    return {row, column};
}

} // namespace qmz3::settings
