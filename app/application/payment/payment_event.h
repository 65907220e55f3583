#pragma once

#include "app/domain/order/order_item.h"
#include "app/domain/order/promotion.h"
#include "app/domain/order/promotion_dto.h"

#include <QString>

#include "app/bloc/one_of.h"

namespace brevane {

// Events of the payment holder. A `promotion` is the record the screen shows (a page button, an
// applied payment), so counts and keyed amounts changed by the holder are seen everywhere it is
// shown.

// Cash (plain amount or count of the selected denomination).
struct CashInRequest
{
    qint64 value = 0;
};
// Opens the screen: categories, the reloaded order and what it already carries.
struct FetchCategoryPromotionsRequest
{
    int decimalPlaces = 0;
};
// Opens a payment category in the centre.
struct FetchPromotionsRequest
{
    QString type;
};
struct SelectSubPromotionTypeRequest
{
    QString subType;
};
// A denomination button: adds the number typed before it, or one piece.
struct MultipleQuantityCashRequest
{
    PromotionPtr promotion;
};
struct SelectCashRequest
{
    PromotionPtr promotion;
};
// The number typed before a denomination button.
struct SetQuantityCashRequest
{
    qint64 quantity = 0;
};
struct IncreQuantityCashRequest
{
};
struct DecreQuantityCashRequest
{
};
struct DeleteQuantityCashRequest
{
};
struct RemoveCashRequest
{
};
struct AddDiscPromotionRequest
{
    PromotionPtr promotion;
};
struct AddVoucherPromotionRequest
{
    PromotionPtr promotion;
};
struct IncreaQuantityVoucherRequest
{
    PromotionDTO promotionDTO;
};
struct DecreaQuantityVoucherRequest
{
    PromotionDTO promotionDTO;
};
struct ClearVoucherPromotionRequest
{
};
struct PaymentSelectOrderItemRequest
{
    OrderItem orderItem;
};
struct AddPromotionToOrderItemRequest
{
    PromotionPtr promotion;
};
struct RemovePromotionToOrderItemRequest
{
    OrderItem orderItem;
};
struct ClearPromotionOfOrderItemsRequest
{
};
struct ClearServiceChargePromotionRequest
{
};
struct IncrePromotionOfOrderItemRequest
{
};
struct SelectOrderItemHasPromotionRequest
{
    OrderItem orderItem;
};
struct DecrePromotionOfOrderItemRequest
{
};
struct SetQuantityPromotionRequest
{
    qint64 quantity = 0;
};
struct RemoveDiscPromotionRequest
{
};
struct AddCreditPromotionRequest
{
    PromotionPtr promotion;
};
struct SelectCreditPromotionRequest
{
    PromotionPtr promotion;
};
// The amount keyed for the selected card payment.
struct UnSelectCreditPromotionRequest
{
    qint64 value = 0;
};
struct RemoveCreditPromotionRequest
{
    PromotionPtr promotion;
};
struct PressUseCashTypeRequest
{
};
struct DeleteCashRequest
{
};
struct RemoveVoucherPromotionRequest
{
    PromotionDTO promotionDTO;
};
struct AddUnpaidPromotionRequest
{
    PromotionPtr promotion;
};
struct AddEMoneyPromotionRequest
{
    PromotionPtr promotion;
};
struct RemoveEMoneyPromotionRequest
{
    PromotionPtr promotion;
};
struct SelectEMoneyPromotionRequest
{
    PromotionPtr promotion;
};
struct UnSelectEMoneyPromotionRequest
{
    qint64 value = 0;
};
// The unit amount keyed for the voucher in edit.
struct UnSelectVoucherPromotionRequest
{
    double value = 0; // per piece, with the currency's decimals
};
struct SelectServiceChargePromotionRequest
{
    PromotionPtr promotion;
};
struct EditVoucherRequest
{
    PromotionDTO promotionDTO;
};

// The pay button: validates the current order, then pays it or asks for its e-money first.
struct PaymentRequest
{
};
// The current order is paid: the next bill of a split, or the submission of every bill.
struct HandlePaymentRequest
{
    bool isCheckBill = false;
};
// The tip keyed in the tip dialog, taken as the current order's cash tip.
struct InputTipRequest
{
    double tip = 0;
};
// Saves the order, asks for its check at the reservation and prints the check.
struct PrintCheckRequest
{
};

// The centre of the screen shows the bill detail.
struct SplitBillScreenRequest
{
};
// The customer confirmed in the customer dialog: applied at once when none is, else asked first.
struct ConfirmChangeCustomerRequest
{
};
// Applies the customer waiting to be applied and loads their e-promotions.
struct ApplyCustomerRequest
{
};
// E-payment dialog: the page of the e-money payment at `index` of the current order is shown.
struct SelectEmoneyPaymentRequest
{
    int index = 0;
};
// Starts the e-payment of `promotion`; `type` 1 is a QR code, 2 the payment terminal.
struct GetEPaymentInformationRequest
{
    PromotionPtr promotion;
    int type = 1;
};
struct ResetEPaymentInformationRequest
{
};
// Asks the server how the e-payment of `promotion` stands.
struct CheckEPaymentStatusRequest
{
    PromotionPtr promotion;
    int type = 1;
};
// The e-payment of `promotion` was marked done by hand.
struct EPaymentRequestSuccess
{
    PromotionPtr promotion;
};
struct CloseEPaymentDialogRequest
{
    bool isSuccess = false;
};
struct ExpireEPaymentQRCodeRequest
{
};
// The cashier leaves the screen (its back button). After a payment whose outcome is unknown the
// server is read first: a payment it recorded is finished instead of left.
struct LeavePaymentRequest
{
};

using PaymentEvent = OneOf<
    CashInRequest, FetchCategoryPromotionsRequest, FetchPromotionsRequest,
    SelectSubPromotionTypeRequest, MultipleQuantityCashRequest, SelectCashRequest,
    SetQuantityCashRequest, IncreQuantityCashRequest, DecreQuantityCashRequest,
    DeleteQuantityCashRequest, RemoveCashRequest, AddDiscPromotionRequest,
    AddVoucherPromotionRequest, IncreaQuantityVoucherRequest, DecreaQuantityVoucherRequest,
    ClearVoucherPromotionRequest, PaymentSelectOrderItemRequest, AddPromotionToOrderItemRequest,
    RemovePromotionToOrderItemRequest, ClearPromotionOfOrderItemsRequest,
    ClearServiceChargePromotionRequest, IncrePromotionOfOrderItemRequest,
    SelectOrderItemHasPromotionRequest, DecrePromotionOfOrderItemRequest,
    SetQuantityPromotionRequest, RemoveDiscPromotionRequest, AddCreditPromotionRequest,
    SelectCreditPromotionRequest, UnSelectCreditPromotionRequest, RemoveCreditPromotionRequest,
    PressUseCashTypeRequest, DeleteCashRequest, RemoveVoucherPromotionRequest,
    AddUnpaidPromotionRequest, AddEMoneyPromotionRequest, RemoveEMoneyPromotionRequest,
    SelectEMoneyPromotionRequest, UnSelectEMoneyPromotionRequest, UnSelectVoucherPromotionRequest,
    SelectServiceChargePromotionRequest, EditVoucherRequest, PaymentRequest, HandlePaymentRequest,
    InputTipRequest, PrintCheckRequest, SelectEmoneyPaymentRequest, GetEPaymentInformationRequest,
    ResetEPaymentInformationRequest, CheckEPaymentStatusRequest, EPaymentRequestSuccess,
    CloseEPaymentDialogRequest, ExpireEPaymentQRCodeRequest, ConfirmChangeCustomerRequest,
    ApplyCustomerRequest, SplitBillScreenRequest, LeavePaymentRequest>;

} // namespace brevane
