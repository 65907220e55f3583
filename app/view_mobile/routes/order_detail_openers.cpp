/*
 * Opens the purchase, check-bill and payment pages for the order detail screen, each through its
 * own replaceable function. The setters fill three independent slots, and every open call looks at
 * its slot anew, so an opener installed later takes effect from the next call. An empty slot gives
 * a placeholder page.
 */
#include "app/view_mobile/routes/order_detail_openers.h"

#include "app/view_mobile/shell/placeholder_screen.h"

namespace brevane::mobile {

namespace {

PurchaseScreenOpener &purchaseOpener()
{
    // Created on first access, which lets a setter run at load time whatever the order of the
    // files.
    static PurchaseScreenOpener opener;
    return opener;
}

CheckBillScreenOpener &checkBillOpener()
{
    static CheckBillScreenOpener opener;
    return opener;
}

PaymentScreenOpener &paymentOpener()
{
    static PaymentScreenOpener opener;
    return opener;
}

} // namespace

QWidget *openPurchaseScreen(Navigator &navigator, const SendOrderItemParam &target,
                            Navigator::ResultCallback onClosed)
{
    if (const PurchaseScreenOpener &opener = purchaseOpener())
        return opener(navigator, target, std::move(onClosed));
    // The target is not handed to the placeholder, so no lines are sent from it.
    return pushPlaceholder(navigator, QStringLiteral("PurchaseProductScreen"), std::move(onClosed));
}

QWidget *openCheckBillScreen(Navigator &navigator, const OrderKey &key,
                             Navigator::ResultCallback onClosed)
{
    if (const CheckBillScreenOpener &opener = checkBillOpener())
        return opener(navigator, key, std::move(onClosed));
    return pushPlaceholder(navigator, QStringLiteral("CheckBillScreen"), std::move(onClosed));
}

QWidget *openPaymentScreen(Navigator &navigator, const OrderKey &key, OrderDetailBloc *orderDetail,
                           Navigator::ResultCallback onClosed)
{
    // The order detail holder is passed on as a plain pointer; this function neither checks nor
    // keeps it.
    if (const PaymentScreenOpener &opener = paymentOpener())
        return opener(navigator, key, orderDetail, std::move(onClosed));
    return pushPlaceholder(navigator, QStringLiteral("PaymentScreen"), std::move(onClosed));
}

void setPaymentScreenOpener(PaymentScreenOpener opener)
{
    // Installing an empty function makes the test in openPaymentScreen() fail again, which brings
    // the placeholder back.
    paymentOpener() = std::move(opener);
}

void setPurchaseScreenOpener(PurchaseScreenOpener opener)
{
    purchaseOpener() = std::move(opener);
}

void setCheckBillScreenOpener(CheckBillScreenOpener opener)
{
    checkBillOpener() = std::move(opener);
}

} // namespace brevane::mobile
