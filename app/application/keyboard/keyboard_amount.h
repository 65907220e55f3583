#pragma once

#include "app/application/keyboard/keyboard_bloc.h"

#include <cmath>
#include <limits>

namespace brevane {

// The value as an amount: a number as it is, a text read as a decimal number (0 when it is not
// one). An owner presets an amount with a fraction as its decimal text, so the fraction is kept.
inline double keyboardAmount(const KeyboardValue &value)
{
    if (const auto *number = get_if<qint64>(&value))
        return double(*number);
    bool ok = false;
    const double amount = get<QString>(value).toDouble(&ok);
    return ok ? amount : 0.0;
}

// An amount to preset on a numeric keypad: a whole amount as a number, one with a fraction as its
// decimal text.
inline KeyboardValue keyboardPreset(double amount)
{
    if (std::isfinite(amount) && amount == std::floor(amount) &&
        std::abs(amount) < double(std::numeric_limits<qint64>::max()))
        return qint64(amount);
    return QString::number(amount, 'g', 15);
}

} // namespace brevane
