/*
 * Holds the handheld's single route table and the way back to a list after payment. Pages register
 * in the table by name, and unwinding compares those names with the list routes.
 */
#include "app/view_mobile/routes/mobile_routes.h"

#include "app/view_mobile/shell/placeholder_screen.h"
#include "app/view_mobile/shell/splash_screen.h"
#include "app/core/translator.h"
#include "app/widgets/navigation/navigator.h"
#include "app/widgets/snack_bar.h"

namespace brevane::mobile {

RouteTable &routeTable()
{
    // Built on first use, so registrations made at load time can come from any file in any order.
    static RouteTable table(
        {Routes::orderList, Routes::orderDetail, Routes::outlet, Routes::reservation,
         Routes::registerTablecheck, Routes::cookingStatus, Routes::crmCustomer},
        [](const RouteSettings &) -> QWidget * { return new SplashScreen; },
        [](const RouteSettings &settings) -> QWidget * { return new PlaceholderScreen(settings); });
    return table;
}

const QStringList &listRoutes()
{
    static const QStringList names = {Routes::reservation, Routes::outlet, Routes::orderList};
    return names;
}

void unwindToList(Navigator &navigator)
{
    // With outlet, order detail and payment stacked, the last two are popped and outlet stays.
    navigator.popUntil(
        [](const RouteSettings &route) { return listRoutes().contains(route.name); });
}

void announcePaymentAndUnwind(QWidget *page)
{
    // Shown on the window before unwinding, because popping may remove the page itself. Without a
    // navigator just the message appears.
    SnackBarUtil::createSnackBar(brevane::tr(QStringLiteral("clientNotification.paymentSuccess")))
        ->showOn(page->window());
    if (Navigator *navigator = Navigator::of(page))
        unwindToList(*navigator);
}

} // namespace brevane::mobile
