#pragma once


#include "project/ProjectState.h"
#include <QString>
#include <QStringList>

namespace qmz3::shell {

// Builds a new project's work copy in TEMP from the template 鉄骨空ＤＢ.SD3 and the masters of
// the MST folder: the version row, the overview code rows, the print settings and the project
// copies of the member, memo and calculation masters. An empty master table is reported and its
// coded defaults are written instead. Progress goes to the progress window ("新規ファイル作成中"),
// which stays shown for the caller to close.
//
// The project is built in a scratch file and renamed onto the work copy only when every step has
// succeeded, so a failure leaves no half-filled project behind (and a leftover work copy that the
// user chose to replace survives a failed creation). On failure the reason is shown and false
// returned.
//
// fileName: the new project's file name (no folder). workFile: where the work copy goes; empty
// means TEMP + fileName. Sets project::projectState().WorkFile on success.
[[nodiscard]] bool CreateBukkenData(const QString &fileName, const QString &workFile = {});

// The columns of the print-settings row that creation writes, in order.
const QStringList &printSettingsColumns();

} // namespace qmz3::shell
