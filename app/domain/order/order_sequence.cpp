/*
 * Reads a sequence that may be a number or a text; any other JSON kind yields nothing or an empty
 * text.
 */
#include "app/domain/order/order_sequence.h"

namespace brevane {

std::optional<qint64> orderSequenceNumber(const Json &sequence)
{
    // A number such as 12.0 is no integer here and gives nothing.
    if (sequence.is_number_integer())
        return sequence.get<qint64>();
    if (sequence.is_string()) {
        bool ok = false;
        const qint64 n = QString::fromStdString(sequence.get<std::string>()).toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

QString orderSequenceText(const Json &sequence)
{
    if (sequence.is_number_integer())
        return QString::number(sequence.get<qint64>());
    // Written without decimals or exponent, so 12.0 reads "12".
    if (sequence.is_number())
        return QString::number(sequence.get<double>(), 'f', 0);
    if (sequence.is_string())
        return QString::fromStdString(sequence.get<std::string>());
    return QString();
}

} // namespace brevane
