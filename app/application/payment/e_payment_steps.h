#pragma once

#include "app/domain/epayment/e_payment_information.h"
#include "app/domain/order/order.h"
#include "app/domain/order/promotion.h"

#include <QList>
#include <QSet>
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

// The status reads of a holder's running e-money payments, which the dialog's countdown asks for
// every second: one read in flight per payment (a tick while it is unanswered asks nothing,
// however slowly the server replies), and one alert for a run of failing reads (the first
// failure is shown by the REST client, the next are not until a read has succeeded again), so a
// server that stays away leaves one alert, not one a second.
class StatusPoll
{
public:
    // Whether a read of `promotion` may go out now; it is in flight until finished().
    bool begin(const Promotion *promotion);
    // Whether the read going out is to show its failure.
    bool showsFailures() const { return !m_failing; }
    void finished(const Promotion *promotion, bool failed);
    // A new payment request: its status failures are alerted afresh.
    void restart() { m_failing = false; }

private:
    QSet<const Promotion *> m_inFlight;
    bool m_failing = false;
};

} // namespace e_payment_steps

} // namespace brevane
