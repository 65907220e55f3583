/*
 * Maps a reservation to JSON and derives what is shown, searched and checked: times, table names,
 * customer details and table readiness. The time methods go through startDateTime(), which parses
 * the stored text on each call, and the customer methods through mainCustomer(), so an unreadable
 * date and an absent customer are each detected in one place.
 */
#include "app/domain/reservation/reservation.h"

#include "app/core/clock.h"
#include "app/core/record_fields.h"

namespace brevane {

namespace {

QString hourMinute(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("HH:mm"));
}

} // namespace

// The member orderCode travels under the key "order_sequence". Only id, start, update time and
// status are compared, so a change of tables or customers shows in equality only if one of those
// changes too.
BREVANE_RECORD(Reservation, field(&Reservation::id, "id", Required | Compared),
               field(&Reservation::startAt, "start_at", Compared),
               field(&Reservation::updatedAt, "updated_at", Compared),
               field(&Reservation::shopRef, "shop_ref"),
               field(&Reservation::numPeople, "num_people"),
               field(&Reservation::numPeopleAdult, "num_people_adult"),
               field(&Reservation::numPeopleSenior, "num_people_senior"),
               field(&Reservation::numPeopleChild, "num_people_child"),
               field(&Reservation::numPeopleBaby, "num_people_baby"),
               field(&Reservation::duration, "duration"),
               field(&Reservation::status, "status", Compared),
               field(&Reservation::source, "source"), field(&Reservation::tables, "tables"),
               field(&Reservation::primaryCustomer, "primary_customer"),
               field(&Reservation::customers, "customers"),
               field(&Reservation::isUsing, "is_using"), field(&Reservation::openDate, "open_date"),
               field(&Reservation::orderCode, "order_sequence"),
               field(&Reservation::usedPosTables, "used_pos_tables"),
               field(&Reservation::posTablesIsPaid, "pos_tables_is_paid"),
               field(&Reservation::checkNumber, "check_number"), field(&Reservation::memo, "memo"),
               field(&Reservation::memo2, "memo2"))

std::optional<QDateTime> Reservation::startDateTime() const
{
    // Text with "Z" or an offset is converted to local time, so "10:00:00Z" reads as 12:00 two
    // hours east of UTC; text without one is taken as local already.
    QDateTime start = QDateTime::fromString(startAt, Qt::ISODateWithMs);
    if (!start.isValid())
        start = QDateTime::fromString(startAt, Qt::ISODate);
    if (!start.isValid())
        return std::nullopt;
    return start.toLocalTime();
}

QString Reservation::getStartTime() const
{
    const auto start = startDateTime();
    return start ? hourMinute(*start) : QString();
}

QString Reservation::getEndTime(qint64 durationSeconds) const
{
    const auto start = startDateTime();
    // Uses the duration passed in, not the member. A start at 23:30 with 3600 seconds gives
    // "00:30", with no sign of the next day.
    return start ? hourMinute(start->addSecs(durationSeconds)) : QString();
}

QString Reservation::getTableNames() const
{
    QStringList parts;
    parts.reserve(tables.size());
    for (const TCTable &t : tables) {
        // Existence is tested before readiness, so a table without a POS table is marked "(Not
        // exist)", never "(Busy)". Two tables may read "T1,T2(Busy)".
        if (!t.hasPosTable())
            parts.append(t.name + QStringLiteral("(Not exist)"));
        else if (!t.isPosTableReady())
            parts.append(t.name + QStringLiteral("(Busy)"));
        else
            parts.append(t.name);
    }
    return parts.join(QLatin1Char(','));
}

QString Reservation::usedPosTablesString() const
{
    QStringList names;
    // These entries are raw JSON rather than TCTable values, so the name is read by its key.
    for (const Json &t : usedPosTables)
        names.append(json::optString(t, "table_name"));
    return names.join(QStringLiteral(", "));
}

// Null when either the wrapper or the customer inside it is absent. Otherwise the pointer leads
// into this reservation and must not outlive it or a change of primaryCustomer.
const TCCustomer *Reservation::mainCustomer() const
{
    if (!primaryCustomer || !primaryCustomer->customerLiteEmbed)
        return nullptr;
    return &*primaryCustomer->customerLiteEmbed;
}

QString Reservation::getFullNameCustomer() const
{
    const TCCustomer *c = mainCustomer();
    // A customer with neither name also gives a single space, so both cases read the same.
    if (!c)
        return QStringLiteral(" ");
    return c->firstName.value_or(QString()) + QLatin1Char(' ') + c->lastName.value_or(QString());
}

QString Reservation::getPhoneNumber() const
{
    const TCCustomer *c = mainCustomer();
    if (!c || c->phones.isEmpty())
        return {};
    return c->phones.first().number;
}

bool Reservation::isFutureStartTime() const
{
    // A start exactly at the current moment still counts as future; an unreadable one does not.
    const auto start = startDateTime();
    return start && *start >= Clock::instance().now();
}

SeatedStatus Reservation::seatedStatus() const
{
    // The after-seated list is asked first and wins if a status is in both. A status in neither
    // list, an unknown one included, counts as OnSeated.
    if (afterSeatedStatuses().contains(status))
        return SeatedStatus::AfterSeated;
    if (beforeSeatedStatuses().contains(status))
        return SeatedStatus::BeforeSeated;
    return SeatedStatus::OnSeated;
}

QStringList Reservation::getTablesConflict() const
{
    QStringList names;
    for (const TCTable &t : tables) {
        // The exact opposite of the condition in copyToPosTables(), so each table lands in one of
        // the two results. Keep them in step.
        if (!t.hasPosTable() || !t.isPosTableReady())
            names.append(t.name);
    }
    return names;
}

QList<Json> Reservation::copyToPosTables() const
{
    QList<Json> free;
    for (const TCTable &t : tables) {
        if (t.hasPosTable() && t.isPosTableReady())
            free.append(t.posTable);
    }
    return free;
}

bool Reservation::filterByText(const QString &text) const
{
    // Expects `text` in lower case, since only the stored names are lowered: "ann" finds "Ann",
    // but "Ann" does not. Table names are tried first, so they match even without a customer.
    for (const TCTable &t : tables) {
        if (t.name.toLower().contains(text))
            return true;
    }
    const TCCustomer *c = mainCustomer();
    const auto has = [&text](const QString &s) { return s.toLower().contains(text); };
    if (!c)
        return has(QString()); // only the empty text matches an empty name
    if (has(c->firstName.value_or(QString())) || has(c->lastName.value_or(QString())) ||
        has(c->kanjiFirstName) || has(c->kanjiLastName))
        return true;
    // Numbers are searched as written, separators included, so "0901" does not find "090-1".
    for (const Phone &p : c->phones) {
        if (p.number.contains(text))
            return true;
    }
    return false;
}

} // namespace brevane
