#include "sheets/SheetCalculators.h"

#include "common/ByteText.h"
#include "common/Currency.h"
#include "common/Log.h"
#include "common/NumericText.h"
#include "common/Rounding.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "project/ProjectDb.h"
#include "sheets/SheetClipboard.h"
#include "sheets/SheetLists.h"

#include <cmath>

namespace qmz3::sheets {

using common::Currency;
using common::isNumericText;

namespace {

bool isHSection(const QString &zaisyu)
{
    const QString z = zaisyu.trimmed();
    return z == QStringLiteral("H") || z == QStringLiteral("HY") || z == QStringLiteral("BH") ||
           z == QStringLiteral("LH");
}

double number(const QString &text)
{
    return common::numberOrZero(text);
}

// Half-up rounding to whole units or to tens of them, as the calculators write sizes.
double roundHalfUp(double x, bool tens)
{
    if (tens) {
        return 10.0 * common::RoundByMode(x / 10.0, 0, 0).toDouble();
    }
    return common::RoundByMode(x, 0, 0).toDouble();
}

QString rightIn(double value, int width)
{
    return QString::number(qint64(value)).rightJustified(width, u' ');
}

} // namespace

GussetParam &gGussetParam()
{
    static GussetParam param;
    return param;
}

void Gusset_Init()
{
    gGussetParam() = GussetParam();
}

double rowSize(const SheetDocument &doc, int row, int size, bool *numeric)
{
    const int intColumn = 5 + 2 * size;
    const QString integer = doc.cell(row, intColumn);
    const QString tenth = doc.cell(row, intColumn + 1);
    const bool isNum = isNumericText(integer);
    if (numeric) {
        *numeric = isNum;
    }
    double v = number(integer);
    if (isNumericText(tenth)) {
        v += number(tenth) * 0.1;
    }
    return v;
}

bool Keisan_FB(SheetDocument &doc, int row, int column)
{
    if (column != SheetCol::SunpouL || row < 2 || !doc.cell(row, column).trimmed().isEmpty()) {
        return false;
    }
    const int above = row - 1;
    const QString kind = doc.cell(above, SheetCol::Zaisyu).trimmed();
    const bool bx = kind == QStringLiteral("BX");
    if (!bx && kind != QStringLiteral("BY")) {
        return false;
    }
    bool numA = false, numB = false;
    const double a = rowSize(doc, above, 0, &numA);
    const double b = rowSize(doc, above, 1, &numB);
    if (!numA || !numB || a <= 0 || b <= 0 || a <= b) {
        return false;
    }
    const double g = (a - b) / 2.0;
    const double l = bx ? std::sqrt(2.0 * g * g) : std::sqrt((a - b / 2.0) * (a - b / 2.0) + g * g);
    const double rounded = roundHalfUp(l, true);
    if (rounded < 1 || rounded > 999999) {
        return false;
    }
    doc.setCell(row, column, rightIn(rounded, 6));
    return true;
}

bool Keisan_Stiffener(SheetDocument &doc, int row, int column, int mmUnit)
{
    if ((column != SheetCol::SunpouW && column != SheetCol::SunpouL) || row < 2 ||
        !doc.cell(row, SheetCol::SunpouW).trimmed().isEmpty() ||
        !doc.cell(row, SheetCol::SunpouL).trimmed().isEmpty()) {
        return false;
    }
    const int above = row - 1;
    if (!isHSection(doc.cell(above, SheetCol::Zaisyu))) {
        return false;
    }
    double s[4];
    for (int i = 0; i < 4; ++i) {
        bool num = false;
        s[i] = rowSize(doc, above, i, &num);
        if (!num || s[i] <= 0) {
            return false;
        }
    }
    const bool tens = mmUnit == 0;
    const double w = roundHalfUp((s[1] - s[2]) / 2.0, tens);
    const double l = roundHalfUp(s[0] - 2.0 * s[3], tens);
    if (w < 1 || w > 999999) {
        return false;
    }
    doc.setCell(row, SheetCol::SunpouW, rightIn(w, 6));
    doc.setCell(row, SheetCol::SunpouL, rightIn(l, 6));
    return true;
}

StudSettings readStudSettings(project::ProjectDb &project, QString *error)
{
    StudSettings s;
    db::Statement st = project.connection().prepare(
        QStringLiteral("SELECT \"スタッド配置\", \"スタッド端数\", \"スタッドピッチ\" "
                       "FROM \"画面オプション\" ORDER BY rowid"));
    switch (st.fetch()) {
    case db::Fetch::Row:
        s.present = true;
        s.haichi = st.value(0).toInt();
        s.hasuu = st.value(1).toInt();
        s.pitch = st.value(2).toInt();
        break;
    case db::Fetch::End:
        break;
    case db::Fetch::Failed:
        if (error) {
            *error =
                db::failureText(QStringLiteral("スタッドの設定を読み込めませんでした。"), project.connection());
        }
        break;
    }
    return s;
}

bool Keisan_Stud(SheetDocument &doc, int row, int column, const StudSettings &settings)
{
    if (column != SheetCol::Kasho || row < 2 || !doc.cell(row, column).trimmed().isEmpty()) {
        return false;
    }
    const QString lText = doc.cell(row - 1, SheetCol::SunpouL);
    if (!isNumericText(lText)) {
        return false;
    }
    const qint64 l = qint64(number(lText));
    if (l <= 0 || !settings.present || settings.pitch == 0) {
        return false;
    }
    const int k = settings.haichi == 0 ? 2 : 1;
    const int mode = settings.hasuu == 0 ? 1 : 2;
    const double n = k * common::RoundByMode(double(l) / settings.pitch, 0, mode).toDouble();
    if (n < 1 || n > 999) {
        return false;
    }
    doc.setCell(row, column, rightIn(n, 3));
    return true;
}

bool Keisan_Gusset(const SheetDocument &doc, int row, int column, GussetSource *source)
{
    if ((column != SheetCol::SunpouW && column != SheetCol::SunpouL) || row < 2) {
        return false;
    }
    GussetSource found;
    for (int r = row - 1; r >= 1; --r) {
        if (isHSection(doc.cell(r, SheetCol::Zaisyu))) {
            found.zaisyu = doc.cell(r, SheetCol::Zaisyu).trimmed();
            for (int i = 0; i < 4; ++i) {
                bool num = false;
                const double v = rowSize(doc, r, i, &num);
                found.size[i] = num ? v : 0.0;
            }
            break;
        }
    }
    if (source) {
        *source = found;
    }
    return true;
}

QVector<ResultRow> gussetResultRows(const QStringList &lb1, const QStringList &lb2)
{
    auto at = [](const QStringList &l, int i) { return l.value(i); };
    auto filled = [](const QString &t) { return !t.trimmed().isEmpty(); };
    QVector<ResultRow> rows;
    const QString pl = QStringLiteral("PL"), wq = QStringLiteral("WQ");
    if (filled(at(lb1, 0)) || filled(at(lb1, 1))) {
        rows.append({pl, QString(), at(lb1, 0), at(lb1, 1)});
    }
    if (filled(at(lb1, 2)) || filled(at(lb1, 3))) {
        rows.append({pl, QStringLiteral("-"), at(lb1, 2), at(lb1, 3)});
    }
    if (filled(at(lb1, 4))) {
        rows.append({wq, QString(), QString(), at(lb1, 4)});
    }
    if (filled(at(lb2, 0)) || filled(at(lb2, 1))) {
        rows.append({pl, QString(), at(lb2, 0), at(lb2, 1)});
    }
    if (filled(at(lb2, 2))) {
        rows.append({wq, QString(), QString(), at(lb2, 2)});
    }
    return rows;
}

bool Gusset_SetRows(SheetDocument &doc, int activeRow, const QVector<ResultRow> &rows, bool insertRows)
{
    const int n = int(rows.size());
    if (n == 0 || activeRow < 1) {
        return false;
    }
    if (insertRows) {
        if (doc.rowCount() < activeRow + n) {
            SS_AddRow(doc);
        }
        insertBlankRows(doc, activeRow, n);
    }
    bool wrote = false;
    for (int i = 0; i < n; ++i) {
        const int r = activeRow + i;
        if (r > doc.rowCount()) {
            break; // a result below the grid's last row is skipped
        }
        doc.setCell(r, SheetCol::Zaisyu, rows[i].zaisyu);
        doc.setCell(r, SheetCol::Fugou, rows[i].fugou);
        doc.setCell(r, SheetCol::SunpouW, rows[i].w);
        doc.setCell(r, SheetCol::SunpouL, rows[i].l);
        wrote = true;
    }
    return wrote;
}

bool Buzai_SetRow(SheetDocument &doc, const SheetLists &lists, int row, int column, QString &code,
                  const QString &zaisyu, const QStringList &integers, const QStringList &tenths, int tab)
{
    if (column < SheetCol::ZaisituTugite || column > SheetCol::SizeDTenth || row < 1) {
        return false;
    }
    if (tab == 2) {
        const QStringList &items = lists.columnItems.value(SheetCol::ZaisituTugite);
        for (const QString &item : items) {
            if (!item.isEmpty() && !code.isEmpty() && item.at(0) == code.at(0)) {
                code = item;
                break;
            }
        }
        doc.setCell(row, SheetCol::ZaisituTugite, code);
    }
    doc.setCell(row, SheetCol::Zaisyu, zaisyu);
    for (int i = 0; i < 4; ++i) {
        doc.setCell(row, 5 + 2 * i, integers.value(i));
        doc.setCell(row, 6 + 2 * i, tenths.value(i));
    }
    return true;
}

bool Mst_BuzaiAdd(project::ProjectDb &project, const SheetDocument &doc, int row,
                  const std::function<int()> &askClass, QString *error)
{
    const QString joint = doc.cell(row, SheetCol::ZaisituTugite).trimmed().left(1);
    const int jointCode = (!joint.isEmpty() && joint.at(0).isDigit()) ? joint.toInt() : 0;
    const QString zaisyu = doc.cell(row, SheetCol::Zaisyu).trimmed();
    if (zaisyu.isEmpty()) {
        return false;
    }
    Currency size[4];
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        bool num = false;
        const double v = rowSize(doc, row, i, &num);
        size[i] = Currency::fromDouble(num ? v : 0.0);
        any = any || !size[i].isZero();
    }
    if (!any) {
        return false;
    }
    // The first failure is the one told; the master is left as the failed step left it (one
    // table at a time, as the sheet adds them).
    const auto failed = [&](const db::Recordset &rs) {
        if (error && error->isEmpty()) {
            *error = db::failureText(QStringLiteral("部材をマスターに追加できませんでした。"), rs.lastError(),
                                     project.connection().lastErrorCode());
        }
        return false;
    };

