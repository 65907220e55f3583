#pragma once

#include "app/domain/customer/customer.h"

#include <QWidget>

#include <optional>

class QPushButton;

namespace brevane {
class TextElement;
}

namespace brevane::mobile {

// The order's customer as an outlined button 50 high: the full name (one line, ellipsis), or the
// translation of "customer.customer" without a customer, and under it in grey the level name, or
// "----" without one. A press emits pressed(); a screen that offers no action connects nothing.
class CustomerInfo : public QWidget
{
    Q_OBJECT
public:
    explicit CustomerInfo(std::optional<Customer> customer = std::nullopt,
                          QWidget *parent = nullptr);

    QPushButton *button() const { return m_button; }
    QString nameText() const;
    QString levelText() const;

Q_SIGNALS:
    void pressed();

private:
    QPushButton *m_button;
    TextElement *m_name;
    TextElement *m_level;
};

} // namespace brevane::mobile
