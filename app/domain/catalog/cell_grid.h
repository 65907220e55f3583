#pragma once

#include <QList>

#include <optional>
#include <utility>
#include <vector>

namespace brevane {

// Lays a sparse list of grid cells out as a full, row-major grid of `rows` × `columns`: each row
// holds its columns 1 … `columns` in order, an empty cell holding the placeholder made for it.
// A cell whose column lies outside the grid follows the cells of its row; of two cells naming one
// column the later one stays. Cells outside rows 1 … `rows`, and cells without a row or column,
// have nowhere to go and are dropped.
template <class Cell, class Position, class Placeholder>
QList<Cell> layoutCellGrid(const QList<Cell> &cells, qint64 rows, qint64 columns, Position position,
                           Placeholder placeholder)
{
    QList<Cell> out;
    if (rows <= 0)
        return out;
    const qint64 width = columns > 0 ? columns : 0;

    // The cells of each row, in list order, as indexes into `cells`.
    std::vector<std::vector<qsizetype>> byRow(static_cast<std::size_t>(rows));
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const auto [row, column] = position(cells[i]);
        if (!row || !column || *row < 1 || *row > rows)
            continue;
        byRow[static_cast<std::size_t>(*row - 1)].push_back(i);
    }

    out.reserve(static_cast<qsizetype>(rows * width));
    for (qint64 r = 1; r <= rows; ++r) {
        const qsizetype rowStart = out.size();
        for (qint64 c = 1; c <= width; ++c)
            out.push_back(placeholder(r, c));
        // Columns outside the grid, in the order they first appear.
        std::vector<qint64> extraColumns;
        for (const qsizetype i : byRow[static_cast<std::size_t>(r - 1)]) {
            const qint64 column = *position(cells[i]).second;
            if (column >= 1 && column <= width) {
                out[rowStart + column - 1] = cells[i];
                continue;
            }
            qsizetype slot = -1;
            for (std::size_t e = 0; e < extraColumns.size(); ++e) {
                if (extraColumns[e] == column)
                    slot = rowStart + width + static_cast<qsizetype>(e);
            }
            if (slot >= 0) {
                out[slot] = cells[i];
            } else {
                extraColumns.push_back(column);
                out.push_back(cells[i]);
            }
        }
    }
    return out;
}

} // namespace brevane
