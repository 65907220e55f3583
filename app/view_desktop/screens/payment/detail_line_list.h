#pragma once

#include "app/domain/order/order_item.h"

#include <QList>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace brevane {

// The lines of a bill in a column, one row a line, for a scroll area: the rows are made as they
// come into sight. A bill of a hundred lines shows about six of them, and making, laying out
// and showing the others would cost most of the screen's opening.
//
// A line whose row is not made yet holds its place in the column with a stand-in as large as
// its row will be, so the list is as high and scrolls as far as with every row made, and a row
// made later takes its stand-in's place without moving another. Only lines with their name
// alone (no options) stand in: their rows are all of one size, taken from the first such row
// made. Whichever way the list comes into sight (shown, resized, or scrolled by the bar, the
// wheel, the keys or a program), the rows it shows are made before it is painted.
class DetailLineList : public QWidget
{
    Q_OBJECT
public:
    using MakeRow = std::function<QWidget *(const OrderItem &line, QWidget *parent)>;

    explicit DetailLineList(QWidget *parent = nullptr);

    // The column the rows go into (its spacing is the caller's to set).
    QVBoxLayout *column() const { return m_column; }

    // Adds a row or a stand-in for each line, then a stretch. The rows of the lines that fit in
    // `sightHeight` are made at once, so a list about to be shown needs no second pass.
    void setLines(const QList<OrderItem> &lines, MakeRow makeRow, int sightHeight);

    // The row of each line, null while it stands in.
    const QList<QWidget *> &madeRows() const { return m_rows; }
    // The row of each line, the rows of lines that stand in made first.
    const QList<QWidget *> &allRows();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // Makes the rows of the stand-ins inside the parent's area (the scroll area's viewport).
    void makeRowsInSight();
    void makeRow(int index);

    QVBoxLayout *m_column;
    QList<OrderItem> m_lines;
    MakeRow m_makeRow;
    QList<QWidget *> m_rows;
    int m_standingIn = 0;
};

} // namespace brevane
