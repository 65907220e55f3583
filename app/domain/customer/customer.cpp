#include "app/domain/customer/customer.h"

#include "app/core/clock.h"

#include <QHashFunctions>
#include <QRegularExpression>
#include <QTimeZone>

namespace brevane {

namespace {

QString &defaultPasswordStore()
{
    static QString value;
    return value;
}

CrmSource decodeCrmSource(const Json &j)
{
    const auto text = json::nullableString(j, "crm_source");
    if (!text)
        return CrmSource::CRM;
    const auto source = fromWire<CrmSource>(*text);
    if (!source)
        throw DecodeError("crm_source", "unknown value \"" + text->toStdString() + "\"");
    return *source;
}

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
    defaultPasswordStore() = password;
}

std::optional<QDateTime> Customer::parseLocalDateTime(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:[.,]\d+)?(Z|[+-]\d{2}(?::?\d{2})?)?)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const QString zone = m.captured(7);
    if (zone.isEmpty())
        return QDateTime(date, time, Qt::LocalTime);
    int offset = 0;
    if (zone != QLatin1String("Z")) {
        const QString digits = zone.mid(1).remove(QLatin1Char(':'));
        const int hours = digits.left(2).toInt();
        const int minutes = digits.size() >= 4 ? digits.mid(2, 2).toInt() : 0;
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offset = (hours * 3600 + minutes * 60) * (zone.front() == QLatin1Char('-') ? -1 : 1);
    }
    return QDateTime(date, time, QTimeZone(offset)).toLocalTime();
}

Customer Customer::fromJson(const Json &j)
{
    Customer c;
    c.id = json::nullableString(j, "id");
    c.fullName = json::optString(j, "full_name");
    c.phoneNumber = json::nullableString(j, "phone_number");
    c.dateOfBirth = json::nullableString(j, "date_of_birth");
    c.todayIsBirth = json::optBool(j, "today_is_birth");
    c.email = json::nullableString(j, "email");
    c.gender = json::nullableString(j, "gender");
    c.address = json::nullableString(j, "address");
    c.password = json::optString(j, "password", defaultPassword());
    c.levels = json::optList<CustomerLevel>(j, "levels", [](const Json &e) {
        if (!e.is_object())
            json::wrongKind("levels", "object", e);
        return CustomerLevel::fromJson(e);
    });
    c.levelName = json::nullableString(j, "level_name");
    c.note = json::optString(j, "note");
    c.uniqueCode = json::nullableString(j, "unique_code");
    c.qrCodeString = json::optString(j, "qr_code");
    c.totalPoints = json::optInt(j, "total_point");
    c.availablePoints = json::optInt(j, "available_point");
    c.expirePoints = json::optInt(j, "expire_point");
    c.createdDate = json::nullableString(j, "created_at");
    c.expiredDate = json::optString(j, "expire_date");
    c.crmSource = decodeCrmSource(j);
    c.lastLoginTime = json::nullableString(j, "last_login_time");
    if (c.lastLoginTime) {
        c.lastLoginDateTime = parseLocalDateTime(*c.lastLoginTime);
        if (!c.lastLoginDateTime)
            throw DecodeError("last_login_time", "expected a date and time yyyy-MM-ddTHH:mm:ss");
    }
    return c;
}

Json Customer::toJson() const
{
    Json j = Json::object();
    j["id"] = json::nullable(id);
    j["full_name"] = json::str(fullName);
    j["phone_number"] = json::nullable(phoneNumber);
    j["date_of_birth"] = json::nullable(dateOfBirth);
    j["today_is_birth"] = todayIsBirth;
    j["email"] = json::nullable(email);
    j["gender"] = json::nullable(gender);
    j["address"] = json::nullable(address);
    j["password"] = json::str(password);
    j["levels"] = json::list(levels, [](const CustomerLevel &l) { return l.toJson(); });
    j["level_name"] = json::nullable(levelName);
    j["note"] = json::str(note);
    j["unique_code"] = json::nullable(uniqueCode);
    j["qr_code"] = json::str(qrCodeString);
    j["total_point"] = totalPoints;
    j["available_point"] = availablePoints;
    j["expire_point"] = expirePoints;
    j["created_at"] = json::nullable(createdDate);
    j["expire_date"] = json::str(expiredDate);
    j["crm_source"] = json::str(toWire(crmSource));
    j["last_login_time"] = json::nullable(lastLoginTime);
    return j;
}

Json Customer::toPublicJson() const
{
    Json j = toJson();
    j.erase("password");
    return j;
}

Customer Customer::copyWiths(std::optional<QString> newEmail, std::optional<QString> newFullName,
                             std::optional<QString> newGender,
                             std::optional<QString> newPhoneNumber) const
{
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
    c.email = newEmail ? newEmail : email;
    c.fullName = newFullName.value_or(fullName);
    c.gender = newGender ? newGender : gender;
    c.phoneNumber = newPhoneNumber ? newPhoneNumber : phoneNumber;
    return c;
}

bool Customer::checkSameInfo(const Customer &o) const
{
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
    return isToday(lastLoginDateTime);
}

QString Customer::toString() const
{
    return QString::fromStdString(toPublicJson().dump());
}

size_t qHash(const Customer &c, size_t seed)
{
    return qHashMulti(seed, c.id.value_or(QString()), c.phoneNumber.value_or(QString()));
}

} // namespace brevane
