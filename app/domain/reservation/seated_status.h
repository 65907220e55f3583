#pragma once

#include "app/core/wire_enum.h"

#include <QStringList>

namespace brevane {

// Where a reservation stands relative to seating its party.
BREVANE_WIRE_ENUM(SeatedStatus, BeforeSeated, OnSeated, AfterSeated)

// The reservation-service status texts before the party is seated ("seated" itself is in neither
// list), in the order the reservation screens list them.
inline QStringList beforeSeatedStatuses()
{
    return {QStringLiteral("pending"),     QStringLiteral("accepted"),
            QStringLiteral("confirmed"),   QStringLiteral("delay"),
            QStringLiteral("call_absent"), QStringLiteral("call_message"),
            QStringLiteral("call_wrong"),  QStringLiteral("cancelled"),
            QStringLiteral("noshow"),      QStringLiteral("rejected"),
            QStringLiteral("arrived"),     QStringLiteral("arrived_part"),
            QStringLiteral("waiting"),     QStringLiteral("waitlist_called")};
}

// The status texts after seating.
inline QStringList afterSeatedStatuses()
{
    return {QStringLiteral("seated_part"),  QStringLiteral("service_drink"),
            QStringLiteral("service_main"), QStringLiteral("service_dessert"),
            QStringLiteral("check_req"),    QStringLiteral("paid"),
            QStringLiteral("turned_over"),  QStringLiteral("ready")};
}

} // namespace brevane
