#pragma once

#include "app/widgets/order/order_item_separate_cell.h"

namespace brevane {

// The price cell of an order line: the line's total with its options and toppings, in the money
// format of the POS's main currency (`decimalDigits`, read by the screen from the current POS).
class OrderItemPriceSeparateWidget : public OrderItemSeparateCell
{
    Q_OBJECT
public:
    OrderItemPriceSeparateWidget(const OrderItem &line, int decimalDigits,
                                 QWidget *parent = nullptr);

    // The line's totalPrice plus its options and toppings, formatted.
    static QString priceText(const OrderItem &line, int decimalDigits);

    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace brevane
