#include "overview/ui/SheetTarget.h"

namespace qmz3::overview::ui {

namespace {
SheetTargetResolver &resolverSlot()
{
    static SheetTargetResolver resolver;
    return resolver;
}
std::function<bool(const BuzaiPick &)> &writerSlot()
{
    static std::function<bool(const BuzaiPick &)> writer;
    return writer;
}
} // namespace

void setMasterGridWriter(std::function<bool(const BuzaiPick &pick)> writer)
{
    writerSlot() = std::move(writer);
}

const std::function<bool(const BuzaiPick &pick)> &masterGridWriter()
{
    return writerSlot();
}

void setSheetTargetResolver(SheetTargetResolver resolver)
{
    resolverSlot() = std::move(resolver);
}

std::optional<SheetTarget> currentSheetTarget()
{
    return resolverSlot() ? resolverSlot()() : std::nullopt;
}

} // namespace qmz3::overview::ui
