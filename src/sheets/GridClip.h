#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace qmz3::sheets {

// A copy of the node/floor grid: the clip flags (gClipRows, gClipKind, gClipRowCount) with the
// copied cell texts. The window keeps the flags in the grids' shared clip state and the texts on
// the system clipboard; rows copied here carry the kind "Setukai", so that they are never pasted
// as rows into a take-off grid or the other way round.
struct GridClip
{
    bool gClipRows = false;
    QString gClipKind;
    int gClipRowCount = 0;
    QVector<QStringList> cells;
    // The copied block as tab-separated lines, for the system clipboard.
    QString text() const;
};

} // namespace qmz3::sheets
