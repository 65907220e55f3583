#include "app/domain/user.h"

#include <QRegularExpression>

namespace brevane {

namespace {

struct ParsedTime
{
    QDateTime time;
    int microseconds = 0;
};

// ISO 8601 date-times as the server writes them: the date (with or without dashes), then
// optionally T or a blank and the time with optional seconds and fraction, then optionally Z or
// an offset. A zone gives a UTC time, no zone a local time.
std::optional<ParsedTime> parseIsoDateTime(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[Tt ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const QString fraction = m.captured(7).left(6).leftJustified(6, QLatin1Char('0'));
    const int micros = fraction.toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                     micros / 1000);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    ParsedTime parsed;
    parsed.microseconds = micros % 1000;
    if (m.captured(8).isEmpty()) {
        parsed.time = QDateTime(date, time, Qt::LocalTime);
        return parsed;
    }
    qint64 offsetSeconds = 0;
    if (!m.captured(9).isEmpty()) {
        offsetSeconds = m.captured(10).toInt() * 3600 + m.captured(11).toInt() * 60;
        if (m.captured(9) == QLatin1String("-"))
            offsetSeconds = -offsetSeconds;
    }
    parsed.time = QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
    return parsed;
}

QString isoText(const QDateTime &time, int microseconds)
{
    QString text = time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    if (microseconds != 0)
        text += QStringLiteral("%1").arg(microseconds, 3, 10, QLatin1Char('0'));
    if (time.timeSpec() == Qt::UTC)
        text += QLatin1Char('Z');
    return text;
}

} // namespace

User User::fromJson(const Json &j)
{
    User u;
    u.code = json::nullableTextOrInteger(j, "code");
    u.name = json::reqString(j, "name");
    u.displayName = json::optString(j, "display_name");
    u.gender = json::optString(j, "gender");
    u.workType = json::optString(j, "work_type");
    u.joinDate = json::optString(j, "join_date");
    u.leaveDate = json::optString(j, "leave_date");
    u.staffType = json::optString(j, "staff_type");
    u.updatedAt = json::optString(j, "updated_at");
    u.authority = json::optString(j, "authority");
    if (const std::optional<QString> logTime = json::nullableString(j, "log_time")) {
        const std::optional<ParsedTime> parsed = parseIsoDateTime(*logTime);
        if (!parsed)
            throw DecodeError("log_time", "\"" + logTime->toStdString() + "\" is not a date-time");
        u.logTime = parsed->time;
        u.logTimeMicroseconds = parsed->microseconds;
    }
    return u;
}

Json User::toJson() const
{
    Json j = Json::object();
    j["code"] = json::nullable(code);
    j["name"] = json::str(name);
    j["display_name"] = json::str(displayName);
    j["gender"] = json::str(gender);
    j["work_type"] = json::str(workType);
    j["join_date"] = json::str(joinDate);
    j["leave_date"] = json::str(leaveDate);
    j["staff_type"] = json::str(staffType);
    j["updated_at"] = json::str(updatedAt);
    j["authority"] = json::str(authority);
    j["log_time"] = logTime ? json::str(isoText(*logTime, logTimeMicroseconds)) : Json(nullptr);
    return j;
}

qint64 User::authorityLevel() const
{
    bool ok = false;
    const qint64 level = authority.trimmed().toLongLong(&ok, 10);
    return ok ? level : 0;
}

QString User::getUserRoleName() const
{
    const qint64 level = authorityLevel();
    if (level >= 80)
        return QStringLiteral("Manager");
    if (level >= 70)
        return QStringLiteral("Leader");
    if (level >= 50)
        return QStringLiteral("Cashier");
    if (level >= 30)
        return QStringLiteral("Order");
    return QStringLiteral("Other");
}

} // namespace brevane
