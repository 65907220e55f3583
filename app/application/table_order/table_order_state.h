#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/order/order.h"
#include "app/domain/order/order_item.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brevane {

// What every table-order state carries: the order's lines as they were when it was announced
// (empty without an order) and, on OpenTableRequestSuccess only, the newly opened order. The
// holder changes its order in place, so every state is announced, also twice in a row.
struct TableOrderStateFields
{
    static constexpr bool kAlwaysEmit = true;
    QList<OrderItem> items;
    std::optional<Order> order;
};

struct TableOrderInitial : TableOrderStateFields
{
};
struct TableOrderLoading : TableOrderStateFields
{
};
struct OpenTableRequestSuccess : TableOrderStateFields
{
};
struct OpenTableRequestFailure : TableOrderStateFields
{
    // The REST client has already told the staff (or the server refused the token, which is
    // never shown): the screen adds no alert of its own.
    bool reported = false;
    // The server refused the signed-in staff member's sign-in: the opening is kept and goes
    // again once somebody signs in (`takeRefusedOpening`).
    bool refused = false;
};
// Start and end of the customer look-up while the order loads.
struct EmitLoadingScreen : TableOrderStateFields
{
};
struct EmitSuccessLoadingScreen : TableOrderStateFields
{
};
struct TableDetailLoadedSuccess : TableOrderStateFields
{
};
// The order could not be read (or not read whole), and the staff have been told: the holder
// keeps the order it last read, if any, with nothing to send or pay until a read succeeds.
struct OrderReadFailure : TableOrderStateFields
{
};
struct OrderUpdateSuccess : TableOrderStateFields
{
};
struct ScrollToBottomState : TableOrderStateFields
{
};
struct ClearValueKeyboardBloc : TableOrderStateFields
{
};
struct RefreshProductByTableOrderBloc : TableOrderStateFields
{
};
struct TableOrderActionFailure : TableOrderStateFields
{
    QString message; // translated; empty when the REST client has already alerted
};
// Ask for a reason before deleting (wholeLine) or reducing a sent line by `quantity`.
struct OpenDialogReasonMessageState : TableOrderStateFields
{
    bool wholeLine = false;
    qint64 quantity = 1;
};
struct SelectedRegionSuccess : TableOrderStateFields
{
};
struct ApplyRegionSuccess : TableOrderStateFields
{
};
struct ChangPauseScanStatusSuccess : TableOrderStateFields
{
};
// The lines reached the kitchen; the screen goes on to the payment (isPayment) or the floor.
struct UpdateProductToTableRequestSuccess : TableOrderStateFields
{
    bool isPayment = false;
    bool second = false;
};
// The last sending's outcome is unknown and the server's order cannot tell: lines of the same
// dishes are on it, which may be that sending's or another terminal's. Its lines are still shown
// to send; staff answer with SettleLostSendingRequested.
struct LostSendingUnknown : TableOrderStateFields
{
    // The server's lines that may be that sending, as KitchenSend::linesThatMayBeIt gives them.
    QStringList lines;
    bool isPayment = false;
};
struct ResendOrderItemRequestSuccess : TableOrderStateFields
{
};
struct ResendOrderItemRequestFailed : TableOrderStateFields
{
};

using TableOrderState =
    OneOf<TableOrderInitial, TableOrderLoading, OpenTableRequestSuccess, OpenTableRequestFailure,
          EmitLoadingScreen, EmitSuccessLoadingScreen, TableDetailLoadedSuccess, OrderReadFailure,
          OrderUpdateSuccess, ScrollToBottomState, ClearValueKeyboardBloc,
          RefreshProductByTableOrderBloc, TableOrderActionFailure, OpenDialogReasonMessageState,
          SelectedRegionSuccess, ApplyRegionSuccess, ChangPauseScanStatusSuccess,
          UpdateProductToTableRequestSuccess, LostSendingUnknown, ResendOrderItemRequestSuccess,
          ResendOrderItemRequestFailed>;

} // namespace brevane
