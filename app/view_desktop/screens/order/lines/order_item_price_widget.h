#pragma once

#include "app/domain/order/order_item.h"
#include "app/view_desktop/screens/order/lines/order_line_cell.h"

namespace brevane {

class TextElement;

// The price cell of an order line: the line's total with its toppings above the price of one
// unit with its toppings, right-aligned in the main currency.
class OrderItemPriceWidget : public OrderLineCell
{
    Q_OBJECT
public:
    // `decimalDigits` are those of the POS's main currency.
    OrderItemPriceWidget(const OrderItem &line, int decimalDigits, QWidget *parent = nullptr);

    // Shows the texts of a line that changed: its total and unit price as formatted for the row.
    void showLine(const OrderItem &line, const QString &total, const QString &unit);

    QString totalText() const;
    QString unitText() const;

private:
    // The texts' sizes before they are made smaller to fit.
    static qreal totalSize();
    static qreal unitSize();

    TextElement *m_total;
    TextElement *m_unit;
};

} // namespace brevane
