/*
 * Runs the e-money side of the payment screen: starting an e-payment, polling how it stands, and
 * showing, resetting or closing its dialog. A start supplies the information the dialog shows;
 * afterwards either a status poll or a confirmation by hand sets isPaid on the shared promotion
 * record and announces the same success state. No handler here settles the order: that takes a
 * separate pay or handle-payment request. The start and the polls share m_statusPoll, which a new
 * start resets.
 */
#include "app/application/application_log.h"
#include "app/application/payment/e_payment_steps.h"
#include "app/application/payment/payment_bloc.h"

#include "app/core/user_notifier.h"
#include "app/printing/receipt_split_settings.h"
#include "app/repositories/payment_repository.h"

namespace brevane {

void PaymentBloc::registerEPaymentHandlers()
{
    on<ExpireEPaymentQRCodeRequest>(
        [this](const ExpireEPaymentQRCodeRequest &, Emitter &emit) -> QCoro::Task<> {
            // The order is left untouched, and a poll that finds the code expired announces this
            // same state.
            emit(makeState<EPaymentQRCodeExpired>());
            co_return;
        });
    on<SelectEmoneyPaymentRequest>(
        [this](const SelectEmoneyPaymentRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<PaymentLoading>());
            e_payment_steps::selectPage(currentOrder().emoneyPromotions(), e.index);
            emit(makeState<SelectEMoneyPaymentRequestSuccess>());
            co_return;
        });
    on<CloseEPaymentDialogRequest>([this](const CloseEPaymentDialogRequest &e,
                                          Emitter &emit) -> QCoro::Task<> {
        emit(makeState<PaymentLoading>());
        CloseEPaymentDialogRequestSuccess closed = makeState<CloseEPaymentDialogRequestSuccess>();
        closed.isSuccess = e.isSuccess;
        emit(std::move(closed));
        co_return;
    });
    on<CheckEPaymentStatusRequest>([this](const CheckEPaymentStatusRequest &e,
                                          Emitter &emit) -> QCoro::Task<> {
        const PromotionPtr promotion = e.promotion;
        // A request that begin turns down ends silently. No PaymentLoading is emitted in this
        // handler, because PaymentRequest ignores taps while that is the current state.
        if (!promotion || !m_statusPoll.begin(promotion.get()))
            co_return;
        std::optional<EPaymentInformation> information;
        try {
            PaymentRepository repository;
            information = co_await repository.getEPaymentStatus(
                *promotion, m_posInformation, currentOrder(), e.type, m_statusPoll.showsFailures());
        } catch (const std::exception &error) {
            // Shown by the REST client the first time; the next poll asks again.
            qCWarning(lcApplication).noquote() << "e-payment status failed:" << error.what();
            // Every begin that was let through is matched by a finished call unless the bloc
            // closed during the wait; true records that this poll failed.
            if (!isClosed())
                m_statusPoll.finished(promotion.get(), true);
            co_return;
        }
        if (isClosed())
            co_return;
        // Comes before the check for missing information, so an answer without any still ends the
        // poll.
        m_statusPoll.finished(promotion.get(), false);
        if (!information)
            co_return;
        switch (e_payment_steps::statusOf(information)) {
        case e_payment_steps::Status::Paid:
            promotion->isPaid = true;
            emit(makeState<SuccessPaymentEmoneyState>());
            break;
        case e_payment_steps::Status::Expired:
            emit(makeState<EPaymentQRCodeExpired>());
            break;
        // Still open: nothing is announced and the screen keeps its state until a later request
        // asks again.
        case e_payment_steps::Status::Pending:
            break;
        }
    });
    on<EPaymentRequestSuccess>(
        [this](const EPaymentRequestSuccess &e, Emitter &emit) -> QCoro::Task<> {
            if (e.promotion)
                e.promotion->isPaid = true;
            emit(makeState<SuccessPaymentEmoneyState>());
            co_return;
        });
    on<GetEPaymentInformationRequest>(
        [this](const GetEPaymentInformationRequest &e, Emitter &emit) -> QCoro::Task<> {
            emit(makeState<PaymentLoading>());
            if (!e.promotion || currentOrder().emoneyPromotions().isEmpty())
                co_return;
            // A new request: its status failures are alerted afresh.
            m_statusPoll.restart();
            PaymentRepository repository;
            const e_payment_steps::Start started =
                co_await e_payment_steps::start(repository.getEPaymentInformation(
                    *e.promotion, m_posInformation, currentOrder(), e.type, getMobilePosId()));
            // The failed state goes out before the alert is awaited, so the screen leaves loading
            // without waiting for the cashier to close it. The refusal is shown even when the bloc
            // has closed.
            if (started.failed) {
                if (!isClosed())
                    emit(makeState<GetEPaymentInformationfailed>());
                if (!started.refusal.isEmpty())
                    co_await UserNotifier::instance().showAlert(started.refusal);
                co_return;
            }
            if (isClosed())
                co_return;
            // Flips on each successful start: unset counts as false, so the first start gives true
            // and a second one false.
            e.promotion->isShowQR = !e.promotion->isShowQR.value_or(false);
            GetEPaymentInformationSuccess shown = makeState<GetEPaymentInformationSuccess>();
            shown.information = started.information;
            emit(std::move(shown));
        });
    on<ResetEPaymentInformationRequest>(
        [this](const ResetEPaymentInformationRequest &, Emitter &emit) -> QCoro::Task<> {
            // A reset during loading is dropped, so it cannot announce empty information while a
            // start is awaiting its reply.
            if (holds_alternative<PaymentLoading>(state()))
                co_return;
            emit(makeState<PaymentLoading>());
            // Sent with its information left at the default, which replaces what an earlier start
            // supplied.
            emit(makeState<GetEPaymentInformationSuccess>());
            co_return;
        });
}

} // namespace brevane
