#pragma once

#include "app/widgets/customer/history_card.h"

namespace brevane {

// One bill the customer paid: at which store, the total in the main currency's decimals (in
// green) and when.
class PaymentHistoryItem : public HistoryCard
{
    Q_OBJECT
public:
    PaymentHistoryItem(const PaymentHistory &entry, const Pos &pos, QWidget *parent = nullptr);

    QString storeText() const { return titleText(); }
    QString totalText() const { return amountText(); }
};

} // namespace brevane
