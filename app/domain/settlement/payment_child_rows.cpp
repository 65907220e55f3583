/*
 * Flattens a payment group into print rows of three texts, taking the value's text from the item
 * itself and formatting amounts here.
 */
#include "app/domain/settlement/payment_child_rows.h"

#include "app/core/pipe.h"

namespace brevane {

QList<QStringList> getChildOfPaymentData(const settle_report::Payment &payment, int decimalDigit)
{
    QList<QStringList> rows;
    // Room for the largest case, two rows per item; two items of which one has a value fill three
    // of four places.
    rows.reserve(payment.items.size() * 2);
    for (const settle_report::Item &item : payment.items) {
        const QString name = QStringLiteral("->") + item.paymentName;
        const QString count = QString::number(item.quantity);
        const QString amount = Pipe::currencyFormat(item.totalAmount, decimalDigit);
        // Exactly zero counts as no value; a negative one still gets its own row.
        if (item.paymentValue != 0) {
            rows.append({name, item.getPaymentValueDisplay(decimalDigit), QString()});
            rows.append({QString(), count, amount});
        } else {
            rows.append({name, count, amount});
        }
    }
    return rows;
}

} // namespace brevane
