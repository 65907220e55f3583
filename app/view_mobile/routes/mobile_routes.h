#pragma once

#include "app/widgets/navigation/route_table.h"

#include <QString>
#include <QStringList>

namespace brevane {
class Navigator;
}

namespace brevane::mobile {

// The handheld's route names: the seven screens reached by name. Every other handheld screen is
// pushed as a page built with its arguments (mostly an OrderKey).
namespace Routes {
inline const QString orderList = QStringLiteral("/order_list");
inline const QString orderDetail = QStringLiteral("/order_detail");
inline const QString outlet = QStringLiteral("/outlet");
inline const QString reservation = QStringLiteral("/reservation");
inline const QString registerTablecheck = QStringLiteral("/registerTablecheck");
inline const QString cookingStatus = QStringLiteral("/cookingStatus");
inline const QString crmCustomer = QStringLiteral("/crm-customer");
} // namespace Routes

// The handheld's route table: the seven names above. A name outside it opens the splash page; a
// name whose screen is not registered yet, a placeholder page.
RouteTable &routeTable();

// Registers a handheld page at load time:
// `static const mobile::RouteRegistration reg(mobile::Routes::outlet, factory);`
struct RouteRegistration
{
    RouteRegistration(const QString &name, PageFactory factory)
    {
        routeTable().registerRoute(name, std::move(factory));
    }
};

// The lists an order is opened from, and returned to when it is finished.
const QStringList &listRoutes();

// After a finished payment (or a payment screen's error state): pops pages until the one on top
// is the first of the list routes found from the top of the stack. With none of them on the
// stack, pops down to the first page, which on a signed-in handheld is the top screen alone.
void unwindToList(Navigator &navigator);
// A finished payment seen from `page`: "clientNotification.paymentSuccess" in a snack bar on its
// window, then its navigator unwound to the list.
void announcePaymentAndUnwind(QWidget *page);

} // namespace brevane::mobile