    db::Recordset &kinds = project.rs(project::Slot::Zaisyu);
    if (!db::rewind(kinds, QStringLiteral("材種コード"))) {
        return failed(kinds);
    }
    int bunrui = 0;
    bool added = false;
    if (kinds.seek({zaisyu})) {
        bunrui = kinds.value(QStringLiteral("分類コード")).toInt();
    } else if (kinds.failed()) {
        return failed(kinds);
    } else {
        bunrui = askClass ? askClass() : 0;
        if (bunrui == 0) {
            // The shared recordset goes back to its order; one that cannot is told of.
            return db::rewind(kinds, QStringLiteral("PrimaryKey")) ? false : failed(kinds);
        }
        if (!kinds.setIndex(QStringLiteral("PrimaryKey"))) {
            return failed(kinds);
        }
        if (!kinds.seek({bunrui, zaisyu})) {
            if (kinds.failed()) {
                return failed(kinds);
            }
            kinds.addNew();
            kinds.setValue(QStringLiteral("分類コード"), bunrui);
            kinds.setValue(QStringLiteral("材種コード"), zaisyu);
            kinds.setValue(QStringLiteral("材種名称"), QString(20, u' '));
            kinds.setValue(QStringLiteral("単位コード"),
                           (bunrui == 1 || bunrui == 3) ? QStringLiteral("1") : QStringLiteral("0"));
            kinds.setValue(QStringLiteral("ロス率"), 0);
            kinds.setValue(QStringLiteral("標準材質コード"), QStringLiteral(" "));
            kinds.setValue(QStringLiteral("標準材質優先"), 0);
            kinds.setValue(QStringLiteral("出力順"), 0);
            kinds.setValue(QStringLiteral("超音波算出"), 0);
            kinds.setValue(QStringLiteral("超音波範囲"), 0);
            kinds.setValue(QStringLiteral("材種コンボ"), 1);
            if (!kinds.update()) {
                return failed(kinds);
            }
            added = true;
        }
    }
    // The shared recordset goes back to its order: every window reads the kinds through it.
    if (!db::rewind(kinds, QStringLiteral("PrimaryKey"))) {
        return failed(kinds);
    }

