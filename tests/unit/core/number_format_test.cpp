/*
 * Checks rounding and the number texts built on it. The rule throughout is that the exact value of
 * the stored double is rounded, with halves going away from zero, so 1.005, stored slightly below
 * its decimal form, gives 1.00. Tables cover toPrecision and currencyFormat, and a sweep compares
 * toPrecision with the text from exactFixed. Tests with a currency symbol also set the static
 * locale override.
 */
#include "app/core/number_format.h"
#include "app/core/pipe.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace brevane;

namespace {

struct PrecisionCase
{
    double value;
    int places;
    double expected;
};

class ToPrecisionTable : public ::testing::TestWithParam<PrecisionCase>
{
};

TEST_P(ToPrecisionTable, RoundsTheExactValueHalfAwayFromZero)
{
    const PrecisionCase c = GetParam();
    const double got = toPrecision(c.value, c.places);
    // The comparison is exact, without a tolerance: 0.1 + 0.2 to two places has to become the very
    // double that 0.3 is read as.
    EXPECT_EQ(got, c.expected) << c.value << " to " << c.places;
    // Minus zero compares equal to zero, so the check above would let it through. The case -0.004
    // to 2 places needs this one, or it could show as "-0".
    EXPECT_FALSE(std::signbit(got) && got == 0.0) << "a zero result is +0";
}

// Scaling and rounding is not enough for the last group: 0.015 * 100 gives exactly 1.5 and would
// end as 0.02, though the stored value is below 0.015 and must give 0.01. In the same way, adding
// 0.5 to 0.49999999999999994 gives 1.0, while the right result is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToPrecisionTable,
    ::testing::Values(
        // exact halves go away from zero (printf would give 2 and -2 for the first two)
        PrecisionCase{2.5, 0, 3.0}, PrecisionCase{-2.5, 0, -3.0}, PrecisionCase{0.5, 0, 1.0},
        PrecisionCase{1.5, 0, 2.0}, PrecisionCase{0.125, 2, 0.13}, PrecisionCase{-0.125, 2, -0.13},
        PrecisionCase{0.375, 2, 0.38},
        // values whose double lies just below the half round down
        PrecisionCase{1.005, 2, 1.0}, PrecisionCase{2.675, 2, 2.67}, PrecisionCase{-1.005, 2, -1.0},
        // and just above it round up
        PrecisionCase{2.345, 2, 2.35}, PrecisionCase{1.015, 2, 1.01},
        PrecisionCase{0.1 + 0.2, 2, 0.3}, PrecisionCase{123.456, 2, 123.46},
        PrecisionCase{1234.5, 0, 1235.0}, PrecisionCase{-1234.5, 0, -1235.0},
        PrecisionCase{-0.004, 2, 0.0}, PrecisionCase{0.0, 3, 0.0}, PrecisionCase{1e17, 2, 1e17},
        PrecisionCase{99.995, 2, 100.0}, PrecisionCase{1e-30, 5, 0.0},
        PrecisionCase{123456789.123456789, 4, 123456789.1235},
        // the product with 10^places rounds to an exact half while the value lies off it
        PrecisionCase{0.015, 2, 0.01}, PrecisionCase{0.045, 2, 0.04}, PrecisionCase{0.025, 2, 0.03},
        PrecisionCase{0.49999999999999994, 0, 0.0},
        PrecisionCase{4503599627370495.5, 0, 4503599627370496.0}));

TEST(ToPrecision, AgreesWithTheExactDecimalText)
{
    // Amounts of one to five decimals over a range of magnitudes: the fast path and the exact
    // text path must give the same number.
    for (int i = -20000; i <= 20000; i += 7) {
        // The first term supplies the decimals and the second the magnitude: i = 6 gives 78.006,
        // and the sweep runs from -260020 to nearly 260000.
        const double value = i / 1000.0 + i * 13.0;
        for (int places = 0; places <= 4; ++places) {
            // Reading the text back gives the double nearest to the rounded decimal, so both ways
            // can be compared exactly: 78.006 to 2 places is "78.01", then 78.01.
            const double fromText = std::stod(exactFixed(value, places));
            EXPECT_EQ(toPrecision(value, places), fromText) << value << " " << places;
        }
    }
}

TEST(ExactFixed, WritesExactlyThePlacesAsked)
{
    EXPECT_EQ(exactFixed(1234.5, 2), "1234.50");
    EXPECT_EQ(exactFixed(0.125, 2), "0.13");
    EXPECT_EQ(exactFixed(1.005, 2), "1.00");
    EXPECT_EQ(exactFixed(9.995, 2), "9.99"); // 9.995 is stored as 9.99499999...
    // An exact half that carries through both nines, so the text grows by a digit.
    EXPECT_EQ(exactFixed(99.5, 0), "100");
    EXPECT_EQ(exactFixed(-7.25, 1), "-7.3");
}

