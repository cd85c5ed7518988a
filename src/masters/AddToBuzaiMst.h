#pragma once

#include "masters/BuzaiSheet.h"
#include "masters/BuzaiStore.h"

#include <QString>

namespace qmz3::masters {

// The question of the project editor's "部材ﾏｽﾀｰ追加" for a material sheet (0, 1 steel and bolts,
// 2 welds).
QString addToMasterQuestion(int sheet);

// Writes the rows first..last of a project material sheet into the company master file (its
// 材料マスター or 溶接マスター, never its kinds), under the sheet's kind and joint type: a row whose
// key is new is added; one whose key is there is overwritten when overwrite is true and left alone
// otherwise. Rows without a size are skipped. Keys compare as the store compares them, so a kind
// typed in another letter case meets the same row. One transaction: a failure leaves the file as
// it was.
StoreResult addToCompanyMaster(const QString &masterFile, int sheet, const BuzaiSheet &materials, int first,
                               int last, const QString &kind, int joint, bool overwrite);

} // namespace qmz3::masters
