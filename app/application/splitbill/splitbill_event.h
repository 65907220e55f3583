#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/customer/customer.h"

#include <QString>

#include <optional>

namespace brevane {

// Loads the order to split as the main bill. Once loaded, reads it again: the bills stay as
// they are while they hold exactly the order's lines, else the split starts again. A read that
// fails marks the state `readFailed` until one succeeds (the screen's retry sends this again).
struct InitOrderRequest
{
    QString orderSequence;
    QString openDate;
};
// A new empty sub-bill with one of the main bill's guests, put first and selected.
struct CreateNewSubBillRequest
{
};
struct SelectSubBillRequest
{
    int index = -1;
};
// The sub-bill's guests and lines go back to the main bill.
struct DeleteSubBillRequest
{
    int index = -1;
};
// Moves `quantity` of main-bill line `index` to the selected sub-bill.
struct AddQuantityOrderItemRequest
{
    int index = -1;
    qint64 quantity = 0;
};
// Moves the whole of main-bill line `index` to the selected sub-bill.
struct AddAllQuantityOrderItemRequest
{
    int index = -1;
};
// Moves `quantity` of line `index` of the selected sub-bill back to the main bill.
struct ReturnQuantityOrderItemRequest
{
    int index = -1;
    qint64 quantity = 0;
};
// Moves the whole of line `index` of the selected sub-bill back to the main bill.
struct ReturnAllQuantityOrderItemRequest
{
    int index = -1;
};
struct UpdateGuestInformationMainOrderRequest
{
    qint64 numberOfGuest = 0;
    QString regionCode;
    std::optional<Customer> customer;
};
// Applies to the selected sub-bill.
struct UpdateGuestInformationSubOrderRequest
{
    qint64 numberOfGuest = 0;
    QString regionCode;
    std::optional<Customer> customer;
};

using SplitbillEvent =
    OneOf<InitOrderRequest, CreateNewSubBillRequest, SelectSubBillRequest, DeleteSubBillRequest,
          AddQuantityOrderItemRequest, AddAllQuantityOrderItemRequest,
          ReturnQuantityOrderItemRequest, ReturnAllQuantityOrderItemRequest,
          UpdateGuestInformationMainOrderRequest, UpdateGuestInformationSubOrderRequest>;

} // namespace brevane
