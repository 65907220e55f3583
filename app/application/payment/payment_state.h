#pragma once

#include "app/application/payment/promotion_pages.h"
#include "app/bloc/one_of.h"
#include "app/domain/epayment/e_payment_information.h"
#include "app/domain/order/order.h"
#include "app/domain/order/promotion.h"
#include "app/domain/table/table.h"

#include <QList>
#include <QString>

#include <optional>

namespace brevane {

// What every payment state carries: the picker pages, the payment categories and the e-promotion
// pages. The pages hold records the holder changes in place, so no two states are compared: every
// state is announced, and the screen sees each result even when it repeats the one before.
struct PaymentStateFields
{
    static constexpr bool kAlwaysEmit = true;
    PromotionPageMap promotionPages;
    QList<Promotion> categoryPromotions;
    PromotionPageMap ePromotionPages;
};

struct PaymentInitial : PaymentStateFields
{
};
struct PaymentLoading : PaymentStateFields
{
};
// A payment was refused; `message` is the translated reason.
struct PaymentRequestFailure : PaymentStateFields
{
    std::optional<QString> message;
};
struct CashInSuccess : PaymentStateFields
{
};
struct FetchCategoryPromotionsSuccess : PaymentStateFields
{
};
// A request of the opening failed (its alert has been shown); a new opening request retries.
struct FetchCategoryPromotionsFailure : PaymentStateFields
{
};
struct FetchPromotionsSuccess : PaymentStateFields
{
};
struct FetchPromotionsSuccessAndHideIndicator : PaymentStateFields
{
};
struct IncreQuantityCashSuccess : PaymentStateFields
{
};
struct ChangeCategoryPromotionSuccess : PaymentStateFields
{
};
struct SetQuantityPromotionItemDiscSuccess : PaymentStateFields
{
};
struct UnSelectCreditPromotionSuccess : PaymentStateFields
{
};
struct PressUseCashTypeSuccess : PaymentStateFields
{
};
struct NeedClearValueKeyboardState : PaymentStateFields
{
};
struct UnSelectEMoneyPromotionSuccess : PaymentStateFields
{
};
struct UnSelectVoucherPromotionSuccess : PaymentStateFields
{
};

// The pay request passed its loading guard and is being checked.
struct PreparePaymentState : PaymentStateFields
{
};
// The current order carries e-money still to be paid: the screen runs the e-payment dialog.
struct OpenDialogPaymentEmoneyState : PaymentStateFields
{
};
// Every bill was accepted by the server; the screen shows the change first when `showChange`.
struct PaymentRequestSuccess : PaymentStateFields
{
    bool showChange = false;
};
// A bill check was accepted by the server; the screen opens the check-bill screen with these.
struct TransferImageToCheckBillSuccess : PaymentStateFields
{
    std::optional<Table> table;
    QList<Order> orders;
};
// The check request has been started; the check prints on its own.
struct PaymentLoaded : PaymentStateFields
{
};

// The screen may close: no payment of it is left whose outcome is unknown.
struct PaymentLeaveAllowed : PaymentStateFields
{
};

// The centre shows the bill detail ("Detail" is the selected category).
struct SplitBillScreenRequestSuccess : PaymentStateFields
{
};
// Another customer than the applied one was confirmed: the screen asks before changing.
struct OpenDialogConfirmState : PaymentStateFields
{
};
struct SelectEMoneyPaymentRequestSuccess : PaymentStateFields
{
};
// The e-payment started; none when the server's reply was empty (or after a reset).
struct GetEPaymentInformationSuccess : PaymentStateFields
{
    std::optional<EPaymentInformation> information;
};
// The e-payment could not be started; its alert has been shown.
struct GetEPaymentInformationfailed : PaymentStateFields
{
};
// One e-money payment was confirmed.
struct SuccessPaymentEmoneyState : PaymentStateFields
{
};
struct EPaymentQRCodeExpired : PaymentStateFields
{
};
struct CloseEPaymentDialogRequestSuccess : PaymentStateFields
{
    bool isSuccess = false;
};

using PaymentState =
    OneOf<PaymentInitial, PaymentLoading, PaymentRequestFailure, CashInSuccess,
          FetchCategoryPromotionsSuccess, FetchCategoryPromotionsFailure, FetchPromotionsSuccess,
          FetchPromotionsSuccessAndHideIndicator, IncreQuantityCashSuccess,
          ChangeCategoryPromotionSuccess, SetQuantityPromotionItemDiscSuccess,
          UnSelectCreditPromotionSuccess, PressUseCashTypeSuccess, NeedClearValueKeyboardState,
          UnSelectEMoneyPromotionSuccess, UnSelectVoucherPromotionSuccess, PreparePaymentState,
          OpenDialogPaymentEmoneyState, PaymentRequestSuccess, TransferImageToCheckBillSuccess,
          PaymentLoaded, SelectEMoneyPaymentRequestSuccess, GetEPaymentInformationSuccess,
          GetEPaymentInformationfailed, SuccessPaymentEmoneyState, EPaymentQRCodeExpired,
          CloseEPaymentDialogRequestSuccess, OpenDialogConfirmState, SplitBillScreenRequestSuccess,
          PaymentLeaveAllowed>;

} // namespace brevane
