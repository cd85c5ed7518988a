#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

namespace qmz3::checks {

// One row of エラーリスト as the checks produce it: where (区分), which row (ＳＥＱ as stored)
// and the six-character code.
struct Finding
{
    QString kbn;
    QString seq;
    QString code;

    bool operator==(const Finding &) const = default;
};
using Findings = QList<Finding>;

// The ＳＥＱ written for findings about a table as a whole.
inline QString wholeTableSeq()
{
    return QStringLiteral("     ");
}

// The fields of a take-off or reference-list member row that the row checks read. Both tables
// share the layout; the take-off-only fields stay empty on reference-list rows.
enum class MemberField : std::uint8_t {
    ZaisyuCode,     // 材種コード
    SizeA,          // サイズＡ
    SizeB,          // サイズＢ
    SizeC,          // サイズＣ
    SizeD,          // サイズＤ
    Fugou,          // 符号
    SunpouW,        // 寸法Ｗ
    SunpouL,        // 寸法Ｌ
    Kasho,          // 個所
    Baisu,          // 倍数 (take-off only)
    SanshouKigou,   // 参照リスト記号 (take-off only)
    KakouCode,      // 加工コード (take-off only)
    TosouShiji,     // 塗装指示
    TosouCode,      // 塗装コード
    TosouNagasa,    // 塗装長さ
    TaikaCode,      // 耐火コード
    TaikaAtsu,      // 耐火厚
    TaikaKeijou,    // 耐火形状コード
    TaikaItojaku,   // 耐火糸尺長さ
    TaikaSunpou,    // 耐火寸法
    TaikaKai,       // 耐火階 (take-off only)
    KougenShiji,    // 工現指示
    SrcKai,         // ＳＲＣ階 (take-off only)
    Chouonpa,       // 超音波個所
    SumiShiji,      // 隅肉指示
    BunkaiYousetsu, // 分解溶接有無
    Ryakukigou,     // 省略記号
    TosouKeijou,    // 塗装形状コード
    ZaisituTugite,  // 材質継手コード (flagged, never format-tested)
    Count
};
constexpr int MemberFieldCount = int(MemberField::Count);

// Column name of a member field in 拾い（Ｃ９） and 登録リスト（Ｄ９）.
QString memberFieldName(MemberField field);
// True for the fields that only take-off rows carry.
bool isTakeOffOnly(MemberField field);

// A member row read as texts (Null read as the empty text), with its ＳＥＱ and link key.
struct MemberRow
{
    std::array<QString, MemberFieldCount> fields;
    QString seq;
    qint64 linkKey = 0;

    const QString &operator[](MemberField f) const { return fields[std::size_t(f)]; }
    QString &operator[](MemberField f) { return fields[std::size_t(f)]; }
};

// Presence flags of one member row: set when the field, trimmed, is not empty.
struct RowFlags
{
    std::array<bool, MemberFieldCount> filled{};

    bool operator[](MemberField f) const { return filled[std::size_t(f)]; }
    bool &operator[](MemberField f) { return filled[std::size_t(f)]; }
};

// The four size texts of a member (A, B of five characters, C, D of four; tenths of a mm).
using SizeTexts = std::array<QString, 4>;

// "C9" for take-off member rows, "D9" for reference-list member rows.
inline bool isTakeOffKbn(const QString &kbn)
{
    return kbn == QLatin1String("C9");
}

} // namespace qmz3::checks
