/*
 * Adapts the check-bill bloc to the interface that the e-payment dialog works with. Questions are
 * answered from the bloc's current state at the moment of the call, and actions are turned into
 * events added to the bloc. The adapter keeps no payment data of its own, so an action's outcome
 * is seen by asking again once the bloc's state has changed.
 */
#include "app/view_desktop/screens/check_bill_screen/check_bill_e_payment_holder.h"

#include "app/application/check_bill/check_bill_bloc.h"

namespace brevane {

namespace {

class CheckBillEPaymentHolder : public EPaymentHolder
{
public:
    explicit CheckBillEPaymentHolder(CheckBillBloc *bloc) : m_bloc(bloc) {}

    BlocBase *bloc() const override { return m_bloc; }
    const Order &currentOrder() const override { return m_bloc->currentOrder(); }
    Pos pos() const override { return m_bloc ? m_bloc->pos() : Pos{}; }
    // Maps the bloc's state to the dialog's kinds. A state holds one alternative at a time, so the
    // order of the tests does not matter; a state not named here, or a bloc that is gone, gives
    // Other.
    Kind kind() const override
    {
        if (!m_bloc)
            return Kind::Other;
        const CheckBillState &state = m_bloc->state();
        if (holds_alternative<CheckBillLoading>(state))
            return Kind::Loading;
        if (holds_alternative<CheckBillEPaymentInformationLoaded>(state))
            return Kind::InformationShown;
        if (holds_alternative<CheckBillEPaymentInformationFailed>(state))
            return Kind::InformationFailed;
        if (holds_alternative<CheckBillEPaymentExpired>(state))
            return Kind::Expired;
        if (holds_alternative<CheckBillEMoneyPaid>(state))
            return Kind::Paid;
        if (holds_alternative<CheckBillEMoneyPageSelected>(state))
            return Kind::PageSelected;
        if (holds_alternative<CheckBillEPaymentDialogClosed>(state))
            return Kind::Closed;
        return Kind::Other;
    }
    // Empty in two cases: the bloc is in another state, or the loaded state itself carries no
    // information. The pointer leads into the bloc's own state, so the value is copied out at
    // once.
    std::optional<EPaymentInformation> information() const override
    {
        const auto *shown =
            m_bloc ? get_if<CheckBillEPaymentInformationLoaded>(&m_bloc->state()) : nullptr;
        return shown ? shown->ePaymentInformation : std::nullopt;
    }
    // False also while the dialog has not been closed yet, so a failed payment is told from an
    // unfinished one by kind() being Closed.
    bool isSuccess() const override
    {
        const auto *closed =
            m_bloc ? get_if<CheckBillEPaymentDialogClosed>(&m_bloc->state()) : nullptr;
        return closed && closed->isPaymentSuccess;
    }
    void selectPage(int index) override { send(CheckBillSelectEMoneyPageRequest{index}); }
    void requestInformation(const PromotionPtr &promotion, int type) override
    {
        send(CheckBillEPaymentInformationRequest{promotion, type});
    }
    void resetInformation() override { send(CheckBillResetEPaymentInformationRequest{}); }
    void pollStatus(const PromotionPtr &promotion, int type) override
    {
        send(CheckBillEPaymentStatusRequest{promotion, type});
    }
    void confirm(const PromotionPtr &promotion) override
    {
        send(CheckBillEPaymentConfirmed{promotion});
    }
    void close(bool isSuccess) override { send(CheckBillCloseEPaymentDialogRequest{isSuccess}); }
    void expire() override { send(CheckBillExpireEPaymentRequest{}); }

private:
    // The one way events leave the adapter; once the bloc is gone they are dropped silently.
    template <class E> void send(E event)
    {
        if (m_bloc)
            m_bloc->add(std::move(event));
    }
    // Not owned: the pointer turns null when the bloc is destroyed, even if the dialog still
    // shares this adapter.
    QPointer<CheckBillBloc> m_bloc;
};

} // namespace

EPaymentHolderPtr checkBillEPaymentHolder(CheckBillBloc *checkBillBloc)
{
    return std::make_shared<CheckBillEPaymentHolder>(checkBillBloc);
}

} // namespace brevane
