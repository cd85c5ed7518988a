#pragma once

#include <QString>

#include <array>
#include <bitset>
#include <cstdint>

namespace qmz3::db {
class Statement;
} // namespace qmz3::db

namespace qmz3::project {

// The stored fields of a detail row of the sheets, 拾い（Ｃ９） and 登録リスト（Ｄ９） alike (the two
// tables have the same columns), in the tables' column order. Every field is a fixed-width text.
enum class MemberField : std::uint8_t {
    Memo,           // メモ
    ZaisituTugite,  // 材質継手コード
    ZaisyuCode,     // 材種コード
    SizeA,          // サイズＡ (A..D stay consecutive)
    SizeB,          // サイズＢ
    SizeC,          // サイズＣ
    SizeD,          // サイズＤ
    Fugou,          // 符号
    SunpouW,        // 寸法Ｗ
    SunpouL,        // 寸法Ｌ
    Kasho,          // 個所
    SanshouKigou,   // 参照リスト記号 (take-off only)
    KakouCode,      // 加工コード (take-off only)
    Baisu,          // 倍数 (take-off only)
    KougenShiji,    // 工現指示
    SrcKai,         // ＳＲＣ階 (take-off only)
    Chouonpa,       // 超音波個所
    SumiShiji,      // 隅肉指示
    BunkaiYousetsu, // 分解溶接有無
    TaikaCode,      // 耐火コード
    TaikaAtsu,      // 耐火厚
    TaikaKeijou,    // 耐火形状コード
    TaikaItojaku,   // 耐火糸尺長さ
    TaikaSunpou,    // 耐火寸法
    TaikaKai,       // 耐火階 (take-off only)
    TosouShiji,     // 塗装指示
    TosouCode,      // 塗装コード
    TosouKeijou,    // 塗装形状コード
    TosouNagasa,    // 塗装長さ
    Ryakukigou,     // 省略記号
    Seq,            // ＳＥＱ
    Count
};
constexpr int MemberFieldCount = int(MemberField::Count);

// Column name of a field.
QString memberFieldName(MemberField field);
// Width of a field in bytes, the blanks that stand for it when it is Null.
int memberFieldWidth(MemberField field);
// True for the fields that only take-off rows fill (a reference-list row stores blanks there).
[[nodiscard]] bool isTakeOffOnly(MemberField field);

// One stored detail row: the texts of its fields (a Null field reads as the empty text and is
// marked Null), its link key (the sheet header's キー) and its 明細キー.
struct MemberRow
{
    std::array<QString, MemberFieldCount> fields;
    std::bitset<MemberFieldCount> null;
    qint64 linkKey = 0;
    qint64 detailKey = 0;

    const QString &operator[](MemberField f) const { return fields[std::size_t(f)]; }
    QString &operator[](MemberField f) { return fields[std::size_t(f)]; }
    [[nodiscard]] bool isNull(MemberField f) const { return null[std::size_t(f)]; }
    // The text, or blanks of the field's width when it is Null.
    QString textOrBlanks(MemberField f) const;
};

// The quoted column list of every field in MemberField order, then リンクキー and 明細キー: the
// select list readMemberRow() reads.
QString memberColumns();
// The row under the cursor of a query whose select list starts with memberColumns() at column
// firstColumn.
MemberRow readMemberRow(const db::Statement &st, int firstColumn = 0);

} // namespace qmz3::project
