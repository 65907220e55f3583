/*
 * Converts a customer to and from JSON, makes partial copies, and answers whether the customer was
 * created or signed in today. One field table drives decoding, both encodings and equality.
 * Decoding also parses the login text into a local moment, which the sign-in test reads later,
 * while the creation text is parsed at each test. The default password is shared by the whole
 * process and is read whenever a customer is constructed without one.
 */
#include "app/domain/customer/customer.h"

#include "app/core/clock.h"
#include "app/core/iso_date_time.h"
#include "app/core/record_fields.h"

#include <QHashFunctions>

namespace brevane {

namespace {

// The value is created at the first call, so a customer built during static initialisation can
// already read it.
QString &defaultPasswordStore()
{
    static QString value;
    return value;
}

// Expects a moment in local time, as parseLocalDateTime returns it, because only the current time
// is converted here. An absent moment is not today.
bool isToday(const std::optional<QDateTime> &moment)
{
    return moment && moment->date() == Clock::instance().now().toLocalTime().date();
}

} // namespace

QString Customer::defaultPassword()
{
    return defaultPasswordStore();
}

void Customer::setDefaultPassword(const QString &password)
{
    // Customers already constructed keep the password they copied; those built afterwards start
    // with the new one.
    defaultPasswordStore() = password;
}

std::optional<QDateTime> Customer::parseLocalDateTime(const QString &text)
{
    // A text ending in "08:15:30.750Z" has its 750 ms subtracted, leaving 08:15:30 UTC, before the
    // shift to local time.
    const std::optional<IsoDateTime> read = readIsoDateTime(text);
    if (!read)
        return std::nullopt;
    // A customer's times are kept to the second.
    return read->at.addMSecs(-read->at.time().msec()).toLocalTime();
}

// `lastLoginDateTime` has no row because fromJson derives it. Another member added without a row
// would likewise be missing from both JSON directions.
BREVANE_RECORD_FIELDS(kCustomerFields, field(&Customer::id, "id", Compared | NullIsEmpty),
                      field(&Customer::fullName, "full_name"),
                      field(&Customer::phoneNumber, "phone_number", Compared | NullIsEmpty),
                      field(&Customer::dateOfBirth, "date_of_birth"),
                      field(&Customer::todayIsBirth, "today_is_birth"),
                      field(&Customer::email, "email"), field(&Customer::gender, "gender"),
                      field(&Customer::address, "address"), field(&Customer::password, "password"),
                      field(&Customer::levels, "levels"), field(&Customer::levelName, "level_name"),
                      field(&Customer::note, "note"), field(&Customer::uniqueCode, "unique_code"),
                      field(&Customer::qrCodeString, "qr_code"),
                      field(&Customer::totalPoints, "total_point"),
                      field(&Customer::availablePoints, "available_point"),
                      field(&Customer::expirePoints, "expire_point"),
                      field(&Customer::createdDate, "created_at"),
                      field(&Customer::expiredDate, "expire_date"),
                      field(&Customer::crmSource, "crm_source"),
                      field(&Customer::lastLoginTime, "last_login_time"))

Customer Customer::fromJson(const Json &j)
{
    Customer c = record::decode<Customer>(j, kCustomerFields);
    // A missing login time is accepted, but one that is present and unreadable fails the whole
    // decode, so isOnline never works from a text that could not be read.
    if (c.lastLoginTime) {
        c.lastLoginDateTime = parseLocalDateTime(*c.lastLoginTime);
        if (!c.lastLoginDateTime)
            throw DecodeError("last_login_time", "expected a date and time yyyy-MM-ddTHH:mm:ss");
    }
    return c;
}

Json Customer::toJson() const
{
    Json j = toRegistrationJson();
    // The key is erased from the freshly encoded object, so the record keeps its password.
    j.erase("password");
    return j;
}

Json Customer::toRegistrationJson() const
{
    return record::encode(*this, kCustomerFields);
}

Customer Customer::copyWiths(std::optional<QString> newEmail, std::optional<QString> newFullName,
                             std::optional<QString> newGender,
                             std::optional<QString> newPhoneNumber) const
{
    // Starts from a default customer rather than from *this: a member not assigned below falls
    // back to its default, and a new member that must survive copying needs a line here.
    Customer c;
    c.id = id;
    c.dateOfBirth = dateOfBirth;
    c.levels = levels;
    c.uniqueCode = uniqueCode;
    c.qrCodeString = qrCodeString;
    c.totalPoints = totalPoints;
    c.availablePoints = availablePoints;
    c.createdDate = createdDate;
    c.expiredDate = expiredDate;
    c.expirePoints = expirePoints;
    c.crmSource = crmSource;
    c.levelName = levelName;
    // A given empty text replaces the stored one, while nullopt keeps it. No argument can
    // therefore make a stored e-mail, gender or phone number absent again.
    c.email = newEmail ? newEmail : email;
    c.fullName = newFullName.value_or(fullName);
    c.gender = newGender ? newGender : gender;
    c.phoneNumber = newPhoneNumber ? newPhoneNumber : phoneNumber;
    return c;
}

bool Customer::checkSameInfo(const Customer &o) const
{
    // An absent phone number differs from an empty one here, whereas operator== takes the two as
    // equal.
    return fullName == o.fullName && phoneNumber == o.phoneNumber && email == o.email &&
           gender == o.gender;
}

bool Customer::isNew() const
{
    // An unreadable creation date tells nothing about today: not new.
    return createdDate && isToday(parseLocalDateTime(*createdDate));
}

bool Customer::isOnline() const
{
    // Reads the parsed moment, not the text, so a customer whose `lastLoginTime` was merely
    // assigned counts as not online.
    return isToday(lastLoginDateTime);
}

QString Customer::toString() const
{
    return QString::fromStdString(toJson().dump());
}

BREVANE_RECORD_EQUALITY(Customer, kCustomerFields)

} // namespace brevane
