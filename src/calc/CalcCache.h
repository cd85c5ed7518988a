#pragma once

#include "calc/CalcRecords.h"
#include "calc/Exact.h"
#include "common/Currency.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <array>
#include <map>
#include <optional>

namespace qmz3::calc {

// One material kind of 物件材種マスター.
struct KindInfo
{
    int bunrui = 0; // 分類コード
    QString zaisyu;
    QString name;                // 材種名称, Null as 20 blanks
    int unitCode = 0;            // 単位コード
    QString stdZaisitu{1, u' '}; // 標準材質コード, Null as one blank
    int stdPriority = 0;         // 標準材質優先
    int order = 0;               // 出力順
    int ultraFlag = 0;           // 超音波算出
    Exact ultraRange;            // 超音波範囲, mm
};

// One size of 物件材料マスター.
struct MaterialInfo
{
    std::array<common::Currency, 4> size{};
    Exact unitWeight; // 単位重量
    Exact unitArea;   // 単位面積
};

struct BoltSetRow
{
    int length = 0; // 首下長さ
    Exact grams;    // 単重
    int added = 0;  // 加える長さ
};

struct AnchorRow
{
    Exact kei, rodWeight, nut, washer; // 計, 丸鋼単重, ナット重量, ワッシャー重量
};

struct FilletRow
{
    std::array<Exact, 3> leg; // 隅肉０..２
};

struct SetsuKaiEntry
{
    int kaiCode = 0;
    QString kai;
    int setsuCode = 0;
};

// Everything a calculation reads besides the rows: the settings, the masters, the floor table and
// the decomposition rules, held in memory for a whole run. Nothing writes these tables during a
// run, so reading them once gives the results that looking them up per row would.
class CalcCache
{
public:
    enum AutoKind { BH, BT, TH, BB, BX, BY, PL, AB, AL, AR, AutoKindCount };
    enum BoltKind { TS, HT, BN, BoltKindCount };

    // Decomposition rules by shape index 0..6 (0 is all zero).
    std::array<BunkaiRule, 7> bunkaiRule;
    bool kakouInUse = false;
    QHash<int, int> buiVhKubun; // 垂直水平区分 of each part of 物件概要２部位 (Null as 0)
    std::array<int, 7> stdZaisituPri{};                  // by shape index
    std::array<QString, 7> stdZaisituCode{};             // by shape index, empty when none
    QVector<SetsuKaiEntry> setsuKaiTbl{SetsuKaiEntry{}}; // entry 0 is empty

    // 画面オプション
    bool ultraTruncate = false;         // 超音波小数 not 0 (Null too) for member and part lines
    bool ultraTruncateAutoWeld = false; // 超音波小数 not 0 (Null not) for automatic weld lines
    // 計算情報
    QString steelStdZaisitu{1, u' '};    // 材質基準値鋼材
    QString boltStdZaisitu{1, u' '};     // 材質基準値ボルト
    std::array<int, 3> kubishitaRound{}; // 首下丸めＴＳ/ＨＴ/ＢＮ: 0 round up to 5 mm
    bool filletFunction = false;         // 隅肉サイズ機能
    // 自動単重設定
    std::array<int, AutoKindCount> autoFlag{}; // 0 compute, else the member master
    std::array<Exact, 7> gravity{};            // ＢＨ比重..ＰＬ比重
    Exact thYochou;                            // ＴＨ余長 of the unit-weight formula
    int bbPaintFormula = 0;                    // ＢＢ塗装計算式

    // Bolt set tables by kind: rows by diameter, ascending by under-head length.
    std::array<std::map<int, QVector<BoltSetRow>>, BoltKindCount> boltTable;
    std::array<QHash<int, AnchorRow>, 3> anchorTable;  // AB, AL, AR
    std::map<common::Currency, FilletRow> filletTable; // by 板厚

    void clearMasters();
    void addKind(const KindInfo &kind);
    void addMaterial(const QString &zaisyu, const MaterialInfo &material, const QString &shouryaku);
    void addWeld(int joint, const QString &zaisyu, common::Currency size, const Exact &rate);

    // The first kind with this code (index 材種コード), or the kind of a class and code.
    const KindInfo *kindByCode(const QString &zaisyu) const;
    const KindInfo *kind(int bunrui, const QString &zaisyu) const;
    const MaterialInfo *material(const QString &zaisyu, const std::array<common::Currency, 4> &size) const;
    const MaterialInfo *materialByAbbreviation(const QString &zaisyu, const QString &shouryaku) const;
    // 換算率 of 物件溶接マスター; nullopt when there is no such row.
    std::optional<Exact> weldRate(int joint, const QString &zaisyu, common::Currency size) const;

    // SetsuKaiLookup: mode 1 階 text → 階コード, 2 節コード → 階コード, 3 階コード → 節コード;
    // 0 when nothing matches.
    int SetsuKaiLookup(const QString &kai, int mode) const;
    int SetsuKaiLookup(int code, int mode) const;
    // GetBuiVHKbn: 1 taken off by section, 2 by floor, 3 neither; 0 for a part not in the table.
    int GetBuiVHKbn(int buiCode) const { return buiVhKubun.value(buiCode, 0); }

private:
    static QString key(const QString &text) { return text.trimmed().toUpper(); }
    QVector<KindInfo> m_kinds;
    QHash<QString, int> m_kindByCode;
    QHash<QString, int> m_kindByClassCode;
    QHash<QString, MaterialInfo> m_materials;
    QHash<QString, MaterialInfo> m_materialsByAbbrev;
    QHash<QString, Exact> m_welds;
};

} // namespace qmz3::calc
