/*
 * Turns the outcomes of e-money requests into plain values a holder can act on: a Start for a
 * request, a Status for an answer. StatusPoll guards the repeated reads: each begin() that
 * returned true needs its finished(), or that payment is not read again. Page selection writes
 * directly into the shared promotion records.
 */
#include "app/application/payment/e_payment_steps.h"
#include "app/application/application_log.h"

#include "app/repositories/base_repository/e_payment_request.h"

#include <algorithm>

namespace brevane::e_payment_steps {

void selectPage(const QList<PromotionPtr> &eMoney, qsizetype index)
{
    // An index outside the list, such as -1, leaves no payment marked.
    for (qsizetype i = 0; i < eMoney.size(); ++i) {
        if (i == index) {
            eMoney[i]->isPaymentSelected = true;
        } else {
            eMoney[i]->isPaymentSelected = false;
            eMoney[i]->isShowQR = false;
        }
    }
}

bool hasUnpaidEMoney(const Order &order)
{
    const QList<PromotionPtr> eMoney = order.emoneyPromotions();
    return std::any_of(eMoney.cbegin(), eMoney.cend(),
                       [](const PromotionPtr &p) { return !p->isPaid; });
}

QCoro::Task<Start> start(QCoro::Task<std::optional<EPaymentInformation>> request)
{
    Start started;
    // The amount error has its own handler because only its message is passed on.
    try {
        started.information = co_await std::move(request);
    } catch (const EPaymentAmountError &error) {
        // Refused before sending: the provider takes whole amounts only.
        qCWarning(lcApplication).noquote() << "e-payment not started:" << error.what();
        started.failed = true;
        started.refusal = error.message();
    } catch (const std::exception &error) {
        qCWarning(lcApplication).noquote() << "e-payment not started:" << error.what();
        started.failed = true;
    }
    co_return started;
}

bool StatusPoll::begin(const Promotion *promotion)
{
    if (m_inFlight.contains(promotion))
        return false;
    m_inFlight.insert(promotion);
    return true;
}

void StatusPoll::finished(const Promotion *promotion, bool failed)
{
    m_inFlight.remove(promotion);
    // One flag serves all payments: the read that finished last sets it.
    m_failing = failed;
}

Status statusOf(const std::optional<EPaymentInformation> &information)
{
    // Paid is tested before expired, so it wins when both hold; no information means Pending.
    if (information && information->isPaid())
        return Status::Paid;
    if (information && information->isExpired())
        return Status::Expired;
    return Status::Pending;
}

} // namespace brevane::e_payment_steps
