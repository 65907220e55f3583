#include "app/domain/reservation/tc_customer.h"

#include "app/core/json_support.h"

namespace brevane {

TCCustomer TCCustomer::fromJson(const Json &j)
{
    TCCustomer c;
    c.id = json::reqString(j, "id");
    c.startAt = json::optString(j, "start_at");
    c.updatedAt = json::optString(j, "updated_at");
    c.firstName = json::nullableString(j, "first_name");
    c.lastName = json::nullableString(j, "last_name");
    c.kanjiFirstName = json::optString(j, "kanji_first_name");
    c.kanjiLastName = json::optString(j, "kanji_last_name");
    c.sex = json::optInt(j, "sex");
    c.title = json::optString(j, "title");
    c.companyName = json::optString(j, "company_name");
    c.phones = json::optObjectList<Phone>(j, "phones", &Phone::fromJson);
    c.emails = json::optObjectList<Email>(j, "emails", &Email::fromJson);
    return c;
}

Json TCCustomer::toJson() const
{
    Json j = Json::object();
    j["id"] = json::str(id);
    j["start_at"] = json::str(startAt);
    j["updated_at"] = json::str(updatedAt);
    j["first_name"] = json::nullable(firstName);
    j["last_name"] = json::nullable(lastName);
    j["kanji_first_name"] = json::str(kanjiFirstName);
    j["kanji_last_name"] = json::str(kanjiLastName);
    j["sex"] = sex;
    j["title"] = json::str(title);
    j["company_name"] = json::str(companyName);
    j["phones"] = json::list(phones, [](const Phone &p) { return p.toJson(); });
    j["emails"] = json::list(emails, [](const Email &e) { return e.toJson(); });
    return j;
}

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
    c.fullName = firstName.value_or(QString()) + QLatin1Char(' ') + lastName.value_or(QString());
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
