/*
 * One table, kStatusColours, drives what is shown for a reservation status: the filter entries,
 * the full status list and the text and marker colours are read from it, so a new row reaches
 * those three and its position sets the dialog order. The groups before and after seating do not
 * come from the table but from beforeSeatedStatuses() and afterSeatedStatuses(), so a new status
 * has to be placed there separately. The row helpers turn a reservation into its table texts and
 * its colour.
 */
#include "app/view_mobile/screens/reservation/reservation_status.h"

#include "app/core/common_color.h"
#include "app/core/translator.h"

#include <QHash>

namespace brevane::mobile {

namespace {

struct StatusColour
{
    // Compared as Latin-1 and case-sensitively with a reservation's status, so it must match the
    // service's spelling exactly.
    const char *status;
    QRgb colour;
    // 0 is transparent and 255 opaque; 204 is 80 % and 153 is 60 %.
    int alpha;
};

// The statuses in the order of the filter dialog, each with its colour and opacity.
const StatusColour kStatusColours[] = {
    {"pending", RevervationStatusColor::tentative, 204},
    {"accepted", RevervationStatusColor::accepted, 255},
    {"confirmed", RevervationStatusColor::confirmed, 255},
    {"delay", RevervationStatusColor::deplay, 255},
    {"call_absent", RevervationStatusColor::noAnswer, 255},
    {"call_message", RevervationStatusColor::leftMessage, 255},
    {"call_wrong", RevervationStatusColor::wrongNumber, 255},
    {"cancelled", RevervationStatusColor::cancelled, 153},
    {"noshow", RevervationStatusColor::noShow, 255},
    {"rejected", RevervationStatusColor::deleted, 151},
    {"arrived", RevervationStatusColor::arrived, 255},
    {"arrived_part", RevervationStatusColor::partlyArrived, 255},
    {"waiting", RevervationStatusColor::waiting, 255},
    {"seated", RevervationStatusColor::seated, 255},
    {"seated_part", RevervationStatusColor::partlySeated, 255},
    {"service_drink", RevervationStatusColor::firstDrink, 255},
    {"service_main", RevervationStatusColor::main, 255},
    {"service_dessert", RevervationStatusColor::dessert, 255},
    {"check_req", RevervationStatusColor::checkRequested, 255},
    {"paid", RevervationStatusColor::checkPaid, 255},
    {"turned_over", RevervationStatusColor::turnover, 255},
    {"ready", RevervationStatusColor::ready, 255},
    {"waitlist_called", RevervationStatusColor::paged, 255},
};

QColor colourOf(const StatusColour &entry)
{
    // QColor built from a QRgb ignores the alpha byte and comes out opaque, so the opacity has to
    // be set in a second step.
    QColor colour(entry.colour);
    colour.setAlpha(entry.alpha);
    return colour;
}

QString joinedOr(const QStringList &names, const char *emptyKey)
{
    const QString joined = names.join(QLatin1Char(','));
    // Emptiness is judged on the joined text, not on the list: no names, or one empty name, gives
    // the translated `emptyKey`, while two empty names give ",".
    return joined.isEmpty() ? brevane::tr(QString::fromLatin1(emptyKey)) : joined;
}

} // namespace

namespace ReservationColorState {

QStringList beforeSeatedStatus()
{
    return beforeSeatedStatuses();
}

QStringList afterSeatedStatus()
{
    return afterSeatedStatuses();
}

QStringList allStatuses()
{
    QStringList statuses;
    for (const StatusColour &entry : kStatusColours)
        statuses.append(QString::fromLatin1(entry.status));
    return statuses;
}

QString regexStateStatus(const QString &text)
{
    QString spaced = text;
    for (QChar &c : spaced) {
        const char16_t u = c.unicode();
        const bool asciiAlnum =
            (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (!asciiAlnum)
            c = QLatin1Char(' ');
    }
    // Two separators in a row leave an empty word here. The loop must skip it, as it has no first
    // character to change, and the join turns it back into a space.
    QStringList words = spaced.split(QLatin1Char(' '));
    for (QString &word : words) {
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
    }
    return words.join(QLatin1Char(' '));
}

RColor getRevervationRColor(const QString &status)
{
    for (const StatusColour &entry : kStatusColours) {
        if (status == QLatin1String(entry.status))
            return {colourOf(entry), colourOf(entry)};
    }
    // The fallback is opaque, since no alpha is applied to it.
    const QColor fallback(RevervationStatusColor::ready);
    return {fallback, fallback};
}

} // namespace ReservationColorState

QList<ActorEntry> reservationFilterEntries()
{
    QList<ActorEntry> entries;
    entries.append(
        {QStringLiteral("ALL"), QColor(RevervationStatusColor::other), QStringLiteral("all")});
    for (const StatusColour &entry : kStatusColours) {
        const QString status = QString::fromLatin1(entry.status);
        // The display name is made from the status itself and is not translated: "waitlist_called"
        // becomes "Waitlist Called", while the raw status stays in the entry for filtering.
        entries.append({ReservationColorState::regexStateStatus(status), colourOf(entry), status});
    }
    return entries;
}

namespace reservation_row {

QString tableTC(const Reservation &reservation)
{
    QStringList names;
    for (const TCTable &table : reservation.tables)
        names.append(table.name);
    return joinedOr(names, "noData.notApplicable");
}

QString tablePOS(const Reservation &reservation)
{
    // While the reservation is in use, its own table list is not consulted, even when the
    // used-tables text is empty.
    if (reservation.isUsing) {
        const QString used = reservation.usedPosTablesString();
        return used.isEmpty() ? brevane::tr(QStringLiteral("noData.noMapping")) : used;
    }
    QStringList names;
    for (const TCTable &table : reservation.tables)
        names.append(table.nameInPos);
    return joinedOr(names, "noData.noMapping");
}

RColor tColor(const Reservation &reservation)
{
    return ReservationColorState::getRevervationRColor(reservation.status);
}

} // namespace reservation_row

} // namespace brevane::mobile
