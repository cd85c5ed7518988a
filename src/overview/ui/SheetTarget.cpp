#include "overview/ui/SheetTarget.h"

namespace qmz3::overview::ui {

namespace {
SheetTargetResolver &resolverSlot()
{
    static SheetTargetResolver resolver;
    return resolver;
}
} // namespace

void setSheetTargetResolver(SheetTargetResolver resolver)
{
    resolverSlot() = std::move(resolver);
}

std::optional<SheetTarget> currentSheetTarget()
{
    return resolverSlot() ? resolverSlot()() : std::nullopt;
}

} // namespace qmz3::overview::ui
