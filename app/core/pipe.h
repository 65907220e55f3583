#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace brevane {

// Where the currency symbol of an amount goes: the receipt setting CURRENCY_POSITION, whose value
// "end" puts it after the amount.
enum class CurrencyPosition { BeforeAmount, AfterAmount };
// The position a CURRENCY_POSITION setting asks for; before the amount when unset.
CurrencyPosition currencyPositionOf(const std::optional<QString> &setting);

// Formatting of money, dates and times for screens and receipts.
class Pipe
{
public:
    // The text of a money amount. Without a symbol: grouped by thousands with ",", "." before
    // exactly `decimalDigits` decimals, a leading "-" for negative amounts (1234.5 with 2 gives
    // "1,234.50"). With a symbol: the current locale's currency format with `symbol` (the
    // locale's own currency when none is given), before the amount, or after it behind a blank
    // when `position` says so. An amount of exactly 0 has no decimals. Rounding is done on the
    // exact binary value, halves away from zero.
    static QString currencyFormat(double value, int decimalDigits = 0,
                                  bool isHaveCurrencySymbol = false,
                                  const std::optional<QString> &symbol = std::nullopt,
                                  CurrencyPosition position = CurrencyPosition::BeforeAmount);

    // `time` formatted with `newFormat`, else with the configured DATE_FORMAT.
    static QString dateFormat(const QDateTime &time,
                              const std::optional<QString> &newFormat = std::nullopt);
    // `time` formatted with the configured DATE_TIME_FORMAT.
    static QString dateTimeFormat(const QDateTime &time);
    // `time` formatted with a date pattern in the CLDR letters ("yyyy/MM/dd", "EEEE", "hh:mm a"),
    // in the current locale; "" for an invalid time.
    static QString formatPattern(const QDateTime &time, const QString &pattern);

    // Today's local date as the whole number yyyyMMdd.
    static int nowDateFormatNumber();

    // A clock or date text from the server's compact forms: "0930" gives "09:30", "20261213"
    // gives "2026/12/13", a 12- or 14-character date-time gives its clock time "HH:mm", an empty
    // text gives `defaultValue`, anything else comes back unchanged.
    static QString timehhmmFormat(const QString &text, const QString &defaultValue = QString());

    // The locale of dates and of amounts with a symbol: the display language chosen in the
    // application, English when none. Tests may fix it; an empty name follows the display
    // language again.
    static void setLocaleOverride(const QString &localeName);
    static QString currentLocaleName();
};

} // namespace brevane
