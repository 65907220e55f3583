#pragma once

#include "app/core/json_support.h"
#include "app/domain/customer/crm_enums.h"
#include "app/domain/customer/customer_level.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace brevane {

// A customer of the loyalty system (the CRM) with levels, points, QR code and source. Embedded
// in orders and receipts, sent with the open-table and guest-information requests, and created at
// the CRM from the registration forms.
struct Customer
{
    using Text = std::optional<QString>;

    Text id; // identifier at the CRM
    QString fullName;
    Text phoneNumber;
    Text dateOfBirth;
    bool todayIsBirth = false;
    Text email;
    Text gender; // "M" or "F" for a customer made from a reservation
    Text address;
    QString password = defaultPassword(); // CRM password, sent only when the customer is created
    QList<CustomerLevel> levels;
    Text levelName;
    QString note;
    Text uniqueCode;
    QString qrCodeString; // "qr_code": the text the customer card shows as a QR code
    qint64 totalPoints = 0;
    qint64 availablePoints = 0;
    qint64 expirePoints = 0;
    Text createdDate; // "created_at"
    QString expiredDate;
    CrmSource crmSource = CrmSource::CRM;
    Text lastLoginTime;
    // lastLoginTime as a local date and time; filled only when decoding, never sent.
    std::optional<QDateTime> lastLoginDateTime;

    static Customer fromJson(const Json &j);
    // The record as it goes everywhere (orders, receipts, the open-table and guest requests,
    // the customer-facing display, logs): every key but the password, which never leaves the
    // terminal except in the customer's registration.
    Json toJson() const;
    // The whole record, password included: the body of the customer's registration alone.
    Json toRegistrationJson() const;

    // An independent copy that keeps identity, levels, points and source; address, password,
    // note, birthday flag and last login start over. Given values replace the four contact texts.
    Customer copyWiths(std::optional<QString> email = std::nullopt,
                       std::optional<QString> fullName = std::nullopt,
                       std::optional<QString> gender = std::nullopt,
                       std::optional<QString> phoneNumber = std::nullopt) const;

    // Name, phone, e-mail and gender agree (two absent values agree).
    bool checkSameInfo(const Customer &other) const;

    // Created today (local date).
    bool isNew() const;
    // Last signed in today (local date).
    bool isOnline() const;

    // The JSON text of the record, never with the password.
    QString toString() const;

    // The same customer: id and phone number agree, an absent value counting as "".
    bool operator==(const Customer &other) const;

    // The password a customer gets when none was given: a setting of the terminal, set at
    // start-up from the preferences (empty until then).
    static QString defaultPassword();
    static void setDefaultPassword(const QString &password);

    // Reads an ISO 8601 date-time (readIsoDateTime) as local time: a zone designator ("Z",
    // "+09:00", "-0500") converts from that zone; a fraction of a second is dropped. None when the
    // text is no such date-time.
    static std::optional<QDateTime> parseLocalDateTime(const QString &text);
};

size_t qHash(const Customer &c, size_t seed = 0);

} // namespace brevane
