/*
 * Lays out widgets side by side in fixed-width cells. addCell appends a cell where the previous
 * one ends and then places the row again, and resizeEvent repeats the placing when the row gets a
 * new size. heightForWidth and place turn the fractional cell edges into whole pixels in the same
 * way, so the height the row asks for is measured at the widths its contents really get.
 */
#include "app/printing/grid_row.h"

#include <cmath>

namespace brevane {

GridRow::GridRow(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

double GridRow::totalWidth() const
{
    return m_cells.isEmpty() ? 0 : m_cells.back().start + m_cells.back().width;
}

void GridRow::addCell(QWidget *content, double width, Qt::Alignment alignment)
{
    // totalWidth() is read before the cell is appended, so it is the new cell's left edge; a
    // negative width counts as 0.
    Cell cell{content, totalWidth(), std::max(0.0, width), alignment};
    if (content)
        content->setParent(this);
    m_cells.push_back(cell);
    updateGeometry();
    place();
}

int GridRow::cellHeight(const Cell &cell, int width) const
{
    if (!cell.content)
        return 0;
    const int inner = std::min(width, cell.content->maximumWidth());
    if (cell.content->hasHeightForWidth())
        return cell.content->heightForWidth(inner);
    return cell.content->sizeHint().height();
}

QSize GridRow::sizeHint() const
{
    const int width = int(std::lround(totalWidth()));
    return {width, heightForWidth(width)};
}

int GridRow::heightForWidth(int) const
{
    int height = 0;
    for (const Cell &cell : m_cells) {
        // Rounding the edges rather than the widths keeps neighbours touching: cells of 13.75 dots
        // end at 14, 28, 41 and 55, so rounding errors do not add up.
        const int left = int(std::lround(cell.start));
        const int right = int(std::lround(cell.start + cell.width));
        height = std::max(height, cellHeight(cell, right - left));
    }
    return height;
}

void GridRow::resizeEvent(QResizeEvent *)
{
    place();
}

void GridRow::place()
{
    const int rowHeight = height();
    for (const Cell &cell : m_cells) {
        if (!cell.content)
            continue;
        const int left = int(std::lround(cell.start));
        const int right = int(std::lround(cell.start + cell.width));
        const int cellWidth = right - left;
        // An element narrower than its cell (a fixed width, a picture) is placed by the
        // alignment; a text takes the whole cell and aligns its own lines.
        const int width = std::min(cellWidth, cell.content->maximumWidth());
        const int h = cellHeight(cell, width);
        int x = left;
        if (cell.alignment & Qt::AlignRight)
            x = right - width;
        else if (cell.alignment & Qt::AlignHCenter)
            x = left + (cellWidth - width) / 2;
        // Content taller than the row starts at the top instead of above it.
        const int y = (cell.alignment & Qt::AlignTop) ? 0 : std::max(0, (rowHeight - h) / 2);
        cell.content->setGeometry(x, y, width, h);
    }
}

} // namespace brevane
