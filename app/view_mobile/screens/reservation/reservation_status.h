#pragma once

#include "app/domain/reservation/reservation.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace brevane::mobile {

// The two colours of a reservation status: its texts and its row marker.
struct RColor
{
    QColor textColor;
    QColor markerColor;
    bool operator==(const RColor &) const = default;
};

// One entry of the status filter dialog: its name, colour and status ("all" for every status).
struct ActorEntry
{
    QString name;
    QColor color;
    QString status;
};

// The statuses of the reservation service with their groups, display names and colours.
namespace ReservationColorState {

// The 14 statuses before the party is seated, in the order of the filter dialog.
QStringList beforeSeatedStatus();
// The 8 statuses after seating ("seated" itself is in neither list).
QStringList afterSeatedStatus();
// The 23 statuses in the order of the filter dialog.
QStringList allStatuses();
// "call_absent" -> "Call Absent": every character but an ASCII letter or digit becomes a space,
// each word starts in upper case, the words joined with single spaces.
QString regexStateStatus(const QString &text);
// The colour of `status` as text and marker colour; a status the table does not know takes the
// fallback (that of "ready").
RColor getRevervationRColor(const QString &status);

} // namespace ReservationColorState

// "ALL" first, then the 23 statuses with their display names and colours.
QList<ActorEntry> reservationFilterEntries();

// The texts of a reservation's row.
namespace reservation_row {

// The reservation-service table names joined with ","; "noData.notApplicable" when empty.
QString tableTC(const Reservation &reservation);
// The POS tables in use when the POS uses the reservation, else the POS names of its tables
// joined with ","; "noData.noMapping" when empty.
QString tablePOS(const Reservation &reservation);
RColor tColor(const Reservation &reservation);

} // namespace reservation_row

} // namespace brevane::mobile
