#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/order_list/order_header.h"
#include "app/domain/reference/reason_message.h"
#include "app/domain/user.h"

#include <QStringList>

#include <optional>

namespace brevane {

// Fetches the day's orders again and shows them under the current status conditions.
struct GetOrderListEvent
{
    bool hideDone = false;
};
// Shows the orders whose status text is one of `statuses` (all for none or "all"); fetches
// the list first unless `reload` is off and a non-empty list is at hand.
struct EOrderListFilter
{
    QStringList statuses;
    bool hideDone = false;
    bool reload = false;
};
// Loads one order in full for the detail panel; without a header the detail is cleared.
struct LoadDetailOrderRequest
{
    std::optional<OrderHeader> orderHeader;
};
struct NavigateToCheckBillRequest
{
    OrderHeader orderHeader;
};
// Joins the ticked orders into one.
struct OrderCallRequest
{
    QString openDate;
};
// Deletes the order named by the last PrepareDeleteOrderRequest for the chosen reason.
struct DeleteOrderRequest
{
    User user;
};
struct PrepareDeleteOrderRequest
{
    std::optional<OrderHeader> orderHeader;
};
// Releases a join.
struct SplitRequest
{
    QString openDate;
    std::optional<OrderHeader> orderHeader;
};
struct SelectReasonMessageRequest
{
    ReasonMessage reasonMessage;
};
struct ClearReasonMessageRequest
{
};
// The direction of the last sort by order number: a join opens the last order of an ascending
// list, else the first.
struct SetOrderByRequest
{
    bool isAscending = false;
};

using OrderListEvent =
    OneOf<GetOrderListEvent, EOrderListFilter, LoadDetailOrderRequest, NavigateToCheckBillRequest,
          OrderCallRequest, DeleteOrderRequest, PrepareDeleteOrderRequest, SplitRequest,
          SelectReasonMessageRequest, ClearReasonMessageRequest, SetOrderByRequest>;

} // namespace brevane
