#pragma once

#include "app/domain/order/order_item.h"

#include <QWidget>

namespace brevane {

// The common box of the order-line cells of the split-bill and check-bill screens: a dotted grey
// outline around a box at least 75 high, grey while the line is selected, so the selected line
// reads as one grey row. The cell catches taps so they do not reach the screen behind it.
class OrderItemSeparateCell : public QWidget
{
    Q_OBJECT
public:
    explicit OrderItemSeparateCell(const OrderItem &line, QWidget *parent = nullptr);

    bool isLineSelected() const { return m_selected; }
    // The fill of the box: CommonColor::grey300 for the selected line, else transparent.
    QColor background() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_selected;
};

} // namespace brevane
