#pragma once

#include <QHeaderView>
#include <QStringList>

namespace qmz3::sheets {

// The grid's two column-header rows, drawn by the program: a caption of up to three lines in the
// first row and one in the second, or one caption spanning both. Kind 1 (take-off grids) draws
// white on blue with grey borders, kind 2 (reference lists) black on pale blue with black borders.
class SheetHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    explicit SheetHeaderView(QWidget *parent = nullptr);

    void setKind(int kind);
    int kind() const { return m_kind; }
    // The captions of a grid column (1-based) in the two header rows.
    QString caption(int column, int headerRow) const;

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    int m_kind = 1;
    QStringList m_top;
    QStringList m_bottom;
};

} // namespace qmz3::sheets
