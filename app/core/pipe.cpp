/*
 * Turns amounts, dates and compact server texts into what screens and receipts show. An amount
 * enters through currencyFormat, which settles zero and the number of decimals, then takes either
 * hand-made grouping or an ICU formatter; if ICU fails, the hand-made text is used instead. Dates
 * pass through formatPattern, which takes the zone from the time itself. Both ICU paths ask
 * currentLocaleName for the locale and keep finished formatters in small caches, so a change of
 * language leads to new entries rather than stale ones.
 */
#include "app/core/pipe.h"

#include "app/core/clock.h"
#include "app/core/file_reader.h"
#include "app/core/number_format.h"
#include "app/core/translator.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

namespace brevane {

namespace {

// Empty means that no override is set and the display language decides.
QString g_localeOverride;

// Both libraries hold UTF-16, so the units are copied as they are, without conversion.
icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()),
                              static_cast<int32_t>(text.size()));
}

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

icu::Locale icuLocale(const QString &name)
{
    return icu::Locale(name.toLatin1().constData());
}

// "1234567" -> "1,234,567"
std::string groupThousands(const std::string &digits)
{
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    const std::size_t lead = digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits from i on form whole groups of three. Seven digits give
        // a lead of 1, so commas precede positions 1 and 4; six give a lead of 0, and the test for
        // position 0 prevents a comma at the very start.
        if (i != 0 && (i + 3 - lead) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

QString plainAmount(double value, int decimalDigits)
{
    const std::string fixed = exactFixed(value, decimalDigits);
    // The sign comes off first because groupThousands counts every character as a digit: "-123456"
    // would come out as "-,123,456".
    const bool negative = !fixed.empty() && fixed.front() == '-';
    const std::string unsignedText = negative ? fixed.substr(1) : fixed;
    const auto point = unsignedText.find('.');
    std::string out = negative ? "-" : "";
    // Without a point, find() gives npos and substr takes the whole text as the integer part.
    out += groupThousands(unsignedText.substr(0, point));
    if (point != std::string::npos)
        out += unsignedText.substr(point);
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

// A currency formatter for the current locale, a symbol and a position. Building one loads the
// locale's symbols and parses the pattern, which costs far more than formatting an amount, and
// screens format many amounts at a time, so each thread keeps the few it used; null when the
// library cannot make one.
const icu::DecimalFormat *currencyFormatter(const std::optional<QString> &symbol,
                                            CurrencyPosition position, int decimalDigits)
{
    using Key = std::tuple<QString, std::optional<QString>, CurrencyPosition, int>;
    thread_local std::map<Key, std::unique_ptr<icu::DecimalFormat>> cache;
    // An absent symbol and an empty one are different keys: the first leaves the locale's currency
    // symbol in place, the second is set as given.
    Key key{Pipe::currentLocaleName(), symbol, position, decimalDigits};
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second.get();
    // Clearing the whole cache bounds its size without tracking use. It also destroys formatters
    // handed out earlier, so a returned pointer must be used before the next call and not stored.
    if (cache.size() > 32)
        cache.clear();
    const bool symbolAfter = position == CurrencyPosition::AfterAmount;
    // U+00A4 is ICU's placeholder for the currency symbol. The decimals written here do not last,
    // as the fraction digits are set below.
    const QString pattern =
        symbolAfter ? QStringLiteral("#,###.0# \u00A4") : QStringLiteral("\u00A4#,###.0#");
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icuLocale(std::get<0>(key));
    auto symbols = std::make_unique<icu::DecimalFormatSymbols>(locale, status);
    if (U_FAILURE(status))
        return nullptr;
    if (symbol)
        symbols->setSymbol(icu::DecimalFormatSymbols::kCurrencySymbol, toIcu(*symbol));
    // The formatter takes ownership of the symbols, hence the release().
    auto format = std::make_unique<icu::DecimalFormat>(toIcu(pattern), symbols.release(), status);
    // A failure is not cached, so the next call with the same key tries again.
    if (U_FAILURE(status))
        return nullptr;
    format->setMinimumFractionDigits(decimalDigits);
    format->setMaximumFractionDigits(decimalDigits);
    // "#,###" alone would write 0.5 as ".50".
    format->setMinimumIntegerDigits(1);
    return cache.emplace(std::move(key), std::move(format)).first->second.get();
}

QString amountWithSymbol(double value, int decimalDigits, const std::optional<QString> &symbol,
                         CurrencyPosition position)
{
    // Without a formatter the amount is still shown, as plain grouped text with no symbol.
    const icu::DecimalFormat *format = currencyFormatter(symbol, position, decimalDigits);
    if (!format)
        return plainAmount(value, decimalDigits);
    // The amount goes in as its exactly rounded decimal text, so the library rounds nothing.
    const std::string decimal = exactFixed(value, decimalDigits);
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString out;
    format->format(icu::StringPiece(decimal.data(), static_cast<int32_t>(decimal.size())), out,
                   nullptr, status);
    if (U_FAILURE(status))
        return plainAmount(value, decimalDigits);
    return fromIcu(out);
}

// Date formatters are costly to build; lists format many dates with one pattern.
icu::SimpleDateFormat *dateFormatter(const QString &pattern, const QString &localeName)
{
    // The key holds pattern and locale but no time zone, so a cached formatter comes back with the
    // zone of its last use.
    static std::map<std::pair<QString, QString>, std::unique_ptr<icu::SimpleDateFormat>> cache;
    auto key = std::make_pair(pattern, localeName);
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second.get();
    if (cache.size() > 32)
        cache.clear();
    UErrorCode status = U_ZERO_ERROR;
    auto format =
        std::make_unique<icu::SimpleDateFormat>(toIcu(pattern), icuLocale(localeName), status);
    if (U_FAILURE(status))
        return nullptr;
    return cache.emplace(std::move(key), std::move(format)).first->second.get();
}

} // namespace

// The comparison is exact: "END", an empty text and an absent setting all give BeforeAmount.
CurrencyPosition currencyPositionOf(const std::optional<QString> &setting)
{
    return setting.value_or(QString()) == QLatin1String("end") ? CurrencyPosition::AfterAmount
                                                               : CurrencyPosition::BeforeAmount;
}

QString Pipe::currencyFormat(double value, int decimalDigits, bool isHaveCurrencySymbol,
                             const std::optional<QString> &symbol, CurrencyPosition position)
{
    if (value == 0.0) {
        value = 0.0; // also -0.0: no sign and no decimals
        decimalDigits = 0;
    }
    // A count outside 0 to 20 moves to the nearer bound: -1 becomes 0 and 25 becomes 20.
    decimalDigits = std::clamp(decimalDigits, 0, 20);
    if (!isHaveCurrencySymbol)
        return plainAmount(value, decimalDigits);
    return amountWithSymbol(value, decimalDigits, symbol, position);
}

QString Pipe::formatPattern(const QDateTime &time, const QString &pattern)
{
    if (!time.isValid())
        return QString();
    icu::SimpleDateFormat *format = dateFormatter(pattern, currentLocaleName());
    if (!format)
        return QString();
    // The time is written in its own zone: a local time in the system's zone, any other in its
    // offset from UTC.
    std::unique_ptr<icu::TimeZone> zone;
    if (time.timeSpec() == Qt::LocalTime) {
        zone.reset(icu::TimeZone::createDefault());
    } else {
        // The offset is in seconds and its sign is written apart, so the divisions work on a
        // positive number: -12600 gives 3 hours and 30 minutes, hence "GMT-03:30".
        const int offset = time.offsetFromUtc();
        zone.reset(icu::TimeZone::createTimeZone(
            toIcu(QStringLiteral("GMT%1%2:%3")
                      .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                      .arg(qAbs(offset) / 3600, 2, 10, QLatin1Char('0'))
                      .arg((qAbs(offset) % 3600) / 60, 2, 10, QLatin1Char('0')))));
    }
    // Must happen on each call, or a date would be written in the zone of the one before it. The
    // formatter copies the zone, so the local object may go when the method returns.
    format->setTimeZone(*zone);
    icu::UnicodeString out;
    format->format(static_cast<UDate>(time.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

QString Pipe::dateFormat(const QDateTime &time, const std::optional<QString> &newFormat)
{
    return formatPattern(time, newFormat ? *newFormat : FileReader::settings()->dateFormat);
}

QString Pipe::dateTimeFormat(const QDateTime &time)
{
    return formatPattern(time, FileReader::settings()->dateTimeFormat);
}

int Pipe::nowDateFormatNumber()
{
    // The parts sit in separate decimal places, so 13 December 2026 gives 20260000 + 1200 + 13 =
    // 20261213, and comparing two such numbers compares the dates.
    const QDate today = Clock::instance().now().date();
    return today.year() * 10000 + today.month() * 100 + today.day();
}

QString Pipe::timehhmmFormat(const QString &text, const QString &defaultValue)
{
    // The length alone picks the form; the characters are not checked. In "20261213093000" the
    // clock time starts at position 8, after the date, which gives "09:30".
    switch (text.size()) {
    case 0:
        return defaultValue;
    case 4:
        return text.mid(0, 2) + QLatin1Char(':') + text.mid(2, 2);
    case 8:
        return text.mid(0, 4) + QLatin1Char('/') + text.mid(4, 2) + QLatin1Char('/') +
               text.mid(6, 2);
    case 12:
    case 14:
        return text.mid(8, 2) + QLatin1Char(':') + text.mid(10, 2);
    default:
        return text;
    }
}

void Pipe::setLocaleOverride(const QString &localeName)
{
    g_localeOverride = localeName;
}

QString Pipe::currentLocaleName()
{
    if (!g_localeOverride.isEmpty())
        return g_localeOverride;
    const QString language = Translator::instance().language();
    // English is given with its region, as "en_US"; any other language name goes to ICU as the
    // translator reports it.
    if (language.isEmpty() || language == QLatin1String("en"))
        return QStringLiteral("en_US");
    return language;
}

} // namespace brevane
