#pragma once

#include "app/domain/order/order.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace brevane {

// The amounts of the order shown in detail on the order list screen: its number, subtotal, tax
// and total (the total in the highlight colour); zeros while no order is shown.
class OrderHeaderPaymentWidget : public QWidget
{
    Q_OBJECT
public:
    explicit OrderHeaderPaymentWidget(QWidget *parent = nullptr);

    void setOrder(const std::optional<Order> &order);
    // The four values as shown, top to bottom.
    QStringList values() const;

private:
    QList<QLabel *> m_values;
};

} // namespace brevane
