#include "app/view_desktop/shell/route_generator.h"

#include "app/view_desktop/shell/unknown_screen.h"

#include <QHash>

namespace brevane {

namespace {

QHash<QString, PageFactory> &registry()
{
    static QHash<QString, PageFactory> pages;
    return pages;
}

} // namespace

const QStringList &RouteGenerator::routeNames()
{
    static const QStringList names = {
        Routes::top,       Routes::login,           Routes::table,         Routes::order,
        Routes::openPos,   Routes::openPosCash,     Routes::settlePosCash, Routes::dailyReport,
        Routes::cashInOut, Routes::payment,         Routes::soldOut,       Routes::receiptList,
        Routes::orderList, Routes::advancedSetting, Routes::splitBill,     Routes::checkBill,
        Routes::aboutUs,
    };
    return names;
}

bool RouteGenerator::isKnownRoute(const QString &name)
{
    return routeNames().contains(name);
}

bool RouteGenerator::registerRoute(const QString &name, PageFactory factory)
{
    if (!isKnownRoute(name) || !factory)
        return false;
    registry().insert(name, std::move(factory));
    return true;
}

bool RouteGenerator::isRegistered(const QString &name)
{
    return registry().contains(name);
}

void RouteGenerator::unregisterRoute(const QString &name)
{
    registry().remove(name);
}

QWidget *RouteGenerator::generateRoute(const RouteSettings &settings)
{
    const auto found = registry().constFind(settings.name);
    if (found == registry().constEnd())
        return onUnknownRoute(settings);
    QWidget *page = (*found)(settings);
    return page ? page : onUnknownRoute(settings);
}

QWidget *RouteGenerator::onUnknownRoute(const RouteSettings &settings)
{
    return new UnknownScreen(settings);
}

} // namespace brevane
