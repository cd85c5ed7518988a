#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace qmz3::masters {

// The nine sheet modes of the member master editor: the kind sheets of the three classes, the
// kind lists of the materials tab, and the material sheets (sizes of a steel or bolt kind, weld
// sizes of a weld kind under one joint type).
enum class BuzaiMode : int {
    SteelKinds = 1,
    BoltKinds = 2,
    WeldKinds = 3,
    SteelList = 4,
    BoltList = 5,
    WeldList = 6,
    SteelSizes = 7,
    BoltSizes = 8,
    WeldSizes = 9,
};

// Class of a sheet index (0 steel, 1 bolts, 2 welds) is index + 1.
BuzaiMode kindMode(int sheet);
BuzaiMode listMode(int sheet);
BuzaiMode materialMode(int sheet);
// Number of grid columns of a mode's sheet.
int columnCount(BuzaiMode mode);
// "鋼材", "ボルト", "溶接": the captions of the tabs of both tab controls.
QString sheetCaption(int sheet);

// Columns of the kind sheets (1-based grid columns).
namespace KindCol {
inline constexpr int Code = 1;
inline constexpr int Name = 2;
inline constexpr int Unit = 3;       // steel, bolts
inline constexpr int Loss = 4;       // steel, bolts
inline constexpr int Grade = 5;      // steel, bolts
inline constexpr int Priority = 6;   // steel only
inline constexpr int SteelOrder = 7; // steel
inline constexpr int SteelCombo = 8;
inline constexpr int Gusset = 9;
inline constexpr int BoltOrder = 6;
inline constexpr int BoltCombo = 7;
inline constexpr int WeldUltrasonic = 3;
inline constexpr int WeldRange = 4;
inline constexpr int WeldOrder = 5;
inline constexpr int WeldCombo = 6;
} // namespace KindCol

// Columns of the material sheets.
namespace SizeCol {
inline constexpr int Kind = 1;
inline constexpr int A = 2; // A..D: 2..5
inline constexpr int Weight = 6;
inline constexpr int Area = 7;
inline constexpr int Abbreviation = 8;
inline constexpr int WeldSize = 2;
inline constexpr int WeldRate = 3;
} // namespace SizeCol

// The text cells of one editor grid: rows and columns 1-based as the grid numbers them. Cells
// beyond the stored rows read as empty; check-box cells hold "1", "0" or nothing (never touched).
class BuzaiSheet
{
public:
    BuzaiSheet() = default;
    explicit BuzaiSheet(BuzaiMode mode) : m_mode(mode), m_columns(columnCount(mode)) {}
    // A grid of its own width (the reference-list master's 42 columns); the mode is not used.
    static BuzaiSheet ofColumns(int columns)
    {
        BuzaiSheet s;
        s.m_columns = columns;
        return s;
    }

    BuzaiMode mode() const { return m_mode; }
    int columns() const { return m_columns; }
    int rowCount() const { return int(m_rows.size()); }
    void setRowCount(int rows);

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    QStringList row(int row) const;
    void setRow(int row, const QStringList &cells);
    // The last row holding any non-empty cell; 0 when there is none.
    int lastDataRow() const;

    void insertRows(int before, int count);
    void removeRows(int first, int count);
    void clear() { m_rows.clear(); }

private:
    BuzaiMode m_mode = BuzaiMode::SteelKinds;
    int m_columns = 0;
    QVector<QStringList> m_rows;
};

// Whether a row counts as empty: not tested by the checks and not saved.
[[nodiscard]] bool IsBlankBuzaiRow(const BuzaiSheet &sheet, int row);

// The thirteen kinds whose weights and welds the calculation settings derive, by class.
[[nodiscard]] bool isSteelSpecialKind(const QString &code); // BH BT TH BB BX BY PL
[[nodiscard]] bool isBoltSpecialKind(const QString &code);  // TS HT BN AB AL AR
[[nodiscard]] inline bool isSpecialKind(const QString &code)
{
    return isSteelSpecialKind(code) || isBoltSpecialKind(code);
}

// Unit codes and names: "0" 個, "1" ｍ, "2" ㎡.
QString unitName(const QString &code);
// The code of a unit name, or an empty text when it names none.
QString unitCode(const QString &name);
QStringList unitNames();

} // namespace qmz3::masters
