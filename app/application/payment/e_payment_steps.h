#pragma once

#include "app/domain/epayment/e_payment_information.h"
#include "app/domain/order/order.h"
#include "app/domain/order/promotion.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace brevane {

// The steps of an e-money payment that the payment and check-bill holders take alike: which page
// the dialog shows, starting a QR code or terminal request, and reading a status answer. The
// holders keep their own states and repositories; only the steps are shared.
namespace e_payment_steps {

// Marks the e-money payment at `index` as the one shown; every other one is unmarked and hides
// its code.
void selectPage(const QList<PromotionPtr> &eMoney, qsizetype index);

// Whether some e-money payment of `order` is not confirmed yet (the dialog must open).
bool hasUnpaidEMoney(const Order &order);

// How a started request ended: the information (none for an empty reply), or a failure. A
// refusal before sending (an amount with a fraction) carries the message to show.
struct Start
{
    std::optional<EPaymentInformation> information;
    bool failed = false;
    QString refusal;
};
// Awaits the information request and turns its failures into a Start; the REST client has
// already shown a failed request, so only the refusal is left to show.
QCoro::Task<Start> start(QCoro::Task<std::optional<EPaymentInformation>> request);

// What a status answer means for the payment.
enum class Status { Pending, Paid, Expired };
Status statusOf(const std::optional<EPaymentInformation> &information);

} // namespace e_payment_steps

} // namespace brevane
