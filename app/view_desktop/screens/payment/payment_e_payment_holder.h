/*
 * Lets the e-payment dialog work against the payment holder without knowing its states and events.
 * Reads go one way: the current state is translated into a Kind, and details are taken from the
 * one state that carries them. Commands go the other way, each wrapped in an event and added to
 * the holder. Nothing is cached here, so each answer reflects the holder's state at the moment of
 * the call.
 */
#pragma once

#include "app/application/payment/payment_bloc.h"
#include "app/view_desktop/screens/payment/e_payment_holder.h"

#include <QPointer>

namespace brevane {

// The payment holder's states and events in the dialog's terms.
class PaymentEPaymentHolder : public EPaymentHolder
{
public:
    explicit PaymentEPaymentHolder(PaymentBloc *bloc) : m_bloc(bloc) {}

    BlocBase *bloc() const override { return m_bloc; }
    const Order &currentOrder() const override { return m_bloc->currentOrder(); }
    Pos pos() const override { return m_bloc ? m_bloc->posInformation() : Pos{}; }
    // States with no counterpart in the dialog, and a holder that is gone, both give Other.
    Kind kind() const override
    {
        if (!m_bloc)
            return Kind::Other;
        const PaymentState &state = m_bloc->state();
        if (holds_alternative<PaymentLoading>(state))
            return Kind::Loading;
        if (holds_alternative<GetEPaymentInformationSuccess>(state))
            return Kind::InformationShown;
        if (holds_alternative<GetEPaymentInformationfailed>(state))
            return Kind::InformationFailed;
        if (holds_alternative<EPaymentQRCodeExpired>(state))
            return Kind::Expired;
        if (holds_alternative<SuccessPaymentEmoneyState>(state))
            return Kind::Paid;
        if (holds_alternative<SelectEMoneyPaymentRequestSuccess>(state))
            return Kind::PageSelected;
        if (holds_alternative<CloseEPaymentDialogRequestSuccess>(state))
            return Kind::Closed;
        return Kind::Other;
    }
    // Filled only in the InformationShown state, and even there the state itself may carry none;
    // in other states the result is empty.
    std::optional<EPaymentInformation> information() const override
    {
        const auto *shown =
            m_bloc ? get_if<GetEPaymentInformationSuccess>(&m_bloc->state()) : nullptr;
        return shown ? shown->information : std::nullopt;
    }
    // False means either closed without success or not closed at all, so it tells something about
    // the outcome only while kind() is Closed.
    bool isSuccess() const override
    {
        const auto *closed =
            m_bloc ? get_if<CloseEPaymentDialogRequestSuccess>(&m_bloc->state()) : nullptr;
        return closed && closed->isSuccess;
    }
    void selectPage(int index) override { send(SelectEmoneyPaymentRequest{index}); }
    void requestInformation(const PromotionPtr &promotion, int type) override
    {
        send(GetEPaymentInformationRequest{promotion, type});
    }
    void resetInformation() override { send(ResetEPaymentInformationRequest{}); }
    void pollStatus(const PromotionPtr &promotion, int type) override
    {
        send(CheckEPaymentStatusRequest{promotion, type});
    }
    void confirm(const PromotionPtr &promotion) override
    {
        send(EPaymentRequestSuccess{promotion});
    }
    void close(bool isSuccess) override { send(CloseEPaymentDialogRequest{isSuccess}); }
    void expire() override { send(ExpireEPaymentQRCodeRequest{}); }

private:
    // An event sent after the holder is destroyed is dropped without notice.
    template <class E> void send(E event)
    {
        if (m_bloc)
            m_bloc->add(std::move(event));
    }
    // Not owned. It turns null when the holder is destroyed, which the null checks above rely on.
    QPointer<PaymentBloc> m_bloc;
};

} // namespace brevane
