#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/catalog/product.h"
#include "app/domain/customer/customer.h"
#include "app/domain/order/order_item.h"
#include "app/domain/reference/reason_message.h"
#include "app/domain/table/table.h"
#include "app/domain/user.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace brevane {

struct OpenTableRequested
{
    QList<Table> tables;
    qint64 guest = 0;
    std::optional<Customer> customer;
    bool isDesktop = true;
};
// `product` is the catalog's record: its remaining count is what adding draws on.
struct AddProductToOrder
{
    std::shared_ptr<Product> product;
    qint64 quantity = 1;
};
// Sends the new and changed lines to the kitchen; `isPayment` is handed back with the success.
struct UpdateOrderTableRequested
{
    bool isPayment = false;
    bool unused = false;
};
// Staff's answer to LostSendingUnknown: send the lines of the sending of unknown outcome again
// (`sendAgain`), or take the lines on the server for them; then the sending goes on as asked.
struct SettleLostSendingRequested
{
    bool sendAgain = false;
    bool isPayment = false;
};
struct InitialOrderItemsRequested
{
    std::optional<Table> table;
    bool useGivenKeys = false;
    std::optional<qint64> orderSequence;
    QString openDate;
    // The same read has just failed and been told by the screen the order screen came back
    // to (a payment whose outcome could not be read): a failure now is logged, not told again.
    bool failureTold = false;
};
struct SelectOrderItemRequest
{
    qsizetype index = -1;
    bool fromAddEvent = false;
};
struct DeleteOrderItemRequest
{
    qsizetype index = -1;
};
struct PlusQuantityOrderItemRequested
{
    qsizetype index = -1;
};
struct MinusQuantityOrderItemRequested
{
    qsizetype index = -1;
    bool unused = false;
    qint64 quantity = 1;
};
struct RefreshOrderItemsRequest
{
};
struct TogglePrintOrderItemRequest
{
};
struct UpdateGuestInformationRequest
{
    qint64 guest = 0;
    std::optional<Customer> customer;
    std::optional<QString> regionCode;
};
// Moves the order to the tables. `onDone` (optional) learns the outcome once the server has
// answered: true when the order now sits on the tables. It is not called when the holder closes
// first or has no order.
struct SetTableOrderRequested
{
    QStringList tableCodes;
    std::function<void(bool moved)> onDone = {};
};
struct PrepareDeleteOrderItemRequest
{
    qsizetype index = -1;
};
struct SelectReasonMessageRequested
{
    ReasonMessage reason;
};
struct ClearReasonMessageRequested
{
};
struct PrepareMinusOrderItemRequested
{
    qsizetype index = -1;
};
struct PrintCheckRequested
{
    std::optional<User> user;
};
struct FetchTableInformationRequested
{
    std::optional<Table> table;
    bool useGivenKeys = false;
    std::optional<qint64> orderSequence;
    QString openDate;
};
// A quantity typed on the keypad for the selected line.
struct ChangeQuantityOrderItemRequest
{
    qint64 quantity = 0;
};
struct SelectRegionRequested
{
    QString regionCode;
};
struct ApplyRegionRequested
{
};
struct SetRegionRequested
{
    QString regionCode;
};
// The line is named by its index in the holder's order: the lines of a state are copies.
struct SetPriceToOrderItemRequest
{
    qsizetype index = -1;
    qint64 price = 0;
    bool unused1 = false;
    bool unused2 = false;
};
// Marks the selected line, or every line, to be printed again with the next sending.
struct ResendRequest
{
};
// Sends the selected line to the kitchen again at once.
struct ResendOrderItemRequest
{
};
struct PauseScanBarcodeRequest
{
};
struct CancelPauseScanBarcodeRequest
{
};
// The comments applied in the comment dialog become line `index`'s comments; the lines are
// redrawn by the refresh that follows the dialog.
struct ChangeCommentsOrderItemRequest
{
    qsizetype index = -1;
    QList<Comment> comments;
};
struct UpdateTableToOrderRequest
{
    QString tableName;
    QString id;
};

using TableOrderEvent =
    OneOf<OpenTableRequested, AddProductToOrder, UpdateOrderTableRequested,
          InitialOrderItemsRequested, SelectOrderItemRequest, DeleteOrderItemRequest,
          PlusQuantityOrderItemRequested, MinusQuantityOrderItemRequested, RefreshOrderItemsRequest,
          TogglePrintOrderItemRequest, UpdateGuestInformationRequest, SetTableOrderRequested,
          PrepareDeleteOrderItemRequest, SelectReasonMessageRequested, ClearReasonMessageRequested,
          PrepareMinusOrderItemRequested, PrintCheckRequested, FetchTableInformationRequested,
          ChangeQuantityOrderItemRequest, SelectRegionRequested, ApplyRegionRequested,
          SetRegionRequested, SetPriceToOrderItemRequest, ResendRequest, ResendOrderItemRequest,
          PauseScanBarcodeRequest, CancelPauseScanBarcodeRequest, UpdateTableToOrderRequest,
          ChangeCommentsOrderItemRequest, SettleLostSendingRequested>;

} // namespace brevane
