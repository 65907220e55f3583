/*
 * Handles the electronic payments of the current order: requesting payment details, polling their
 * status, confirming by hand, and announcing expiry or closing. An information request passes the
 * fetched details to the screen in a state, and status requests then ask the server about one
 * promotion at a time. Polling and manual confirmation meet in the promotion's isPaid flag, which
 * both test before setting it and emitting CheckBillEMoneyPaid. Handlers that wait on the network
 * test isClosed() on resuming, before they touch members or emit.
 */
#include "app/application/application_log.h"
#include "app/application/check_bill/check_bill_bloc.h"

#include "app/application/payment/e_payment_steps.h"
#include "app/core/user_notifier.h"
#include "app/printing/receipt_split_settings.h"
#include "app/repositories/payment_repository.h"

namespace brevane {

void CheckBillBloc::registerEPaymentHandlers()
{
    on<CheckBillExpireEPaymentRequest>(
        [this](const CheckBillExpireEPaymentRequest &, Emitter &emit) -> QCoro::Task<> {
            // Expiry is only announced: neither the order nor the poll bookkeeping changes here.
            emit(makeState<CheckBillEPaymentExpired>());
            co_return;
        });
    on<CheckBillSelectEMoneyPageRequest>(
        [this](const CheckBillSelectEMoneyPageRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            e_payment_steps::selectPage(currentOrder().emoneyPromotions(), e.index);
            emit(makeState<CheckBillEMoneyPageSelected>());
            co_return;
        });
    on<CheckBillCloseEPaymentDialogRequest>(
        [this](const CheckBillCloseEPaymentDialogRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<CheckBillLoading>());
            CheckBillEPaymentDialogClosed closed = makeState<CheckBillEPaymentDialogClosed>();
            // The outcome is passed through from the event; closing the dialog marks no promotion
            // as paid.
            closed.isPaymentSuccess = e.isPaymentSuccess;
            emit(std::move(closed));
            co_return;
        });
    on<CheckBillEPaymentStatusRequest>(
        [this](const CheckBillEPaymentStatusRequest &e, Emitter &emit) -> QCoro::Task<> {
            // A payment already confirmed, or one whose last poll is unanswered, is not asked
            // again: every payment is announced paid once.
            const PromotionPtr promotion = e.promotion;
            // begin() stands last so that a null or paid promotion returns before a poll is
            // opened, since this early return never calls finished().
            if (!promotion || promotion->isPaid || !m_statusPoll.begin(promotion.get()))
                co_return;
            std::optional<EPaymentInformation> information;
            try {
                PaymentRepository repository;
                information = co_await repository.getEPaymentStatus(
                    *promotion, m_pos, currentOrder(), e.ePaymentType,
                    m_statusPoll.showsFailures());
            } catch (const std::exception &error) {
                // Shown by the REST client the first time; the next poll asks again.
                qCWarning(lcApplication).noquote() << "e-payment status failed:" << error.what();
                // A failed poll must be finished too, or this payment would count as still
                // unanswered and not be asked again.
                if (!isClosed())
                    m_statusPoll.finished(promotion.get(), true);
                co_return;
            }
            if (isClosed())
                co_return;
            m_statusPoll.finished(promotion.get(), false);
            switch (e_payment_steps::statusOf(information)) {
            case e_payment_steps::Status::Paid:
                // The flag is read again because the cashier may have confirmed the payment during
                // the await. In that case the Paid reply emits nothing, and the payment is
                // announced once.
                if (promotion->isPaid)
                    break;
                promotion->isPaid = true;
                emit(makeState<CheckBillEMoneyPaid>());
                break;
            case e_payment_steps::Status::Expired:
                emit(makeState<CheckBillEPaymentExpired>());
                break;
            case e_payment_steps::Status::Pending:
                break;
            }
        });
    on<CheckBillEPaymentConfirmed>(
        [this](const CheckBillEPaymentConfirmed &e, Emitter &emit) -> QCoro::Task<> {
            if (!e.promotion || e.promotion->isPaid)
                co_return;
            // Sets the same flag the poll tests, so later status requests for this promotion
            // return without asking the server.
            e.promotion->isPaid = true;
            emit(makeState<CheckBillEMoneyPaid>());
            co_return;
        });
    on<CheckBillEPaymentInformationRequest>([this](const CheckBillEPaymentInformationRequest &e,
                                                   Emitter &emit) -> QCoro::Task<> {
        emit(makeState<CheckBillLoading>());
        if (!e.promotion || currentOrder().emoneyPromotions().isEmpty())
            co_return;
        // A new request: its status failures are alerted afresh.
        m_statusPoll.restart();
        PaymentRepository repository;
        const e_payment_steps::Start started =
            co_await e_payment_steps::start(repository.getEPaymentInformation(
                *e.promotion, m_pos, currentOrder(), e.ePaymentType, getMobilePosId()));
        if (isClosed())
            co_return;
        if (started.failed) {
            // Emitted before the alert is awaited, so the screen leaves the loading state without
            // waiting for the alert to finish. An empty refusal shows no alert.
            emit(makeState<CheckBillEPaymentInformationFailed>());
            if (!started.refusal.isEmpty())
                co_await UserNotifier::instance().showAlert(started.refusal);
            co_return;
        }
        // An unset flag counts as false: the first successful request gives true, a second on the
        // same promotion gives false. It changes before the emit, so listeners to the new state
        // see the new value.
        e.promotion->isShowQR = !e.promotion->isShowQR.value_or(false);
        CheckBillEPaymentInformationLoaded shown = makeState<CheckBillEPaymentInformationLoaded>();
        shown.ePaymentInformation = started.information;
        emit(std::move(shown));
    });
    on<CheckBillResetEPaymentInformationRequest>(
        [this](const CheckBillResetEPaymentInformationRequest &, Emitter &emit) -> QCoro::Task<> {
            // While loading, the reset is dropped, so it cannot replace the loading state of a
            // request still in progress with a loaded one.
            if (holds_alternative<CheckBillLoading>(state())) {
                qCInfo(lcApplication) << "loading";
                co_return;
            }
            emit(makeState<CheckBillLoading>());
            // ePaymentInformation is left at its default here, unlike after a successful request.
            emit(makeState<CheckBillEPaymentInformationLoaded>());
            co_return;
        });
}

} // namespace brevane
