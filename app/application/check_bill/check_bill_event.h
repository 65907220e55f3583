#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/order/promotion.h"
#include "app/domain/order/promotion_dto.h"

#include <QString>

namespace brevane {

// Events of the check-bill holder. A `promotion` is the record the screen shows, so counts and
// keyed amounts changed by the holder are seen wherever it is shown.

// The pay button: checks the current order, then opens the e-payment dialog or settles it.
struct CheckBillPaymentRequest
{
};
// Settles the current order; once every order is paid they are submitted and printed.
struct CheckBillHandlePaymentRequest
{
};
// Prints the current order's check bill again.
struct CheckBillReprintRequest
{
};

// E-payment of the e-money payments of the current order. `ePaymentType` is 1 for a QR code, 2
// for a payment terminal; `index` a position among the order's e-money payments.
struct CheckBillExpireEPaymentRequest
{
};
struct CheckBillSelectEMoneyPageRequest
{
    int index = 0;
};
struct CheckBillCloseEPaymentDialogRequest
{
    bool isPaymentSuccess = false;
};
// The countdown's status poll, once a second.
struct CheckBillEPaymentStatusRequest
{
    PromotionPtr promotion;
    int ePaymentType = 1;
};
// The cashier confirms a payment by hand.
struct CheckBillEPaymentConfirmed
{
    PromotionPtr promotion;
};
struct CheckBillEPaymentInformationRequest
{
    PromotionPtr promotion;
    int ePaymentType = 1;
};
struct CheckBillResetEPaymentInformationRequest
{
};

// Opens the screen with the decimals of the POS currency.
struct CheckBillOpenRequest
{
    int decimalDigits = 0;
};
struct CheckBillDetailViewRequest
{
};
struct CheckBillOpenCategoryRequest
{
    QString type;
};
// Keypad value: a count for the selected denomination, or the cash amount.
struct CheckBillCashInRequest
{
    qint64 value = 0;
};
struct CheckBillInputTipRequest
{
    double tip = 0;
};
struct CheckBillSelectSubTypeRequest
{
    QString subType;
};
struct CheckBillDenominationPressed
{
    PromotionPtr promotion;
};
struct CheckBillSelectCashRequest
{
    PromotionPtr promotion;
};
// The number typed before a denomination button.
struct CheckBillSetCashQuantityRequest
{
    qint64 quantity = 0;
};
struct CheckBillIncreaseCashRequest
{
};
struct CheckBillDecreaseCashRequest
{
};
struct CheckBillDeleteCashQuantityRequest
{
};
struct CheckBillRemoveCashRequest
{
};
struct CheckBillToggleCashTypeRequest
{
};
struct CheckBillDeleteCashRequest
{
};
// Credit, e-money and unpaid payments, the bill discount and the service charge.
struct CheckBillAddCreditRequest
{
    PromotionPtr promotion;
};
struct CheckBillSelectCreditRequest
{
    PromotionPtr promotion;
};
// The keypad value for the selected credit payment.
struct CheckBillCreditValueRequest
{
    qint64 value = 0;
};
struct CheckBillRemoveCreditRequest
{
    PromotionPtr promotion;
};
struct CheckBillAddUnpaidRequest
{
    PromotionPtr promotion;
};
struct CheckBillAddEMoneyRequest
{
    PromotionPtr promotion;
};
struct CheckBillRemoveEMoneyRequest
{
    PromotionPtr promotion;
};
struct CheckBillSelectEMoneyRequest
{
    PromotionPtr promotion;
};
struct CheckBillEMoneyValueRequest
{
    qint64 value = 0;
};
struct CheckBillServiceChargeRequest
{
    PromotionPtr promotion;
};
struct CheckBillAddDiscountRequest
{
    PromotionPtr promotion;
};
// Vouchers.
struct CheckBillAddVoucherRequest
{
    PromotionPtr promotion;
};
struct CheckBillIncreaseVoucherRequest
{
    PromotionDTO promotionDTO;
};
struct CheckBillDecreaseVoucherRequest
{
    PromotionDTO promotionDTO;
};
struct CheckBillClearVouchersRequest
{
};
struct CheckBillRemoveVoucherRequest
{
    PromotionDTO promotionDTO;
};
// The keypad value for the voucher marked for editing.
struct CheckBillVoucherValueRequest
{
    double value = 0; // per piece, with the currency's decimals
};
struct CheckBillEditVoucherRequest
{
    PromotionDTO promotionDTO;
};
// The customer dialog was confirmed; the apply follows at once or after the cashier agreed.
struct CheckBillConfirmCustomerRequest
{
};
struct CheckBillApplyCustomerRequest
{
};
// The back button: a post of the order whose outcome is unknown is settled with the server
// before the screen closes.
struct CheckBillLeaveRequest
{
};

using CheckBillEvent = OneOf<
    CheckBillPaymentRequest, CheckBillHandlePaymentRequest, CheckBillReprintRequest,
    CheckBillExpireEPaymentRequest, CheckBillSelectEMoneyPageRequest,
    CheckBillCloseEPaymentDialogRequest, CheckBillEPaymentStatusRequest, CheckBillEPaymentConfirmed,
    CheckBillEPaymentInformationRequest, CheckBillResetEPaymentInformationRequest,
    CheckBillOpenRequest, CheckBillDetailViewRequest, CheckBillOpenCategoryRequest,
    CheckBillCashInRequest, CheckBillInputTipRequest, CheckBillSelectSubTypeRequest,
    CheckBillDenominationPressed, CheckBillSelectCashRequest, CheckBillSetCashQuantityRequest,
    CheckBillIncreaseCashRequest, CheckBillDecreaseCashRequest, CheckBillDeleteCashQuantityRequest,
    CheckBillRemoveCashRequest, CheckBillToggleCashTypeRequest, CheckBillDeleteCashRequest,
    CheckBillAddCreditRequest, CheckBillSelectCreditRequest, CheckBillCreditValueRequest,
    CheckBillRemoveCreditRequest, CheckBillAddUnpaidRequest, CheckBillAddEMoneyRequest,
    CheckBillRemoveEMoneyRequest, CheckBillSelectEMoneyRequest, CheckBillEMoneyValueRequest,
    CheckBillServiceChargeRequest, CheckBillAddDiscountRequest, CheckBillAddVoucherRequest,
    CheckBillIncreaseVoucherRequest, CheckBillDecreaseVoucherRequest, CheckBillClearVouchersRequest,
    CheckBillRemoveVoucherRequest, CheckBillVoucherValueRequest, CheckBillEditVoucherRequest,
    CheckBillConfirmCustomerRequest, CheckBillApplyCustomerRequest, CheckBillLeaveRequest>;

} // namespace brevane
