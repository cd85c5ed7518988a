#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

namespace qmz3::checks {

// Decomposition setting of one built-up shape (first row of its 分解 table; an empty table
// gives zeros and empty texts).
struct BunkaiSetting
{
    std::uint8_t bunkaiFlag = 0;         // 分解フラグ
    std::uint8_t yosetuFlag = 0;         // 溶接フラグ
    std::uint8_t yosetuTugite = 0;       // 溶接継手コード
    QString yosetuZaisyu;                // 溶接材種コード
    QString zaisitu1, zaisitu2;          // 材質名称１, 材質名称２ (BH, BT)
    std::array<QString, 3> bunkaiZaisyu; // 分解形鋼材種①②③ (BX, BY)
    std::uint8_t pattern = 0;            // 鋼材分解パターン (BX, BY)
};

// One diameter of a bolt set-weight table: the longest 首下長さ and the first 加える長さ.
struct BoltLength
{
    int diameter = 0;
    int maxLength = 0;
    int addLength = 0;
};

struct CodeWithSeq
{
    QString code;
    QString seq;
};

struct PartInUse
{
    int code = 0;  // 部位コード
    int kubun = 0; // 垂直水平区分
};

// The lookups that every row check repeats, loaded once per run. Lists keep any number of
// entries; positions are 1-based, 0 meaning absent.
struct CheckCache
{
    // Shapes in the order of the decomposition tables.
    enum Shape { BH, BT, TH, BB, BX, BY, ShapeCount };
    // Automatic unit-weight flags in the order of 自動単重設定.
    enum AutoShape {
        AutoBH,
        AutoBT,
        AutoTH,
        AutoBB,
        AutoBX,
        AutoBY,
        AutoPL,
        AutoAB,
        AutoAL,
        AutoAR,
        AutoCount
    };

    QList<PartInUse> bui;
    QList<CodeWithSeq> kai;   // every floor of 節階基準, in key order
    QList<CodeWithSeq> setsu; // the rows that start a section
    QList<int> kakou, taika, tosou;
    QList<QString> zaisitu;
    std::array<BunkaiSetting, ShapeCount> bunkai{};
    std::array<std::uint8_t, AutoCount> tanjyuFlags{};
    std::uint8_t sumiKinou = 0;
    QList<BoltLength> boltTS, boltHT, boltBN;
    std::uint8_t kubiRoundTS = 0, kubiRoundHT = 0, kubiRoundBN = 0;
    bool taika1Used = false;
    bool tosou1Used = false;

    // Appends a floor row to the floor list and, when it starts a section, to the section list.
    void addFloorRow(const QString &kai, const QString &setsu, const QString &seq);

    int FindKai(const QString &text) const;
    int FindZaisitu(const QString &text) const;
    int FindKakou(const QString &text) const;
    int FindTosou(const QString &text) const;
    int FindTaika(const QString &text) const;
    int FindBui(const QString &text) const;
    int GetBuiKubun(const QString &text) const;
    int FindSetsu(const QString &text) const;

    // Lookups by code match whatever padding the sheet and the table store (see codeKey).
    // Shape index of a 材種コード, -1 for any other kind.
    static int shapeIndex(const QString &zaisyuCode);
    std::uint8_t GetBunkaiFlag(const QString &shape) const;
    std::uint8_t GetYosetuFlag(const QString &shape) const;
    std::uint8_t GetYosetuTugite(const QString &shape) const;
    QString GetYosetuZaisyu(const QString &shape) const;
    std::uint8_t GetBunkaiPattern(const QString &shape) const;
    // 9 for a kind without an automatic unit-weight flag.
    std::uint8_t GetAutoFlag(const QString &shape) const;
    [[nodiscard]] bool IsBunkaiYosetu(const QString &shape, const QString &bunkaiYousetsu) const;
};

} // namespace qmz3::checks