    if (bunrui == 1 || bunrui == 2) {
        db::Recordset &materials = project.rs(project::Slot::Zairyou);
        const QVariantList key{zaisyu, size[0].toVariant(), size[1].toVariant(), size[2].toVariant(),
                               size[3].toVariant()};
        if (!db::rewind(materials, QStringLiteral("PrimaryKey"))) {
            return failed(materials);
        }
        if (!materials.seek(key)) {
            if (materials.failed()) {
                return failed(materials);
            }
            materials.addNew();
            materials.setValue(QStringLiteral("材種コード"), zaisyu);
            materials.setValue(QStringLiteral("サイズＡ"), size[0]);
            materials.setValue(QStringLiteral("サイズＢ"), size[1]);
            materials.setValue(QStringLiteral("サイズＣ"), size[2]);
            materials.setValue(QStringLiteral("サイズＤ"), size[3]);
            materials.setValue(QStringLiteral("単位重量"), 0);
            materials.setValue(QStringLiteral("単位面積"), 0);
            materials.setValue(QStringLiteral("省略記号"), QString(5, u' '));
            if (!materials.update()) {
                return failed(materials);
            }
            added = true;
        }
    } else if (bunrui == 3 && !size[0].isZero()) {
        db::Recordset &welds = project.rs(project::Slot::Yousetsu);
        if (!db::rewind(welds, QStringLiteral("PrimaryKey"))) {
            return failed(welds);
        }
        if (!welds.seek({jointCode, zaisyu, size[0].toVariant()})) {
            if (welds.failed()) {
                return failed(welds);
            }
            welds.addNew();
            welds.setValue(QStringLiteral("継手コード"), jointCode);
            welds.setValue(QStringLiteral("材種コード"), zaisyu);
            welds.setValue(QStringLiteral("溶接サイズ"), size[0]);
            welds.setValue(QStringLiteral("換算率"), 0);
            if (!welds.update()) {
                return failed(welds);
            }
            added = true;
        }
    }
    return added;
}

} // namespace qmz3::sheets
