#pragma once

#include "app/widgets/navigation/route_table.h"

#include <QString>
#include <QStringList>

namespace brevane {

// The desktop's route table: every route name the desktop knows, and the page each one opens.
// Screens register their page under their route name (usually with a RouteRegistration at file
// scope); a known route whose screen has not been registered, and any name outside the table,
// opens UnknownScreen.
class RouteGenerator
{
public:
    // The table itself, for the desktop's navigators.
    static RouteTable &table();

    // The route names of the desktop, "/" first.
    static const QStringList &routeNames();
    static bool isKnownRoute(const QString &name);

    // Registers (or replaces) the page of `name`. Returns false, and registers nothing, for a
    // name outside the route table.
    static bool registerRoute(const QString &name, PageFactory factory);
    static bool isRegistered(const QString &name);
    // Forgets a registration (tests).
    static void unregisterRoute(const QString &name);

    // The page of a route: the registered page, or UnknownScreen.
    static QWidget *generateRoute(const RouteSettings &settings);
    static QWidget *onUnknownRoute(const RouteSettings &settings);
};

// Registers a page at load time: `static const RouteRegistration reg("/table", factory);`
struct RouteRegistration
{
    RouteRegistration(const QString &name, PageFactory factory)
    {
        RouteGenerator::registerRoute(name, std::move(factory));
    }
};

// The desktop's route names.
namespace Routes {
inline const QString top = QStringLiteral("/");
inline const QString login = QStringLiteral("/login");
inline const QString table = QStringLiteral("/table");
inline const QString order = QStringLiteral("/order");
inline const QString openPos = QStringLiteral("/open-pos");
inline const QString openPosCash = QStringLiteral("/open-pos-cash");
inline const QString settlePosCash = QStringLiteral("/settle-pos-cash");
inline const QString dailyReport = QStringLiteral("/daily-report-route");
inline const QString cashInOut = QStringLiteral("/cash-in-out");
inline const QString payment = QStringLiteral("/payment");
inline const QString soldOut = QStringLiteral("/sold-out");
inline const QString receiptList = QStringLiteral("/receipt-list");
inline const QString orderList = QStringLiteral("/order-list");
inline const QString advancedSetting = QStringLiteral("/advanced-setting");
inline const QString splitBill = QStringLiteral("/splitbill-route");
inline const QString checkBill = QStringLiteral("/checkbill-route");
inline const QString aboutUs = QStringLiteral("/about-us-route");
} // namespace Routes

} // namespace brevane
