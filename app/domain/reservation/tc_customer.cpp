/*
 * Describes the customer's JSON keys in one field table and derives a CRM customer from the
 * record. The conversion reaches phones and e-mails through the two first-entry helpers, whose
 * empty result leaves the matching CRM field untouched.
 */
#include "app/domain/reservation/tc_customer.h"

#include "app/core/record_fields.h"

namespace brevane {

// Equality rests on the id and the first and last names; a changed phone or title leaves two
// records equal.
BREVANE_RECORD(TCCustomer, field(&TCCustomer::id, "id", Required | Compared),
               field(&TCCustomer::startAt, "start_at"), field(&TCCustomer::updatedAt, "updated_at"),
               field(&TCCustomer::firstName, "first_name", Compared | NullIsEmpty),
               field(&TCCustomer::lastName, "last_name", Compared | NullIsEmpty),
               field(&TCCustomer::kanjiFirstName, "kanji_first_name"),
               field(&TCCustomer::kanjiLastName, "kanji_last_name"), field(&TCCustomer::sex, "sex"),
               field(&TCCustomer::title, "title"), field(&TCCustomer::companyName, "company_name"),
               field(&TCCustomer::phones, "phones"), field(&TCCustomer::emails, "emails"))

std::optional<Phone> TCCustomer::fisrtPhone() const
{
    if (phones.isEmpty())
        return std::nullopt;
    return phones.first();
}

std::optional<Email> TCCustomer::fisrtEmail() const
{
    if (emails.isEmpty())
        return std::nullopt;
    return emails.first();
}

Customer TCCustomer::convertCrmCustomer() const
{
    Customer c;
    // The space is added even when a name is missing: "Ann" without a last name gives "Ann ".
    c.fullName = firstName.value_or(QString()) + QLatin1Char(' ') + lastName.value_or(QString());
    // Other values set no gender, so the new Customer's initial one stays.
    if (sex == 1)
        c.gender = QStringLiteral("M");
    else if (sex == 2)
        c.gender = QStringLiteral("F");
    if (const auto phone = fisrtPhone())
        c.phoneNumber = phone->number;
    if (const auto mail = fisrtEmail())
        c.email = mail->email;
    return c;
}

} // namespace brevane
