#include "app/core/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

namespace brevane {

namespace {

constexpr int kMaxPlaces = 20;

int clampPlaces(int places)
{
    return std::clamp(places, 0, kMaxPlaces);
}

double parseDecimal(const std::string &text)
{
    double out = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

// Adds one unit in the last place to a text of decimal digits.
void incrementDigits(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it == '9') {
            *it = '0';
        } else {
            ++*it;
            return;
        }
    }
    digits.insert(digits.begin(), '1');
}

// The magnitude of `value` rounded half away from zero, as integer digits and `places` fraction
// digits. The exact expansion of a double ends after at most 1074 fraction digits, so printing
// that many (or as many as the value needs) loses nothing; the rounding is then done on the
// digits themselves.
void roundedDigits(double magnitude, int places, std::string &integerPart, std::string &fraction)
{
    int exponent = 0;
    std::frexp(magnitude, &exponent);
    const int fractionBits = std::clamp(53 - exponent, 0, 1074);
    const int precision = std::max(places + 1, fractionBits);

    std::array<char, 1500> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::fixed, precision);
    const std::string text(buffer.data(), result.ptr);
    const auto point = text.find('.');
    integerPart = text.substr(0, point);
    std::string allFraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    allFraction.resize(static_cast<std::size_t>(places + 1), '0');

    const bool up = allFraction[static_cast<std::size_t>(places)] >= '5';
    fraction = allFraction.substr(0, static_cast<std::size_t>(places));
    if (up) {
        std::string joined = integerPart + fraction;
        incrementDigits(joined);
        integerPart = joined.substr(0, joined.size() - fraction.size());
        fraction = joined.substr(joined.size() - fraction.size());
    }
}

constexpr unsigned __int128 pow10u128(int n)
{
    unsigned __int128 out = 1;
    for (int i = 0; i < n; ++i)
        out *= 10;
    return out;
}

constexpr std::array<double, 23> kPow10 = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                           1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                           1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

} // namespace

double toPrecision(double value, int places)
{
    if (!std::isfinite(value) || value == 0.0)
        return value == 0.0 ? 0.0 : value;
    places = clampPlaces(places);
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);

    // Everyday amounts: while magnitude * 10^places stays below 2^52, its exact value is y + e
    // with y the rounded product and e = fma(magnitude, 10^places, -y), and y's fraction is exact,
    // so the half is decided exactly with plain doubles. e is needed only when y's fraction lies
    // within e's bound of one half. The money engine rounds at every step, so this is its hot path.
    const double scale = kPow10[places];
    const double y = magnitude * scale;
    if (y < 0x1p52) {
        const double whole = static_cast<double>(static_cast<std::int64_t>(y));
        const double aboveHalf = (y - whole) - 0.5;
        bool up = aboveHalf > 0;
        if (std::fabs(aboveHalf) <= y * 0x1p-52)
            up = aboveHalf + std::fma(magnitude, scale, -y) >= 0;
        const double rounded = up ? whole + 1 : whole;
        if (rounded == 0)
            return 0.0;
        // Both operands are exact, so the quotient is the double nearest the decimal.
        const double result = rounded / scale;
        return negative ? -result : result;
    }

    // Larger values: magnitude = m * 2^-k exactly, with m below 2^53. Then magnitude * 10^places is
    // m * 10^places / 2^k, and m * 10^places fits in 128 bits (10^20 < 2^67).
    int exponent = 0;
    const double mantissa = std::frexp(magnitude, &exponent);
    const int k = 53 - exponent;
    if (k <= 0)
        return value; // a whole number already
    if (k < 128) {
        const auto m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
        const unsigned __int128 scaled = static_cast<unsigned __int128>(m) * pow10u128(places);
        unsigned __int128 q = scaled >> k;
        const unsigned __int128 remainder = scaled - (q << k);
        if (remainder >= (static_cast<unsigned __int128>(1) << (k - 1)))
            ++q;
        if (q == 0)
            return 0.0;
        double result = 0.0;
        if (q < (static_cast<unsigned __int128>(1) << 53)) {
            // Both operands are exact, so the quotient is the double nearest the decimal.
            result = static_cast<double>(static_cast<std::uint64_t>(q)) / kPow10[places];
        } else {
            return parseDecimal(exactFixed(value, places));
        }
        return negative ? -result : result;
    }
    // Far below one unit of the last place (k >= 128): rounds to zero.
    return 0.0;
}

std::string exactFixed(double value, int places)
{
    places = clampPlaces(places);
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    std::string integerPart;
    std::string fraction;
    roundedDigits(std::fabs(value), places, integerPart, fraction);
    std::string out;
    if (std::signbit(value))
        out += '-';
    out += integerPart;
    if (places > 0) {
        out += '.';
        out += fraction;
    }
    return out;
}

QString trailingZero(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    std::array<char, 64> buffer{};
    const double magnitude = std::fabs(value);
    // Shortest round-trip text; very large and very small numbers take an exponent.
    const auto format = (magnitude >= 1e21 || magnitude < 1e-6) ? std::chars_format::scientific
                                                                : std::chars_format::fixed;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}

} // namespace brevane