TEST(TrailingZero, DropsOnlyAWholeFraction)
{
    EXPECT_EQ(trailingZero(10.0), QStringLiteral("10"));
    EXPECT_EQ(trailingZero(10.5), QStringLiteral("10.5"));
    EXPECT_EQ(trailingZero(100.0), QStringLiteral("100"));
    EXPECT_EQ(trailingZero(0.0), QStringLiteral("0"));
    EXPECT_EQ(trailingZero(8.0), QStringLiteral("8"));
    EXPECT_EQ(trailingZero(8.25), QStringLiteral("8.25"));
    // This sum is not the double 0.3, and the text has to show all 17 digits that tell them apart:
    // the function does not round.
    EXPECT_EQ(trailingZero(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
    EXPECT_EQ(trailingZero(-3.0), QStringLiteral("-3"));
}

struct CurrencyCase
{
    double value;
    int digits;
    const char *expected;
};

class CurrencyFormatTable : public ::testing::TestWithParam<CurrencyCase>
{
};

TEST_P(CurrencyFormatTable, WithoutSymbol)
{
    const CurrencyCase c = GetParam();
    EXPECT_EQ(Pipe::currencyFormat(c.value, c.digits), QString::fromUtf8(c.expected))
        << c.value << " with " << c.digits;
}

// An exact zero of either sign is written "0" whatever the digits, but 0.004 is not zero and keeps
// its places as "0.00". Rounding comes before grouping: 999.5 first becomes 1000, and only then
// gets its comma.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurrencyFormatTable,
    ::testing::Values(CurrencyCase{1234.5, 2, "1,234.50"}, CurrencyCase{1234.5, 0, "1,235"},
                      CurrencyCase{0.0, 2, "0"}, CurrencyCase{-0.0, 2, "0"},
                      CurrencyCase{-1500.0, 0, "-1,500"}, CurrencyCase{0.004, 2, "0.00"},
                      CurrencyCase{2.5, 0, "3"}, CurrencyCase{-2.5, 0, "-3"},
                      CurrencyCase{0.125, 2, "0.13"}, CurrencyCase{1.005, 2, "1.00"},
                      CurrencyCase{999.5, 0, "1,000"}, CurrencyCase{123.0, 0, "123"},
                      CurrencyCase{1234567.891, 2, "1,234,567.89"},
                      CurrencyCase{-1234567.0, 3, "-1,234,567.000"},
                      CurrencyCase{100000.0, 0, "100,000"}, CurrencyCase{0.5, 2, "0.50"}));

TEST(CurrencyFormat, WithASymbolBeforeOrAfter)
{
    Pipe::setLocaleOverride(QStringLiteral("en_US"));
    EXPECT_EQ(Pipe::currencyFormat(1234.5, 2, true, QStringLiteral("$")),
              QStringLiteral("$1,234.50"));
    // The minus sign goes before the symbol, not between the symbol and the amount.
    EXPECT_EQ(Pipe::currencyFormat(-1500, 0, true, QStringLiteral("$")), QStringLiteral("-$1,500"));
    EXPECT_EQ(Pipe::currencyFormat(0.5, 2, true, QStringLiteral("$")), QStringLiteral("$0.50"));
    EXPECT_EQ(Pipe::currencyFormat(0, 2, true, QStringLiteral("$")), QStringLiteral("$0"));
    // rounding stays on the exact value, not on the library's shortest text
    EXPECT_EQ(Pipe::currencyFormat(1.005, 2, true, QStringLiteral("$")), QStringLiteral("$1.00"));
    // A symbol after the amount is set off by a space, while one before it is not.
    EXPECT_EQ(
        Pipe::currencyFormat(1500, 0, true, QStringLiteral("VND"), CurrencyPosition::AfterAmount),
        QStringLiteral("1,500 VND"));
    EXPECT_EQ(currencyPositionOf(QStringLiteral("end")), CurrencyPosition::AfterAmount);
    EXPECT_EQ(currencyPositionOf(QStringLiteral("start")), CurrencyPosition::BeforeAmount);
    EXPECT_EQ(currencyPositionOf(std::nullopt), CurrencyPosition::BeforeAmount);
    // There is no fixture here to clear the override. The checks above are EXPECT, which do not
    // leave the test on failure, so this line is still reached.
    Pipe::setLocaleOverride(QString());
}

} // namespace
