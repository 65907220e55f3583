#pragma once

#include <QWidget>

namespace brevane {

// Lays its children out in a grid of a fixed number of columns, in the order they were added,
// each cell `aspect` times as wide as high. Its height follows its width.
class CommentGrid : public QWidget
{
    Q_OBJECT
public:
    CommentGrid(int columns, double aspect, QWidget *parent = nullptr);

    void addCell(QWidget *cell);
    // Removes every cell; cells go once the current event is over.
    void clearCells();
    int cellCount() const { return int(m_cells.size()); }
    QWidget *cell(int index) const { return m_cells.value(index); }
    void setColumns(int columns);
    int columns() const { return m_columns; }
    // Cell `index`'s row and column.
    QPoint position(int index) const { return {index % m_columns, index / m_columns}; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    QSizeF cellSize(int width) const;

    int m_columns;
    double m_aspect;
    QList<QWidget *> m_cells;
};

} // namespace brevane
