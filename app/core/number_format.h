#pragma once

#include <QString>

#include <string>

namespace brevane {

// The one rounding step of all money arithmetic: `value` rounded to `places` decimals (0 to 20;
// values outside are clamped). The rounding looks at the exact binary value of `value`, and an
// exact half goes away from zero: 2.5 gives 3, 0.125 with 2 places gives 0.13, while 1.005 gives
// 1.0 because the double nearest to 1.005 lies just below it. A result of zero is +0.
double toPrecision(double value, int places);

// The exact binary value of `value` rounded as toPrecision rounds it, written in fixed notation
// with exactly `places` decimals ("-1234.50"). No grouping; a leading "-" for negative values.
std::string exactFixed(double value, int places);

// The number's shortest text without a needless ".0": 10.0 gives "10", 10.5 gives "10.5". Used
// for tax rates and quantities.
QString trailingZero(double value);

} // namespace brevane
