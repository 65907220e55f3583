#pragma once

#include "app/core/json_support.h"
#include "app/core/shared_enums.h"
#include "app/domain/order/order.h"

#include <QRgb>
#include <QString>

#include <optional>

namespace brevane {

// One table of the floor: its status, its place and size on the area's plan, and the order open
// on it. A shared table (the server's "SHARING_TABLE", or no name) is named "~".
struct Table
{
    std::optional<Json> id; // "table_code": text or number, kept as received
    QString name;
    TableStatus status = TableStatus::Escort;
    QString type;
    QString tagNumber; // the area (tag) the table belongs to
    QString tagName;
    QString areaCode;
    QString areaName;
    std::optional<Order> order;
    qint64 tablePosX = 0;
    qint64 tablePosY = 0;
    qint64 tableWidth = 0;
    qint64 tableHeight = 0;
    // The status as the server last gave it: keep and unkeep send only the tables whose status
    // differs from it.
    TableStatus serverStatus = TableStatus::Escort;

    static Table fromJson(const Json &j);
    Json toJson() const;

    // Marks a ready table for keeping, or a kept one ready again; any other status stays.
    void keep();
    // The colour of the table's header on the floor.
    QRgb getColorHeader() const;
    // "Table id: 12" ("Table id: null" without a code).
    QString toString() const;
    // The code as text: a text as it is, a number in its JSON form, "" when absent.
    QString idText() const;

    // The same table in the same state: code, name, status, order, type and area. Position, size,
    // tag number and the server's status take no part.
    bool operator==(const Table &o) const;
};

size_t qHash(const Table &t, size_t seed = 0);

// The fixed (untranslated) label of a table status on the tiles of either floor.
QString tableStatusLabel(TableStatus status);

} // namespace brevane
