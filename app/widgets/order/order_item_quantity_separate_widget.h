#pragma once

#include "app/widgets/order/order_item_separate_cell.h"

namespace brevane {

// The quantity cell of an order line: the quantity as a whole number, red on a reduction line.
class OrderItemQuantitySeparateWidget : public OrderItemSeparateCell
{
    Q_OBJECT
public:
    explicit OrderItemQuantitySeparateWidget(const OrderItem &line, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QColor textColor() const { return m_color; }

protected:
    void paintContent(QPainter &painter) const override;
    QString contentLook() const override;

private:
    QString m_text;
    QColor m_color;
};

} // namespace brevane
