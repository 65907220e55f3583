#pragma once

#include "app/bloc/one_of.h"
#include "app/domain/catalog/product_option.h"
#include "app/domain/order/order.h"
#include "app/domain/order/order_item.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brevane::purchase_product {

// A change of the basket is being applied.
struct Loading
{
    bool operator==(const Loading &) const = default;
};
// The basket as it now stands. The basket changes in place, so every Loaded is announced.
// `message` is set only when a send came back without the server taking the lines, or when a
// product's options could not be read and nothing was added: the text the screen shows (empty
// when the REST client has already alerted).
struct Loaded
{
    static constexpr bool kAlwaysEmit = true;
    qsizetype selectedIndex = -1;
    Order order;
    QString message;
};
// The topping screen's content: the shown option groups and the line they are for. The flags
// tell about the group just changed: finished, every group finished, and finished and required
// (the screen turns to the next group by itself).
struct FetchToppingProduct
{
    static constexpr bool kAlwaysEmit = true;
    QList<ProductOption> optionGroups;
    std::optional<OrderItem> selectedLine;
    bool groupFinished = false;
    bool allFinished = false;
    bool advance = false;
};
// The choice on the topping screen is not complete.
struct NoFinishAddToppingToPurchaseProduct
{
    static constexpr bool kAlwaysEmit = true;
};
// The choice was applied to the line; the topping screen closes.
struct FinishAddToppingToPurchaseProduct
{
    static constexpr bool kAlwaysEmit = true;
};
// The option groups could not be read: the topping screen closes without a choice and the basket
// tells why when it shows again.
struct ToppingsNotRead
{
    static constexpr bool kAlwaysEmit = true;
};
// The screen opens the topping screen for this product.
struct NavigativeToTopping
{
    static constexpr bool kAlwaysEmit = true;
    QString productCode;
    QString productName;
};
// The server took the basket's lines; the screen closes.
struct PurchaseSuccess
{
    static constexpr bool kAlwaysEmit = true;
};

// The last send's outcome is unknown and the order read cannot tell: lines of the same dishes
// are on it, which may be that send's or another terminal's. The basket still holds them; staff
// answer with SettleLostSend. `lines`: the server's lines
// that may be that send, as KitchenSend::linesThatMayBeIt gives them.
struct LostSendUnknown
{
    static constexpr bool kAlwaysEmit = true;
    QStringList lines;
};

using PurchaseProductListState =
    OneOf<Loading, Loaded, FetchToppingProduct, NoFinishAddToppingToPurchaseProduct,
          FinishAddToppingToPurchaseProduct, NavigativeToTopping, PurchaseSuccess, ToppingsNotRead,
          LostSendUnknown>;

} // namespace brevane::purchase_product
