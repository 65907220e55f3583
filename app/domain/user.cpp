/*
 * Maps a staff record between JSON and User, and derives the permission level and role name from
 * the authority text. The sign-in time has its own reader and writer because one JSON text fills
 * two members, which must be set and written together.
 */
#include "app/domain/user.h"

#include "app/core/iso_date_time.h"
#include "app/core/record_fields.h"

namespace brevane {

namespace {

QString isoText(const QDateTime &time, int microseconds)
{
    // Three digits of milliseconds, then three of microseconds: .123 with 45 gives .123045.
    // Without the padding it would be .12345, a different time.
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
    // A missing or null time leaves logTime unset, and writeLogTime then writes null.
    if (!v || v->is_null())
        return;
    if (!v->is_string())
        json::wrongKind("log_time", "text", *v);
    const QString text = json::toQString(*v);
    const std::optional<IsoDateTime> parsed = readIsoDateTime(text);
    if (!parsed)
        throw DecodeError("log_time", "\"" + text.toStdString() + "\" is not a date-time");
    u.logTime = parsed->at;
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
    // Text that is no number, or one too large for qint64, clears ok and gives level 0.
    const qint64 level = authority.trimmed().toLongLong(&ok, 10);
    return ok ? level : 0;
}

QString User::getUserRoleName() const
{
    const qint64 level = authorityLevel();
    // Tested from the highest level down, so the first bound reached wins: 75 misses 80, reaches
    // 70 and is "Leader".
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
