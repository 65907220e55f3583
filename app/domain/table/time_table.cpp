/*
 * Maps a menu time band between JSON and TimeTable, and builds its label by cutting the time texts
 * after the second digit.
 */
#include "app/domain/table/time_table.h"

#include "app/core/record_fields.h"

namespace brevane {

BREVANE_RECORD_FIELDS(kTimeTableFields, field(&TimeTable::timekbn, "timekbn"),
                      field(&TimeTable::timeno, "timeno"), field(&TimeTable::timenm, "timenm"),
                      field(&TimeTable::sttime, "sttime"), field(&TimeTable::edtime, "edtime"),
                      field(&TimeTable::udate, "udate"))

BREVANE_RECORD_JSON(TimeTable, kTimeTableFields)

QString TimeTable::getRangeTime() const
{
    const QString head = timenm + QStringLiteral("  [");
    bool ok = false;
    const int endHour = edtime.left(2).toInt(&ok);
    if (sttime.size() < 2 || edtime.size() < 2 || !ok)
        return head + sttime + QLatin1Char('-') + edtime + QLatin1Char(']');
    // Hour 24 itself wraps: "2400" gives 24 - 24 = 0, padded to "00", so the label ends in 00:00.
    const QString end = endHour >= 24
                            ? QStringLiteral("%1").arg(endHour - 24, 2, 10, QLatin1Char('0'))
                            : QString::number(endHour);
    // The start hour is cut out as text, not parsed, so "0900" keeps its zero and reads 09:00.
    return head + sttime.left(2) + QLatin1Char(':') + sttime.mid(2) + QLatin1Char('-') + end +
           QLatin1Char(':') + edtime.mid(2) + QLatin1Char(']');
}

} // namespace brevane
