#include "app/domain/user.h"

#include "app/core/record_fields.h"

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

// "log_time": a date-time whose fraction below a millisecond is kept apart.
void readLogTime(User &u, const Json *v)
{
    if (!v || v->is_null())
        return;
    if (!v->is_string())
        json::wrongKind("log_time", "text", *v);
    const QString text = json::toQString(*v);
    const std::optional<ParsedTime> parsed = parseIsoDateTime(text);
    if (!parsed)
        throw DecodeError("log_time", "\"" + text.toStdString() + "\" is not a date-time");
    u.logTime = parsed->time;
    u.logTimeMicroseconds = parsed->microseconds;
}

Json writeLogTime(const User &u)
{
    return u.logTime ? json::str(isoText(*u.logTime, u.logTimeMicroseconds)) : Json(nullptr);
}

} // namespace

BREVANE_RECORD(User, field(&User::code, "code", Compared).readWith(textOrInteger),
               field(&User::name, "name", Required), field(&User::displayName, "display_name"),
               field(&User::gender, "gender"), field(&User::workType, "work_type"),
               field(&User::joinDate, "join_date"), field(&User::leaveDate, "leave_date"),
               field(&User::staffType, "staff_type"), field(&User::updatedAt, "updated_at"),
               field(&User::authority, "authority"),
               custom<User>("log_time", readLogTime, writeLogTime))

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
