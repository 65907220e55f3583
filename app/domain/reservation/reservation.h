#pragma once

#include "app/core/json_support.h"
#include "app/domain/reservation/primary_customer.h"
#include "app/domain/reservation/seated_status.h"
#include "app/domain/reservation/tc_customer.h"
#include "app/domain/reservation/tc_table.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brevane {

// A reservation of the reservation service as the store server relays it: its tables (each linked
// to a POS table when the store has one), its customers and its link to a POS order. Embedded in
// orders under "reservation_tablecheck" and sent as "reservation" when a table is opened for it.
struct Reservation
{
    QString id;
    QString startAt; // ISO 8601
    QString updatedAt;
    QString shopRef;
    qint64 numPeople = 0;
    qint64 numPeopleAdult = 0;
    qint64 numPeopleSenior = 0;
    qint64 numPeopleChild = 0;
    qint64 numPeopleBaby = 0;
    qint64 duration = 0; // seconds
    QString status;      // reservation-service status text
    QString source;
    QList<TCTable> tables;
    std::optional<PrimaryCustomer> primaryCustomer;
    QList<TCCustomer> customers;
    bool isUsing = false; // a POS order exists for it
    QString openDate;
    Json orderCode = ""; // "order_sequence" of that order, sent back as received
    // The POS tables of that order ("order_sequence", "open_date", "table_code", "table_name",
    // "external_tablename").
    QList<Json> usedPosTables;
    bool posTablesIsPaid = false;
    qint64 checkNumber = 0;
    QString memo;
    QString memo2;

    static Reservation fromJson(const Json &j);
    Json toJson() const;

    // Start and end as "HH:mm" local time; "" when the start cannot be read.
    QString getStartTime() const;
    QString getEndTime(qint64 durationSeconds) const;
    // "A,B(Busy),C(Not exist)": the names of the tables with their POS state.
    QString getTableNames() const;
    // The names of the order's POS tables, joined with ", ".
    QString usedPosTablesString() const;
    // The main customer's first and last name with one space between.
    QString getFullNameCustomer() const;
    // The number of the main customer's first phone.
    QString getPhoneNumber() const;
    // The start is now or later; false when the start cannot be read.
    bool isFutureStartTime() const;
    SeatedStatus seatedStatus() const;
    // The names of the tables whose POS table is missing or not free.
    QStringList getTablesConflict() const;
    // The POS tables that are free, in table order.
    QList<Json> copyToPosTables() const;
    // Whether a table name, a name of the main customer or one of its phone numbers contains
    // `text` (given in lower case by the caller).
    bool filterByText(const QString &text) const;

    // The start as a local date and time; none when "start_at" is not an ISO 8601 date and time.
    std::optional<QDateTime> startDateTime() const;

    bool operator==(const Reservation &other) const;

private:
    const TCCustomer *mainCustomer() const;
};

size_t qHash(const Reservation &r, size_t seed = 0);

} // namespace brevane
