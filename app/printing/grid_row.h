#pragma once

#include <QList>
#include <QWidget>

namespace brevane {

// A row of cells of given widths in dots, placed left to right at their exact (fractional)
// positions on the 40-column grid, so 40 cells of 13.75 dots span the 550-dot paper exactly.
// Each cell holds one element, placed inside the cell by its alignment and centred vertically
// (at the top for Qt::AlignTop); the row is as tall as its tallest cell.
class GridRow : public QWidget
{
public:
    explicit GridRow(QWidget *parent = nullptr);

    // Takes ownership of `content` (may be null for an empty cell).
    void addCell(QWidget *content, double width, Qt::Alignment alignment = Qt::AlignLeft);
    int cellCount() const { return int(m_cells.size()); }
    double totalWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Cell
    {
        QWidget *content = nullptr;
        double start = 0;
        double width = 0;
        Qt::Alignment alignment;
    };
    int cellHeight(const Cell &cell, int width) const;
    void place();

    QList<Cell> m_cells;
};

} // namespace brevane
