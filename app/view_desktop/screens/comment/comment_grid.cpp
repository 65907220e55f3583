/*
 * Places child widgets by hand in equal cells, without a QLayout. The cell width comes from the
 * widget's width and the column count, the height from the aspect. Adding a cell, changing the
 * columns or a resize runs place() again, and updateGeometry() tells the surrounding layout that
 * the wanted height may differ.
 */
#include "app/view_desktop/screens/comment/comment_grid.h"

#include "app/widgets/window_helper.h"

#include <cmath>

namespace brevane {

namespace {
int commentGridSpacing()
{
    return WindowHelper::adaptiveSize(6);
}
} // namespace

// At least one column is enforced, because the column count is a divisor in cellSize(),
// heightForWidth() and position().
CommentGrid::CommentGrid(int columns, double aspect, QWidget *parent)
    : QWidget(parent), m_columns(std::max(1, columns)), m_aspect(aspect)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void CommentGrid::addCell(QWidget *cell)
{
    cell->setParent(this);
    m_cells.append(cell);
    // setParent() hides a widget, so it must be shown explicitly.
    cell->show();
    place();
    updateGeometry();
}

void CommentGrid::clearCells()
{
    for (QWidget *cell : std::as_const(m_cells)) {
        cell->hide();
        cell->deleteLater();
    }
    m_cells.clear();
    updateGeometry();
}

void CommentGrid::setColumns(int columns)
{
    m_columns = std::max(1, columns);
    place();
    updateGeometry();
}

QSizeF CommentGrid::cellSize(int width) const
{
    // With a gap of 6, five columns and a width of 624, a cell is (624 - 24) / 5 = 120 wide, and
    // at aspect 3 it is 40 high.
    const double w = (width - commentGridSpacing() * (m_columns - 1)) / double(m_columns);
    return {std::max(0.0, w), std::max(0.0, w / m_aspect)};
}

int CommentGrid::heightForWidth(int width) const
{
    // Rounds up to whole rows: six cells in five columns give (6 + 4) / 5 = 2 rows.
    const int rows = int((m_cells.size() + m_columns - 1) / m_columns);
    if (rows == 0)
        return 0;
    return int(std::ceil(rows * cellSize(width).height() + (rows - 1) * commentGridSpacing()));
}

QSize CommentGrid::sizeHint() const
{
    const int width = WindowHelper::adaptiveSize(600);
    return {width, heightForWidth(width)};
}

void CommentGrid::resizeEvent(QResizeEvent *)
{
    place();
}

void CommentGrid::place()
{
    const QSizeF cell = cellSize(width());
    const int gap = commentGridSpacing();
    for (int i = 0; i < m_cells.size(); ++i) {
        const QPoint at = position(i);
        m_cells[i]->setGeometry(QRectF(at.x() * (cell.width() + gap),
                                       at.y() * (cell.height() + gap), cell.width(), cell.height())
                                    .toRect());
    }
}

} // namespace brevane
