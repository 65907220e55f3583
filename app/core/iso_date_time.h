#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace brevane {

// A moment read from an ISO 8601 text. QDateTime keeps milliseconds; the digits of the fraction
// below a millisecond are kept apart so that the text can be written back as it came.
struct IsoDateTime
{
    QDateTime at;
    int microseconds = 0; // 0..999, below the millisecond
};

// The one reader of the ISO 8601 date-times the store server writes: the date ("2024-03-05" or
// "20240305"; the year may carry a sign and up to six digits), optionally followed by "T", "t" or
// a blank and the time with optional minutes, seconds and fraction ("." or ","), then optionally
// the zone ("Z" or an offset "+07", "+0700", "+07:00", a blank before it allowed). With a zone the
// moment is held in UTC; without one it is local time. None when the text is no such date-time or
// names a day, time or offset that does not exist.
std::optional<IsoDateTime> readIsoDateTime(const QString &text);

} // namespace brevane
