#pragma once

#include "app/domain/table/table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace brevane {

// What the order screen is opened with. The floor hands over its current area and the codes of
// the tables of the order; the order list hands over the open date and sequence of a recalled
// order; the route without an argument opens a new order with no table.
struct OrderScreenArguments
{
    // The floor area handed back when the screen closes after a send or by its back button.
    QString currentArea;
    // The tables as records (given whole by the opener, or found by their codes).
    QList<Table> tables;
    // Codes of tables given by code only; the screen looks their records up before it loads.
    QStringList tableCodes;
    QString backRoute;
    bool isFromOrderList = false;
    QString openDate;
    qint64 orderCode = 0;

    // Reads a route argument: a map with the keys "currentArea", "tables" (table codes, or the
    // tables' JSON texts), "backRoute", "isFromOrderList", "openDate" and "orderCode". Anything
    // else, no argument included, is the route without arguments: no tables, back to "/table".
    static OrderScreenArguments fromRouteArgument(const QVariant &argument);
};

} // namespace brevane
