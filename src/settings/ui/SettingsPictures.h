#pragma once

#include "settings/AnchorTables.h"

#include <QPixmap>

namespace qmz3::settings::ui {

// The pictures of the settings windows, drawn here in the manner of the shape picker's outlines:
// steel in grey, welds in yellow, dimensions lettered A to D. Each is 151 x 173 pixels.

// The built-up sections, in the order of the settings window's frames, and the plate.
enum class Section { BH, BT, TH, BB, BX, BY, PL };

// The section with its dimension letters, with or without the welds marked.
QPixmap sectionPicture(Section section, bool welds);
// BX or BY split by a decomposition pattern (0 plates, 1 sections, 2 a section and plates):
// sections in blue-grey, plates in grey.
QPixmap patternPicture(Section section, int pattern, bool welds);
// A beam with its studs in two rows (double) or one, the length L and the pitch p marked.
QPixmap studPicture(bool doubleRow);
// A bolt set through two plates, the under-head length and the added allowance marked.
QPixmap boltPicture();
// An anchor bolt in its base plate and mortar with the parts of its shaft length.
QPixmap anchorPicture(AnchorKind kind);

} // namespace qmz3::settings::ui
