#pragma once

#include "db/Connection.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace qmz3::shell {

// チェック計算フラグ of the project's table バージョン.
enum CalcStatusCode : std::uint8_t {
    CalcNotRun = 0,
    CalcFinished = 1,
    CalcFinishedWithMismatches = 2,
    CalcInputErrors = 3,
    CalcCancelled = 4,
};

// Writes the status of a calculation run with the running program's version and the moment it
// ended; adds the row (key 1, created by this version) when the table is empty. False when the
// table could not be written.
[[nodiscard]] bool WriteCalcStatus(db::Connection &project, std::uint8_t status, const QDateTime &at);

// The status of a run that went through: finished, or finished with unit-weight mismatches when
// アンマッチ holds rows; nothing when アンマッチ cannot be read.
std::optional<std::uint8_t> CompletedCalcStatus(db::Connection &project);

// What the file-information window shows.
struct FileInfo
{
    QString status;     // "未計算", …; "バージョンテーブル不正" when the table or its row is missing,
                        // "読み込めませんでした（reason）" when it could not be read
    QString endTime;    // "2009/3/5  9:7"
    QString created;    // "3.0.0009"
    QString calculated; // "3.0.0009"
};
FileInfo ReadFileInfo(db::Connection &project);
QString calcStatusText(const QVariant &status);

} // namespace qmz3::shell
