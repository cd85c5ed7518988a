#include "masters/BuzaiSheet.h"

#include "common/NumericText.h"

using namespace Qt::StringLiterals;

namespace qmz3::masters {

BuzaiMode kindMode(int sheet)
{
    return BuzaiMode(int(BuzaiMode::SteelKinds) + sheet);
}

BuzaiMode listMode(int sheet)
{
    return BuzaiMode(int(BuzaiMode::SteelList) + sheet);
}

BuzaiMode materialMode(int sheet)
{
    return BuzaiMode(int(BuzaiMode::SteelSizes) + sheet);
}

int columnCount(BuzaiMode mode)
{
    switch (mode) {
    case BuzaiMode::SteelKinds:
        return 9;
    case BuzaiMode::BoltKinds:
        return 7;
    case BuzaiMode::WeldKinds:
        return 6;
    case BuzaiMode::SteelList:
    case BuzaiMode::BoltList:
    case BuzaiMode::WeldList:
        return 1;
    case BuzaiMode::SteelSizes:
    case BuzaiMode::BoltSizes:
        return 8;
    case BuzaiMode::WeldSizes:
        return 3;
    }
    return 0;
}

QString sheetCaption(int sheet)
{
    static const char16_t *captions[] = {u"鋼材", u"ボルト", u"溶接"};
    return sheet >= 0 && sheet < 3 ? QString::fromUtf16(captions[sheet]) : QString();
}

void BuzaiSheet::setRowCount(int rows)
{
    m_rows.resize(qMax(0, rows));
}

QString BuzaiSheet::cell(int row, int column) const
{
    if (row < 1 || row > m_rows.size() || column < 1) {
        return {};
    }
    const QStringList &r = m_rows[row - 1];
    return column <= r.size() ? r[column - 1] : QString();
}

void BuzaiSheet::setCell(int row, int column, const QString &text)
{
    if (row < 1 || column < 1 || column > m_columns) {
        return;
    }
    if (row > m_rows.size()) {
        m_rows.resize(row);
    }
    QStringList &r = m_rows[row - 1];
    while (r.size() < m_columns) {
        r.append(QString());
    }
    r[column - 1] = text;
}

QStringList BuzaiSheet::row(int row) const
{
    QStringList cells;
    for (int c = 1; c <= m_columns; ++c) {
        cells.append(cell(row, c));
    }
    return cells;
}

void BuzaiSheet::setRow(int row, const QStringList &cells)
{
    for (int c = 1; c <= m_columns; ++c) {
        setCell(row, c, c <= cells.size() ? cells[c - 1] : QString());
    }
}

int BuzaiSheet::lastDataRow() const
{
    for (int r = int(m_rows.size()); r >= 1; --r) {
        for (const QString &text : m_rows[r - 1]) {
            if (!text.isEmpty()) {
                return r;
            }
        }
    }
    return 0;
}

void BuzaiSheet::insertRows(int before, int count)
{
    if (before < 1 || count <= 0) {
        return;
    }
    if (before > m_rows.size() + 1) {
        m_rows.resize(before - 1);
    }
    m_rows.insert(before - 1, count, QStringList());
}

void BuzaiSheet::removeRows(int first, int count)
{
    if (first < 1 || first > m_rows.size() || count <= 0) {
        return;
    }
    m_rows.remove(first - 1, qMin(count, int(m_rows.size()) - first + 1));
}

namespace {

bool emptyOrZero(const QString &text)
{
    return text.isEmpty() || text == u"0";
}

bool zeroSize(const QString &text)
{
    const auto value = common::numericValue(text);
    return !value || value->isZero();
}

} // namespace

bool IsBlankBuzaiRow(const BuzaiSheet &sheet, int row)
{
    const auto blank = [&](int column) { return common::isBlank(sheet.cell(row, column)); };
    switch (sheet.mode()) {
    case BuzaiMode::SteelKinds:
    case BuzaiMode::BoltKinds:
        // Both sheets are tested on the steel layout.
        return blank(1) && blank(2) && blank(3) && blank(4) && blank(5) && blank(7) &&
               emptyOrZero(sheet.cell(row, 8)) && emptyOrZero(sheet.cell(row, 9));
    case BuzaiMode::WeldKinds:
        return blank(1) && blank(2) && blank(4) && blank(5) && emptyOrZero(sheet.cell(row, 3)) &&
               emptyOrZero(sheet.cell(row, 6));
    case BuzaiMode::SteelSizes:
    case BuzaiMode::BoltSizes:
        return zeroSize(sheet.cell(row, 2)) && zeroSize(sheet.cell(row, 3)) && zeroSize(sheet.cell(row, 4)) &&
               zeroSize(sheet.cell(row, 5));
    case BuzaiMode::WeldSizes:
        return zeroSize(sheet.cell(row, 2));
    case BuzaiMode::SteelList:
    case BuzaiMode::BoltList:
    case BuzaiMode::WeldList:
        return blank(1);
    }
    return true;
}

bool isSteelSpecialKind(const QString &code)
{
    static const QStringList kinds = {u"BH"_s, u"BT"_s, u"TH"_s, u"BB"_s, u"BX"_s, u"BY"_s, u"PL"_s};
    return kinds.contains(code);
}

bool isBoltSpecialKind(const QString &code)
{
    static const QStringList kinds = {u"TS"_s, u"HT"_s, u"BN"_s, u"AB"_s, u"AL"_s, u"AR"_s};
    return kinds.contains(code);
}

QStringList unitNames()
{
    return {u"個"_s, u"ｍ"_s, u"㎡"_s};
}

QString unitName(const QString &code)
{
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 2 ? unitNames()[n] : QString();
}

QString unitCode(const QString &name)
{
    const int i = int(unitNames().indexOf(name));
    return i < 0 ? QString() : QString::number(i);
}

} // namespace qmz3::masters
