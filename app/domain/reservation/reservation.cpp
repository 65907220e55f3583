#include "app/domain/reservation/reservation.h"
#include "app/core/json_support.h"

#include "app/core/clock.h"

namespace brevane {

namespace {

QString hourMinute(const QDateTime &moment)
{
    return moment.toLocalTime().toString(QStringLiteral("HH:mm"));
}

} // namespace

Reservation Reservation::fromJson(const Json &j)
{
    Reservation r;
    r.id = json::reqString(j, "id");
    r.startAt = json::optString(j, "start_at");
    r.updatedAt = json::optString(j, "updated_at");
    r.shopRef = json::optString(j, "shop_ref");
    r.numPeople = json::optInt(j, "num_people");
    r.numPeopleAdult = json::optInt(j, "num_people_adult");
    r.numPeopleSenior = json::optInt(j, "num_people_senior");
    r.numPeopleChild = json::optInt(j, "num_people_child");
    r.numPeopleBaby = json::optInt(j, "num_people_baby");
    r.duration = json::optInt(j, "duration");
    r.status = json::optString(j, "status");
    r.source = json::optString(j, "source");
    r.tables = json::optObjectList<TCTable>(j, "tables", &TCTable::fromJson);
    r.primaryCustomer =
        json::optRecord<PrimaryCustomer>(j, "primary_customer", PrimaryCustomer::fromJson);
    r.customers = json::optObjectList<TCCustomer>(j, "customers", &TCCustomer::fromJson);
    r.isUsing = json::optBool(j, "is_using");
    r.openDate = json::optString(j, "open_date");
    if (const Json *v = json::find(j, "order_sequence"); v && !v->is_null())
        r.orderCode = *v;
    r.usedPosTables = json::optList<Json>(j, "used_pos_tables", [](const Json &e) {
        if (!e.is_object())
            json::wrongKind("used_pos_tables", "object", e);
        return e;
    });
    r.posTablesIsPaid = json::optBool(j, "pos_tables_is_paid");
    r.checkNumber = json::optInt(j, "check_number");
    r.memo = json::optString(j, "memo");
    r.memo2 = json::optString(j, "memo2");
    return r;
}

Json Reservation::toJson() const
{
    Json j = Json::object();
    j["id"] = json::str(id);
    j["start_at"] = json::str(startAt);
    j["updated_at"] = json::str(updatedAt);
    j["shop_ref"] = json::str(shopRef);
    j["num_people"] = numPeople;
    j["num_people_adult"] = numPeopleAdult;
    j["num_people_senior"] = numPeopleSenior;
    j["num_people_child"] = numPeopleChild;
    j["num_people_baby"] = numPeopleBaby;
    j["duration"] = duration;
    j["status"] = json::str(status);
    j["source"] = json::str(source);
    j["tables"] = json::list(tables, [](const TCTable &t) { return t.toJson(); });
    j["primary_customer"] = primaryCustomer ? primaryCustomer->toJson() : Json(nullptr);
    j["customers"] = json::list(customers, [](const TCCustomer &c) { return c.toJson(); });
    j["is_using"] = isUsing;
    j["open_date"] = json::str(openDate);
    j["order_sequence"] = orderCode;
    j["used_pos_tables"] = json::list(usedPosTables, [](const Json &t) { return t; });
    j["pos_tables_is_paid"] = posTablesIsPaid;
    j["check_number"] = checkNumber;
    j["memo"] = json::str(memo);
    j["memo2"] = json::str(memo2);
    return j;
}

std::optional<QDateTime> Reservation::startDateTime() const
{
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
    return start ? hourMinute(start->addSecs(durationSeconds)) : QString();
}

QString Reservation::getTableNames() const
{
    QStringList parts;
    parts.reserve(tables.size());
    for (const TCTable &t : tables) {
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
    for (const Json &t : usedPosTables)
        names.append(json::optString(t, "table_name"));
    return names.join(QStringLiteral(", "));
}

const TCCustomer *Reservation::mainCustomer() const
{
    if (!primaryCustomer || !primaryCustomer->customerLiteEmbed)
        return nullptr;
    return &*primaryCustomer->customerLiteEmbed;
}

QString Reservation::getFullNameCustomer() const
{
    const TCCustomer *c = mainCustomer();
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
    const auto start = startDateTime();
    return start && *start >= Clock::instance().now();
}

SeatedStatus Reservation::seatedStatus() const
{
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
    for (const Phone &p : c->phones) {
        if (p.number.contains(text))
            return true;
    }
    return false;
}

} // namespace brevane
