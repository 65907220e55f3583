#pragma once

#include "app/core/json_support.h"
#include "app/domain/customer/customer.h"
#include "app/domain/reservation/email.h"
#include "app/domain/reservation/phone.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

namespace brevane {

// A customer of the reservation service.
struct TCCustomer
{
    QString id;
    QString startAt;
    QString updatedAt;
    std::optional<QString> firstName;
    std::optional<QString> lastName;
    QString kanjiFirstName;
    QString kanjiLastName;
    qint64 sex = 0; // 1 male, 2 female, anything else not given
    QString title;
    QString companyName;
    QList<Phone> phones;
    QList<Email> emails;

    static TCCustomer fromJson(const Json &j);
    Json toJson() const;

    std::optional<Phone> fisrtPhone() const;
    std::optional<Email> fisrtEmail() const;
    // The CRM customer for this reservation customer: name, gender, first phone and e-mail.
    Customer convertCrmCustomer() const;

    bool operator==(const TCCustomer &other) const;
};

size_t qHash(const TCCustomer &r, size_t seed = 0);

} // namespace brevane
