#pragma once

#include "common/Currency.h"

#include <QString>
#include <QStringList>

#include <array>

namespace qmz3::db {
class Connection;
}

namespace qmz3::overview {

// The H-section list of the gusset calculator: one 28-character item per size; the calculation
// reads the sizes back from the item text, so the text is the data.
QString gussetItemText(const QString &kind, common::Currency a, common::Currency b, common::Currency c,
                       common::Currency d);
// Reads the sizes A..D of an item; false when the text is too short or a size is not a number.
[[nodiscard]] bool gussetItemSizes(const QString &item, std::array<common::Currency, 4> &sizes);
// The items, from the project's tables (master false) or from the member master file's (true), in
// the order of kind and sizes; steel kinds marked ガセット only. A list not read whole holds what
// was read, and error (when given) says why.
QStringList gussetListItems(db::Connection &cn, bool master, QString *error = nullptr);
// Position of the item of the given kind and sizes, -1 when there is none.
int gussetFindItem(const QStringList &items, const QString &kind, double a, double b, double c, double d);

struct GussetInput
{
    std::array<common::Currency, 4> size{}; // A height, B flange width, C web, D flange thickness
    common::Currency alpha, beta;
    std::array<bool, 4> check{true, true, true, true}; // Check1(0..3)
    bool approx = true;                                // SSCheck1
    bool mmUnit = true;                                // SSCheck2
};

// The eight result labels: LB1(0..4) and LB2(0..2), each right-aligned in six characters or empty.
struct GussetResult
{
    std::array<QString, 5> gusset;    // LB1(0..4)
    std::array<QString, 3> stiffener; // LB2(0..2)
    [[nodiscard]] bool any() const;
};

GussetResult gussetCalc(const GussetInput &input);

// The hand-over check: empty when the results may be handed over, else the message to show.
QString gussetCheckInput(const GussetResult &result, bool overwrite, bool insert);

} // namespace qmz3::overview
