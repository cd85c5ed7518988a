#pragma once

#include "checks/CheckCache.h"
#include "checks/CheckTypes.h"

#include <QStringList>

#include <functional>

namespace qmz3::checks {

// A take-off sheet header (拾い（Ｃ１）) as texts, Null read as the empty text.
struct C1Header
{
    QString seq;
    QString bui;             // 部位
    QString setsu;           // 節
    QString kai1, kai2;      // 階（１）, 階（２）
    QString kigou;           // 記号
    QString shiryouNagasa;   // 資料長さ
    QString shiryouMenseki;  // 資料面積
    QString baisu;           // 倍数
    QString tosouShiji;      // 塗装指示
    QString kakouShiji;      // 加工指示
    QString srcKai;          // ＳＲＣ階
    bool hasMembers = false; // some 拾い（Ｃ９） row carries its キー
};

// Field, floor-use and link codes of one take-off header ("C1" codes), in order.
QStringList checkC1Header(const C1Header &header, const CheckCache &cache);

// Codes of one reference-list header ("D1" codes).
QStringList checkD1Header(const QString &symbol, bool hasMembers);

// D19999 for every header of a symbol that two or more headers use. rows are the headers'
// (登録リスト記号, ＳＥＱ) in the order of the index 登録リスト記号.
Findings ChkD1DuplicateGroups(const QList<CodeWithSeq> &rows);

// A7 codes for the shape kinds missing from 物件材種マスター; exists answers a
// (分類コード, 材種コード) key.
Findings ChkZaisyuMaster(const std::function<bool(int, const QString &)> &exists);

// K1 codes for the plate grades of the BH and BT decomposition rules that are not in use.
Findings ChkBunkaiZaisitu(const CheckCache &cache);

} // namespace qmz3::checks
