#pragma once

#include <QPainterPath>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace qmz3::overview::ui {

// The cross-sections drawn for the member kinds, shared by the girth and painting shape pickers
// and the member master editor.

// The cross-section of a picker's kind group, in a 100 x 100 box: 0 H sections, 1 boxes, 2 pipes,
// 3 channels, 4 tees, 5 angles, 6 lipped channels.
QPainterPath groupSectionPath(int group);

// The kind codes that have a shape picture of their own; every other code shows the blank one.
const QStringList &shapePictureCodes();
// The picture of a kind code (trimmed by the caller): its cross-section, or a blank picture for a
// code without one.
QPixmap kindShapePicture(const QString &code, int size = 120);

} // namespace qmz3::overview::ui
