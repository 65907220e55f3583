/*
 * Runs the e-money part of paying an order: starts a payment for one promotion, asks for its
 * status and turns the outcome into states for the screen. The outcome is kept on the promotion
 * record itself (isShowQR, isPaid), through the pointer the events carry, so a status check and
 * EPaymenSuccess see each other's result. A new request restarts m_statusPoll, which then brackets
 * each status request between begin and finished. The last three handlers just emit a state and
 * change neither the order nor the poll.
 */
#include "app/application/order_detail/order_detail_bloc.h"

#include "app/application/application_log.h"
#include "app/application/payment/e_payment_steps.h"
#include "app/core/user_notifier.h"
#include "app/printing/receipt_split_settings.h"
#include "app/repositories/order_repository.h"

namespace brevane {

namespace {

// The QR-code method; 2 is the card terminal.
constexpr int kQrMethod = 1;

} // namespace

void OrderDetailBloc::registerEPaymentHandlers()
{
    on<GetEPaymentRequest>([this](const GetEPaymentRequest &e, Emitter &emit) -> QCoro::Task<> {
        emit(makeState<LoadingEPayment>());
        if (!e.promotion || m_order.emoneyPromotions().isEmpty())
            co_return;
        // A new request: its status failures are alerted afresh.
        m_statusPoll.restart();
        OrderRepository repository;
        const e_payment_steps::Start started =
            co_await e_payment_steps::start(repository.getEPaymentInformation(
                *e.promotion, m_pos, m_order, e.method, getMobilePosId()));
        // The holder may close while the request is on its way; the promotion is then left
        // unmarked and no state is emitted.
        if (isClosed())
            co_return;
        if (e.method == kQrMethod)
            e.promotion->isShowQR = true;
        if (started.failed) {
            // Back to the choice of method; the REST client has shown a failed request, a
            // refusal before sending is shown here.
            emit(makeState<InitPaymentEmoneyState>());
            if (!started.refusal.isEmpty())
                co_await UserNotifier::instance().showAlert(started.refusal);
            co_return;
        }
        GetInfoEPaymentInformationSuccess shown;
        shown.information = started.information;
        emit(std::move(shown));
    });
    on<CheckEPaymentStatus>([this](const CheckEPaymentStatus &e, Emitter &emit) -> QCoro::Task<> {
        // A payment already confirmed is announced once; one status request at a time.
        if (!e.promotion || e.promotion->isPaid || !m_statusPoll.begin(e.promotion.get()))
            co_return;
        std::optional<EPaymentInformation> information;
        try {
            OrderRepository repository;
            information = co_await repository.getEPaymentStatus(*e.promotion, m_pos, m_order,
                                                                e.method,
                                                                m_statusPoll.showsFailures());
        } catch (const std::exception &error) {
            // Shown by the REST client the first time; the next tick asks again.
            qCWarning(lcApplication).noquote() << "e-payment status failed:" << error.what();
            // Each begin that returned true is paired with a finished, on this path and on the
            // normal one, before any other return.
            m_statusPoll.finished(e.promotion.get(), true);
            co_return;
        }
        m_statusPoll.finished(e.promotion.get(), false);
        // Checked again after the wait: EPaymenSuccess may have marked the promotion paid
        // meanwhile, and going on would announce the same payment twice.
        if (isClosed() || e.promotion->isPaid)
            co_return;
        switch (e_payment_steps::statusOf(information)) {
        case e_payment_steps::Status::Paid:
            e.promotion->isPaid = true;
            emit(makeState<order_detail::SuccessPaymentEmoneyState>());
            break;
        case e_payment_steps::Status::Expired:
            emit(makeState<ExpiredEPaymentQRCode>());
            break;
        // Emits nothing, so the screen keeps its current state until a later check.
        case e_payment_steps::Status::Pending:
            break;
        }
    });
    // With isPaid set here, a later CheckEPaymentStatus for this promotion stops at its first test
    // and sends no request.
    on<EPaymenSuccess>([this](const EPaymenSuccess &e, Emitter &emit) -> QCoro::Task<> {
        if (e.promotion)
            e.promotion->isPaid = true;
        emit(makeState<order_detail::SuccessPaymentEmoneyState>());
        co_return;
    });
    // isPaid stays as it was, so a status check after the expiry can still find the payment paid.
    on<RequestExpireEPaymentQRCode>(
        [this](const RequestExpireEPaymentQRCode &, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<ExpiredEPaymentQRCode>());
            co_return;
        });
    on<CompleteEPaymentRequest>(
        [this](const CompleteEPaymentRequest &, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CompleteEPayment>());
            co_return;
        });
    on<GetInitEpayment>([this](const GetInitEpayment &, Emitter &emit) -> QCoro::Task<> {
        emit(makeState<InitPaymentEmoneyState>());
        co_return;
    });
}

} // namespace brevane
