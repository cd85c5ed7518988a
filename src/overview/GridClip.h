#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace qmz3::overview {

// The grid clipboard state shared by the grids (gClipRows, gClipKind, gClipRowCount), with the
// copied cell texts. Rows copied in the node/floor grid carry the kind "Setukai", so that they are
// never pasted as rows into a take-off grid or the other way round.
struct GridClip
{
    bool gClipRows = false;
    QString gClipKind;
    int gClipRowCount = 0;
    QVector<QStringList> cells;
    // The copied block as tab-separated lines, for the system clipboard.
    QString text() const;
};

GridClip &gridClip();

} // namespace qmz3::overview
