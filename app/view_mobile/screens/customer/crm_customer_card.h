#pragma once

#include "app/domain/customer/customer.h"
#include "app/widgets/customer/customer_id_card.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace brevane::mobile {

// The handheld's ID card of a CRM customer: the customer card with, when closable, a close
// button 20 above the QR code; without it the QR code sits at the top right.
class CRMCustomerCard : public CustomerIdCard
{
    Q_OBJECT
public:
    CRMCustomerCard(std::optional<Customer> customer, QMargins margin, bool closable = false,
                    std::function<void()> onClose = {}, QWidget *parent = nullptr);
};

// The points of a customer: a header "userPoint" in upper case, then label and value rows: the
// first level (only when the customer has levels), the total, available and expiring points in
// amber, and the expiry date as received.
class CRMCustomerPoint : public QWidget
{
    Q_OBJECT
public:
    struct Row
    {
        QString label;
        QString value;
        bool highlighted = false;
    };
    // The rows of `customer`, in order.
    static QList<Row> rows(const Customer &customer);

    explicit CRMCustomerPoint(const Customer &customer, QWidget *parent = nullptr);
    const QList<Row> &shownRows() const { return m_rows; }
    // The value texts, one per row.
    const QList<QLabel *> &values() const { return m_values; }

private:
    QList<Row> m_rows;
    QList<QLabel *> m_values;
};

} // namespace brevane::mobile
