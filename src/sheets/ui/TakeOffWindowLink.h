#pragma once

#include <functional>

namespace qmz3::sheets {

class SheetDocument;

// How the search windows reach the take-off sheet window, which another part of the program owns.
// The search is given it when it is opened.
struct TakeOffWindowLink
{
    // The loaded take-off window's document, or nullptr.
    std::function<SheetDocument *()> loaded;
    // Opens the take-off window (or brings it to the front) and returns its document.
    std::function<SheetDocument *()> open;
    // Makes column 2 of that grid row the active cell; the grid scrolls to it.
    std::function<void(int row)> selectRow;
    // The document was changed behind the window's back: show it again.
    std::function<void()> refresh;
    // True while the member reference window is loaded.
    std::function<bool()> referenceWindowLoaded;
};

} // namespace qmz3::sheets
