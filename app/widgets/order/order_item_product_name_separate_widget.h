#pragma once

#include "app/widgets/order/order_item_separate_cell.h"

#include <QFont>

#include <QStringList>

namespace brevane {

// The name cell of an order line: the marks and the product name on the first line, then one
// italic line for each chosen option or topping. It takes the width the row leaves.
class OrderItemProductNameSeparateWidget : public OrderItemSeparateCell
{
    Q_OBJECT
public:
    explicit OrderItemProductNameSeparateWidget(const OrderItem &line, QWidget *parent = nullptr);

    // "[+VAT] " for a tax-included product, the rate as "[10.0%] ", "[S] " for a line with the
    // service charge, then the product's name.
    static QString nameText(const OrderItem &line);
    // A rate written as a real number: 8 gives "8.0", 10.5 gives "10.5".
    static QString realText(double value);

    QString text() const { return m_name; }
    QStringList toppingTexts() const { return m_toppings; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintContent(QPainter &painter) const override;
    QString contentLook() const override;

private:
    QString m_name;
    QStringList m_toppings;
    QFont m_nameFont;
    int m_pad;
    mutable int m_nameWidth = -1;
};

} // namespace brevane
