#pragma once

#include "app/bloc/bloc.h"
#include "app/domain/epayment/e_payment_information.h"
#include "app/domain/order/order.h"
#include "app/domain/order/promotion.h"
#include "app/domain/pos.h"

#include <memory>
#include <optional>

namespace brevane {

// What the e-payment dialog needs of the holder it drives (the payment or the check-bill
// holder): the current order and POS, what its latest state says, and its e-payment events.
class EPaymentHolder
{
public:
    // What the holder's latest state says, as far as the dialog is concerned.
    enum class Kind {
        Other,
        Loading,
        InformationShown, // the information of a started payment, or none (hidden)
        InformationFailed,
        Expired,
        Paid,
        PageSelected,
        Closed,
    };

    virtual ~EPaymentHolder() = default;
    // The holder, whose stateChanged the dialog follows; none once it is gone.
    virtual BlocBase *bloc() const = 0;
    virtual const Order &currentOrder() const = 0;
    virtual Pos pos() const = 0;
    virtual Kind kind() const = 0;
    // The information of an InformationShown state.
    virtual std::optional<EPaymentInformation> information() const = 0;
    // The result of a Closed state.
    virtual bool isSuccess() const = 0;

    virtual void selectPage(int index) = 0;
    virtual void requestInformation(const PromotionPtr &promotion, int type) = 0;
    virtual void resetInformation() = 0;
    virtual void pollStatus(const PromotionPtr &promotion, int type) = 0;
    virtual void confirm(const PromotionPtr &promotion) = 0;
    virtual void close(bool isSuccess) = 0;
    virtual void expire() = 0;
};
using EPaymentHolderPtr = std::shared_ptr<EPaymentHolder>;

} // namespace brevane
