#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/catalog/comment.h"
#include "app/domain/catalog/product.h"
#include "app/domain/order/send_order_item_param.h"

#include <QList>
#include <QString>

#include <optional>

// The events of the handheld order basket. They live in a namespace of their own: the order
// detail holder of the handheld has events and states of the same names.
namespace brevane::purchase_product {

// A product tapped in the catalog.
struct AddOrderItem
{
    Product product;
};
// The topping screen was left without a result.
struct UnAddOrderItem
{
};
// The quantity buttons and the remove button act on the selected line.
struct ReduceQtyOrderItem
{
};
struct IncreaseQtyOrderItem
{
};
struct RemoveQtyOrderItem
{
};
// Sends the whole basket as new lines of the order that `param` names.
struct SendOrderItem
{
    SendOrderItemParam param;
};
// Staff's answer to LostSendUnknown: send the basket's lines again (`sendAgain`) or take the
// lines on the server for the last send's; then the basket is sent to `param` as SendOrderItem.
struct SettleLostSend
{
    bool sendAgain = false;
    SendOrderItemParam param;
};
struct SelectOrderItem
{
    qsizetype index = -1;
};
// The topping screen opens for a product: the selected line's own option groups, or, in
// option-item mode, those of option item [itemIndex] of group [groupIndex] of the selected line.
struct FetchToppingProductEvent
{
    QString storeCode;
    QString productCode;
    bool optionItemMode = false;
    qsizetype groupIndex = 0;
    qsizetype itemIndex = 0;
    // The name shown for the product (or option item), for the notice of a failed read.
    QString productName;
};
// Adds one choice of item [itemIndex] of shown group [groupIndex] (select) or takes one away.
struct CheckToppingProduct
{
    qsizetype groupIndex = 0;
    qsizetype itemIndex = 0;
    bool select = true;
};
struct ResumePurchaseProductList
{
};
// Shows the basket again after the comment screen; with `comments`, those the screen chose
// become the comments of line `index` first.
struct RefreshOrderItemRequest
{
    qsizetype index = -1;
    std::optional<QList<Comment>> comments;
};
// The topping screen's OK.
struct FinishAddToppingToPurchaseProductEvent
{
};
// Holds the selected line back from the kitchen, or lets it print again.
struct SendHoldOrderItem
{
};
// The comments of item [itemIndex] of shown group [groupIndex].
struct AddCommentToppingProduct
{
    qsizetype groupIndex = 0;
    qsizetype itemIndex = 0;
    QList<Comment> comments;
    Comment keyInComment;
};
// Comments of a whole line go through the comment screen on the selected line; this event is
// taken and does nothing.
struct AddCommentOrderItem
{
};

using PurchaseProductListEvent =
    OneOf<AddOrderItem, UnAddOrderItem, ReduceQtyOrderItem, IncreaseQtyOrderItem,
          RemoveQtyOrderItem, SendOrderItem, SelectOrderItem, FetchToppingProductEvent,
          CheckToppingProduct, ResumePurchaseProductList, RefreshOrderItemRequest,
          FinishAddToppingToPurchaseProductEvent, SendHoldOrderItem, AddCommentToppingProduct,
          AddCommentOrderItem, SettleLostSend>;

} // namespace brevane::purchase_product
