#pragma once

#include "app/domain/order/order_key.h"
#include "app/domain/order/send_order_item_param.h"
#include "app/widgets/navigation/navigator.h"

#include <functional>

namespace brevane {
class OrderDetailBloc;
}

namespace brevane::mobile {

// The pages the order detail screen opens that other screens provide: the add screen (it is
// given where the new lines go and closes with true once it sent lines), the check-bill
// screen, and the payment screen of a checked bill, which works on the order detail's holder.
// Until a screen is installed its page is a placeholder that leads back.
using PurchaseScreenOpener = std::function<QWidget *(
    Navigator &navigator, const SendOrderItemParam &target, Navigator::ResultCallback onClosed)>;
using CheckBillScreenOpener = std::function<QWidget *(Navigator &navigator, const OrderKey &key,
                                                      Navigator::ResultCallback onClosed)>;
using PaymentScreenOpener =
    std::function<QWidget *(Navigator &navigator, const OrderKey &key, OrderDetailBloc *orderDetail,
                            Navigator::ResultCallback onClosed)>;

QWidget *openPurchaseScreen(Navigator &navigator, const SendOrderItemParam &target,
                            Navigator::ResultCallback onClosed = {});
QWidget *openCheckBillScreen(Navigator &navigator, const OrderKey &key,
                             Navigator::ResultCallback onClosed = {});
QWidget *openPaymentScreen(Navigator &navigator, const OrderKey &key, OrderDetailBloc *orderDetail,
                           Navigator::ResultCallback onClosed = {});

// Install an opener (the screens themselves at load time, tests); an empty one restores the
// placeholder.
void setPurchaseScreenOpener(PurchaseScreenOpener opener);
void setCheckBillScreenOpener(CheckBillScreenOpener opener);
void setPaymentScreenOpener(PaymentScreenOpener opener);

} // namespace brevane::mobile
