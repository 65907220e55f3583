#pragma once

#include "app/domain/customer/payment_history.h"
#include "app/domain/pos.h"

#include <QWidget>

namespace brevane {

class TextElement;

// One bill the customer paid: at which store, the total in the main currency's decimals (in
// green) and when.
class PaymentHistoryItem : public QWidget
{
    Q_OBJECT
public:
    PaymentHistoryItem(PaymentHistory entry, const Pos &pos, QWidget *parent = nullptr);

    QString storeText() const;
    QString totalText() const;
    QString timeText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PaymentHistory m_entry;
    TextElement *m_store = nullptr;
    TextElement *m_total = nullptr;
    TextElement *m_time = nullptr;
};

// The decimal places of the POS's main currency (0 while it is unknown).
int posCurrencyDigits(const Pos &pos);

} // namespace brevane
