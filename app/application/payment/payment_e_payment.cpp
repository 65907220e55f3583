#include "app/application/application_log.h"
#include "app/application/payment/payment_bloc.h"

#include "app/core/user_notifier.h"
#include "app/printing/receipt_split_settings.h"
#include "app/repositories/base_repository/e_payment_request.h"
#include "app/repositories/order_repository.h"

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
            const QList<PromotionPtr> eMoney = currentOrder().emoneyPromotions();
            for (qsizetype i = 0; i < eMoney.size(); ++i) {
                if (i == e.index) {
                    eMoney[i]->isPaymentSelected = true;
                } else {
                    eMoney[i]->isPaymentSelected = false;
                    eMoney[i]->isShowQR = false;
                }
            }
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
                OrderRepository repository;
                information = co_await repository.getEPaymentStatus(*e.promotion, m_posInformation,
                                                                    currentOrder(), e.type);
            } catch (const std::exception &error) {
                // The REST client has shown it; the next poll asks again.
                qCWarning(lcApplication).noquote() << "e-payment status failed:" << error.what();
                co_return;
            }
            if (isClosed() || !information)
                co_return;
            if (information->isPaid()) {
                e.promotion->isPaid = true;
                emit(makeState<SuccessPaymentEmoneyState>());
            } else if (information->isExpired()) {
                emit(makeState<EPaymentQRCodeExpired>());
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
            std::optional<EPaymentInformation> information;
            QString refusal;
            try {
                OrderRepository repository;
                information = co_await repository.getEPaymentInformation(
                    *e.promotion, m_posInformation, currentOrder(), e.type, getMobilePosId());
            } catch (const EPaymentAmountError &error) {
                // Refused before sending: the provider takes whole amounts only.
                qCWarning(lcApplication).noquote() << "e-payment not started:" << error.what();
                refusal = error.message();
            } catch (const std::exception &error) {
                qCWarning(lcApplication).noquote() << "e-payment not started:" << error.what();
                if (!isClosed())
                    emit(makeState<GetEPaymentInformationfailed>());
                co_return;
            }
            if (!refusal.isEmpty()) {
                if (!isClosed())
                    emit(makeState<GetEPaymentInformationfailed>());
                co_await UserNotifier::instance().showAlert(refusal);
                co_return;
            }
            if (isClosed())
                co_return;
            e.promotion->isShowQR = !e.promotion->isShowQR.value_or(false);
            GetEPaymentInformationSuccess started = makeState<GetEPaymentInformationSuccess>();
            started.information = information;
            emit(std::move(started));
        });
    on<ResetEPaymentInformationRequest>(
        [this](const ResetEPaymentInformationRequest &, Emitter &emit) -> QCoro::Task<> {
            if (std::holds_alternative<PaymentLoading>(state()))
                co_return;
            emit(makeState<PaymentLoading>());
            emit(makeState<GetEPaymentInformationSuccess>());
            co_return;
        });
}

} // namespace brevane
