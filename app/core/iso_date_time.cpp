/*
 * Matches the text against one pattern, checks date, time and offset, then builds a local or UTC
 * moment.
 */
#include "app/core/iso_date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace brevane {

std::optional<IsoDateTime> readIsoDateTime(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d)(?:[Tt ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // A group that took no part gives 0, so a date alone means midnight.
    const auto number = [&m](int group) { return m.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    // Fraction "1234567" is cut to 123456: 123 ms and 456 microseconds; "5" is padded to 500000.
    const int micros = m.captured(7).left(6).leftJustified(6, QLatin1Char('0')).toInt();
    const QTime time(number(4), number(5), number(6), micros / 1000);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    IsoDateTime out;
    out.microseconds = micros % 1000;
    if (m.capturedLength(8) == 0) {
        out.at = QDateTime(date, time);
    } else {
        int offset = 0;
        // Group 9 is the sign; it is empty for "Z", which leaves the offset 0.
        if (m.capturedLength(9) > 0) {
            if (number(10) > 23 || number(11) > 59)
                return std::nullopt;
            offset = (number(10) * 60 + number(11)) * 60;
            if (m.captured(9) == QLatin1String("-"))
                offset = -offset;
        }
        // 10:00 at "+07:00" has offset 25200 seconds and becomes 03:00 UTC.
        out.at = QDateTime(date, time, QTimeZone(offset)).toUTC();
    }
    if (!out.at.isValid())
        return std::nullopt;
    return out;
}

} // namespace brevane
