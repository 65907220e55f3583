#pragma once

#include "app/application/payment/promotion_pages.h"
#include "app/bloc/one_of.h"
#include "app/domain/epayment/e_payment_information.h"
#include "app/domain/order/promotion.h"

#include <QList>
#include <QString>

#include <optional>

namespace brevane {

// What every check-bill state carries. The pages hold records the holder changes in place, so
// states are never compared: each one is announced, even when it repeats the one before.
struct CheckBillStateFields
{
    static constexpr bool kAlwaysEmit = true;
    PromotionPageMap promotionPages;
    QList<Promotion> categoryPromotions;
    PromotionPageMap ePromotionPages;
};

struct CheckBillInitial : CheckBillStateFields
{
};
struct CheckBillLoading : CheckBillStateFields
{
};
struct CheckBillLoaded : CheckBillStateFields
{
};
struct CheckBillPrepareState : CheckBillStateFields
{
};
// A payment was refused or the submit failed; `message` is the translated reason when there is
// one (a refused submit is shown by the REST client's alert).
struct CheckBillPaymentFailure : CheckBillStateFields
{
    std::optional<QString> message;
};
struct CheckBillRequestSuccess : CheckBillStateFields
{
    bool showChange = false;
};
struct CheckBillCategoriesLoaded : CheckBillStateFields
{
};
struct CheckBillPromotionsLoaded : CheckBillStateFields
{
};
struct CheckBillPromotionsLoadedHideIndicator : CheckBillStateFields
{
};
struct CheckBillCategoryChanged : CheckBillStateFields
{
};
struct CheckBillDetailViewChosen : CheckBillStateFields
{
};
struct CheckBillCashInSuccess : CheckBillStateFields
{
};
struct CheckBillCashQuantityApplied : CheckBillStateFields
{
};
struct CheckBillCashTypeToggled : CheckBillStateFields
{
};
struct CheckBillClearKeyboardState : CheckBillStateFields
{
};
struct CheckBillCreditValueEntered : CheckBillStateFields
{
};
struct CheckBillEMoneyValueEntered : CheckBillStateFields
{
};
struct CheckBillVoucherValueEntered : CheckBillStateFields
{
};
// Another customer was chosen while one is applied: the screen asks before applying it.
struct CheckBillConfirmCustomerDialog : CheckBillStateFields
{
};

// The current order holds e-money payments not yet confirmed: the screen opens the e-payment
// dialog.
struct CheckBillOpenEPaymentDialog : CheckBillStateFields
{
};
// One e-money payment was confirmed (once per payment).
struct CheckBillEMoneyPaid : CheckBillStateFields
{
};
struct CheckBillEPaymentExpired : CheckBillStateFields
{
};
// The code or terminal request of an e-money payment; none hides it.
struct CheckBillEPaymentInformationLoaded : CheckBillStateFields
{
    std::optional<EPaymentInformation> ePaymentInformation;
};
struct CheckBillEPaymentInformationFailed : CheckBillStateFields
{
};
struct CheckBillEMoneyPageSelected : CheckBillStateFields
{
};
struct CheckBillEPaymentDialogClosed : CheckBillStateFields
{
    bool isPaymentSuccess = false;
};

// Nothing of the order waits for the server's word: the screen may close.
struct CheckBillLeaveAllowed : CheckBillStateFields
{
};

using CheckBillState =
    OneOf<CheckBillInitial, CheckBillLoading, CheckBillLoaded, CheckBillPrepareState,
          CheckBillPaymentFailure, CheckBillRequestSuccess, CheckBillCategoriesLoaded,
          CheckBillPromotionsLoaded, CheckBillPromotionsLoadedHideIndicator,
          CheckBillCategoryChanged, CheckBillDetailViewChosen, CheckBillCashInSuccess,
          CheckBillCashQuantityApplied, CheckBillCashTypeToggled, CheckBillClearKeyboardState,
          CheckBillCreditValueEntered, CheckBillEMoneyValueEntered, CheckBillVoucherValueEntered,
          CheckBillConfirmCustomerDialog, CheckBillOpenEPaymentDialog, CheckBillEMoneyPaid,
          CheckBillEPaymentExpired, CheckBillEPaymentInformationLoaded,
          CheckBillEPaymentInformationFailed, CheckBillEMoneyPageSelected,
          CheckBillEPaymentDialogClosed, CheckBillLeaveAllowed>;

// The name the screens and the second display know a state by.
QString checkBillStateName(const CheckBillState &state);

} // namespace brevane
