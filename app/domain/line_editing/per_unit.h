#pragma once

#include <QtGlobal>

namespace brevane {

// Nested quantities of a line (its topping lines and option items) are totals for the whole line:
// a line of 3 with a topping taken twice per unit holds a topping line of 6. The per-unit
// quantity of such a total x on a line of `lineQuantity` units is x / lineQuantity in whole
// numbers, truncated toward zero. A line of 0 units counts as 1, so no rescale divides by zero.
inline qint64 perUnit(qint64 x, qint64 lineQuantity)
{
    return x / (lineQuantity == 0 ? 1 : lineQuantity);
}

} // namespace brevane
