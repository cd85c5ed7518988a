#pragma once

#include "common/Currency.h"

#include <QString>

#include <array>
#include <optional>

namespace qmz3::checks {

// The project tables that the row checks look up, one question per call. The check run answers
// them from the open project file; tests answer them from small tables in memory. Every key is a
// value here, never SQL text.
class MasterLookup
{
public:
    virtual ~MasterLookup() = default;

    // 物件材種マスター by 材種コード as stored: nullopt when the kind has no row.
    struct Zaisyu
    {
        int bunruiCode = 0;    // 分類コード (Null 0)
        int taniCode = 0;      // 単位コード (Null 0)
        bool chouonpa = false; // 超音波算出 = 1
    };
    virtual std::optional<Zaisyu> zaisyu(const QString &zaisyuCode) = 0;

    // 物件材料マスター by its primary key (sizes in millimetres).
    [[nodiscard]] virtual bool zairyoExists(const QString &kind, common::Currency a, common::Currency b, common::Currency c,
                              common::Currency d) = 0;
    // 物件材料マスター by 省略キー (材種コード, 省略記号): the four sizes in millimetres.
    virtual std::optional<std::array<common::Currency, 4>> ryakuSizes(const QString &kind,
                                                                      const QString &ryakukigou) = 0;
    // 物件溶接マスター by (継手コード, 材種コード, 溶接サイズ).
    [[nodiscard]] virtual bool yosetuExists(int joint, const QString &kind, common::Currency size) = 0;
    // 隅肉サイズ by 板厚: 隅肉０, 隅肉１, 隅肉２ (Null 0).
    virtual std::optional<std::array<common::Currency, 3>> sumiSizes(common::Currency thickness) = 0;
    // 自動単重ＡＢ/ＡＬ/ＡＲ by 径; shape is "AB", "AL" or "AR".
    [[nodiscard]] virtual bool anchorExists(const QString &shape, common::Currency diameter) = 0;
    // 登録リスト（Ｄ１）.キー of the first list with that symbol, 0 when none.
    virtual qint64 d1Key(const QString &symbol) = 0;
    // 拾い（Ｃ１）.部位 of the header with that キー, "" when none.
    virtual QString c1Bui(qint64 key) = 0;

    // Why a question could not be read from the file, empty while every answer was read. An
    // answer given after a failed read is no answer ("no row"), so the check stops on it.
    virtual QString readError() const { return {}; }
};

} // namespace qmz3::checks
