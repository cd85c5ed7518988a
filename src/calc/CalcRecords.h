#pragma once

#include "calc/Exact.h"
#include "common/Currency.h"

#include <QString>

#include <array>
#include <cstdint>

namespace qmz3::calc {

// The sheet header being calculated (HiroiHead): the texts of the 拾い（Ｃ１） row (or of the
// header controls of a sheet window) and of the reference list (登録リスト（Ｄ１）) being expanded,
// blanks of the field's width where the field is Null.
struct HiroiHead
{
    QString bui{2, u' '};
    QString setsu{2, u' '};
    QString kai1{2, u' '};
    QString kai2{2, u' '};
    QString kigou{10, u' '};
    QString bubunMeisho{10, u' '};
    QString baisu{3, u' '};
    QString tosouShiji{1, u' '};
    QString kakouShiji{2, u' '};
    QString shiryouNagasa{6, u' '};
    QString shiryouMenseki{5, u' '};
    QString srcKai{2, u' '};
    QString seq{5, u' '};
    // 登録リスト（Ｄ１）
    QString listKigou{16, u' '};
    QString listTosouShiji{1, u' '};
    QString listSeq{5, u' '};

    // Codes derived once per sheet (RowCalculator::setHeadCodes).
    int kakouShijiCode = 1; // 加工指示, blank gives 1
    int tosouShijiCode = 0; // 塗装指示, blank gives 0
};

// The member row being calculated (HiroiRow): fixed-width texts. The counts of the naming
// take-off row and of a reference-list row are kept apart; 参照リスト記号, 加工コード, ＳＲＣ階,
// 耐火階 and 塗装指示 are always the take-off row's.
struct HiroiRow
{
    QString memo{16, u' '};
    QString zaisituTugite{1, u' '}; // 材質継手コード
    QString zaisyu{2, u' '};        // 材種コード
    QString sizeA{5, u' '};
    QString sizeB{5, u' '};
    QString sizeC{4, u' '};
    QString sizeD{4, u' '};
    QString fugou{1, u' '};
    QString sunpouW{6, u' '};
    QString sunpouL{6, u' '};
    QString kougenShiji{1, u' '};
    QString ultraKasho{3, u' '};     // 超音波個所
    QString sumiShiji{1, u' '};      // 隅肉指示
    QString bunkaiYousetsu{1, u' '}; // 分解溶接有無
    QString taikaCode{1, u' '};
    QString taikaAtsu{3, u' '};
    QString taikaKeijou{1, u' '};  // 耐火形状コード
    QString taikaItojaku{4, u' '}; // 耐火糸尺長さ
    QString taikaSunpou{6, u' '};  // 耐火寸法
    QString tosouCode{1, u' '};
    QString tosouKeijou{1, u' '}; // 塗装形状コード
    QString tosouNagasa{6, u' '}; // 塗装長さ
    QString shouryaku{5, u' '};   // 省略記号
    QString seq{5, u' '};
    QString c9Kasho{3, u' '};
    QString c9Baisu{3, u' '};
    QString d9Kasho{3, u' '};
    QString d9Baisu{3, u' '};
    // Always those of the take-off row.
    QString sanshouList{16, u' '}; // 参照リスト記号
    QString kakouCode{2, u' '};
    QString srcKai{2, u' '};
    QString taikaKai{2, u' '};
    QString tosouShiji{1, u' '};
};

// One calculated row (KeisanRow), the columns of the table 計算 in their order.
struct KeisanRow
{
    // Set per sheet and pass; kept by ClearKeisanRow.
    std::int64_t key = 0;
    int bui = 0;   // 部位コード
    int setsu = 0; // 節コード
    int kai = 0;   // 階コード
    int vh = 0;    // 垂直水平コード
    QString c1Kigou{10, u' '};
    QString c1BubunMeisho{10, u' '};
    int c1Baisu = 1;
    std::int64_t c1Seq = 0;

    std::int64_t c9Seq = 0;
    int daiBunrui = 0; // 大分類コード
    int kakou = 0;     // 加工コード
    int kougen = 0;    // 工現指示
    int srcKai = 0;    // ＳＲＣ階コード
    std::int64_t d1Seq = 0;
    std::int64_t d9Seq = 0;
    int zaisyuOrder = 0; // 材種出力順ＮＯ
    QString memo{16, u' '};
    QString zaisituTugite{1, u' '};
    QString zaisyu{2, u' '};
    std::array<common::Currency, 4> size{}; // サイズＡ..Ｄ, mm
    QString fugou{1, u' '};
    Exact width;  // 寸法Ｗ, m
    Exact length; // 寸法Ｌ, m
    int kasho = 0;
    int baisu = 0;
    std::int64_t kashoBaisu = 0;
    Exact quantity;   // 数量
    int unitCode = 0; // 単位コード
    Exact unitWeight; // 単重換算率
    Exact weight;     // 重量溶接長
    int tosouCode = 0;
    Exact unitArea;  // 単位面積
    Exact paintArea; // 塗装面積
    int taikaCode = 0;
    int taikaAtsu = 0;
    Exact taikaGirth;  // 耐火糸尺長さ
    Exact taikaLength; // 耐火寸法
    Exact taikaArea;   // 耐火面積
    int taikaKai = 0;
    int ultraCount = 0;    // 超音波数量
    int ultraSetsuKai = 0; // 超音波節階コード
    QString sanshouList{16, u' '};
    QString shouryaku{5, u' '};
    QString bunkaiMae{2, u' '}; // 分解前材種

    bool memoRowFlag = false; // MemoRowFlag
};

// The decomposition rule of one built-up shape (BunkaiRule), from the tables 分解ＢＨ..分解ＢＹ.
struct BunkaiRule
{
    int bunkaiFlag = 0;
    int weldFlag = 0;
    QString weldKind;  // 溶接材種コード, trimmed
    int weldJoint = 0; // 溶接継手コード
    int memoFlag = 0;
    int weldKasho = 0;                // 溶接個所 (BH, BT, TH, BB)
    int weldKashoPlate = 0;           // 溶接個所鋼板 (BX, BY)
    int weldKashoShape = 0;           // 溶接個所形鋼
    int weldKashoShapePlate = 0;      // 溶接個所形鋼鋼板
    int pattern = 0;                  // 鋼材分解パターン
    std::array<QString, 3> shapeKind; // 分解形鋼材種①..③, trimmed
    int thYochou = 0;                 // ＴＨ余長 of the TH rule, mm
    QString zaisitu1{1, u' '};        // 材質名称１ (BH, BT)
    QString zaisitu2{1, u' '};        // 材質名称２
};

// Shape index of a material kind: BH 1, BT 2, TH 3, BB 4, BX 5, BY 6, anything else 0.
int shapeIndex(const QString &zaisyu);

} // namespace qmz3::calc
