#pragma once

#include "project/SheetKind.h"

#include <QHeaderView>
#include <QStringList>

namespace qmz3::sheets {

// The grid's two column-header rows, drawn by the program: a caption of up to three lines in the
// first row and one in the second, or one caption spanning both. Take-off grids draw white on
// blue with grey borders, reference-list grids (and the master grid) black on pale blue with black
// borders.
class SheetHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit SheetHeaderView(QWidget *parent = nullptr);

    void setKind(project::SheetKind kind);
    project::SheetKind kind() const { return m_kind; }
    // The captions of a grid column (1-based) in the two header rows.
    QString caption(int column, int headerRow) const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    project::SheetKind m_kind = project::SheetKind::TakeOff;
    QStringList m_top;
    QStringList m_bottom;
};

} // namespace qmz3::sheets
