/*
 * Pairs summary items into cells and places the cells in a centred grid. The constructor builds
 * the cells once; layoutCells() then gives them fixed sizes, first for a nominal width and again
 * for the real one at each resize.
 */
#include "app/widgets/summary/summary_list_horizontal.h"

#include "app/widgets/summary/summary_item.h"
#include "app/widgets/window_helper.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace brevane {

SummaryListHorizontal::SummaryListHorizontal(QList<SummaryItem *> items, double itemHeight,
                                             QWidget *parent)
    : QWidget(parent), m_items(std::move(items))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(int(WindowHelper::parsePercentToWidth(this, 5)));
    grid->setVerticalSpacing(0);
    const int rowHeight = WindowHelper::adaptiveSize(itemHeight);
    m_rowHeight = rowHeight;
    // Rounds up, so five items make three cells, the last holding a single row.
    const int cellCount = int((m_items.size() + 1) / 2);
    for (int i = 0; i < cellCount; ++i) {
        auto *cell = new QWidget;
        cell->setObjectName(QStringLiteral("summaryCell_%1").arg(i));
        auto *column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Equal stretches above and below keep the rows centred in a cell higher than they are.
        column->addStretch(1);
        for (int k = 2 * i; k < std::min<int>(2 * i + 2, int(m_items.size())); ++k) {
            m_items[k]->setFixedHeight(rowHeight);
            column->addWidget(m_items[k]);
        }
        column->addStretch(1);
        grid->addWidget(cell, i / kColumns, i % kColumns);
        m_cells.append(cell);
    }
    outer->addLayout(grid);
    outer->setAlignment(grid, Qt::AlignCenter);
    m_grid = grid;
    // A provisional size until the first resize event brings the real width.
    layoutCells(WindowHelper::adaptiveSize(600));
}

void SummaryListHorizontal::layoutCells(int width)
{
    // The cells share the width left by the gaps between the columns; each is a third as high
    // as wide, and never lower than its two stacked rows.
    const int gap = m_grid->horizontalSpacing();
    // With a width of 640 and gaps of 20, a cell is (640 - 40) / 3 = 200 wide and 66 high. At 340
    // it is 100 wide, and rows of 28 raise its height from 33 to 56. The lower bound of 1 keeps a
    // very narrow widget from giving a negative size.
    const int cellWidth = std::max(1, (width - (kColumns - 1) * gap) / kColumns);
    int cellHeight = cellWidth / 3;
    cellHeight = std::max(cellHeight, 2 * m_rowHeight);
    for (QWidget *cell : m_cells)
        cell->setFixedSize(cellWidth, cellHeight);
    // Rounds up: four cells need two lines. The grid has no vertical spacing, so the product is
    // its full height.
    const int rows = int((m_cells.size() + kColumns - 1) / kColumns);
    setMinimumHeight(rows * cellHeight);
}

void SummaryListHorizontal::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutCells(width());
}

} // namespace brevane
