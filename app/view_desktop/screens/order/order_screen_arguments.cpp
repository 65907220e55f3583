/*
 * Turns the loosely typed argument of a route into the order screen's arguments. An argument that
 * is not a map gives the defaults with the table route to go back to. Otherwise the map's values
 * are converted one by one, and each table entry ends up as a decoded table, as a bare code or
 * left out.
 */
#include "app/view_desktop/screens/order/order_screen_arguments.h"

#include "app/view_desktop/shell/route_generator.h"
#include "app/view_desktop/view_desktop_log.h"

#include <QVariantMap>

namespace brevane {

OrderScreenArguments OrderScreenArguments::fromRouteArgument(const QVariant &argument)
{
    OrderScreenArguments arguments;
    arguments.backRoute = Routes::table;
    if (argument.typeId() != QMetaType::QVariantMap)
        return arguments;
    const QVariantMap map = argument.toMap();
    arguments.currentArea = map.value(QStringLiteral("currentArea")).toString();
    arguments.backRoute = map.value(QStringLiteral("backRoute"), Routes::table).toString();
    // The default given to value() serves only a missing key; a key present with an empty text
    // needs this second check.
    if (arguments.backRoute.isEmpty())
        arguments.backRoute = Routes::table;
    arguments.isFromOrderList = map.value(QStringLiteral("isFromOrderList")).toBool();
    arguments.openDate = map.value(QStringLiteral("openDate")).toString();
    // A missing or non-numeric code becomes 0.
    arguments.orderCode = map.value(QStringLiteral("orderCode")).toLongLong();
    for (const QString &entry : map.value(QStringLiteral("tables")).toStringList()) {
        const QString text = entry.trimmed();
        // An opening brace marks a table written as JSON; other text is taken as a code, so " T5 "
        // is added to tableCodes as "T5".
        if (text.startsWith(QLatin1Char('{'))) {
            try {
                arguments.tables.append(Table::fromJson(Json::parse(text.toStdString())));
            } catch (const Json::exception &e) {
                // A table the opener could not describe is left out rather than opened wrongly.
                qCWarning(lcViewDesktop).noquote() << "order screen: table not read:" << e.what();
            } catch (const DecodeError &e) {
                qCWarning(lcViewDesktop).noquote() << "order screen: table not read:" << e.what();
            }
        } else if (!text.isEmpty()) {
            arguments.tableCodes.append(text);
        }
    }
    return arguments;
}

} // namespace brevane
