#pragma once

#include <QList>
#include <QWidget>

namespace brevane {

class PaymentBloc;

// The current order's lines in a framed, scrolling list ("list_order_item") for the item
// discounts: per line its quantity with the tax rate, its name ("order_item_<n>_name") with
// the chosen options, and its price, discounted price and tax. Tapping any cell of a line selects
// it (or unselects it); the selected line is grey.
class PaymentListOrderItemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PaymentListOrderItemWidget(PaymentBloc &payment, QWidget *parent = nullptr);

    // Per line, its three cells: quantity, name, price.
    const QList<QList<QWidget *>> &cells() const { return m_cells; }

private:
    QList<QList<QWidget *>> m_cells;
};

} // namespace brevane
