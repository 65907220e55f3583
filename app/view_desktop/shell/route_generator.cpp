/*
 * Gives the desktop one shared route table behind static functions. Registration, lookup and page
 * creation all go through table(), so a page registered by one screen is found by every later
 * lookup here. Names without a page end in onUnknownRoute().
 */
#include "app/view_desktop/shell/route_generator.h"

#include "app/view_desktop/shell/unknown_screen.h"

namespace brevane {

RouteTable &RouteGenerator::table()
{
    // Built on the first call, so a registration at file scope can reach it whatever order the
    // source files are initialised in.
    static RouteTable routes(
        {
            Routes::top,
            Routes::login,
            Routes::table,
            Routes::order,
            Routes::openPos,
            Routes::openPosCash,
            Routes::settlePosCash,
            Routes::dailyReport,
            Routes::cashInOut,
            Routes::payment,
            Routes::soldOut,
            Routes::receiptList,
            Routes::orderList,
            Routes::advancedSetting,
            Routes::splitBill,
            Routes::checkBill,
            Routes::aboutUs,
        },
        &RouteGenerator::onUnknownRoute, &RouteGenerator::onUnknownRoute);
    return routes;
}

const QStringList &RouteGenerator::routeNames()
{
    return table().routeNames();
}

bool RouteGenerator::isKnownRoute(const QString &name)
{
    return table().isKnownRoute(name);
}

bool RouteGenerator::registerRoute(const QString &name, PageFactory factory)
{
    return table().registerRoute(name, std::move(factory));
}

bool RouteGenerator::isRegistered(const QString &name)
{
    return table().isRegistered(name);
}

void RouteGenerator::unregisterRoute(const QString &name)
{
    table().unregisterRoute(name);
}

QWidget *RouteGenerator::generateRoute(const RouteSettings &settings)
{
    return table().generateRoute(settings);
}

QWidget *RouteGenerator::onUnknownRoute(const RouteSettings &settings)
{
    // No parent is passed, so whoever asked for the page has to take it over.
    return new UnknownScreen(settings);
}

} // namespace brevane
