#pragma once

#include "app/domain/order/order_item.h"
#include "app/view_desktop/screens/order/lines/order_line_cell.h"

#include <functional>

namespace brevane {

class TextElement;

// The quantity cell of an order line: the time a sent line was ordered, in small type, above the
// quantity in bold. With a tap action the cell takes its taps itself; without one they go to the
// row.
class OrderItemQuantityWidget : public OrderLineCell
{
    Q_OBJECT
public:
    OrderItemQuantityWidget(const OrderItem &line, qsizetype index, QWidget *parent = nullptr);

    // Shows a line that changed and is still new or still sent (the time shows on sent lines
    // only, so a line that was sent needs a cell of its own).
    void showLine(const OrderItem &line);

    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }
    bool isTappable() const { return bool(m_onTap); }
    // "" for a new line.
    QString timeText() const;
    QString quantityText() const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    TextElement *m_time = nullptr;
    TextElement *m_quantity = nullptr;
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace brevane
