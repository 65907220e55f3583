#pragma once

#include "app/bloc/one_of.h"
#include "app/core/shared_enums.h"
#include "app/domain/order/order.h"
#include "app/domain/order/product_recommend.h"
#include "app/domain/order/promotion.h"
#include "app/domain/reference/reason_message.h"
#include "app/domain/user.h"

#include <QList>
#include <QVariantMap>

#include <optional>

namespace brevane {

// The events of the handheld order-detail holder (OrderDetailBloc). Events whose names the
// desktop holders already use live in brevane::mobile below.

// Loads the order named by the screen's parameter map ("store_code", "table_code", "open_date",
// "order_sequence", "cleaning", "order_check_screen", "check_bill_screen").
struct GetOrderDetailList
{
    QVariantMap parameters;
};
struct SelectOrderItemEvent
{
    qsizetype index = -1;
};

// The line a quantity button acts on: the top-level line at `index`, or, following `toppings`
// (positions in each level's topping lines, at most three levels), one of its topping lines.
// The line touched is the last one of the walk, its parent the one before it; a top-level line
// is acted on whole.
struct OrderLinePath
{
    qsizetype index = -1;
    QList<qsizetype> toppings;
};

// Item promotion on the selected line.
struct AddPromotionOrderItemEvent
{
    Promotion promotion;
};
// Bill promotion or means of payment on the order; the order takes a copy of it.
struct AddPromotionOrderEvent
{
    Promotion promotion;
};
struct AddPromotionOrderSuccessEvent
{
};
struct ResumeOrderSuccessEvent
{
};
struct ReloadOrderSuccessEvent
{
};
struct RemovePromotionOrderEvent
{
    Promotion promotion;
};
struct UpdatePromotionOrderEvent
{
    Promotion promotion;
    double value = 0;
};
// Pays the order (or, with `isCheckBill`, records a bill check), then prints.
struct PaymentOrderEvent
{
    std::optional<User> user;
    bool isCheckBill = false;
};
struct EnterAmountOrderEvent
{
    double amount = 0;
    ActionPayment action = ActionPayment::cash;
};
struct IncreOrderItemRequest
{
    OrderLinePath line;
};
struct DecreOrderItemRequest
{
    OrderLinePath line;
};
// Sends the new lines and the sent lines whose print choice changed to the kitchen.
struct UpdateOrderRequest
{
};
// Adds the recommended products to the order on the server, as the lines the recommendation
// screen made of them from the catalog.
struct UpdateOrderRecommend
{
    QList<OrderItem> lines;
};
struct ToggleAllPrintOrderItemRequest
{
};
// Staff's answer to LostSendUnknown: send the lines of the send of unknown outcome again
// (`sendAgain`), or take the lines on the server for them; then what was being sent goes on.
struct SettleLostSendRequest
{
    bool sendAgain = false;
};
// The order was read standing on other tables than the holder's copy says (moved from the
// header): later sends name the order's tables as the server holds them.
struct OrderTableMoved
{
    Order order;
};

// E-money payment of one "EMoney" promotion of the order. `promotion` is the order's own record:
// the holder marks it shown (isShowQR) and paid (isPaid). Method 1 is a QR code on the handheld,
// 2 the card terminal.
struct GetEPaymentRequest
{
    PromotionPtr promotion;
    int method = 1;
};
struct GetInitEpayment
{
};
struct CheckEPaymentStatus
{
    PromotionPtr promotion;
    int method = 1;
};
struct EPaymenSuccess
{
    PromotionPtr promotion;
};
struct RequestExpireEPaymentQRCode
{
};
struct CompleteEPaymentRequest
{
};

namespace order_detail {

struct DeleteOrderItemRequest
{
    OrderLinePath line;
};
struct TogglePrintOrderItemRequest
{
    qsizetype index = -1;
};
struct SelectReasonMessageRequest
{
    ReasonMessage reason;
};
struct ClearReasonMessageRequest
{
};
// Prints the check the guests look at before paying.
struct PrintCheckRequested
{
    std::optional<User> user;
};

} // namespace order_detail

using OrderDetailListEvent =
    OneOf<GetOrderDetailList, SelectOrderItemEvent, AddPromotionOrderItemEvent,
          AddPromotionOrderEvent, AddPromotionOrderSuccessEvent, ResumeOrderSuccessEvent,
          ReloadOrderSuccessEvent, RemovePromotionOrderEvent, UpdatePromotionOrderEvent,
          PaymentOrderEvent, EnterAmountOrderEvent, order_detail::DeleteOrderItemRequest,
          IncreOrderItemRequest, DecreOrderItemRequest, UpdateOrderRequest, UpdateOrderRecommend,
          order_detail::TogglePrintOrderItemRequest, ToggleAllPrintOrderItemRequest,
          order_detail::SelectReasonMessageRequest, order_detail::ClearReasonMessageRequest,
          GetEPaymentRequest, GetInitEpayment, CheckEPaymentStatus, EPaymenSuccess,
          RequestExpireEPaymentQRCode, CompleteEPaymentRequest, order_detail::PrintCheckRequested,
          OrderTableMoved, SettleLostSendRequest>;

} // namespace brevane
