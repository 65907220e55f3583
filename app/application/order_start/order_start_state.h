#pragma once

#include "app/application/order_start/order_start.h"
#include "app/domain/customer/customer.h"
#include "app/domain/order/order_key.h"

#include <QString>

#include "app/bloc/one_of.h"

namespace brevane {

// Before OrderStarted.
struct OrderStartInitial
{
    bool operator==(const OrderStartInitial &) const = default;
};
// The choices so far; the only state in which choices are taken.
struct OrderStartLoaded
{
    OrderStart orderStart;
    bool operator==(const OrderStartLoaded &) const = default;
};
// The order is being opened.
struct OrderStartSubmitInProgress
{
    bool operator==(const OrderStartSubmitInProgress &) const = default;
};
// The order is open.
struct OrderStartComplete
{
    OrderKey orderKey;
    bool operator==(const OrderStartComplete &) const = default;
};
// Something failed; an empty message when there is nothing more to tell.
struct OrderStartError
{
    QString message;
    bool operator==(const OrderStartError &) const = default;
};
struct OrderStartWarning
{
    QString message;
    bool operator==(const OrderStartWarning &) const = default;
};
// The reservation's customer is not in the CRM. All such states are equal: the screen takes the
// customer of the first one.
struct OrderStartRequestRegisterCustomer
{
    QString message;
    Customer customer;
    QString contact;
    bool operator==(const OrderStartRequestRegisterCustomer &) const { return true; }
};
// The CRM knows the reservation's customer with other details: staff choose.
struct OrderStartResolveConflictCustomer
{
    Customer crmCustomer;
    Customer tcCustomer;
    bool operator==(const OrderStartResolveConflictCustomer &) const = default;
};

using OrderStartState = OneOf<OrderStartInitial, OrderStartLoaded, OrderStartSubmitInProgress,
                              OrderStartComplete, OrderStartError, OrderStartWarning,
                              OrderStartRequestRegisterCustomer, OrderStartResolveConflictCustomer>;

} // namespace brevane
