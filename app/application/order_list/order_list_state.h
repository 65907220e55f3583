#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/order/order.h"
#include "app/domain/order_list/order_header.h"
#include "app/domain/table/table.h"

#include <QList>
#include <QString>

#include <optional>

namespace brevane {

// What every order-list state carries: the headers it shows and the order loaded in full. Two
// states are equal when they are of the same kind with equal headers and equal orders (an absent
// order counting as an empty one); the extra fields of a kind take no part.
struct OrderListStateFields
{
    QList<OrderHeader> orderHeaders;
    std::optional<Order> order;

    bool sameFields(const OrderListStateFields &other) const
    {
        return orderHeaders == other.orderHeaders &&
               order.value_or(Order{}) == other.order.value_or(Order{});
    }
};

#define BREVANE_ORDER_LIST_STATE(Name)                                                             \
    static constexpr const char *kName = #Name;                                                    \
    bool operator==(const Name &other) const                                                       \
    {                                                                                              \
        return sameFields(other);                                                                  \
    }

struct OrderListInitial : OrderListStateFields
{
    BREVANE_ORDER_LIST_STATE(OrderListInitial)
};
struct OrderListLoading : OrderListStateFields
{
    BREVANE_ORDER_LIST_STATE(OrderListLoading)
};
struct OrderListLoaded : OrderListStateFields
{
    BREVANE_ORDER_LIST_STATE(OrderListLoaded)
};
struct OrderDetail : OrderListStateFields
{
    BREVANE_ORDER_LIST_STATE(OrderDetail)
};
struct OpenDialogConfirmDelete : OrderListStateFields
{
    BREVANE_ORDER_LIST_STATE(OpenDialogConfirmDelete)
};
struct DeleteRequestSuccess : OrderListStateFields
{
    BREVANE_ORDER_LIST_STATE(DeleteRequestSuccess)
};
struct DeleteRequestFailure : OrderListStateFields
{
    QString message; // translated
    BREVANE_ORDER_LIST_STATE(DeleteRequestFailure)
};
// A request refused before it was sent; its text form is "RequestFailure".
struct OrderListRequestFailure : OrderListStateFields
{
    QString message; // translated
    static constexpr const char *kName = "RequestFailure";
    bool operator==(const OrderListRequestFailure &other) const { return sameFields(other); }
};
// The orders were joined; `orderHeader` is the order to open (none when the list came back
// empty).
struct JoinRequestSuccess : OrderListStateFields
{
    std::optional<OrderHeader> orderHeader;
    BREVANE_ORDER_LIST_STATE(JoinRequestSuccess)
};
struct NavigateToCheckBillRequestSuccess : OrderListStateFields
{
    std::optional<Table> table;
    BREVANE_ORDER_LIST_STATE(NavigateToCheckBillRequestSuccess)
};

#undef BREVANE_ORDER_LIST_STATE

using OrderListState =
    OneOf<OrderListInitial, OrderListLoading, OrderListLoaded, OrderDetail, OpenDialogConfirmDelete,
          DeleteRequestSuccess, DeleteRequestFailure, OrderListRequestFailure, JoinRequestSuccess,
          NavigateToCheckBillRequestSuccess>;

// The state's text form: its class name.
inline QString stateText(const OrderListState &state)
{
    return visit(
        [](const auto &s) { return QString::fromLatin1(std::decay_t<decltype(s)>::kName); }, state);
}

inline const OrderListStateFields &fieldsOf(const OrderListState &state)
{
    return visit([](const auto &s) -> const OrderListStateFields & { return s; }, state);
}

} // namespace brevane
