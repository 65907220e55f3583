#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/epayment/e_payment_information.h"
#include "app/domain/order/order.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace brevane {

// What every order-detail state carries. The holder changes its working order in place, so no
// two states are taken as equal: every one is announced. `order` is a snapshot of the working
// order when the state was made (Loaded and PaymentSuccessState), `selectedIndex` the
// selected line (-1 for none), `message` the text to show (translated).
struct OrderDetailListState
{
    static constexpr bool kAlwaysEmit = true;
    std::optional<Order> order;
    qsizetype selectedIndex = -1;
    QString message;
};

struct InitialOrderDetailListState : OrderDetailListState
{
};
// A reduction or deletion refused because a total quantity would turn negative.
struct DeleteOrderItemFailure : OrderDetailListState
{
};
// The lines went to the kitchen and the order was read again ("Update order success").
struct UpdateOrderSuccess : OrderDetailListState
{
};
// The last send's outcome is unknown and the order read cannot tell: lines of the same dishes
// are on it, which may be that send's or another terminal's. Its lines are still shown to send;
// staff answer with SettleLostSendRequest. `lines`: the server's lines
// that may be that send, as KitchenSend::linesThatMayBeIt gives them.
struct LostSendUnknown : OrderDetailListState
{
    QStringList lines;
};
// The promotion dialog may close.
struct AddPromotionOrderSuccessState : OrderDetailListState
{
};
// The payment or bill check is recorded and its printing done: `message` is "OK", `order` the
// working order.
struct PaymentSuccessState : OrderDetailListState
{
};
// The printing stage has started with a reachable printer: the receipt, the check-bill slip or
// the check is being printed.
struct BindingDataToPrintReceipt : OrderDetailListState
{
};
struct BindingDataToCheckBill : OrderDetailListState
{
};
struct BindingDataToPrintCheck : OrderDetailListState
{
};
// E-money: a request is under way; back to the choice of method; the QR code or terminal request
// (none when the server gave nothing); expired; every e-money payment done.
struct LoadingEPayment : OrderDetailListState
{
};
struct InitPaymentEmoneyState : OrderDetailListState
{
};
struct GetInfoEPaymentInformationSuccess : OrderDetailListState
{
    std::optional<EPaymentInformation> information;
};
struct ExpiredEPaymentQRCode : OrderDetailListState
{
};
struct CompleteEPayment : OrderDetailListState
{
};

namespace order_detail {

struct Loaded : OrderDetailListState
{
};
// A refused change or a failed load; `message` says why.
struct Error : OrderDetailListState
{
    // The order could not be read: the line list says so in place of the lines.
    bool readFailed = false;
};
// A change or request is under way.
struct Loading : OrderDetailListState
{
};
// The e-money payment in hand is paid.
struct SuccessPaymentEmoneyState : OrderDetailListState
{
};

} // namespace order_detail

using OrderDetailState =
    OneOf<InitialOrderDetailListState, order_detail::Loading, order_detail::Loaded,
          order_detail::Error, DeleteOrderItemFailure, UpdateOrderSuccess,
          AddPromotionOrderSuccessState, PaymentSuccessState, BindingDataToPrintReceipt,
          BindingDataToCheckBill, BindingDataToPrintCheck, LoadingEPayment, InitPaymentEmoneyState,
          GetInfoEPaymentInformationSuccess, order_detail::SuccessPaymentEmoneyState,
          ExpiredEPaymentQRCode, CompleteEPayment, LostSendUnknown>;

// The state's type name as the holder names it ("Loaded", "Loading", ...), for logs and tests.
QString orderDetailStateName(const OrderDetailState &state);

} // namespace brevane
