#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/customer/customer.h"
#include "app/domain/order/order_item.h"
#include "app/domain/reservation/reservation.h"
#include "app/domain/table/table.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace brevane {

// What staff chose on the handheld's new-order screen before the order is opened. A value: two
// records never share a reservation, a table or a recommendation.
struct OrderStart
{
    std::optional<Reservation> reservation;
    QList<Table> posTables;
    qint64 guest = 0;
    QString regionCode;
    std::optional<Customer> customer;
    // The recommended products as the order's first lines, made from the catalog (price, tax,
    // chosen options) by the recommendation screen.
    QList<OrderItem> productRecommends;

    // The table the opened order is named by: the first chosen one.
    std::optional<Table> firstTable() const;

    // Field by field; no customer compares as a customer with every field at its default.
    bool operator==(const OrderStart &other) const;
};

// The events the new-order screen sends, in the order of their handlers.
struct OrderStarted
{
};
// A reservation was picked: its free tables, guests and customer are taken over.
struct AddReservationToOrder
{
    Reservation reservation;
};
// The guest dialog closed with a value: "guest" (the count as text) and "regionCode".
struct AddGuestToOrder
{
    QMap<QString, QString> guestInformation;
};
struct AddTableToOrder
{
    QList<Table> tables;
};
// A customer was chosen, or cleared (none).
struct AddCustomerToOrder
{
    std::optional<Customer> customer;
};
// Staff confirm the new order.
struct RequestCreateOrderOrTable
{
};
// The recommended products picked, as the lines they become.
struct AddProductRecommendsrToOrder
{
    QList<OrderItem> productRecommends;
};

using OrderStartEvent =
    OneOf<OrderStarted, AddReservationToOrder, AddGuestToOrder, AddTableToOrder, AddCustomerToOrder,
          RequestCreateOrderOrTable, AddProductRecommendsrToOrder>;

} // namespace brevane
