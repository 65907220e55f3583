/*
 * Turns one payment record into the texts and the colour a HistoryCard shows, then gives the row
 * and its amount object names to be found by. The number of decimals comes from the pos.
 */
#include "app/view_desktop/screens/customer/payment_history_item.h"

#include "app/core/pipe.h"
#include "app/ui_kit/text_element.h"

namespace brevane {

PaymentHistoryItem::PaymentHistoryItem(const PaymentHistory &entry, const Pos &pos, QWidget *parent)
    : HistoryCard({.title = HistoryCard::storeText(entry),
                   .amount = Pipe::currencyFormat(entry.total, posCurrencyDigits(pos)),
                   .amountColor = HistoryCard::earningColor(),
                   .createdAt = entry.createdAt},
                  parent)
{
    setObjectName(QStringLiteral("paymentHistoryItem"));
    amountElement()->setObjectName(QStringLiteral("paymentHistoryTotal"));
}

} // namespace brevane
