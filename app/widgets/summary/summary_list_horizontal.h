#pragma once

#include <QList>
#include <QWidget>

class QGridLayout;

namespace brevane {

class SummaryItem;

// A grid of summary rows three cells across, two rows stacked in each cell: cell i holds item 2i
// and, when there is one, item 2i+1. Cells are three times as wide as high, 5 % of the screen
// width apart.
class SummaryListHorizontal : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of `items`.
    SummaryListHorizontal(QList<SummaryItem *> items, double itemHeight, QWidget *parent = nullptr);

    const QList<SummaryItem *> &items() const { return m_items; }
    const QList<QWidget *> &cells() const { return m_cells; }

    static constexpr int kColumns = 3;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutCells(int width);

    QGridLayout *m_grid = nullptr;
    int m_rowHeight = 0;
    QList<SummaryItem *> m_items;
    QList<QWidget *> m_cells;
};

} // namespace brevane
