#pragma once

#include "settings/SettingsRows.h"

namespace qmz3::settings {

// The seven kinds whose unit weight the calculation may compute from the sizes and a specific
// gravity, in the order of the settings window's buttons.
enum class HijyuKind { BH, BT, TH, BB, BX, BY, PL };

QString hijyuCode(HijyuKind kind);  // "BH" ..
QString hijyuField(HijyuKind kind); // "ＢＨ比重" ..

// What a specific-gravity dialog shows: the gravity box as its text ("#0.00"), ＴＨ余長 for TH and
// the chosen painting formula (0..2) for BB.
struct Hijyu
{
    QString gravity = QStringLiteral("0.00");
    QString thExtra = QStringLiteral("0");
    int bbFormula = 0;
};

[[nodiscard]] bool LoadHijyu(db::Connection &cn, HijyuKind kind, Hijyu &h, QString *error);
[[nodiscard]] bool SaveHijyu(db::Connection &cn, HijyuKind kind, const Hijyu &h, QString *error);

// The check of the gravity box before the dialog closes; empty when it passes.
QString HijyuMessage(const QString &gravity);

} // namespace qmz3::settings
