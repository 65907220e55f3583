#pragma once

#include "app/widgets/customer/customer_id_card.h"

namespace brevane {

// The desktop's membership card: the customer card with its three buttons (points, history,
// close) above the QR code at the bottom.
class CRMCustomerCard : public CustomerIdCard
{
    Q_OBJECT
public:
    CRMCustomerCard(std::optional<Customer> customer, QMargins margin, Action onClose,
                    Action onShowDetail = {}, Action onShowHistory = {}, QWidget *parent = nullptr)
        : CustomerIdCard(std::move(customer), margin,
                         Buttons{.detail = true,
                                 .history = true,
                                 .close = true,
                                 .qrGap = std::nullopt,
                                 .onClose = std::move(onClose),
                                 .onShowDetail = std::move(onShowDetail),
                                 .onShowHistory = std::move(onShowHistory)},
                         parent)
    {
        setObjectName(QStringLiteral("crmCustomerCard"));
    }
};

} // namespace brevane
