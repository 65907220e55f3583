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
    on<CheckEPaymentStatusRequest>(
        [this](const CheckEPaymentStatusRequest &e, Emitter &emit) -> QCoro::Task<> {
            if (!e.promotion)
                co_return;
            std::optional<EPaymentInformation> information;
            try {
                PaymentRepository repository;
                information = co_await repository.getEPaymentStatus(*e.promotion, m_posInformation,
                                                                    currentOrder(), e.type);
            } catch (const std::exception &error) {
                // The REST client has shown it; the next poll asks again.
                qCWarning(lcApplication).noquote() << "e-payment status failed:" << error.what();
                co_return;
            }
            if (isClosed() || !information)
                co_return;
            switch (e_payment_steps::statusOf(information)) {
            case e_payment_steps::Status::Paid:
                e.promotion->isPaid = true;
                emit(makeState<SuccessPaymentEmoneyState>());
                break;
            case e_payment_steps::Status::Expired:
                emit(makeState<EPaymentQRCodeExpired>());
                break;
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
            PaymentRepository repository;
            const e_payment_steps::Start started =
                co_await e_payment_steps::start(repository.getEPaymentInformation(
                    *e.promotion, m_posInformation, currentOrder(), e.type, getMobilePosId()));
            if (started.failed) {
                if (!isClosed())
                    emit(makeState<GetEPaymentInformationfailed>());
                if (!started.refusal.isEmpty())
                    co_await UserNotifier::instance().showAlert(started.refusal);
                co_return;
            }
            if (isClosed())
                co_return;
            e.promotion->isShowQR = !e.promotion->isShowQR.value_or(false);
            GetEPaymentInformationSuccess shown = makeState<GetEPaymentInformationSuccess>();
            shown.information = started.information;
            emit(std::move(shown));
        });
    on<ResetEPaymentInformationRequest>(
        [this](const ResetEPaymentInformationRequest &, Emitter &emit) -> QCoro::Task<> {
            if (holds_alternative<PaymentLoading>(state()))
                co_return;
            emit(makeState<PaymentLoading>());
            emit(makeState<GetEPaymentInformationSuccess>());
            co_return;
        });
}

} // namespace brevane
