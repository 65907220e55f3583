/*
 * Opens the order detail page through an installed function or, without one, through the route
 * table. Both ways get the same request, replace flag and close callback.
 */
#include "app/view_mobile/routes/order_detail_opener.h"

#include "app/view_mobile/routes/mobile_routes.h"

namespace brevane::mobile {

namespace {

QWidget *openByRoute(Navigator &navigator, const OrderDetailRequest &request, bool replaceTop,
                     Navigator::ResultCallback onClosed)
{
    // The request is copied into the settings and the page built before anything is popped, so
    // nothing is read from the replaced page afterwards. The same settings then name the pushed
    // page.
    const RouteSettings settings{Routes::orderDetail, QVariant::fromValue(request)};
    QWidget *page = routeTable().generateRoute(settings);
    if (replaceTop)
        navigator.pop();
    return navigator.push(page, settings, std::move(onClosed));
}

OrderDetailOpener &installed()
{
    // Starts empty, which selects openByRoute().
    static OrderDetailOpener opener;
    return opener;
}

} // namespace

QWidget *openOrderDetail(Navigator &navigator, const OrderDetailRequest &request, bool replaceTop,
                         Navigator::ResultCallback onClosed)
{
    if (const OrderDetailOpener &opener = installed())
        return opener(navigator, request, replaceTop, std::move(onClosed));
    return openByRoute(navigator, request, replaceTop, std::move(onClosed));
}

void setOrderDetailOpener(OrderDetailOpener opener)
{
    installed() = std::move(opener);
}

} // namespace brevane::mobile
