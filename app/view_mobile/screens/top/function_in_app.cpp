/*
 * Builds the handheld's function menu as one shared list that pairs a translated title with a
 * route and the feature code that callers can filter by.
 */
#include "app/view_mobile/screens/top/function_in_app.h"

#include "app/core/translator.h"
#include "app/view_mobile/routes/mobile_routes.h"

namespace brevane::mobile {

const QList<FunctionInApp> &functionInAppList()
{
    // The lambda runs once, at the first call, so translations must be ready by then. Later calls
    // return the same object, and the reference stays valid while the program runs normally.
    static const QList<FunctionInApp> list = [] {
        const auto entry = [](const char *key, const QString &route, const char *feature,
                              bool comingSoon = false) {
            return FunctionInApp{brevane::tr(QString::fromLatin1(key)), route,
                                 QString::fromLatin1(feature), comingSoon};
        };
        return QList<FunctionInApp>{
            entry("title.orderList", Routes::orderList, "ORDER_LIST_SCREEN"),
            entry("title.tableList", Routes::outlet, "TABLE_LIST_SCREEN"),
            entry("title.notificationScreen", QString(), "NOTIFICATION_SCREEN", true),
            entry("title.cookingStatusScreen", Routes::cookingStatus, "COOKING_STATUS_SCREEN"),
            entry("title.reservationScreen", Routes::reservation, "RESERVATION_SCREEN"),
            entry("title.customerScreen", Routes::crmCustomer, "CUSTOMER_SCREEN"),
        };
    }();
    return list;
}

} // namespace brevane::mobile
